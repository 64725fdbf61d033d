#pragma once
// Behind the tool shelf: a shelf button puts its tool in the mechanic's hand
// (the model shows, the pick-up animation plays, MyGameConstants::toolInHand
// gets the tool's task code), and two dialogs choose the sticker and the
// paint colour the next stickering or painting job applies. Locked stickers
// and paints are unlocked by a rewarded video watched to the end: this
// component is the advertising service's rewarded-video listener for as long
// as the gameplay scene runs, and every finished video unlocks both pending
// items (MyGameConstants::stickers and ::paints).
//
// Tool models are indexed by task code - 1: 0 wheel, 1 paint gun, 2 denting
// hammer, 3 sticker, 4 engine, 5 light.

#include "ads/LoggingRewardedVideoListener.h"
#include "level/TaskCode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class LevelHandler;
class soundManagerGamePlay;

class toolHandler : public ww::Component, public LoggingRewardedVideoListener {
public:
    toolHandler() : LoggingRewardedVideoListener(Wording::plain) {}

    std::vector<ww::Ref<ww::SceneObject>> maleTools;
    std::vector<ww::Ref<ww::SceneObject>> FemaleTools;
    // The models in use, filled on creation from the chosen mechanic's set.
    std::vector<ww::Ref<ww::SceneObject>> tools;
    // The mechanic whose Animator gets "PickUp"; when the scene leaves it
    // empty, the level controller's chosen mechanic before the first frame.
    ww::Ref<ww::SceneObject> player;
    std::vector<ww::Ref<ww::SceneObject>> stickers;  // lock object of each sticker, shown while locked
    std::vector<ww::Ref<ww::SceneObject>> paints;    // lock object of each paint, shown while locked
    ww::Ref<soundManagerGamePlay> soundHandler;
    ww::Ref<ww::SceneObject> stickerDialog;
    ww::Ref<ww::SceneObject> PaintsDialog;
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<ww::Text> textfield;  // "Video Not Available..!!", shown 2 s when no video is ready

    inline static const std::string kNoVideoText = "Video Not Available..!!";

    void showWheelTool();
    void showPaintTool();
    void showDentingTool();
    void showStickeringTool();
    void showEngineTool();
    void showLightTool();
    void hideAllTools();
    void playAnim();

    void showStickerDialogue();
    // Chooses sticker `number` and takes the sticker tool.
    void sticker(int number);
    void watchVideoButtonClickedSticker(int index);

    void showPaintDialogue();
    // Chooses paint `paintnumber`; takes no tool.
    void Paint(int paintnumber);
    void watchVideoButtonClickedpaints(int index);

    // Shows a loaded rewarded video, or the no-video text for 2 s.
    void ShowRewardedVideo();
    void TextShow();
    void HideText();

    void rewardedVideoCompleteSticker();
    void rewardedVideoCompletepaints();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onCreate() override;
    void beforeFirstFrame() override;
    void videoFinished(double amount, const std::string& name) override;

private:
    // Step C for task code `code` (1..6).
    void takeTool(TaskCode code);
    void clickSound();
};
