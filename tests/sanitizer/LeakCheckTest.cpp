// The sanitizer build's leak check at exit, on the kind of memory that once
// made it fault after every test had passed.

#include "app/GameRun.h"

#include <gtest/gtest.h>

#include <string>

#if defined(WW_TLS_PROBE)
namespace {

// A dlopen'd library's thread-local block (Mesa's GL libraries have small
// ones) that starts 16 bytes into a page is scanned like any other block:
// the run ends with status 0 and no fatal error from the leak checker.
TEST(LeakCheckAtExit, ScansALibrarysThreadLocalBlockSixteenBytesIntoAPage) {
    const gamerun::Run r =
        gamerun::shell("ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0 " +
                       std::string(WW_TLS_PROBE) + " " + WW_TLS_PROBE_LIB);

    ASSERT_NE(r.output.find("thread-local block at page offset 16\n"), std::string::npos)
        << "the probe did not place the block where it was misread:\n"
        << r.output;
    EXPECT_EQ(r.output.find("LeakSanitizer has encountered a fatal error"), std::string::npos) << r.output;
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
#endif
