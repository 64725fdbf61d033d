/*
 * Checks how a motion clip stores and reads back its keys. Keys go in by part name, tracks()
 * exposes the sorted result, and the static sample() turns one list of keys and a time into a
 * value. The first tests cover interpolation, the later ones what becomes of input the clip cannot
 * take as given. Those also read the log, which is shared state, so the key test empties it first.
 */
#include "platform/anim/MotionClip.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

glm::quat aboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

// glm::angle gives no direction, so the sign comes from the x part of the axis. For -30 degrees x
// is sin(-15), below zero, and the result is -30. This holds only for turns about X.
float degreesAboutX(const glm::quat& q) { return glm::degrees(glm::angle(q)) * (q.x < 0 ? -1.0f : 1.0f); }

TEST(MotionClip, RotationsSlerpAndPositionsLerpBetweenKeys) {
    ww::MotionClip clip("wave", 1.0f, true);
    clip.addRotationKey("arm", 1.0f, aboutX(90));
    clip.addRotationKey("arm", 0.0f, aboutX(0));  // out of order on purpose
    clip.addPositionKey("arm", 0.0f, {0, 0, 0});
    clip.addPositionKey("arm", 1.0f, {0, 2, 0});
    const auto& track = clip.tracks().at(0);

    struct Case {
        float time, degrees, y;
    };
    // A quarter of the way gives 22.5 of 90 degrees and 0.5 of 2 units. Times before the first key
    // or after the last hold that key's value.
    for (Case c : {Case{0.0f, 0, 0}, Case{0.25f, 22.5f, 0.5f}, Case{0.5f, 45, 1}, Case{1.0f, 90, 2},
                   Case{-1.0f, 0, 0}, Case{5.0f, 90, 2}}) {
        EXPECT_NEAR(degreesAboutX(ww::MotionClip::sample(track.rotations, c.time)), c.degrees, 1e-3f)
            << c.time;
        EXPECT_NEAR(ww::MotionClip::sample(track.positions, c.time).y, c.y, 1e-5f) << c.time;
    }
}

TEST(MotionClip, SlerpTakesTheShortArc) {
    ww::MotionClip clip("turn", 1.0f, false);
    clip.addRotationKey("head", 0.0f, aboutX(170));
    // From 170 to -170 is 20 degrees by way of 180, or 340 by way of 0.
    clip.addRotationKey("head", 1.0f, -aboutX(-170));  // same as -170 degrees, opposite sign
    const glm::quat mid = ww::MotionClip::sample(clip.tracks()[0].rotations, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(mid)), 180.0f, 1e-2f);  // through 180, not through 0
}

TEST(MotionClip, KeysAreCheckedWhereTheyAreBuilt) {
    ww::Log::clearRecent();
    ww::MotionClip clip("walk", 1.0f, true);

    EXPECT_FALSE(clip.addRotationKey("hip", NAN, aboutX(0)));
    EXPECT_FALSE(clip.addRotationKey("hip", 0.5f, glm::quat(0, 0, 0, 0)));
    EXPECT_FALSE(clip.addPositionKey("hip", 0.5f, {NAN, 0, 0}));
    // The key at 2 s is stored at 1 s, so the next one falls on the same time and only the 40
    // degree key remains.
    EXPECT_TRUE(clip.addRotationKey("hip", 2.0f, aboutX(30)));  // clamped to the end
    EXPECT_TRUE(clip.addRotationKey("hip", 1.0f, aboutX(40)));  // replaces it

    ASSERT_EQ(clip.tracks().size(), 1u);
    ASSERT_EQ(clip.tracks()[0].rotations.size(), 1u);
    EXPECT_NEAR(degreesAboutX(clip.tracks()[0].rotations[0].rotation), 40.0f, 1e-3f);
    EXPECT_TRUE(ww::Log::contains("Clip 'walk': rotation of 'hip' key at 2 s lies outside the clip"));
}

TEST(MotionClip, BadLengthAndRootVelocityAreRefused) {
    ww::MotionClip clip("broken", -3.0f, false);
    clip.setRootVelocity({0, 0, 1.2f});
    // The refused NaN must leave the earlier velocity in place.
    clip.setRootVelocity({NAN, 0, 0});

    EXPECT_EQ(clip.length(), 0.0f);
    EXPECT_EQ(clip.rootVelocity(), glm::vec3(0, 0, 1.2f));
    EXPECT_TRUE(ww::Log::contains("Clip 'broken': length -3 s refused"));
}

}  // namespace
