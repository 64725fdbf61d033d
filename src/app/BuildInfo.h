#pragma once
// What the build knows of itself, for --version, the man page and the log.
// The definitions are generated at build time (cmake/BuildInfoRun.cmake).

#include <string>

namespace app {

extern const char kBuildVersion[];  // the project version, "0.1"
extern const char kBuildCommit[];   // short git commit, "-dirty" with local changes; "" outside a checkout
extern const char kBuildAppId[];    // reverse-DNS id of the desktop entry, the icon and the metainfo

// "0.1 (git 0123456789ab)", or "0.1" when built from a tarball.
inline std::string versionText() {
    std::string text = kBuildVersion;
    if (kBuildCommit[0] != '\0') text += std::string(" (git ") + kBuildCommit + ")";
    return text;
}

}  // namespace app
