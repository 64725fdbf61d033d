/*
 * Builds the larger menu panels: character selection, customers, tool shop, settings, rating and
 * store. Each builder lays out its objects, adds the script that runs the panel, binds the buttons
 * to that script's operations by name and stores the script's references, then returns the panel
 * inactive. Builders make the script before the buttons that call it, and finish the wiring while
 * the panel is still hidden. The menu handler and sound manager arrive through MenuRefs and are
 * shared by the panels. Most panels are built on dialog(), whose "Card" child is also what the pop
 * clips animate.
 */
#include "scenes/MenuPanels.h"

#include "art/Character.h"
#include "art/Palette.h"
#include "art/UiSprites.h"
#include "level/TaskCode.h"
#include "menus/CharacterSelectionScript.h"
#include "menus/CharacterSelectionScriptfemale.h"
#include "menus/CustomerSelection.h"
#include "menus/MySettings.h"
#include "menus/StoreScript.h"
#include "menus/ToolsSelection.h"
#include "menus/handleRateUs.h"
#include "menus/mainMenuHandler.h"
#include "menus/panelSwitch.h"
#include "platform/anim/Animation.h"
#include "platform/anim/PropertyClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/ChoiceMark.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/UiBuild.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace scenes {
namespace {

using namespace menu;

using glm::vec2;
using glm::vec3;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;

// Marks the Watch video button, which occupies the same place as the green Select button, so the
// two can be told apart at once.
constexpr vec4 kVideo{0.62f, 0.20f, 0.55f, 1.0f};
// Used for card titles, and also for the customers' bills and the no-video notice.
constexpr vec4 kTitle = art::palette::signOrange;

// The preview: metres in front of the camera and seconds per turn. At 3 m a
// 1.8 m mechanic fills about half the height of a 55-degree view.
constexpr float kPreviewDistance = 3.0f;
// The view is 5.55 m wide at 3 m with a 55-degree camera and a 16:9 window, so 0.56 of its
// half-width puts the mechanic about 1.55 m right of centre.
constexpr float kPreviewScreenX = 0.56f;  // of the half-width right of centre: clear of the card
constexpr float kTurnSeconds = 12.0f;

// Dialog pop: the card grows in when shown and shrinks away when closed,
// well inside the 1.5 s after which the closing dialogs are hidden.
constexpr float kPopSeconds = 0.3f;

// Keys address the child by the name "Card", the one dialog() creates, so renaming it there would
// leave these clips without a target. The shade around the card is not scaled, as it belongs to
// the dialog itself.
ww::PropertyClipPtr popClip(const char* name, bool opening) {
    auto clip = std::make_shared<ww::PropertyClip>(name, kPopSeconds, false);
    const auto scale = ww::PropertyClip::Property::LocalScale;
    if (opening) {
        // Overshoots a little before settling: 0.7 at the start, 1.05 at 0.21 s and 1.0 at 0.3 s.
        // The first key also brings back a card that the closing clip left at scale 0.
        clip->addKey("Card", scale, 0.0f, vec3(0.7f));
        clip->addKey("Card", scale, kPopSeconds * 0.7f, vec3(1.05f));
        clip->addKey("Card", scale, kPopSeconds, vec3(1.0f));
    } else {
        // Swells to 1.06 at 0.09 s, then shrinks to nothing at 0.3 s. The object is still active
        // at the end of the clip, so something else has to hide the dialog.
        clip->addKey("Card", scale, 0.0f, vec3(1.0f));
        clip->addKey("Card", scale, kPopSeconds * 0.3f, vec3(1.06f));
        clip->addKey("Card", scale, kPopSeconds, vec3(0.0f));
    }
    return clip;
}

using ui::label;

SceneObject& pill(Engine& e, SceneObject& parent, const char* name, const std::string& text, vec2 anchor,
                  vec2 position, vec2 size, vec4 colour) {
    return ui::button(e, parent, name, text, anchor, position, size, art::uiSprites().pillButton, colour);
}

// A coin icon and an amount; returns the amount's text.
ww::Text& coinBox(Engine& e, SceneObject& parent, vec2 anchor, vec2 position) {
    const art::UiSprites& sprites = art::uiSprites();
    auto& box = ui::element(e, parent, "Coins", anchor, position, {210.0f, 56.0f});
    ui::image(box, sprites.panel);
    ui::image(ui::element(e, box, "CoinIcon", {0.0f, 0.5f}, {8.0f, 0.0f}, {42.0f, 42.0f}), sprites.coin);
    auto& amount = ui::element(e, box, "Amount", {1.0f, 0.5f}, {-10.0f, 0.0f}, {140.0f, 50.0f});
    // Starts empty. Callers put the returned text into their script's coins field, which is how an
    // amount gets into the box.
    return ui::text(e, amount, "CoinsText", "", 28.0f, ww::TextAlign::middleRight);
}

// Reports the missing reference and lets the build go on: the null pointer is still handed to the
// scripts and switches. The panel name in the message tells which builder was called wrongly.
void needSound(const MenuRefs& refs, const char* panel) {
    if (!refs.sound) ww::Log::error("MenuPanels: ", panel, " is built without a sound manager");
}

// --- Character selection --------------------------------------------------------------

struct OutfitRow {
    // The row fills the whole card, so his and hers lie over each other and should be shown one at
    // a time.
    SceneObject* row = nullptr;
    // Select and watch have the same place and size. One of them belongs to an unlocked outfit and
    // the other to a locked one, so they should not show together.
    SceneObject* select = nullptr;
    SceneObject* watch = nullptr;
    SceneObject* lock = nullptr;
    SceneObject* back = nullptr;
};

// Builds one mechanic's half of the card. Just the swatches are bound here, to `target`; the other
// buttons are returned in the row and bound by bindCharacterButtons, because the arrows and
// buttons need both scripts.
OutfitRow outfitRow(Engine& e, SceneObject& card, const char* name, const char* heading,
                    const art::MechanicMaterials& materials, ww::Component& target) {
    const art::UiSprites& sprites = art::uiSprites();
    OutfitRow r;
    r.row = &ui::fill(e, card, name);
    auto& head = ui::element(e, *r.row, "Heading", {0.5f, 0.0f}, {0.0f, 80.0f}, {480.0f, 42.0f});
    ui::text(e, head, "Text", heading, 26.0f);
    for (int i = 0; i < art::kOutfitCount; ++i) {
        // The swatch shows the outfit's own texture, so what is seen on the card is what the
        // mechanic will wear. Swatches stand 110 apart and are 96 wide: outfit 0 is at -165,
        // outfit 1 at -55, outfit 2 at 55.
        auto swatch = std::make_shared<ww::Sprite>();
        swatch->name = std::string(name) + "Swatch" + std::to_string(i);
        swatch->texture = materials.outfits[static_cast<std::size_t>(i)];
        SceneObject& b = ui::element(e, *r.row, "Outfit" + std::to_string(i), {0.5f, 0.0f},
                                     {-165.0f + 110.0f * static_cast<float>(i), 130.0f}, {96.0f, 96.0f});
        ui::image(b, swatch, vec4(1.0f), true);
        b.addComponent<ww::Button>();
        // Sends the outfit's index. The script's texture list is filled from the same `outfits` in
        // the same order, so the index means the same outfit on both sides.
        ui::onClick(b, target, "ChangeTexture", ww::OpArg::integer(i));
    }
    r.lock = &ui::element(e, *r.row, "Lock", {0.5f, 0.0f}, {0.0f, 246.0f}, {460.0f, 56.0f});
    ui::image(ui::element(e, *r.lock, "Icon", {0.0f, 0.5f}, {0.0f, 0.0f}, {52.0f, 52.0f}), sprites.lock);
    auto& why = ui::element(e, *r.lock, "Why", {1.0f, 0.5f}, vec2(0.0f), {400.0f, 56.0f});
    ui::text(e, why, "Text", "Locked: watch a video to unlock", 22.0f, ww::TextAlign::middleLeft);
    r.select =
        &pill(e, *r.row, "SelectButton", "Select", {0.5f, 1.0f}, {0.0f, -116.0f}, {300.0f, 76.0f}, kGo);
    label(*r.select).fontSize = 32.0f;
    r.watch = &pill(e, *r.row, "WatchVideoButton", "Watch video", {0.5f, 1.0f}, {0.0f, -116.0f},
                    {300.0f, 76.0f}, kVideo);
    label(*r.watch).fontSize = 28.0f;
    r.back = &pill(e, *r.row, "BackButton", "Back", {0.5f, 1.0f}, {0.0f, -30.0f}, {190.0f, 64.0f}, kBack);
    return r;
}

// Frames the swatch of the outfit `worn` reads.
void markOutfit(SceneObject& row, std::function<int()> worn) {
    // Choices are added in outfit order, so an outfit number is also the position of its button in
    // the list. A function is kept rather than a number so that the mark can follow later choices.
    auto& mark = row.addComponent<ww::ChoiceMark>();
    for (int i = 0; i < art::kOutfitCount; ++i)
        if (SceneObject* swatch = row.findInChildren("Outfit" + std::to_string(i)))
            mark.choices.emplace_back(*swatch->getComponent<ww::Button>());
    mark.chosen = std::move(worn);
}

// Stands the turntable in front of the rendering camera, right of the card,
// upright and facing the camera.
void placePreview(SceneObject& turntable) {
    // Without a camera there is nothing to measure from, so the turntable keeps the transform it
    // was made with and a warning is logged.
    ww::Camera* camera = ww::Camera::main();
    if (!camera) {
        ww::Log::warn("MenuPanels: no camera renders, so the mechanic preview stands at the origin");
        return;
    }
    const ww::Transform& eye = camera->transform();
    constexpr float kAspect = 16.0f / 9.0f;
    // Half the view's width at the preview's distance, taking the field of view as vertical: 3 *
    // tan(27.5 degrees) * 16/9 is about 2.78 m. The aspect is fixed rather than read from the
    // window, so in a narrower view the mechanic stands nearer the right edge: at 4:3 the offset
    // of 1.55 m is about 0.75 of the half-width instead of 0.56.
    const float halfWidth = kPreviewDistance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * kAspect;
    const vec3 centre =
        eye.position() + eye.forward() * kPreviewDistance + eye.right() * (halfWidth * kPreviewScreenX);
    // The turntable's origin is at the mechanic's feet. Lowering it by the hip height puts the
    // hips, not the feet, on the middle line of the view.
    const vec3 feet = centre - vec3(0.0f, art::kMechanicHipsHeight, 0.0f);
    vec3 toEye = eye.position() - feet;
    // Dropping the height difference keeps the mechanic upright even when the camera looks down
    // from above; only the turn about the vertical axis remains.
    toEye.y = 0.0f;
    // If the camera is straight above or below the feet, the flattened vector has no length and
    // normalising it would give NaNs. The identity rotation is used in that case.
    const glm::quat facing = glm::length(toEye) > 1e-4f
                                 ? glm::quatLookAtLH(glm::normalize(toEye), vec3(0.0f, 1.0f, 0.0f))
                                 : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    turntable.transform().setPositionAndRotation(feet, facing);
}

// Stands its object with placePreview when it first shows: cameras count
// only once enabled, so while the scene is being built there is none to
// stand in front of.
class PreviewStand : public ww::Component {
protected:
    // The place is worked out once, from the camera as it is at that moment. A camera moved
    // afterwards would leave the preview behind.
    void beforeFirstFrame() override { placePreview(object()); }
};

struct Previews {
    // Both models stand on the same spot of the turntable, so one has to be hidden while the other
    // shows.
    SceneObject* male = nullptr;
    SceneObject* female = nullptr;
};

Previews buildPreviews(Engine& e, SceneObject& panel, const art::MechanicMaterials& his,
                       const art::MechanicMaterials& hers) {
    // Two nested objects because two things set a rotation: PreviewStand turns the turntable
    // towards the camera, and the clip writes the rotation of "Spin". On a single object the clip
    // would overwrite the facing. As a child of the panel, the preview also shows and hides with
    // it.
    SceneObject& turntable = e.createObject("Turntable", &panel);
    turntable.addComponent<PreviewStand>();
    SceneObject& spin = e.createObject("Spin", &turntable);
    auto turn = std::make_shared<ww::PropertyClip>("PreviewTurn", kTurnSeconds, true);
    // The empty path addresses the animated object itself. The clip loops, and 0 and 360 degrees
    // are the same pose, so there is no jump where it starts again; a turn of 12 s averages 30
    // degrees a second.
    turn->addKey("", ww::PropertyClip::Property::LocalEuler, 0.0f, vec3(0.0f));
    turn->addKey("", ww::PropertyClip::Property::LocalEuler, kTurnSeconds, vec3(0.0f, 360.0f, 0.0f));
    auto& anim = spin.addComponent<ww::Animation>();
    anim.addClip(turn);
    anim.playAutomatically = true;
    Previews p;
    // Both mechanics share one spinning parent, so swapping them carries on at the same angle.
    p.male = &art::buildMechanic(e, &spin, art::Gender::Male, his);
    p.female = &art::buildMechanic(e, &spin, art::Gender::Female, hers);
    return p;
}

}  // namespace

