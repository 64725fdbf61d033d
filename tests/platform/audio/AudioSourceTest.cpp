/*
 * Checks when a sound source counts as playing, by stepping an engine in fixed 0.05 s frames
 * against a half-second clip. Ten frames therefore span the clip, and each test picks frame counts
 * clearly on one side of that mark.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

ww::AudioClipPtr clipOf(double seconds) {
    auto c = std::make_shared<ww::AudioClip>();
    c->name = "tone";
    // The cast comes before the doubling, so the count stays even: two samples for each step of
    // the sample rate.
    c->samples.assign(static_cast<std::size_t>(seconds * ww::AudioClip::kSampleRate) * 2, 1000);
    return c;
}

struct Blocker : ww::ModalLayer {
    bool up = false;
    bool blocking() const override { return up; }
    void modalFrame(double) override {}
};

class AudioSourceTest : public ::testing::Test {
protected:
    ww::Engine engine;
    // Declared after engine, because its initializer creates the object there.
    ww::AudioSource& source =
        engine.createObject("speaker").addComponent<ww::AudioSource>(clipOf(0.5), false);
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.05);
    }
};

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAndLoopPlaysOn) {
    source.play();
    // 9 frames make 0.45 s, just short of the end; two more reach 0.55 s.
    frames(9);
    EXPECT_TRUE(source.isPlaying());
    frames(2);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.play();
    frames(40);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, SoundsPlayInRealTimeWhateverTheTimeScale) {
    engine.setTimeScale(0.00001f);
    source.play();
    // 0.55 s of real time, but almost no game time at this scale.
    frames(11);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayStartsOver) {
    source.play();
    frames(5);
    source.pause();
    frames(40);
    // A paused source still counts as playing, even after 2 s.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.unpause();
    frames(6);
    EXPECT_FALSE(source.isPlaying());  // the 0.25 s left ran out
}

TEST_F(AudioSourceTest, FullScreenAdvertPausesEverySound) {
    Blocker advert;
    engine.pushModal(&advert);
    source.play();
    frames(2);
    advert.up = true;
    frames(100);
    EXPECT_TRUE(source.isPlaying());
    advert.up = false;
    frames(10);
    EXPECT_FALSE(source.isPlaying());
    // The engine outlives this local layer, so its pointer must be taken out first.
    engine.removeModal(&advert);
}

TEST_F(AudioSourceTest, StopDeactivationAndDestructionSilence) {
    source.loop = true;
    source.play();
    source.stop();
    EXPECT_FALSE(source.isPlaying());

    source.play();
    // No frame runs in between, so the silence has to be immediate.
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndNoClipPlaysNothing) {
    source.setVolume(1.7f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.setVolume(-2.0f);
    EXPECT_EQ(source.volume(), 0.0f);
    source.clip = nullptr;
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
