#pragma once
// What a GL test does when it cannot make a context (no display, no driver).
// On a developer's machine without a display it skips. With CI set it fails:
// a CI machine that lost its X server must not pass every GL test by
// skipping them all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace ww::test {

// CI set to anything but "", "0" or "false".
inline bool onCi() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string_view v(ci);
    return !v.empty() && v != "0" && v != "false";
}

}  // namespace ww::test

// Returns from the function it is in (SetUp or a test body), as GTEST_SKIP
// does.
#define WW_NO_GL_CONTEXT(why)                                                          \
    do {                                                                               \
        if (::ww::test::onCi()) FAIL() << (why) << " (CI is set: fails, not skipped)"; \
        GTEST_SKIP() << (why);                                                         \
    } while (false)