// Adds a separate panelSwitch on each call, so one button may carry several, as the OK button of
// the rating thanks does. Callers pass null for a side that should stay as it is, or for no click
// sound.
void menu::bindSwitch(SceneObject& button, SceneObject* hide, SceneObject* show,
                      soundManagerGamePlay* click) {
    auto& s = button.addComponent<panelSwitch>();
    s.hide = hide;
    s.show = show;
    s.clickSound = click;
    ui::onClick(button, s, "switchPanels");
}

// Makes a full-screen object with a centred card, and gives the card back through `card` so the
// caller can fill it. Nothing here hides the dialog: callers do that themselves, those with a
// script mostly before adding it.
SceneObject& menu::dialog(Engine& e, SceneObject& parent, const char* name, const char* title, vec2 cardSize,
                          SceneObject*& card, bool shaded) {
    SceneObject& d = ui::fill(e, parent, name);
    // The shade covers the parent and takes the pointer, so what lies behind cannot be clicked.
    // Boxes nested in an already shaded dialog pass false, or the background would be darkened
    // twice.
    if (shaded) ui::image(d, kShade, true);
    card = &ui::element(e, d, "Card", {0.5f, 0.5f}, vec2(0.0f), cardSize);
    // Lets a card that is larger than the space it has be scaled down instead of running off the
    // screen.
    card->getComponent<ww::RectTransform>()->shrinkToFit = true;
    ui::image(*card, art::uiSprites().panel, vec4(1.0f), true);
    auto& heading = ui::element(e, *card, "Title", {0.5f, 0.0f}, {0.0f, 20.0f}, {cardSize.x - 40.0f, 56.0f});
    ui::text(e, heading, "Text", title, 38.0f, ww::TextAlign::middleCenter, kTitle).bold = true;
    return d;
}

