/*
 * Builds the privacy question: a root object with the ConsentScreen component and the camera, and
 * a canvas whose centred card holds the text and three buttons. The buttons carry no logic of
 * their own; each click is bound to an operation of ConsentScreen, which is why that component is
 * created before the interface.
 */
#include "scenes/ConsentScene.h"

#include "art/Palette.h"
#include "art/UiSprites.h"
#include "menus/ConsentScreen.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

constexpr glm::vec4 kBackground{0.08f, 0.10f, 0.14f, 1.0f};
constexpr glm::vec4 kAccept{0.10f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 kDecline{0.38f, 0.40f, 0.44f, 1.0f};

// The player decides on the strength of this text, so it has to change together with what the game
// stores, how advertisements are served and when the question is asked again.
constexpr const char* kExplanation =
    "Wrenchworks shows advertisements between menus and before levels, and offers short videos "
    "that unlock outfits, stickers and paints. They come from a local stand-in service: nothing "
    "is sent over the network.\n\n"
    "Your coins, unlocked levels, purchases and volumes are kept on this computer only. The "
    "advertisements are the same whichever you choose. Accept and this question is not asked "
    "again; Decline and it is asked again the next time the game starts.";

}  // namespace

void buildConsentScene(ww::Scene& scene) {
    ww::Engine& e = scene.engine();
    auto& root = scene.create("Consent");
    auto& consent = root.addComponent<ConsentScreen>();
    // The same colour as the canvas's Background image, so the two do not differ wherever the
    // clear colour shows.
    root.addComponent<ww::Camera>().clearColor = kBackground;

    const art::UiSprites& sprites = art::uiSprites();
    auto& canvas = ui::canvas(e, "ConsentCanvas");
    canvas.addComponent<ww::FocusNavigator>();  // arrows or D-pad, then Enter or A
    ui::image(ui::fill(e, canvas, "Background"), kBackground);
    auto& card = ui::element(e, canvas, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 520.0f});
    // Smaller rather than cut off under a large interface size.
    card.getComponent<ww::RectTransform>()->shrinkToFit = true;
    ui::image(card, sprites.panel, glm::vec4(1.0f), true);

    auto& title = ui::element(e, card, "Title", {0.5f, 0.0f}, {0.0f, 26.0f}, {760.0f, 66.0f});
    ui::text(e, title, "Text", "Your privacy", 40.0f, ww::TextAlign::middleCenter, art::palette::signOrange)
        .bold = true;
    // The title ends at 26 + 66 = 92, and the body runs from 100 to 380 on a card 520 high, which
    // leaves the bottom for the buttons.
    auto& body = ui::element(e, card, "Body", {0.5f, 0.0f}, {0.0f, 100.0f}, {740.0f, 280.0f});
    ui::text(e, body, "Text", kExplanation, 23.0f, ww::TextAlign::upperLeft);

    // The three buttons are 220 wide with centres 250 apart, so 30 is left between neighbours and
    // the row takes 720 of the card's 820.
    ww::SceneObject& accept = ui::button(e, card, "AcceptButton", "Accept", {0.5f, 1.0f}, {-250.0f, -40.0f},
                                         {220.0f, 70.0f}, sprites.pillButton, kAccept);
    // Operations are bound by string, so the names given here and for the two buttons below must
    // be spelled exactly as ConsentScreen spells them.
    ui::onClick(accept, consent, "ConsentAccept");
    ui::mainActions(card, {&accept});
    ui::onClick(ui::button(e, card, "DeclineButton", "Decline", {0.5f, 1.0f}, {0.0f, -40.0f}, {220.0f, 70.0f},
                           sprites.pillButton, kDecline),
                consent, "ConsentDecline");
    ui::onClick(ui::button(e, card, "PrivacyPolicyButton", "Privacy policy", {0.5f, 1.0f}, {250.0f, -40.0f},
                           {220.0f, 70.0f}, sprites.pillButton, art::palette::steelBlue),
                consent, "pirvacypolicy");
    ui::webPageNotice(e, canvas);
    ui::savedGameNotices(e, {0.5f, 0.0f}, {0.0f, 16.0f});
}

}  // namespace scenes
