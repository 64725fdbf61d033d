#include "scenes/MainMenuScene.h"

#include "ads/AdManager.h"
#include "art/CarArt.h"
#include "art/CarMaterials.h"
#include "art/GarageArt.h"
#include "art/Palette.h"
#include "art/UiSprites.h"
#include "menus/levelSelectionHandler.h"
#include "menus/mainMenuHandler.h"
#include "menus/mmAnimHandler.h"
#include "menus/panelSwitch.h"
#include "menus/startLevel.h"
#include "platform/anim/Animation.h"
#include "platform/anim/PropertyClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SoundScene.h"
#include "scenes/UiBuild.h"
#include "ui/soundManagerGamePlay.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <utility>

namespace scenes {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;

constexpr vec4 kPlay{0.10f, 0.55f, 0.25f, 1.0f};
constexpr vec4 kButton = art::palette::steelBlue;
constexpr vec4 kBack{0.38f, 0.40f, 0.44f, 1.0f};
constexpr vec4 kShade{0.03f, 0.04f, 0.06f, 0.72f};
constexpr vec4 kLockShade{0.02f, 0.03f, 0.05f, 0.8f};
constexpr vec2 kSmallButton{170.0f, 60.0f};

// The car shown: design 0, smooth, painted red, headlights on.
constexpr int kShowCar = 0;
constexpr int kSmoothCondition = 2;
constexpr int kRepairedLights = 5;
constexpr int kPaintedParts[] = {0, 2, 3, 4};

// The intro: the panel fades in, the Play button appears at kPlayShows and
// can be pressed from kPlayReady on.
constexpr float kIntroSeconds = 1.2f;
constexpr float kPlayShows = 0.5f;
constexpr float kPlayReady = 1.2f;

struct Menu {
    soundManagerGamePlay* sound = nullptr;
    mainMenuHandler* handler = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* loading = nullptr;
};

void bind(SceneObject& button, ww::Component& target, const char* operation) {
    if (auto* b = button.getComponent<ww::Button>())
        b->onClick.push_back(ww::UIBinding::to(target, operation));
    else
        ww::Log::error("MainMenu: '", button.name(), "' has no Button for ", operation);
}

// The button hides `hide` and shows `show`; with `click` it also plays the click cue.
void bindSwitch(SceneObject& button, SceneObject* hide, SceneObject* show, soundManagerGamePlay* click) {
    auto& s = button.addComponent<panelSwitch>();
    s.hide = hide;
    s.show = show;
    s.clickSound = click;
    bind(button, s, "switchPanels");
}

// The child of `parent` of that name; scene-building code, so a missing one is a fault of this file.
SceneObject& childNamed(SceneObject& parent, std::string_view name) {
    for (ww::Transform* child : parent.transform().children())
        if (child->object().name() == name) return child->object();
    ww::Log::error("MainMenu: '", parent.name(), "' has no child '", name, "'");
    return parent;
}

ww::Text& label(SceneObject& button) { return *button.getComponentInChildren<ww::Text>(true); }

// --- Backdrop -------------------------------------------------------------------------

void buildBackdrop(Engine& e) {
    const art::GarageLayout layout;
    art::buildGarage(e, nullptr, layout);

    static const art::CarMaterials materials = art::makeCarMaterials();
    SceneObject& car = art::buildGarageCar(e, nullptr, kShowCar, materials);
    car.setName("ShowCar");
    car.transform().setLocalPosition(layout.carSpot);
    car.transform().setLocalRotation(glm::angleAxis(glm::radians(-25.0f), vec3(0.0f, 1.0f, 0.0f)));
    if (SceneObject* smooth = car.child(kSmoothCondition)) {
        smooth->setActive(true);
        for (int part : kPaintedParts)
            if (SceneObject* p = smooth->child(part))
                if (auto* r = p->getComponent<ww::MeshRenderer>()) r->material = materials.paints[0];
    }
    if (SceneObject* lights = car.child(kRepairedLights))
        for (ww::Transform* light : lights->transform().children()) light->object().setActive(true);

    // From in front of the lift, between its front posts, a little above the
    // bonnet; the car sits low in the view so the title has the wall.
    SceneObject& camera = e.createObject("MenuCamera");
    const vec3 at{1.2f, 2.2f, 7.5f};
    const vec3 lookAt = layout.carSpot + vec3(0.0f, 0.8f, 0.0f);
    camera.transform().setLocalPosition(at);
    camera.transform().setLocalRotation(glm::quatLookAtLH(glm::normalize(lookAt - at), vec3(0.0f, 1.0f, 0.0f)));
    camera.addComponent<ww::Camera>().fieldOfView = 55.0f;

    // Late-afternoon sun from behind the camera, so the car's face is lit.
    ww::RenderSettings light;
    light.sunDirection = {-0.45f, -0.7f, -0.55f};
    light.sunColor = {1.0f, 0.93f, 0.82f};
    light.sunIntensity = 0.85f;
    camera.addComponent<ww::SceneLighting>(light);
}

// --- Panels ---------------------------------------------------------------------------

// A full-screen shaded panel with a centred card and a title; inactive.
SceneObject& panel(Engine& e, SceneObject& canvas, const char* name, const char* title, vec2 cardSize,
                   SceneObject*& card) {
    SceneObject& p = ui::fill(e, canvas, name);
    ui::image(p, kShade, true);
    card = &ui::element(e, p, "Card", {0.5f, 0.5f}, vec2(0.0f), cardSize);
    ui::image(*card, art::uiSprites().panel, vec4(1.0f), true);
    auto& heading = ui::element(e, *card, "Title", {0.5f, 0.0f}, {0.0f, 24.0f}, {cardSize.x - 40.0f, 60.0f});
    ui::text(e, heading, "Text", title, 40.0f, ww::TextAlign::middleCenter, art::palette::signOrange).bold = true;
    p.setActive(false);
    return p;
}

SceneObject& cardButton(Engine& e, SceneObject& card, const char* name, const char* text, float x, vec4 colour) {
    return ui::button(e, card, name, text, {0.5f, 1.0f}, {x, -30.0f}, {190.0f, 64.0f}, art::uiSprites().pillButton,
                      colour);
}

SceneObject& buildMainPanel(Engine& e, Menu& m) {
    const art::UiSprites& sprites = art::uiSprites();
    SceneObject& main = ui::fill(e, *m.canvas, "MainMenu");

    // A shaded band keeps the name readable over the garage.
    auto& title = ui::element(e, main, "Title", {0.5f, 0.0f}, {0.0f, 28.0f}, {700.0f, 150.0f});
    ui::image(title, sprites.panel);
    auto& name = ui::element(e, title, "Name", {0.5f, 0.0f}, {0.0f, 8.0f}, {660.0f, 90.0f});
    ww::Text& nameText =
        ui::text(e, name, "Text", "WRENCHWORKS", 64.0f, ww::TextAlign::middleCenter, art::palette::signOrange);
    nameText.bold = true;
    nameText.wrap = false;
    auto& tagline = ui::element(e, title, "Tagline", {0.5f, 0.0f}, {0.0f, 96.0f}, {660.0f, 44.0f});
    ui::text(e, tagline, "Text", "Fix it. Paint it. Drive it.", 28.0f, ww::TextAlign::middleCenter);

    auto& coins = ui::element(e, main, "Coins", {1.0f, 0.0f}, {-24.0f, 24.0f}, {230.0f, 64.0f});
    ui::image(coins, sprites.panel);
    ui::image(ui::element(e, coins, "CoinIcon", {0.0f, 0.5f}, {10.0f, 0.0f}, {48.0f, 48.0f}), sprites.coin);
    auto& amount = ui::element(e, coins, "Amount", {1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 56.0f});
    m.handler->CoinsText = &ui::text(e, amount, "CoinsText", "", 32.0f, ww::TextAlign::middleRight);

    SceneObject& play = ui::button(e, main, "PlayButton", "Play", {0.5f, 1.0f}, {0.0f, -130.0f}, {320.0f, 100.0f},
                                   sprites.pillButton, kPlay);
    label(play).fontSize = 44.0f;
    label(play).bold = true;
    bind(play, *m.handler, "playButtonClicked");
    play.setActive(false);  // the intro shows it
    m.handler->playButton = &play;

    struct Entry {
        const char* name;
        const char* text;
    };
    static constexpr Entry row[] = {{"ToolsButton", "Tools"},       {"SettingsButton", "Settings"},
                                    {"RateUsButton", "Rate us"},    {"MoreGamesButton", "More games"},
                                    {"PrivacyButton", "Privacy"},   {"AboutButton", "About"}};
    constexpr float step = 190.0f;
    constexpr float first = -step * (static_cast<float>(std::size(row)) - 1.0f) / 2.0f;
    for (std::size_t i = 0; i < std::size(row); ++i)
        ui::button(e, main, row[i].name, row[i].text, {0.5f, 1.0f}, {first + step * static_cast<float>(i), -36.0f},
                   kSmallButton, sprites.pillButton, kButton);

    auto intro = std::make_shared<ww::PropertyClip>("MainMenuIntro", kIntroSeconds, false);
    intro->addAlphaKey("", 0.0f, 0.0f);
    intro->addAlphaKey("", 0.6f, 1.0f);
    intro->addKey("Title", ww::PropertyClip::Property::LocalPosition, 0.0f, {0.0f, -60.0f, 0.0f});
    intro->addKey("Title", ww::PropertyClip::Property::LocalPosition, 0.6f, vec3(0.0f));
    intro->addKey("PlayButton", ww::PropertyClip::Property::LocalScale, kPlayShows, vec3(0.6f));
    intro->addKey("PlayButton", ww::PropertyClip::Property::LocalScale, kPlayReady - 0.3f, vec3(1.08f));
    intro->addKey("PlayButton", ww::PropertyClip::Property::LocalScale, kPlayReady, vec3(1.0f));
    intro->addEvent(kPlayShows, "playAnim");
    intro->addEvent(kPlayReady, "playOtherAnims");
    auto& anim = main.addComponent<ww::Animation>();
    anim.addClip(intro);
    anim.playAutomatically = true;
    main.addComponent<mmAnimHandler>().mmHandler = m.handler;
    return main;
}

SceneObject& buildLevelPanel(Engine& e, Menu& m) {
    const art::UiSprites& sprites = art::uiSprites();
    SceneObject* card = nullptr;
    SceneObject& p = panel(e, *m.canvas, "levelSelection", "Select a level", {900.0f, 600.0f}, card);
    auto& handler = p.addComponent<levelSelectionHandler>();
    handler.soundManager = m.sound;

    constexpr int columns = 5;
    constexpr vec2 size{110.0f, 110.0f};
    constexpr vec2 gap{40.0f, 20.0f};
    auto& grid = ui::element(e, *card, "Levels", {0.5f, 0.5f}, {0.0f, -5.0f},
                             {columns * size.x + (columns - 1) * gap.x, 3 * size.y + 2 * gap.y});
    handler.levels = &grid;
    for (int i = 0; i < levelSelectionHandler::kLevelButtons; ++i) {
        const vec2 at{static_cast<float>(i % columns) * (size.x + gap.x),
                      static_cast<float>(i / columns) * (size.y + gap.y)};
        SceneObject& button = ui::button(e, grid, "Level" + std::to_string(i), std::to_string(i + 1),
                                         {0.0f, 0.0f}, at, size, sprites.roundButton, kButton);
        label(button).fontSize = 44.0f;
        label(button).bold = true;
        SceneObject& lock = ui::fill(e, button, "Lock");  // child 1, after the label
        ui::image(lock, sprites.roundButton, kLockShade);
        ui::image(ui::element(e, lock, "Icon", {0.5f, 0.5f}, vec2(0.0f), {64.0f, 64.0f}), sprites.lock);
        auto& start = button.addComponent<startLevel>();
        start.levelNo = i;
        start.soundManager = m.sound;  // the loading screen is set once it exists
        bind(button, start, "startIt");
    }
    bind(cardButton(e, *card, "BackButton", "Back", 0.0f, kBack), handler, "backButtonPressed");
    return p;
}

void buildLoading(Engine& e, Menu& m) {
    SceneObject& loading = ui::fill(e, *m.canvas, "Loading");
    ui::image(loading, vec4(0.05f, 0.06f, 0.09f, 1.0f), true);  // takes every pointer while up
    ui::text(e, loading, "Text", "Loading...", 48.0f, ww::TextAlign::middleCenter);
    m.loading = &loading;
}

}  // namespace