namespace {

// The card on the left: a heading, an outfit row for each mechanic, and the notice line.
struct CharacterCard {
    // Names the two rows by mechanic, since each has to be bound to its own script and the rows
    // are otherwise alike.
    OutfitRow him, her;
    ww::Text* notice = nullptr;
};

CharacterCard buildCharacterCard(Engine& e, SceneObject& panel, const art::MechanicMaterials& his,
                                 const art::MechanicMaterials& hers, CharacterSelectionScript& male,
                                 CharacterSelectionScriptfemale& female) {
    auto& card = ui::element(e, panel, "Card", {0.0f, 0.5f}, {40.0f, 0.0f}, {520.0f, 640.0f});
    ui::image(card, art::uiSprites().panel, vec4(1.0f), true);
    auto& heading = ui::element(e, card, "Title", {0.5f, 0.0f}, {0.0f, 20.0f}, {480.0f, 56.0f});
    ui::text(e, heading, "Text", "Your mechanic", 38.0f, ww::TextAlign::middleCenter, kTitle).bold = true;
    CharacterCard c;
    // Each row's swatches are bound to their own script as they are made, so both scripts must
    // exist before the card is built.
    c.him = outfitRow(e, card, "MaleOutfits", "Sam, the old hand", his, male);
    c.her = outfitRow(e, card, "FemaleOutfits", "Alex, the racer", hers, female);
    auto& noticeBox = ui::element(e, card, "Notice", {0.5f, 0.0f}, {0.0f, 306.0f}, {480.0f, 40.0f});
    // One notice line serves both mechanics; each script receives this same text.
    c.notice = &ui::text(e, noticeBox, "Text", CharacterSelectionScript::kNoVideoText, 24.0f,
                         ww::TextAlign::middleCenter, kTitle);
    return c;
}

// Operations are given as strings, so their spelling has to match the scripts' exactly, mixed case
// included; the compiler does not compare them.
void bindCharacterButtons(const OutfitRow& him, const OutfitRow& her, SceneObject& left, SceneObject& right,
                          CharacterSelectionScript& male, CharacterSelectionScriptfemale& female) {
    ui::onClick(*him.select, male, "SelectButtonClicked");
    ui::onClick(*him.watch, male, "watchVideoButtonClicked");
    ui::onClick(*him.back, male, "backButtonPressed");
    ui::onClick(*her.select, female, "SelectButtonClicked");
    ui::onClick(*her.watch, female, "watchVideoButtonClicked");
    ui::onClick(*her.back, female, "backButtonPressed");
    // Both arrows go to the one script, although they swap between the two mechanics. That is
    // enough because each script is given both models and both rows.
    ui::onClick(left, female, "leftpressed");
    ui::onClick(right, female, "Rightpressed");
}

}  // namespace

