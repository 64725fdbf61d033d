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
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/MenuPanels.h"
#include "scenes/SettingsPages.h"
#include "scenes/SoundScene.h"
#include "scenes/UiBuild.h"
#include "state/MyPlayerPrefs.h"
#include "ui/soundManagerGamePlay.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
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

using namespace menu;

constexpr vec4 kPlay = kGo;
constexpr vec4 kLockedLevel{0.10f, 0.11f, 0.14f, 1.0f};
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

// The child of `parent` of that name; scene-building code, so a missing one is a fault of this file.
SceneObject& childNamed(SceneObject& parent, std::string_view name) {
    for (ww::Transform* child : parent.transform().children())
        if (child->object().name() == name) return child->object();
    ww::Log::error("MainMenu: '", parent.name(), "' has no child '", name, "'");
    return parent;
}

using ui::label;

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
    camera.transform().setLocalRotation(
        glm::quatLookAtLH(glm::normalize(lookAt - at), vec3(0.0f, 1.0f, 0.0f)));
    camera.addComponent<ww::Camera>().fieldOfView = 55.0f;

    // Late-afternoon sun from behind the camera, so the car's face is lit.
    ww::RenderSettings light;
    light.sunDirection = {-0.45f, -0.7f, -0.55f};
    light.sunColor = {1.0f, 0.93f, 0.82f};
    light.sunIntensity = 0.85f;
    camera.addComponent<ww::SceneLighting>(light);
}

// --- Panels ---------------------------------------------------------------------------

// A dialog of the menu look, inactive.
SceneObject& panel(Engine& e, SceneObject& canvas, const char* name, const char* title, vec2 cardSize,
                   SceneObject*& card) {
    SceneObject& p = dialog(e, canvas, name, title, cardSize, card);
    p.setActive(false);
    return p;
}

SceneObject& cardButton(Engine& e, SceneObject& card, const char* name, const char* text, float x,
                        vec4 colour) {
    return ui::button(e, card, name, text, {0.5f, 1.0f}, {x, -30.0f}, {190.0f, 64.0f},
                      art::uiSprites().pillButton, colour);
}

// The game's name and tagline.
void buildTitle(Engine& e, SceneObject& main, const art::UiSprites& sprites) {
    // A shaded band keeps the name readable over the garage.
    auto& title = ui::element(e, main, "Title", {0.5f, 0.0f}, {0.0f, 28.0f}, {700.0f, 150.0f});
    ui::image(title, sprites.panel);
    auto& name = ui::element(e, title, "Name", {0.5f, 0.0f}, {0.0f, 8.0f}, {660.0f, 90.0f});
    ww::Text& nameText = ui::text(e, name, "Text", "WRENCHWORKS", 64.0f, ww::TextAlign::middleCenter,
                                  art::palette::signOrange);
    nameText.bold = true;
    nameText.wrap = false;
    auto& tagline = ui::element(e, title, "Tagline", {0.5f, 0.0f}, {0.0f, 96.0f}, {660.0f, 44.0f});
    ui::text(e, tagline, "Text", "Fix it. Paint it. Drive it.", 28.0f, ww::TextAlign::middleCenter);
}

// The coins, the store and feedback up right; Quit up left.
void buildCorners(Engine& e, SceneObject& main, Menu& m, const art::UiSprites& sprites) {
    auto& coins = ui::element(e, main, "Coins", {1.0f, 0.0f}, {-24.0f, 24.0f}, {230.0f, 64.0f});
    ui::image(coins, sprites.panel);
    ui::image(ui::element(e, coins, "CoinIcon", {0.0f, 0.5f}, {10.0f, 0.0f}, {48.0f, 48.0f}), sprites.coin);
    auto& amount = ui::element(e, coins, "Amount", {1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 56.0f});
    m.handler->CoinsText = &ui::text(e, amount, "CoinsText", "", 32.0f, ww::TextAlign::middleRight);
    // The store, and the in-game rating (the row's "Rate us" opens the store page).
    ui::button(e, main, "StoreButton", "Store", {1.0f, 0.0f}, {-54.0f, 100.0f}, kSmallButton,
               sprites.pillButton, kButton);
    ui::button(e, main, "FeedbackButton", "Feedback", {1.0f, 0.0f}, {-54.0f, 170.0f}, kSmallButton,
               sprites.pillButton, kButton);
    // A desktop game ends from its menu; Escape stays without effect here.
    SceneObject& quit = ui::button(e, main, "QuitButton", "Quit", {0.0f, 0.0f}, {54.0f, 24.0f}, kSmallButton,
                                   sprites.pillButton, kButton);
    ui::onClick(quit, *m.handler, "quitButtonClicked");
}

