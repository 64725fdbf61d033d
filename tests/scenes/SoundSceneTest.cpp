/*
 * Builds the sound manager in a bare engine and checks the audio sources it holds against a table
 * that pairs each source with the name its clip must carry. One test goes through a single
 * manager's table. The other builds two managers in the same engine and compares their tables row
 * by row.
 */
#include "scenes/SoundScene.h"

#include "art/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "ui/soundManagerGamePlay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every cue's source as the component holds it, by the clip it must carry.
std::vector<std::pair<std::string, ww::AudioSource*>> sources(const soundManagerGamePlay& s) {
    // The row order is fixed, so the same index means the same cue in two tables. A source that
    // was not set goes in as null and is left for the caller to check.
    return {{"MainMenuMusic", s.MainMenuMusic.get()},
            {"SelectionScreenMusic", s.SelectionScreenMusic.get()},
            {"GameplayMusic", s.gp.get()},
            {"ButtonClick", s.buttonClicked.get()},
            {"LevelComplete", s.levelComplete.get()},
            {"LevelFail", s.levelFail.get()},
            {"DialogueBox", s.dialogueSound.get()},
            {"EngineTool", s.engineTool.get()},
            {"WheelTool", s.wheelTool.get()},
            {"LightTool", s.lightTool.get()},
            {"PaintingTool", s.paintingTool.get()},
            {"DentingTool", s.dentingTool.get()},
            {"StickeringTool", s.stickeringTool.get()},
            {"TaskCompleted", s.taskCompleted.get()},
            {"CheckPointClear", s.CheckPointClear.get()}};
}

TEST(SoundScene, EverySourceCarriesItsCuesClipAndLoopFlag) {
    ww::Engine engine;
    const soundManagerGamePlay& s = scenes::buildSoundManager(engine);
    for (const auto& [clip, source] : sources(s)) {
        ASSERT_NE(source, nullptr) << clip;
        ASSERT_NE(source->clip, nullptr) << clip;
        EXPECT_EQ(source->clip->name, clip);
        EXPECT_FALSE(source->clip->samples.empty()) << clip;
        // The expected flag comes from the clip's name: "EngineTool" and "GameplayMusic" must
        // loop, while "ButtonClick" must play once. A new cue with either word in its name is
        // expected to loop too.
        const bool loops = clip.find("Tool") != std::string::npos || clip.find("Music") != std::string::npos;
        EXPECT_EQ(source->loop, loops) << clip;
    }
}

TEST(SoundScene, ClipsAreMadeOnceAndSharedByEveryScene) {
    ww::Engine engine;
    const soundManagerGamePlay& first = scenes::buildSoundManager(engine);
    const soundManagerGamePlay& second = scenes::buildSoundManager(engine);
    const auto a = sources(first), b = sources(second);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Each manager needs sources of its own, but the clip pointers must match: equal samples
        // in a second copy would still fail.
        EXPECT_NE(a[i].second, b[i].second);
        EXPECT_EQ(a[i].second->clip.get(), b[i].second->clip.get()) << a[i].first;
    }
}

}  // namespace
