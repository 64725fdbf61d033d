#pragma once
// Female outfit choice of the character selection panel, and the arrows that
// switch the preview and the outfit row between the two mechanics. Each time
// the panel is shown it marks female outfit 0 unlocked and dresses the
// preview in it; the outfit shown lives in MyGameConstants::textureNofemale.
//
// Locked female outfits are unlocked like the male ones: the watch-video
// button shows a loaded rewarded video, or the no-video notice for two
// seconds. The service reports a video to one listener only, and in the menu
// that is the male panel; so for the one video this button starts, this
// component takes the listener role and hands it back to whoever held it as
// soon as the video closes (or fails to show). A video started anywhere else
// unlocks a male outfit, as before.

#include "ads/LoggingRewardedVideoListener.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/services/AdTypes.h"

#include <span>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class soundManagerGamePlay;

class CharacterSelectionScriptfemale : public ww::Component, public LoggingRewardedVideoListener {
public:
    CharacterSelectionScriptfemale() : LoggingRewardedVideoListener(Wording::plain) {}

    ww::Ref<soundManagerGamePlay> soundManager;
    ww::Ref<ww::SceneObject> selectButton;
    ww::Ref<ww::SceneObject> watchvideoButton;
    ww::Ref<ww::SceneObject> lockedImage;
    ww::Ref<ww::SceneObject> characterSelection;
    std::vector<ww::TexturePtr> characterTexture;  // index = outfit number
    ww::MaterialPtr SelectionMat;
    ww::Ref<ww::SceneObject> male_mechanic, Female_mechanic;            // the two previews
    ww::Ref<ww::SceneObject> male_texture_panal, Female_texture_panal;  // the two outfit rows
    ww::Ref<ww::SceneObject> left_btn, Right_btn;  // left shows the male mechanic, right the female
    ww::Ref<ww::SceneObject> levelSelection;       // not read: selecting leads to the customer first
    // The no-video notice; the scene may share the male panel's.
    ww::Ref<ww::Text> textfield;

    void ChangeTexture(int textureno);
    void CheckUNlockedCharacter();
    void leftpressed();
    void Rightpressed();
    // Stores the female mechanic and goes on to the customer dialogue.
    void SelectButtonClicked();
    // Reloads the main menu (no advertisement).
    void backButtonPressed();
    void watchVideoButtonClicked();
    void TextShow();
    void HideText();
    // A video this panel started was watched to the end: the female outfit
    // shown now is unlocked.
    void rewardedVideoComplete();
    void GetCharcter();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;
    void videoFinished(double amount, const std::string& name) override;
    // The video this panel borrowed the listener role for is over.
    void videoClosed(bool finished) override;
    void videoShowFailed() override;

private:
    void showOutfitTexture(int textureno);
    void clickSound();
    void handListenerBack();

    bool borrowedListener_ = false;
    ww::Ref<ww::RewardedVideoAdListener> previousListener_;
};