void buildMainMenuScene(ww::Scene& scene) {
    Engine& e = scene.engine();
    Menu m;
    // The sound manager wakes first, so its volumes are read before the
    // controller starts the menu music.
    m.sound = &buildSoundManager(e);
    // Once a facade survives from an earlier scene this copy removes itself.
    e.createObject(AdManager::kObjectName).addComponent<AdManager>();
    mainMenuHandler& h = e.createObject("MainMenuHandler").addComponent<mainMenuHandler>();
    m.handler = &h;
    h.soundManager = m.sound;
    buildBackdrop(e);

    m.canvas = &ui::canvas(e, "MenuCanvas");
    SceneObject& main = buildMainPanel(e, m);
    constexpr vec2 card{640.0f, 220.0f};
    SceneObject *characterCard = nullptr, *customerCard = nullptr, *toolsCard = nullptr,
                *settingsCard = nullptr, *aboutCard = nullptr;
    SceneObject& character = panel(e, *m.canvas, "characterSelection", "Your mechanic", card, characterCard);
    SceneObject& customer = panel(e, *m.canvas, "CustomerDialogue", "Your customer", card, customerCard);
    SceneObject& levels = buildLevelPanel(e, m);
    SceneObject& tools = panel(e, *m.canvas, "ToolsDialogue", "Tool shop", card, toolsCard);
    SceneObject& settings = panel(e, *m.canvas, "settingsDialogue", "Settings", card, settingsCard);
    SceneObject& about = panel(e, *m.canvas, "aboutUsDialogue", "About", {640.0f, 340.0f}, aboutCard);
    auto& aboutBody = ui::element(e, *aboutCard, "Body", {0.5f, 0.0f}, {0.0f, 100.0f}, {560.0f, 140.0f});
    ui::text(e, aboutBody, "Text",
             "A garage of your own: fifteen cars to repair, paint and test drive against the clock. "
             "Every model, texture and sound is made by the game's own code.",
             24.0f, ww::TextAlign::upperCenter);
    // Last, so that it covers every panel while a level loads.
    buildLoading(e, m);
    for (ww::Transform* button : levels.getComponent<levelSelectionHandler>()->levels->transform().children())
        if (auto* start = button->object().getComponent<startLevel>()) start->loading = m.loading;
    m.loading->setActive(false);

    h.levelSelection = &levels;
    h.mainMenu = &main;
    h.aboutUsDialogue = &about;
    h.settingsDialogue = &settings;
    h.ToolsDialogue = &tools;
    h.CustomerDialogue = &customer;
    h.characterSelection = &character;

    // Main-menu row.
    auto rowButton = [&main](std::string_view name) -> SceneObject& { return childNamed(main, name); };
    bind(rowButton("ToolsButton"), h, "showToolsMenu");
    bindSwitch(rowButton("SettingsButton"), &main, &settings, m.sound);
    bind(rowButton("RateUsButton"), h, "RateUsButton");
    bind(rowButton("MoreGamesButton"), h, "moreAppsButton");
    bind(rowButton("PrivacyButton"), h, "PrivacyPolicyButton");
    bindSwitch(rowButton("AboutButton"), &main, &about, m.sound);

    // Character selection: on to level selection (or first to a customer), or back.
    bindSwitch(cardButton(e, *characterCard, "ContinueButton", "Continue", 205.0f, kPlay), &character, &levels,
               m.sound);
    bindSwitch(cardButton(e, *characterCard, "CustomerButton", "Customer", 0.0f, kButton), &character, &customer,
               m.sound);
    SceneObject& characterBack = cardButton(e, *characterCard, "BackButton", "Back", -205.0f, kBack);
    bind(characterBack, h, "backToMmClicked");
    bindSwitch(characterBack, &character, &main, nullptr);

    // Customer dialogue: on to level selection, or back to the mechanic.
    bind(cardButton(e, *customerCard, "ContinueButton", "Continue", 205.0f, kPlay), h, "showlevelsMenu");
    bindSwitch(cardButton(e, *customerCard, "BackButton", "Back", -205.0f, kBack), &customer, &character, m.sound);

    // Tool shop, settings and about: back to the main menu.
    bind(cardButton(e, *toolsCard, "BackButton", "Back", 0.0f, kBack), h, "backToolsMenu");
    for (auto [dialog, dialogCard] : {std::pair{&settings, settingsCard}, std::pair{&about, aboutCard}}) {
        SceneObject& back = cardButton(e, *dialogCard, "BackButton", "Back", 0.0f, kBack);
        bind(back, h, "backToMmClicked");
        bindSwitch(back, dialog, &main, nullptr);
    }
}

}  // namespace scenes
