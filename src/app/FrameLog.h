#pragma once
// --frame-log FILE: the wall time of every frame, for benchmarks and bug
// reports ("it froze when the level opened"). Kept in memory while the game
// runs, so writing it never costs a frame, and written once the run ends.

#include <string>
#include <string_view>
#include <vector>

namespace app {

class FrameLog {
public:
    // One frame: its wall time in milliseconds and the scene it ran in.
    void record(double milliseconds, std::string_view scene);

    // A header line, then one line a frame: "index<TAB>ms<TAB>scene".
    std::string text() const;

private:
    struct Frame {
        float milliseconds;
        unsigned short scene;  // index into scenes_
    };
    std::vector<Frame> frames_;
    std::vector<std::string> scenes_;
};

}  // namespace app
