/*
 * Builds a scene's sound manager: a root object with one child per cue, each child holding an
 * audio source for that cue's clip. The clips come from one list shared by all callers, while the
 * objects and sources are made anew on each call. Each source is then stored in the manager field
 * that the switch pairs with its cue.
 */
#include "scenes/SoundScene.h"

#include "art/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "ui/soundManagerGamePlay.h"

#include <string>
#include <vector>

namespace scenes {
namespace {

ww::Ref<ww::AudioSource>& fieldFor(soundManagerGamePlay& s, art::Cue cue) {
    switch (cue) {
        case art::Cue::ButtonClick:
            return s.buttonClicked;
        case art::Cue::DialogueBox:
            return s.dialogueSound;
        case art::Cue::LevelComplete:
            return s.levelComplete;
        case art::Cue::LevelFail:
            return s.levelFail;
        case art::Cue::TaskCompleted:
            return s.taskCompleted;
        case art::Cue::CheckPointClear:
            return s.CheckPointClear;
        case art::Cue::EngineTool:
            return s.engineTool;
        case art::Cue::WheelTool:
            return s.wheelTool;
        case art::Cue::LightTool:
            return s.lightTool;
        case art::Cue::PaintingTool:
            return s.paintingTool;
        case art::Cue::DentingTool:
            return s.dentingTool;
        case art::Cue::StickeringTool:
            return s.stickeringTool;
        case art::Cue::MainMenuMusic:
            return s.MainMenuMusic;
        case art::Cue::SelectionScreenMusic:
            return s.SelectionScreenMusic;
        // Leaves the switch for the return below, which also takes any value without a case. A new
        // cue therefore needs its own case, or its source replaces the gameplay music in gp.
        case art::Cue::GameplayMusic:
            break;
    }
    return s.gp;
}

}  // namespace

// Synthesising the music loops takes a noticeable moment: do it once, and
// let every later scene share the immutable clips.
const std::vector<ww::AudioClipPtr>& sharedSoundClips() {
    // Initialisation of a local static is thread-safe: a second caller waits for the first, and if
    // making the clips throws, the next call tries again.
    static const std::vector<ww::AudioClipPtr> all = art::makeAllSounds();
    return all;
}

soundManagerGamePlay& buildSoundManager(ww::Engine& e, ww::SceneObject* parent) {
    ww::SceneObject& root = e.createObject("SoundManager", parent);
    auto& manager = root.addComponent<soundManagerGamePlay>();
    const std::vector<ww::AudioClipPtr>& all = sharedSoundClips();
    for (art::Cue cue : art::allCues()) {
        const auto index = static_cast<std::size_t>(cue);
        ww::SceneObject& holder = e.createObject(std::string(art::cueName(cue)), &root);
        // The cue's numeric value is its clip's index, so the list must keep the enum's order.
        // With 3 clips, a cue of value 3 gets a null clip instead of a read past the end.
        auto& source = holder.addComponent<ww::AudioSource>(index < all.size() ? all[index] : nullptr,
                                                            art::cueLoops(cue));
        fieldFor(manager, cue) = &source;
    }
    return manager;
}

}  // namespace scenes