// Joins two scripts on one panel, one for each mechanic. The order matters: materials first, as
// swatches and previews share them; then the inactive panel and its scripts; then the card, arrows
// and previews; and the wiring once every object it refers to exists.
SceneObject& buildCharacterSelectionPanel(Engine& e, SceneObject& canvas, const MenuRefs& refs) {
    needSound(refs, "characterSelection");
    const art::UiSprites& sprites = art::uiSprites();
    // The preview's own materials: choosing here dresses only the preview.
    const art::MechanicMaterials his = art::makeMechanicMaterials(art::Gender::Male);
    const art::MechanicMaterials hers = art::makeMechanicMaterials(art::Gender::Female);

    SceneObject& panel = ui::fill(e, canvas, "characterSelection");
    panel.getComponent<ww::RectTransform>()->minimumSize = {1280.0f, 720.0f};  // laid out edge to edge
    panel.setActive(false);  // before its components, so they wake only once wired
    auto& male = panel.addComponent<CharacterSelectionScript>();
    auto& female = panel.addComponent<CharacterSelectionScriptfemale>();

    const CharacterCard chosen = buildCharacterCard(e, panel, his, hers, male, female);
    const OutfitRow& him = chosen.him;
    const OutfitRow& her = chosen.her;
    ww::Text& notice = *chosen.notice;

    // Beside the preview's feet, on the floor, clear of the car behind.
    SceneObject& left = ui::button(e, panel, "LeftArrow", "", {0.5f, 0.5f}, {230.0f, 220.0f}, {90.0f, 90.0f},
                                   sprites.roundButton, kButton);
    ui::image(ui::fill(e, left, "Glyph", 14.0f), sprites.arrowLeft);
    SceneObject& right = ui::button(e, panel, "RightArrow", "", {1.0f, 0.5f}, {-40.0f, 220.0f},
                                    {90.0f, 90.0f}, sprites.roundButton, kButton);
    ui::image(ui::fill(e, right, "Glyph", 14.0f), sprites.arrowRight);
    // Built from the same material sets as the swatches and the scripts below, which is what lets
    // a choice on the card reach the model.
    const Previews previews = buildPreviews(e, panel, his, hers);

    // The two components share most of their scene references.
    auto wire = [&](auto& script, const OutfitRow& row, const art::MechanicMaterials& materials) {
        // A generic lambda, because the scripts are separate types whose fields have the same
        // names. The first group differs by mechanic through `row` and `materials`; the models,
        // rows and arrows at the end are the same for both, so either script can swap the whole
        // view.
        script.soundManager = refs.sound;
        script.selectButton = row.select;
        script.watchvideoButton = row.watch;
        script.lockedImage = row.lock;
        script.characterSelection = &panel;
        script.characterTexture.assign(materials.outfits.begin(), materials.outfits.end());
        script.SelectionMat = materials.outfit;
        script.textfield = &notice;
        script.male_mechanic = previews.male;
        script.Female_mechanic = previews.female;
        script.male_texture_panal = him.row;
        script.Female_texture_panal = her.row;
        script.left_btn = &left;
        script.Right_btn = &right;
    };
    wire(male, him, his);
    // Set outside the lambda because only his script is given a cap material.
    male.CapMat = his.cap;
    wire(female, her, hers);

    bindCharacterButtons(him, her, left, right, male, female);

    // All four are listed because which one can be pressed depends on the mechanic shown and on
    // whether the outfit is locked.
    ui::mainActions(panel, {him.select, him.watch, her.select, her.watch});
    // The two mechanics keep separate outfit numbers, so each row must read its own; with a shared
    // one, a choice for him would move the frame in her row.
    markOutfit(*him.row, [] { return MyGameConstants::textureNo; });
    markOutfit(*her.row, [] { return MyGameConstants::textureNofemale; });

    // He is shown first.
    left.setActive(false);
    // Her model and her row are hidden together. If they disagreed, the visible swatches would
    // dress the mechanic that is out of sight.
    previews.female->setActive(false);
    her.row->setActive(false);
    return panel;
}

