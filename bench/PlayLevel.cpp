/*
 * Steps the engine in 1/60 s frames from scene load into play, and puts a frame limit on each wait
 * for the game's state.
 */
#include "PlayLevel.h"

#include "level/LevelHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIBinding.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

namespace bench {

bool playIntoLevel(ww::Engine& engine, int level, bool drive) {
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60.0);
    };
    MyGameConstants::currentLevel = level;
    engine.loadSceneNow("GamePlay");
    play(10);
    uiHandler* ui = LevelHandler::LH ? LevelHandler::LH->uiHandlerScript.get() : nullptr;
    if (!ui) return false;
    // At most 1,200 frames, 20 s of game time, played singly so the wait ends on the frame that
    // shows the dialog.
    for (int i = 0; i < 60 * 20 && !(ui->ObjectiveDialogue && ui->ObjectiveDialogue->activeInHierarchy());
         ++i)
        play(1);
    ww::SceneObject* ok = ui->ObjectiveDialogue ? ui->ObjectiveDialogue->findInChildren("OkButton") : nullptr;
    ww::Button* button = ok ? ok->getComponent<ww::Button>() : nullptr;
    if (!button) return false;
    ww::invokeBindings(button->onClick, *ok);
    play(120);
    if (drive) {
        LevelHandler::LH->AllowTestDrive();
        auto& ads = engine.service<ww::AdService>();
        // Tries to close the advert before each frame and plays on only while refused, up to 600
        // frames; with none up it ends at once.
        for (int i = 0; i < 60 * 10 && ads.fullScreenAd() && !ads.closeFullScreenAd(); ++i) play(1);
        play(120);
    }
    return !engine.suspended();
}

}  // namespace bench
