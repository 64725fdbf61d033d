#pragma once
// The art and sound that every scene after the consent screen shares (the
// music and sound clips, the cars' textures, the interface sprites) take
// about half a second of one core to make, the first time a scene asks for
// them. A windowed run makes them on a worker thread while the splash and
// consent screens are up, so the switch into the main menu does not freeze.
// A scene that needs a piece sooner waits for it (the cached getters are
// thread-safe statics), so nothing changes but when the work happens.

#include <thread>

namespace scenes {

class SharedArtMaker {
public:
    SharedArtMaker();
    // Waits for the worker: the statics it fills must outlive it.
    ~SharedArtMaker();
    SharedArtMaker(const SharedArtMaker&) = delete;
    SharedArtMaker& operator=(const SharedArtMaker&) = delete;

private:
    std::thread worker_;
};

}  // namespace scenes
