#pragma once
// Picks the share of the window's pixels the 3D scene is drawn at from the
// time recent frames took, for a software rasteriser, where the cost of a
// frame is mostly its pixels: a slow stretch lowers it one step, a long calm
// one raises it again, once the frames measured predict the larger picture
// fits. Free of GL; the renderer feeds it and draws at percent().
//
// Against flicker: it goes down only when a third of a second averages over
// the budget by a margin, and up only after a longer calm (two seconds, more
// after an upward step that had to be taken back) with room to spare at the
// cost the step is known to add; each step's cost is measured, relative to
// the whole picture (see the benchmarks page). Frames of a quarter second or
// more (a scene loading, the window dragged) say nothing about drawing and
// are left out.

#include <vector>

namespace ww {

class ResolutionGovernor {
public:
    struct Step {
        int percent;  // of the window's width and height
        double cost;  // a frame's time at this step over its time at 100 %
    };
    // `steps` from the largest down; the first is where it starts.
    explicit ResolutionGovernor(std::vector<Step> steps, double budgetSeconds = 1.0 / 60.0);

    // One frame's busy time, seconds; true when the step changes with it.
    bool frame(double seconds);
    // A new scene: its first second (textures made, shaders compiled on
    // first use) says nothing about how its frames draw, and is left out.
    void sceneChanged();
    int percent() const { return steps_[step_].percent; }
    // The mean of the frames that led to the last change, seconds.
    double lastReason() const { return reason_; }

private:
    double mean(std::size_t last) const;
    double high(std::size_t last) const;  // a frame time only one in ten of the last frames exceeds
    void change(int by);

    std::vector<Step> steps_;
    double budget_;
    std::size_t step_ = 0;
    std::vector<double> recent_;  // newest last
    double sinceChange_ = 0.0;    // seconds of counted frames since the last change
    double upWait_;               // calm needed before stepping up
    bool lastWasUp_ = false;
    double reason_ = 0.0;
    double settle_ = 0.0;  // seconds of frames still to leave out
};

}  // namespace ww