// The customer's index ties the panel together: it sets the tile's place, is the argument of
// SetCustomer, selects the bill and is the position in timeTexts. Reordering the table therefore
// gives the names to different bills.
SceneObject& buildCustomerPanel(Engine& e, SceneObject& canvas, const MenuRefs& refs) {
    needSound(refs, "CustomerDialogue");
    SceneObject* card = nullptr;
    SceneObject& panel = dialog(e, canvas, "CustomerDialogue", "Your customer", {900.0f, 480.0f}, card);
    panel.setActive(false);
    auto& customers = panel.addComponent<CustomerSelection>();
    customers.CoinsText = &coinBox(e, *card, {1.0f, 0.0f}, {-24.0f, 22.0f});

    struct Customer {
        const char* name;
        const char* car;
    };
    static constexpr Customer kCustomers[] = {
        {"Mrs. Doyle", "No hurry, dear."},
        {"Mr. Osei", "Need it by lunch."},
        {"Ms. Varga", "Race day. Now!"},
    };
    for (int i = 0; i < 3; ++i) {
        const Customer& c = kCustomers[i];
        // Tiles are 250 wide and 280 apart, at -280, 0 and 280, which leaves gaps of 30.
        SceneObject& b = ui::element(e, *card, "Customer" + std::to_string(i), {0.5f, 0.5f},
                                     {-280.0f + 280.0f * static_cast<float>(i), 10.0f}, {250.0f, 250.0f});
        ui::image(b, art::uiSprites().cardButton, kButton, true);
        b.addComponent<ww::Button>();
        ui::onClick(b, customers, "SetCustomer", ww::OpArg::integer(i));
        // Adds one centred line to the tile, `y` below its top, in a box 22 higher than the font
        // size. It returns the text so the caller can style it or keep it.
        auto line = [&](const char* n, const std::string& s, float y, float size) {
            auto& row = ui::element(e, b, n, {0.5f, 0.0f}, {0.0f, y}, {200.0f, size + 22.0f});
            return &ui::text(e, row, "Text", s, size);
        };
        line("Name", c.name, 30.0f, 26.0f)->bold = true;
        line("Says", c.car, 76.0f, 20.0f);
        line("Bill", std::to_string(CustomerSelection::billOf(i)) + " coins", 116.0f, 28.0f)->color = kTitle;
        // Written by the dialogue as it opens, under the timer option then in force.
        customers.timeTexts.emplace_back(line("Time", "", 170.0f, 22.0f));
    }
    ui::mainActions(panel, {card->findInChildren("Customer0")});
    // Skip belongs to the menu handler, not to the customer script. Without a handler the button
    // would do nothing, so it is hidden.
    SceneObject& skip =
        pill(e, *card, "SkipButton", "Skip", {0.5f, 1.0f}, {0.0f, -26.0f}, {190.0f, 60.0f}, kBack);
    if (refs.menu)
        ui::onClick(skip, *refs.menu, "showlevelsMenu");
    else
        skip.setActive(false);
    return panel;
}

namespace {

// Tool `k`'s tile in the shop, with its Buy button under it.
void toolTile(Engine& e, SceneObject& card, ToolsSelection& shop, int k) {
    // The face carries a job's icon, so the tool is recognised by the same picture as the job it
    // serves. Entries follow the order of kToolPrices, which is read with the same index.
    struct Tool {
        const char* name;
        TaskCode icon;  // the job whose icon it shows
    };
    static constexpr Tool kTools[] = {{"Impact wrench", TaskCode::wheelRepair},
                                      {"Spray gun", TaskCode::painting},
                                      {"Dent puller", TaskCode::denting},
                                      {"Engine kit", TaskCode::engineRepair}};
    const art::UiSprites& sprites = art::uiSprites();
    // Four tiles of 200 spread evenly about the centre: -345, -115, 115 and 345. The Buy button
    // reuses this x to stay under its tile.
    const float x = -345.0f + 230.0f * static_cast<float>(k);
    SceneObject& tile =
        ui::element(e, card, "Tool" + std::to_string(k), {0.5f, 0.5f}, {x, -20.0f}, {200.0f, 220.0f});
    ui::image(tile, sprites.cardButton, kButton, true);
    // No operation is bound to the tile: buying goes through the button below it, and this one
    // serves to show the tile as available or greyed.
    tile.addComponent<ww::Button>();
    // Child 0 marks a locked tool and goes once it is owned; child 1, the
    // tool's face, stays. A locked tile's button is non-interactable, which
    // greys it.
    SceneObject& lock = ui::element(e, tile, "Lock", {1.0f, 0.0f}, {-8.0f, 8.0f}, {56.0f, 56.0f});
    ui::image(lock, sprites.roundButton, kLockShade);
    ui::image(ui::fill(e, lock, "Icon", 6.0f), sprites.lock);
    // Made after the lock on purpose: the order of creation makes it child 1, and the icon and
    // name live inside it so that they stay when child 0 goes.
    SceneObject& face = ui::fill(e, tile, "Face");
    ui::image(ui::element(e, face, "Icon", {0.5f, 0.0f}, {0.0f, 30.0f}, {110.0f, 110.0f}),
              sprites.taskIcon(taskNumber(kTools[k].icon)));
    SceneObject& name = ui::element(e, face, "Name", {0.5f, 1.0f}, {0.0f, -30.0f}, {176.0f, 40.0f});
    ui::text(e, name, "Text", kTools[k].name, 19.0f).bold = true;
    SceneObject& buy =
        pill(e, card, ("Buy" + std::to_string(k)).c_str(), "Buy " + std::to_string(kToolPrices[k]),
             {0.5f, 0.5f}, {x, 130.0f}, {190.0f, 60.0f}, kGo);
    ui::onClick(buy, shop, "Buy_tool", ww::OpArg::integer(k));
    // Appended in parallel, so entry k of each list is tool k. This holds only while the tiles are
    // built in ascending order from 0. The price on the button and the one given to the shop come
    // from the same table.
    shop.Tools.emplace_back(&tile);
    shop.buy_btn.emplace_back(&buy);
    shop.Tools_prices.push_back(kToolPrices[k]);
}

}  // namespace

