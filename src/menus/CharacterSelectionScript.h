#pragma once
// Male outfit choice of the character selection panel, and the menu's
// rewarded-video listener. Each time the panel is shown it initialises the
// advertising service, registers itself as the rewarded-video listener (the
// service calls only the one registered last), marks outfit 0 unlocked and
// dresses the preview in it. Outfits 1 to 3 stay locked until a rewarded
// video is watched to the end while that outfit is shown; the select button
// shows only for an unlocked outfit, the watch-video button and the lock only
// for a locked one.
//
// The outfit shown lives in MyGameConstants::textureNo (not stored: every
// opening starts at 0); the mechanic chosen is stored under "CharaterSelect".

#include "ads/LoggingRewardedVideoListener.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

namespace ww {
class SceneObject;
class Text;
}  // namespace ww

class soundManagerGamePlay;

class CharacterSelectionScript : public ww::Component, public LoggingRewardedVideoListener {
public:
    CharacterSelectionScript() : LoggingRewardedVideoListener(Wording::plain) {}

    inline static const std::string kNoVideoText = "Video Not Available..!!";
    // Seconds the no-video notice stays up.
    static constexpr double kNoticeSeconds = 2.0;

    ww::Ref<soundManagerGamePlay> soundManager;
    ww::Ref<ww::SceneObject> selectButton;         // shown only for an unlocked outfit
    ww::Ref<ww::SceneObject> watchvideoButton;     // shown only for a locked outfit
    ww::Ref<ww::SceneObject> lockedImage;          // shown only for a locked outfit
    ww::Ref<ww::SceneObject> characterSelection;   // the whole panel
    std::vector<ww::TexturePtr> characterTexture;  // index = outfit number
    ww::MaterialPtr SelectionMat;                  // the preview's clothing; its main texture is the outfit
    ww::MaterialPtr CapMat;                        // the preview's cap; its colour follows the outfit
    ww::Ref<ww::Text> textfield;                   // the no-video notice
    // Set by the scene like the female panel's fields; the male panel's own
    // steps never read them (the female component switches the previews).
    ww::Ref<ww::SceneObject> levelSelection, male_mechanic, Female_mechanic, male_texture_panal,
        Female_texture_panal, left_btn, Right_btn;

    // Cap colour of an outfit: 0 green, 1 blue, 2 yellow (1, 235/255, 4/255),
    // any other red; alpha 1.
    static glm::vec4 capColour(int textureno);

    // Shows outfit `textureno` (0..3) on the preview, colours the cap and
    // brings the buttons in line with the outfit's lock.
    void ChangeTexture(int textureno);
    void CheckUNlockedCharacter();
    void watchVideoButtonClicked();
    // Shows a loaded rewarded video, or the notice for two seconds.
    void ShowRewardedVideo();
    void TextShow();
    void HideText();
    // A video was watched to the end: the outfit shown now is unlocked.
    void rewardedVideoComplete();
    void GetCharcter();
    // Stores the male mechanic and goes on to level selection.
    void SelectButtonClicked();
    // Asks the facade for a video and reloads the main menu.
    void backButtonPressed();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;
    void videoFinished(double amount, const std::string& name) override;

private:
    void showOutfitTexture(int textureno);
};
