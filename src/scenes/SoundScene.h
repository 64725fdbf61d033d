#pragma once
// The sound manager as a scene carries it: an object "SoundManager" with one
// child per cue, each with an AudioSource holding that cue's clip and loop
// flag (the tool sounds and the music loop), and the soundManagerGamePlay
// component with every source field set. Both the main menu and the gameplay
// scene use it.
//
// The clips are synthesised once per process, on the first call, and shared
// by every scene built afterwards.

#include "platform/audio/AudioClip.h"

#include <vector>

namespace ww {
class Engine;
class SceneObject;
}  // namespace ww

class soundManagerGamePlay;

namespace scenes {

soundManagerGamePlay& buildSoundManager(ww::Engine& e, ww::SceneObject* parent = nullptr);

// Every cue's clip, in cue order, made on the first call (from any thread).
const std::vector<ww::AudioClipPtr>& sharedSoundClips();

}  // namespace scenes