SceneObject& buildToolShopPanel(Engine& e, SceneObject& canvas, const MenuRefs& refs) {
    SceneObject* card = nullptr;
    SceneObject& panel = dialog(e, canvas, "ToolsDialogue", "Tool shop", {980.0f, 520.0f}, card);
    panel.setActive(false);
    auto& shop = panel.addComponent<ToolsSelection>();
    shop.coinstext = &coinBox(e, *card, {1.0f, 0.0f}, {-24.0f, 22.0f});
    // Fills the shop's three lists. It has to run before the focus actions below, which index four
    // Buy buttons.
    for (int k = 0; k < ToolShopPanel::kToolCount; ++k) toolTile(e, *card, shop, k);

    SceneObject* popupCard = nullptr;
    // A child of the panel and made after its card, so it is drawn over the shop and goes away
    // with it. Its shade keeps the tiles from being pressed until OK is chosen.
    SceneObject& popup = dialog(e, panel, "NotEnoughCoins", "Not enough coins", {520.0f, 260.0f}, popupCard);
    auto& why = ui::element(e, *popupCard, "Why", {0.5f, 0.0f}, {0.0f, 86.0f}, {460.0f, 60.0f});
    ui::text(e, why, "Text", "Finish a level to earn the customer's bill.", 22.0f);
    bindSwitch(pill(e, *popupCard, "OkButton", "OK", {0.5f, 1.0f}, {0.0f, -24.0f}, {170.0f, 60.0f}, kGo),
               &popup, nullptr, refs.sound);
    popup.setActive(false);
    shop.Coins_popup = &popup;

    SceneObject& back =
        pill(e, *card, "BackButton", "Back", {0.5f, 1.0f}, {0.0f, -24.0f}, {190.0f, 60.0f}, kBack);
    ui::mainActions(panel, {shop.buy_btn[0].get(), shop.buy_btn[1].get(), shop.buy_btn[2].get(),
                            shop.buy_btn[3].get(), &back});
    ui::mainActions(popup, {popupCard->findInChildren("OkButton")});
    // The menu handler does the closing. Without one the Back button is hidden rather than left
    // dead.
    if (refs.menu)
        ui::onClick(back, *refs.menu, "backToolsMenu");
    else
        back.setActive(false);
    return panel;
}

namespace {

// Builds a labelled row and returns the track, which carries the Slider. `operation` is the name
// of the settings method to call when the value changes.
SceneObject& slider(Engine& e, SceneObject& card, const char* name, const char* text, float y, float value,
                    MySettings& settings, const char* operation) {
    auto& row =
        ui::element(e, card, (std::string(name) + "Row").c_str(), {0.5f, 0.0f}, {0.0f, y}, {520.0f, 60.0f});
    ui::text(e, ui::element(e, row, "Label", {0.0f, 0.5f}, vec2(0.0f), {140.0f, 50.0f}), "Text", text, 26.0f,
             ww::TextAlign::middleLeft);
    SceneObject& track = ui::element(e, row, name, {1.0f, 0.5f}, vec2(0.0f), {360.0f, 20.0f});
    ui::image(track, art::uiSprites().progressBackground, vec4(1.0f), true);
    // The fill is made before the handle so that the handle is drawn on top of it.
    SceneObject& fillArea = ui::fill(e, track, "Fill");
    ui::image(fillArea, art::uiSprites().progressFill, kGo);
    SceneObject& handle = ui::element(e, track, "Handle", {0.0f, 0.5f}, vec2(0.0f), {40.0f, 40.0f});
    ui::image(handle, art::uiSprites().roundButton, vec4(1.0f), true);
    auto& s = track.addComponent<ww::Slider>();
    s.fillRect = fillArea.getComponent<ww::RectTransform>();
    s.handleRect = handle.getComponent<ww::RectTransform>();
    // Set after the fill and handle are known, and before the listener is added. The starting
    // value is thus not taken for a change made by the player.
    s.setValueWithoutNotify(value);
    s.onValueChanged.push_back(ww::UIBinding::to(settings, operation));
    return track;
}

}  // namespace

// Fallbacks of 0.4 for music and 0.8 for sound apply when no volume has been saved yet. The dialog
// closes through its script instead of a panelSwitch, which leaves time for the closing clip.
SceneObject& buildSettingsDialog(Engine& e, SceneObject& canvas, const MenuRefs& refs) {
    needSound(refs, "settingsDialogue");
    SceneObject* card = nullptr;
    SceneObject& d = dialog(e, canvas, "settingsDialogue", "Settings", {640.0f, 420.0f}, card);
    d.setActive(false);
    auto& settings = d.addComponent<MySettings>();
    settings.settingsDialogue = &d;
    settings.soundManager = refs.sound;
    // The sliders start where the volumes are, so the first touch does not jump.
    settings.musicSlider =
        slider(e, *card, "MusicSlider", "Music", 110.0f, ww::Prefs::getFloat(MyPlayerPrefs::musicValue, 0.4f),
               settings, "MusicSliderValueChanged")
            .getComponent<ww::Slider>();
    settings.soundSlider =
        slider(e, *card, "SoundSlider", "Sound", 190.0f, ww::Prefs::getFloat(MyPlayerPrefs::fxValue, 0.8f),
               settings, "SoundSliderValueChanged")
            .getComponent<ww::Slider>();
    SceneObject& close =
        pill(e, *card, "CloseButton", "Close", {0.5f, 1.0f}, {0.0f, -24.0f}, {190.0f, 60.0f}, kBack);
    ui::onClick(close, settings, "CrossButtonClicked");
    // The pages the dialog opens; the scene wires them (SettingsPages).
    pill(e, *card, "ControlsButton", "Controls", {0.5f, 0.0f}, {-115.0f, 262.0f}, {210.0f, 56.0f}, kButton);
    pill(e, *card, "OptionsButton", "Options", {0.5f, 0.0f}, {115.0f, 262.0f}, {210.0f, 56.0f}, kButton);
    ui::mainActions(d, {&settings.musicSlider->object(), &close});

    auto& anim = d.addComponent<ww::Animation>();
    anim.addClip(popClip("settingShowAnim", true));  // the default: plays whenever the dialog is shown
    anim.addClip(popClip("settingGoneAnim", false));
    anim.playAutomatically = true;
    // The dialog is still active, shade included, while it shrinks away. Without this it would go
    // on taking clicks meant for the menu behind it. The name must be that of the closing clip
    // added above.
    ui::releasesPointersWhenClosing(d, "settingGoneAnim");
    return d;
}