// Play, and the row of smaller buttons under it.
void buildPlayAndRow(Engine& e, SceneObject& main, Menu& m, const art::UiSprites& sprites) {
    SceneObject& play = ui::button(e, main, "PlayButton", "Play", {0.5f, 1.0f}, {0.0f, -130.0f},
                                   {320.0f, 100.0f}, sprites.pillButton, kPlay);
    label(play).fontSize = 44.0f;
    label(play).bold = true;
    ui::onClick(play, *m.handler, "playButtonClicked");
    ui::mainActions(main, {&play});
    play.setActive(false);  // the intro shows it
    m.handler->playButton = &play;

    struct Entry {
        const char* name;
        const char* text;
    };
    static constexpr Entry row[] = {{"ToolsButton", "Tools"},     {"SettingsButton", "Settings"},
                                    {"RateUsButton", "Rate us"},  {"MoreGamesButton", "More games"},
                                    {"PrivacyButton", "Privacy"}, {"AboutButton", "About"}};
    constexpr float step = 190.0f;
    constexpr float first = -step * (static_cast<float>(std::size(row)) - 1.0f) / 2.0f;
    for (std::size_t i = 0; i < std::size(row); ++i)
        ui::button(e, main, row[i].name, row[i].text, {0.5f, 1.0f},
                   {first + step * static_cast<float>(i), -36.0f}, kSmallButton, sprites.pillButton, kButton);
}

// The panel fades in, the title drops into place, and Play grows in last.
void addIntro(SceneObject& main, Menu& m) {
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
}

SceneObject& buildMainPanel(Engine& e, Menu& m) {
    const art::UiSprites& sprites = art::uiSprites();
    SceneObject& main = ui::fill(e, *m.canvas, "MainMenu");
    // Its corner pieces meet below this size: a large interface size grows
    // them only as far as they stay apart.
    main.getComponent<ww::RectTransform>()->minimumSize = {1220.0f, 660.0f};
    buildTitle(e, main, sprites);
    buildCorners(e, main, m, sprites);
    buildPlayAndRow(e, main, m, sprites);
    addIntro(main, m);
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
        // Child 1, after the label, and opaque: a locked level's number
        // does not show half through it.
        SceneObject& lock = ui::fill(e, button, "Lock");
        ui::image(lock, sprites.roundButton, kLockedLevel);
        ui::image(ui::element(e, lock, "Icon", {0.5f, 0.5f}, vec2(0.0f), {64.0f, 64.0f}), sprites.lock);
        auto& start = button.addComponent<startLevel>();
        start.levelNo = i;
        start.soundManager = m.sound;  // the loading screen is set once it exists
        ui::onClick(button, start, "startIt");
    }
    ui::onClick(cardButton(e, *card, "BackButton", "Back", 0.0f, kBack), handler, "backButtonPressed");
    // The level the player is up to.
    const int next = std::clamp(ww::Prefs::getInt(MyPlayerPrefs::levelsUnlocked, 0), 0,
                                levelSelectionHandler::kLevelButtons - 1);
    ui::mainActions(p, {grid.findInChildren("Level" + std::to_string(next))});
    return p;
}

void buildLoading(Engine& e, Menu& m) {
    SceneObject& loading = ui::fill(e, *m.canvas, "Loading");
    ui::image(loading, vec4(0.05f, 0.06f, 0.09f, 1.0f), true);  // takes every pointer while up
    ui::text(e, loading, "Text", "Loading...", 48.0f, ww::TextAlign::middleCenter);
    m.loading = &loading;
}

