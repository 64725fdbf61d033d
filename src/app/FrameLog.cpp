/*
 * Collects one small record per frame and turns them into tab-separated text on request. Each
 * scene name is stored once and frames hold its position in that list, so names must stay in
 * insertion order.
 */
#include "app/FrameLog.h"

#include <algorithm>
#include <cstdio>

namespace app {

void FrameLog::record(double milliseconds, std::string_view scene) {
    // Scenes change a handful of times a run: the last one is almost always it.
    auto known = scenes_.empty() || scenes_.back() != scene ? std::find(scenes_.begin(), scenes_.end(), scene)
                                                            : scenes_.end() - 1;
    // A new name is appended, and insert's returned iterator replaces the old one, which growth
    // may have invalidated.
    if (known == scenes_.end()) known = scenes_.insert(scenes_.end(), std::string(scene));
    frames_.push_back(
        {static_cast<float>(milliseconds), static_cast<unsigned short>(known - scenes_.begin())});
}

std::string FrameLog::text() const {
    std::string out = "# frame\tms\tscene\n";
    out.reserve(out.size() + frames_.size() * 24);
    char line[48];
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const int n =
            std::snprintf(line, sizeof line, "%zu\t%.4f\t", i, static_cast<double>(frames_[i].milliseconds));
        out.append(line, static_cast<std::size_t>(n));
        out += scenes_[frames_[i].scene];
        out += '\n';
    }
    return out;
}

}  // namespace app