// One shaded parent holds two unshaded boxes, the rating and the thanks, which take turns. Closing
// the parent closes whichever is up.
SceneObject& buildRateUsDialog(Engine& e, SceneObject& canvas, const MenuRefs& refs) {
    const art::UiSprites& sprites = art::uiSprites();
    SceneObject& d = ui::fill(e, canvas, "RateUsDialogue");
    d.setActive(false);
    ui::image(d, kShade, true);
    auto& rate = d.addComponent<handleRateUs>();
    rate.ClickedStar = sprites.starLit;
    rate.UnclickedStar = sprites.starUnlit;

    SceneObject* box = nullptr;
    SceneObject& rateBox = dialog(e, d, "RateUsBox", "Enjoying Wrenchworks?", {640.0f, 360.0f}, box, false);
    auto& stars = ui::element(e, *box, "Stars", {0.5f, 0.0f}, {0.0f, 100.0f}, {5 * 96.0f, 90.0f});
    for (int i = 0; i < handleRateUs::kStars; ++i) {
        // Names and arguments count from 1, positions from 0: the third star is "Star3", sends 3
        // and stands at 192. The last begins at 384 and ends at 474, inside the row's 480.
        SceneObject& star = ui::element(e, stars, "Star" + std::to_string(i + 1), {0.0f, 0.0f},
                                        {96.0f * static_cast<float>(i), 0.0f}, {90.0f, 90.0f});
        ui::image(star, sprites.starUnlit, vec4(1.0f), true);
        star.addComponent<ww::Button>();
        ui::onClick(star, rate, "starCliked", ww::OpArg::integer(i + 1));
    }
    SceneObject& submit =
        pill(e, *box, "SubmitButton", "Submit", {0.5f, 1.0f}, {120.0f, -26.0f}, {190.0f, 60.0f}, kGo);
    ui::onClick(submit, rate, "RateUsSubmit");
    // Hidden at first, since no star has been chosen. The script receives the button below.
    submit.setActive(false);
    bindSwitch(
        pill(e, *box, "NotNowButton", "Not now", {0.5f, 1.0f}, {-120.0f, -26.0f}, {190.0f, 60.0f}, kBack), &d,
        nullptr, refs.sound);

    SceneObject* thanksCard = nullptr;
    SceneObject& thanks = dialog(e, d, "ThanksBox", "Thank you!", {520.0f, 260.0f}, thanksCard, false);
    auto& note = ui::element(e, *thanksCard, "Note", {0.5f, 0.0f}, {0.0f, 86.0f}, {460.0f, 60.0f});
    ui::text(e, note, "Text", "Your rating keeps the garage running.", 22.0f);
    SceneObject& ok =
        pill(e, *thanksCard, "OkButton", "OK", {0.5f, 1.0f}, {0.0f, -24.0f}, {170.0f, 60.0f}, kGo);
    // OK carries two switches. The first puts the rating box back in place of the thanks, so the
    // dialog is ready for its next opening; the second closes the whole dialog. Only the first has
    // a sound, or one press would click twice.
    bindSwitch(ok, &thanks, &rateBox, refs.sound);
    bindSwitch(ok, &d, nullptr, nullptr);
    thanks.setActive(false);
    // The first star, as reading goes: the focus must not lean on the rating.
    ui::mainActions(rateBox, {stars.findInChildren("Star1")});
    ui::mainActions(thanks, {&ok});

    rate.Stars = &stars;
    rate.RateUsBox = &rateBox;
    rate.ThanksBox = &thanks;
    rate.SubmitButton = &submit;
    return d;
}

