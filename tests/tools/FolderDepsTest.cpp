// tools/folder-deps.sh, the check `make test` runs on the platform's folder
// layout: on small trees written here (each with one fault or none), and on
// this tree itself.

#include "app/GameRun.h"
#include "platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Started through bash, so the script needs no execute permission. Callers append the options and
// the root of the tree to check.
const std::string kScript = std::string("bash ") + WW_SOURCE_DIR + "/tools/folder-deps.sh";

// A source file FILE (under src/platform) that includes the platform headers
// INCLUDES ("<...>" for a system header).
struct Source {
    std::string file;
    std::vector<std::string> includes;
};

// The sources are the whole tree the script sees. The status is its exit status: 0 when every
// include is allowed, 1 when a fault is found.
struct Case {
    const char* name;
    std::vector<Source> sources;
    int status;
    std::string output;  // a line the script prints; empty: prints nothing
};

// Writes one include per line and nothing else, so an include's place in the list is its line
// number. The backend library case relies on this: <epoxy/gl.h> is second in its list and is
// expected as Texture.cpp:2.
void write(const fs::path& root, const Source& s) {
    const fs::path path = root / "src/platform" / s.file;
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    for (const std::string& inc : s.includes)
        out << (inc.front() == '<' ? "#include " + inc : "#include \"platform/" + inc + "\"") << "\n";
}

TEST(FolderDeps, ReportsEachKindOfFaultAndPassesTheAllowedWays) {
    // In the cycle case the step from core to input is allowed by itself, as the layered case
    // shows; it is the include back from input to core that closes the loop.
    const std::vector<Case> cases = {
        {"layered",
         {{"core/Engine.h", {"input/Input.h"}},
          {"ui/Text.cpp", {"core/Log.h", "render/Font.h"}},
          {"backends/gl/GlRenderer.cpp", {"render/Camera.h", "backends/sdl/SdlWindow.h"}}},
         0,
         ""},
        {"through an allowed folder", {{"render/Camera.cpp", {"input/Input.h"}}}, 0, ""},
        {"cycle",
         {{"core/Engine.h", {"input/Input.h"}}, {"input/Input.cpp", {"core/Engine.h"}}},
         1,
         "  core input"},
        {"neutral includes a backend",
         {{"render/RenderRegistry.cpp", {"backends/gl/RenderSettings.h"}}},
         1,
         "  render -> backends/gl: a neutral folder includes a backend (1 includes)"},
        {"against the direction",
         {{"core/Engine.cpp", {"ui/UISystem.h"}}},
         1,
         "  core -> ui: against the allowed direction (1 includes)"},
        {"backend library in a neutral folder",
         {{"render/Texture.cpp", {"<glm/glm.hpp>", "<epoxy/gl.h>"}},
          {"backends/sdl/SdlWindow.cpp", {"<SDL.h>"}}},
         1,
         "  render/Texture.cpp:2 includes <epoxy/gl.h>, a backend library"},
        {"unknown folder",
         {{"net/Socket.cpp", {"core/Log.h"}}},
         1,
         "  net is not in the allowed directions (tools/folder-deps.sh)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, since files left from an earlier one would add their own
        // edges and faults.
        ww::test::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        for (const Source& s : c.sources) write(dir.path(), s);

        const gamerun::Run run = gamerun::shell(kScript + " --quiet " + dir.path().string());

        EXPECT_EQ(run.status, c.status) << run.output;
        // With --quiet a tree without faults must print nothing at all. For a fault, the newline
        // added to the search makes the expected text end its line, while other lines may stand
        // around it.
        if (c.output.empty())
            EXPECT_EQ(run.output, "");
        else
            EXPECT_NE(run.output.find(c.output + "\n"), std::string::npos) << run.output;
    }
}

TEST(FolderDeps, ListsEveryEdgeWithItsCount) {
    ww::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Two core headers in one file give the edge a count of 2, so includes are counted, not files.
    write(dir.path(), {"ui/Text.cpp", {"core/Log.h", "core/Engine.h", "render/Font.h"}});

    const gamerun::Run run = gamerun::shell(kScript + " " + dir.path().string());

    EXPECT_EQ(run.status, 0) << run.output;
    // The column padding is part of the expected text, so a change of widths in the script must be
    // made here too.
    EXPECT_NE(run.output.find("  ui                 -> core                  2\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  ui                 -> render                1\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("no folder cycle inside src/platform\n"), std::string::npos) << run.output;
}

TEST(FolderDeps, ThisTreeIncludesOnlyTheAllowedWays) {
    // The same check on the real tree; a forbidden include anywhere under src/platform fails here
    // with the script's own report.
    const gamerun::Run run = gamerun::shell(kScript + " --quiet " + WW_SOURCE_DIR);

    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

}  // namespace
