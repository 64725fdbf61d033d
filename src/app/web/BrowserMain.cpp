// The browser's entry point. What a command line says on the desktop, the
// page's address says here:
//   ?autoplay=1-3   the bot plays these levels (as --autoplay; its lines and
//                   the exit code go to the console)
//   ?seed=N         every random choice reproducible (as --seed)
//   ?direct=1       with autoplay: each level starts straight in the garage,
//                   locked or not (as --autoplay-direct)
//   ?quality=low    low, high or auto, over the settings file's choice
//   ?frame-stats=1  the console gets frame-time medians every 300 frames
// The saved game lives in IndexedDB, mounted at /data by the page before
// main() (web/pre.js); a settings.toml beside the page is copied to
// /settings.toml when there is one.

#include "app/App.h"
#include "platform/core/Log.h"

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

EM_JS(char*, pageParameter, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

std::optional<std::string> parameter(const char* name) {
    char* value = pageParameter(name);
    if (!value) return std::nullopt;
    std::string out = value;
    std::free(value);
    return out;
}

// A value the page's address gets wrong is named on the console and left
// out; the game still starts.
void refuse(const char* name, const std::string& value, const char* expected) {
    ww::Log::warn("Address: ", name, "=\"", ww::Log::escaped(value), "\" is not ", expected, "; ignored");
}

void readQuality(app::AppOptions& o) {
    using Quality = ww::Settings::Graphics::Quality;
    const std::optional<std::string> q = parameter("quality");
    if (!q) return;
    if (*q == "low")
        o.quality = Quality::low;
    else if (*q == "high")
        o.quality = Quality::high;
    else if (*q == "auto")
        o.quality = Quality::automatic;
    else
        refuse("quality", *q, "low, high or auto");
}

void readSeed(app::AppOptions& o) {
    const std::optional<std::string> seed = parameter("seed");
    if (!seed) return;
    std::uint64_t n = 0;
    const char* end = seed->data() + seed->size();
    const auto [rest, ec] = std::from_chars(seed->data(), end, n);
    if (ec != std::errc() || rest != end) return refuse("seed", *seed, "a whole number");
    o.seed = n;
    o.seedGiven = true;
}

}  // namespace

int main() {
    app::AppOptions o;
    o.autoplay = parameter("autoplay");
    if (o.autoplay && parameter("direct") == "1") o.autoplayOptions.throughMenus = false;
    o.frameStats = parameter("frame-stats") == "1";
    // A bot's coins are not the player's: without a data folder the run
    // keeps its preferences in memory, as on the desktop.
    if (!o.autoplay) o.dataDir = "/data";
    readSeed(o);
    readQuality(o);
    std::error_code ec;
    if (std::filesystem::is_regular_file("/settings.toml", ec)) {
        o.settingsFile = "/settings.toml";
        o.settingsFileFound = true;
    }
    const int code = app::run(o);
    // A start refused (bad settings, say) ends here; a started game runs on
    // from the browser's frames.
    if (code != 0)
        EM_ASM({ Module.wwExitCode = $0; if (Module.onGameEnd) Module.onGameEnd($0); }, code);
    return code;
}
