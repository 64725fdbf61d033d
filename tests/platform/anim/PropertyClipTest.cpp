/*
 * Checks a property clip as a set of keyed tracks, one for each pair of path and property. Keys
 * may be added in any order, and the static sample() reads a track at a given time. Bad keys are
 * reported by the return value and in the shared log, which the last test empties first.
 */
#include "platform/anim/PropertyClip.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Property = ww::PropertyClip::Property;

TEST(PropertyClip, TracksInterpolateLinearlyAndClampOutsideTheirKeys) {
    ww::PropertyClip clip("DailogueGoingDown", 1.0f);
    clip.addKey("Panel", Property::LocalPosition, 1.0f, {0, -400, 0});
    clip.addKey("Panel", Property::LocalPosition, 0.0f, {0, 0, 0});
    clip.addKey("Panel", Property::LocalPosition, 0.5f, {0, -100, 0});
    ASSERT_EQ(clip.tracks().size(), 1u);
    const auto& track = clip.tracks()[0];

    struct Case {
        float time, y;
    };
    // At 0.25 the value is halfway from 0 to -100, at 0.75 halfway from -100 to -400, so -50 and
    // -250. A NaN time reads as the first key.
    for (Case c : {Case{-1, 0}, Case{0.25f, -50}, Case{0.5f, -100}, Case{0.75f, -250}, Case{1, -400},
                   Case{9, -400}, Case{NAN, 0}}) {
        EXPECT_FLOAT_EQ(ww::PropertyClip::sample(track, c.time).y, c.y) << c.time;
    }
}

TEST(PropertyClip, OneTrackPerPathAndProperty) {
    ww::PropertyClip clip("pulse", 0.5f, true);
    clip.addKey("", Property::LocalScale, 0.0f, glm::vec3(1));
    clip.addKey("", Property::LocalScale, 0.0f, glm::vec3(2));  // same time: replaces
    clip.addAlphaKey("", 0.0f, 1.0f);
    clip.addAlphaKey("Glow", 0.0f, 0.5f);

    // Scale and alpha on one path make two tracks, and alpha on "Glow" makes the third.
    ASSERT_EQ(clip.tracks().size(), 3u);
    EXPECT_EQ(clip.tracks()[0].keys.size(), 1u);
    EXPECT_EQ(clip.tracks()[0].keys[0].value, glm::vec3(2));
    EXPECT_EQ(clip.tracks()[2].path, "Glow");
}

TEST(PropertyClip, BadKeysAreRefusedOrClampedWithALogLine) {
    ww::Log::clearRecent();
    ww::PropertyClip clip("settingGoneAnim", 1.0f);

    // A doubled or leading slash leaves an empty name in the path, which is refused.
    EXPECT_FALSE(clip.addKey("Panel//Title", Property::LocalScale, 0.0f, glm::vec3(1)));
    EXPECT_FALSE(clip.addKey("/Panel", Property::LocalScale, 0.0f, glm::vec3(1)));
    EXPECT_FALSE(clip.addAlphaKey("", 0.5f, NAN));
    // A late time can be repaired, unlike a NaN value: 4 s becomes 1 s, the clip's length.
    EXPECT_TRUE(clip.addAlphaKey("", 4.0f, 0.0f));

    ASSERT_EQ(clip.tracks().size(), 1u);
    EXPECT_FLOAT_EQ(clip.tracks()[0].keys[0].time, 1.0f);
    EXPECT_TRUE(ww::Log::contains("Clip 'settingGoneAnim': track path 'Panel//Title' is malformed"));
}

}  // namespace