namespace {

// The four packs on sale, over the store.
SceneObject& buildOffersDialog(Engine& e, SceneObject& store, StoreScript& script,
                               const art::UiSprites& sprites) {
    SceneObject* offersCard = nullptr;
    SceneObject& offers = dialog(e, store, "HealthPacks", "Health packs", {760.0f, 380.0f}, offersCard);
    for (int i = 1; i <= 4; ++i) {
        // The result is used without a check, so StoreScript must have an offer for each of the
        // keys "1" to "4".
        const StoreScript::Offer* offer = StoreScript::offerFor(std::to_string(i));
        const std::string text = std::to_string(offer->packs) + (offer->packs == 1 ? " pack\n" : " packs\n") +
                                 std::to_string(offer->price) + " coins";
        // The button's name ends in the same number that looked up the offer, so "Buy3" shows
        // offer 3. Buttons stand at -270, -90, 90 and 270, with 16 between them.
        SceneObject& buy = ui::button(e, *offersCard, "Buy" + std::to_string(i), text, {0.5f, 0.5f},
                                      {-270.0f + 180.0f * static_cast<float>(i - 1), 0.0f}, {164.0f, 130.0f},
                                      sprites.cardButton, kButton);
        // Passes an object where the other tiles pass an integer, so no offer number is given in
        // the binding itself.
        buy.getComponent<ww::Button>()->onClick.push_back(
            ww::UIBinding::passingObject(script, "BuyHealthPackButtonUp"));
    }
    ui::onClick(
        pill(e, *offersCard, "CloseButton", "Close", {0.5f, 1.0f}, {0.0f, -24.0f}, {170.0f, 60.0f}, kBack),
        script, "CloseButtonUpHealthPacksDialog");
    auto& offersAnim = offers.addComponent<ww::Animation>();
    offersAnim.addClip(popClip("storeDialogueShow", true));
    offersAnim.addClip(popClip("storeDialogueGone", false));
    // Needed for the same reason as in the settings dialog: the shrinking dialog still covers the
    // store.
    ui::releasesPointersWhenClosing(offers, "storeDialogueGone");
    offers.setActive(false);
    return offers;
}

// Has the same form as the offers dialog, with clips of its own. The text names store coins
// because a player with plenty of job coins could otherwise not see why the purchase failed.
SceneObject& buildNotEnoughDialog(Engine& e, SceneObject& store, StoreScript& script) {
    SceneObject* shortCard = nullptr;
    SceneObject& notEnough =
        dialog(e, store, "NotEnoughCoins", "Not enough coins", {560.0f, 260.0f}, shortCard);
    auto& why = ui::element(e, *shortCard, "Why", {0.5f, 0.0f}, {0.0f, 80.0f}, {500.0f, 80.0f});
    ui::text(e, why, "Text",
             "This pack costs more store coins than you have. Coins from jobs are not store coins.", 22.0f);
    ui::onClick(pill(e, *shortCard, "OkButton", "OK", {0.5f, 1.0f}, {0.0f, -24.0f}, {170.0f, 60.0f}, kGo),
                script, "OkButtonDownNoCoinsDialogUp");
    auto& shortAnim = notEnough.addComponent<ww::Animation>();
    shortAnim.addClip(popClip("notEnoughCoins", true));
    shortAnim.addClip(popClip("notEnoughCoinsGone", false));
    ui::releasesPointersWhenClosing(notEnough, "notEnoughCoinsGone");
    notEnough.setActive(false);
    return notEnough;
}

}  // namespace

// The store script also runs the two dialogs nested in it, so it is created first and passed to
// their builders. Those dialogs are children of the store and disappear when it is closed.
SceneObject& buildStoreDialog(Engine& e, SceneObject& canvas, const MenuRefs& refs) {
    needSound(refs, "StoreDialogue");
    const art::UiSprites& sprites = art::uiSprites();
    SceneObject* card = nullptr;
    SceneObject& store = dialog(e, canvas, "StoreDialogue", "Store", {640.0f, 340.0f}, card);
    store.setActive(false);
    auto& script = store.addComponent<StoreScript>();
    script.soundManager = refs.sound;
    script.coinsText = &coinBox(e, *card, {0.5f, 0.0f}, {-120.0f, 100.0f});
    auto& packs = ui::element(e, *card, "Packs", {0.5f, 0.0f}, {120.0f, 100.0f}, {210.0f, 56.0f});
    ui::image(packs, sprites.panel);
    // The engine job's icon stands for the health packs.
    ui::image(ui::element(e, packs, "Icon", {0.0f, 0.5f}, {8.0f, 0.0f}, {42.0f, 42.0f}),
              sprites.taskIcon(taskNumber(TaskCode::engineRepair)));
    script.healthPacksText =
        &ui::text(e, ui::element(e, packs, "Amount", {1.0f, 0.5f}, {-10.0f, 0.0f}, {140.0f, 50.0f}),
                  "PacksText", "", 28.0f, ww::TextAlign::middleRight);
    // The store keeps a balance of its own, apart from the coins jobs pay:
    // the panel says so, so its 0 is not taken for the player's coins.
    auto& note = ui::element(e, *card, "Note", {0.5f, 0.0f}, {0.0f, 164.0f}, {580.0f, 70.0f});
    ui::text(e, note, "Text", "Store coins are the store's own balance, apart from the coins your jobs pay.",
             22.0f);
    ui::onClick(pill(e, *card, "HealthPacksButton", "Health packs", {0.5f, 1.0f}, {110.0f, -26.0f},
                     {220.0f, 60.0f}, kGo),
                script, "HealthPacksButtonUp");
    // Closes the store through a plain switch, without a script operation or a closing clip.
    bindSwitch(
        pill(e, *card, "CloseStoreButton", "Close", {0.5f, 1.0f}, {-130.0f, -26.0f}, {190.0f, 60.0f}, kBack),
        &store, nullptr, refs.sound);

    // The shortage dialog is made after the offers so that it is drawn over them; a purchase is
    // refused while the offers are still open.
    SceneObject& offers = buildOffersDialog(e, store, script, sprites);
    SceneObject& notEnough = buildNotEnoughDialog(e, store, script);
    // Each layer gets its own main action, so the focus has somewhere to go whichever of the three
    // is on top.
    ui::mainActions(store, {store.findInChildren("HealthPacksButton")});
    ui::mainActions(offers, {offers.findInChildren("Buy1")});
    ui::mainActions(notEnough, {notEnough.findInChildren("OkButton")});
    script.healthPacksDialog = &offers;
    script.notEnoughCoinsDialog = &notEnough;
    return store;
}

}  // namespace scenes
