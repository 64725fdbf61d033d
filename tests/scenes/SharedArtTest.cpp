#include "scenes/SharedArt.h"

#include "art/Sounds.h"
#include "art/UiSprites.h"
#include "scenes/SoundScene.h"

#include <gtest/gtest.h>

namespace {

// The worker makes the shared art while the main thread goes on: what it
// makes must be exactly what the main thread would have made itself, or the
// art would depend on when the player clicked through the splash.
TEST(SharedArtMaker, ArtMadeOnTheWorkerIsTheArtTheMainThreadMakes) {
    { scenes::SharedArtMaker maker; }

    const std::vector<ww::AudioClipPtr>& shared = scenes::sharedSoundClips();
    const std::vector<ww::AudioClipPtr> own = art::makeAllSounds();
    ASSERT_EQ(shared.size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        ASSERT_TRUE(shared[i] && own[i]);
        EXPECT_EQ(shared[i]->name, own[i]->name);
        EXPECT_TRUE(shared[i]->samples == own[i]->samples) << own[i]->name;
    }
    EXPECT_TRUE(art::uiSprites().atlas->rgba == art::makeUiSprites().atlas->rgba);
}

}  // namespace