SceneObject& buildAboutPanel(Engine& e, SceneObject& canvas, SceneObject*& aboutCard) {
    SceneObject& about = panel(e, canvas, "aboutUsDialogue", "About", {640.0f, 340.0f}, aboutCard);
    auto& aboutBody = ui::element(e, *aboutCard, "Body", {0.5f, 0.0f}, {0.0f, 100.0f}, {560.0f, 140.0f});
    ui::text(e, aboutBody, "Text",
             "A garage of your own: fifteen cars to repair, paint and test drive against the clock. "
             "Every model, texture and sound is made by the game's own code.",
             24.0f, ww::TextAlign::upperCenter);
    return about;
}

// The main menu's buttons, each to its page, dialog or operation.
void bindMainRow(SceneObject& main, mainMenuHandler& h, SceneObject& settings, SceneObject& about,
                 SceneObject& store, SceneObject& rateUs, soundManagerGamePlay* sound) {
    auto rowButton = [&main](std::string_view name) -> SceneObject& { return childNamed(main, name); };
    ui::onClick(rowButton("ToolsButton"), h, "showToolsMenu");
    bindSwitch(rowButton("SettingsButton"), nullptr, &settings, sound);
    ui::onClick(rowButton("RateUsButton"), h, "RateUsButton");
    ui::onClick(rowButton("MoreGamesButton"), h, "moreAppsButton");
    ui::onClick(rowButton("PrivacyButton"), h, "PrivacyPolicyButton");
    bindSwitch(rowButton("AboutButton"), &main, &about, sound);
    bindSwitch(childNamed(main, "StoreButton"), nullptr, &store, sound);
    bindSwitch(childNamed(main, "FeedbackButton"), nullptr, &rateUs, sound);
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
    auto& focus = m.canvas->addComponent<ww::FocusNavigator>();  // arrows or D-pad, then Enter or A
    SceneObject& main = buildMainPanel(e, m);
    focus.preferred = h.playButton->getComponent<ww::Button>();
    // After the backdrop: the mechanics' preview stands in front of its camera.
    const MenuRefs refs{m.sound, &h};
    SceneObject& character = buildCharacterSelectionPanel(e, *m.canvas, refs);
    SceneObject& customer = buildCustomerPanel(e, *m.canvas, refs);
    SceneObject& levels = buildLevelPanel(e, m);
    SceneObject& tools = buildToolShopPanel(e, *m.canvas, refs);
    SceneObject* aboutCard = nullptr;
    SceneObject& about = buildAboutPanel(e, *m.canvas, aboutCard);
    // The three dialogs open over the main-menu panel and close by themselves.
    SceneObject& settings = buildSettingsDialog(e, *m.canvas, refs);
    SceneObject& controlsPage = buildControlsPage(e, *m.canvas, settings, refs);
    SceneObject& optionsPage = buildOptionsPage(e, *m.canvas, settings, refs);
    bindSwitch(*settings.findInChildren("ControlsButton"), &settings, &controlsPage, m.sound);
    bindSwitch(*settings.findInChildren("OptionsButton"), &settings, &optionsPage, m.sound);
    SceneObject& rateUs = buildRateUsDialog(e, *m.canvas, refs);
    SceneObject& store = buildStoreDialog(e, *m.canvas, refs);
    // Over the panels and their pop-ups, at the bottom edge, clear of the cards.
    ui::captions(e, *m.canvas, {0.5f, 1.0f}, {0.0f, -12.0f});
    // Last, so that it covers every panel while a level loads.
    buildLoading(e, m);
    ui::webPageNotice(e, *m.canvas);
    ui::savedGameNotices(e, {0.5f, 0.0f}, {0.0f, 84.0f});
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

    bindMainRow(main, h, settings, about, store, rateUs, m.sound);

    SceneObject& back = cardButton(e, *aboutCard, "BackButton", "Back", 0.0f, kBack);
    ui::onClick(back, h, "backToMmClicked");
    ui::mainActions(about, {&back});
    bindSwitch(back, &about, &main, nullptr);
}

}  // namespace scenes
