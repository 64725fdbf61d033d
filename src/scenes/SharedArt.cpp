#include "scenes/SharedArt.h"

#include "art/CarMaterials.h"
#include "art/TextureArt.h"
#include "art/UiSprites.h"
#include "scenes/SoundScene.h"

#include <system_error>

namespace scenes {
namespace {

// In the order the scenes first need them: the consent screen's sprites,
// then the main menu's clips and show car, then the garage.
void makeSharedArt() {
    try {
        art::uiSprites();
        sharedSoundClips();
        art::makeCarMaterials();
        art::concreteFloorTexture();
        art::wallPanelTexture();
        art::asphaltRoadTexture();
        art::grassTexture();
        art::kerbTexture();
        art::woodTexture();
        art::parkingBayTexture();
    } catch (...) {
        // Out of memory here only moves the work back: the scene that needs
        // a piece makes it (and reports what fails) on the main thread.
    }
}

}  // namespace

SharedArtMaker::SharedArtMaker() {
    try {
        worker_ = std::thread(makeSharedArt);
    } catch (const std::system_error&) {
        // No thread to spare: the scenes make it all when they need it.
    }
}

SharedArtMaker::~SharedArtMaker() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace scenes
