#pragma once
// The manual page wrenchworks(6), in troff. The build writes it by running
// `wrenchworks --man-page DATE`, which hands over the command line's own option
// list, so the page always documents exactly the options --help shows.

#include <string>
#include <vector>

namespace app {

struct ManOption {
    std::string names;        // "--frames", or "-h,--help"
    std::string argument;     // "INT", "TEXT"; empty for a flag
    std::string description;  // as --help prints it
    std::string group;        // --help's heading: "Playing", "The autoplay bot"...
};

// The whole page; `version` and `date` (YYYY-MM-DD, the release's) go into
// its header line.
std::string manPage(const std::vector<ManOption>& options, const std::string& version,
                    const std::string& date);

}  // namespace app
