#include "scenes/GamePlayTools.h"

#include "scenes/GamePlayHud.h"
#include "scenes/UiBuild.h"

#include "art/CarMaterials.h"
#include "art/TextureArt.h"
#include "art/UiSprites.h"
#include "level/LevelHandler.h"
#include "menus/panelSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ChoiceMark.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/toolHandler.h"
#include "ui/soundManagerGamePlay.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace scenes {
namespace {

using glm::vec2;
using glm::vec4;
using ww::Engine;
using ww::SceneObject;

constexpr int kItems = 5;
// Each paint swatch takes its colour from the car's paint of the same index.
static_assert(art::kPaintCount >= kItems, "every paint swatch needs a car paint");
const vec4 kButton{0.16f, 0.32f, 0.55f, 1.0f};
const vec4 kVideoButton{0.85f, 0.45f, 0.1f, 1.0f};

struct Dialog {
    SceneObject* panel = nullptr;
    std::vector<SceneObject*> items;
    std::vector<SceneObject*> locks;
    SceneObject* close = nullptr;
};

// Reference pixels from the top to the sticker and paint dialogs: below the
// tool row (GamePlayHud), above the joystick even in a 21:9 window.
constexpr float kDialogTop = 216.0f;

// Frames the item the level will use, read from the level controller, and
// gives the dialog's focus to the first item on offer, else to Close.
void markChoice(const Dialog& d, LevelHandler* level, std::int32_t LevelHandler::*choice) {
    auto& mark = d.panel->addComponent<ww::ChoiceMark>();
    for (SceneObject* item : d.items) mark.choices.emplace_back(*item->getComponent<ww::Button>());
    ww::Ref<LevelHandler> handler(level);
    mark.chosen = [handler, choice] { return handler ? (*handler).*choice : -1; };
    for (SceneObject* item : d.items) ui::mainActions(*d.panel, {item});
    ui::mainActions(*d.panel, {d.close});
}

// A panel of five item buttons, each under a lock with a watch-video button.
// `item(i, button)` dresses item i.
template <class Dress>
Dialog itemDialog(Engine& e, SceneObject& canvas, toolHandler& tools, const char* name, const char* title,
                  const char* itemName, const char* choose, const char* watch, Dress item) {
    const art::UiSprites& sprites = art::uiSprites();
    Dialog d;
    // Hung below the shelf's row of tools, clear of the on-screen controls in
    // the corners at 4:3 to 21:9 alike.
    d.panel = &ui::element(e, canvas, name, {0.5f, 0.0f}, {0.0f, kDialogTop}, {820.0f, 310.0f});
    d.panel->getComponent<ww::RectTransform>()->setPivot({0.5f, 0.0f});
    ui::image(*d.panel, sprites.panel, vec4(1.0f), true);
    SceneObject& heading = ui::element(e, *d.panel, "Title", {0.5f, 0.0f}, {0.0f, 18.0f}, {440.0f, 48.0f});
    ui::text(e, heading, "Text", title, 30.0f).bold = true;
    for (int i = 0; i < kItems; ++i) {
        SceneObject& button =
            ui::element(e, *d.panel, itemName + std::to_string(i), {0.5f, 0.5f},
                        {-300.0f + 150.0f * static_cast<float>(i), 10.0f}, {120.0f, 120.0f});
        item(i, button);
        button.addComponent<ww::Button>();
        ui::onClick(button, tools, choose, ww::OpArg::integer(i));
        d.items.push_back(&button);

        // Over the item, and a control of its own that does nothing: a tap
        // on a locked item stops at the lock instead of reaching the item.
        SceneObject& lock = ui::fill(e, button, "Lock");
        ui::image(lock, vec4(0.0f, 0.0f, 0.0f, 0.55f), true);
        auto& blocker = lock.addComponent<ww::Button>();
        blocker.interactable = false;
        blocker.showsState = false;
        ui::image(ui::element(e, lock, "Padlock", {0.5f, 0.5f}, {0.0f, -12.0f}, {56.0f, 56.0f}),
                  sprites.lock);
        SceneObject& video = ui::button(e, lock, "WatchVideo", "Watch video", {0.5f, 1.0f}, {0.0f, 54.0f},
                                        {146.0f, 44.0f}, sprites.pillButton, kVideoButton);
        video.getComponentInChildren<ww::Text>()->fontSize = 15.0f;
        ui::onClick(video, tools, watch, ww::OpArg::integer(i));
        d.locks.push_back(&lock);
    }
    // A way out when nothing can be chosen (every item locked, no video to be had).
    SceneObject& close = ui::button(e, *d.panel, "CloseButton", "Close", {1.0f, 0.0f}, {-16.0f, 16.0f},
                                    {110.0f, 44.0f}, sprites.pillButton, kButton);
    close.getComponent<ww::RectTransform>()->setPivot({1.0f, 0.0f});
    auto& hide = close.addComponent<panelSwitch>();
    hide.hide = d.panel;
    hide.clickSound = tools.soundHandler;
    ui::onClick(close, hide, "switchPanels");
    d.close = &close;
    d.panel->setActive(false);
    return d;
}

void bindShelf(const ToolShelfParts& p, toolHandler& tools) {
    static constexpr const char* kOperations[] = {"showWheelTool",       "showPaintTool",  "showDentingTool",
                                                  "showStickerDialogue", "showEngineTool", "showLightTool",
                                                  "showPaintDialogue"};
    if (p.shelfButtons.size() != std::size(kOperations))
        ww::Log::error("GamePlay: the shelf has ", p.shelfButtons.size(), " tool choices, expected ",
                       std::size(kOperations));
    for (std::size_t i = 0; i < p.shelfButtons.size() && i < std::size(kOperations); ++i)
        if (p.shelfButtons[i]) ui::onClick(*p.shelfButtons[i], tools, kOperations[i]);
}

}  // namespace

toolHandler& buildToolHandling(Engine& e, const ToolShelfParts& p) {
    auto& tools = e.createObject("ToolHandler").addComponent<toolHandler>();
    for (SceneObject* t : p.maleTools) tools.maleTools.emplace_back(t);
    for (SceneObject* t : p.femaleTools) tools.FemaleTools.emplace_back(t);
    tools.soundHandler = p.sound;
    tools.levelHandlerScript = p.level;
    bindShelf(p, tools);
    if (!p.canvas) {
        ww::Log::error("GamePlay: no HUD canvas, so the sticker and paint dialogs are not built");
        return tools;
    }

    // The dialogs hang below the shelf's tool row; a room of the HUD's size
    // keeps them and the note under them on screen under a large interface.
    SceneObject& room = ui::fill(e, p.canvas->object(), "ShelfDialogs");
    room.getComponent<ww::RectTransform>()->minimumSize = kHudRoom;
    const Dialog stickers =
        itemDialog(e, room, tools, "StickerDialog", "Choose a sticker", "Sticker", "sticker",
                   "watchVideoButtonClickedSticker", [](int i, SceneObject& button) {
                       auto sprite = std::make_shared<ww::Sprite>();
                       sprite->name = std::string(art::stickerName(i));
                       sprite->texture = art::stickerTexture(i);
                       ui::image(button, sprite, vec4(1.0f), true);
                   });
    const Dialog paints = itemDialog(
        e, room, tools, "PaintsDialog", "Choose a colour", "Paint", "Paint", "watchVideoButtonClickedpaints",
        [&p](int i, SceneObject& button) {
            const auto& material = p.car ? p.car->paints[static_cast<std::size_t>(i)] : nullptr;
            ui::image(button, art::uiSprites().roundButton, material ? material->color() : kButton, true);
        });
    markChoice(stickers, p.level, &LevelHandler::stickerNumber);
    markChoice(paints, p.level, &LevelHandler::paintmatNumber);
    tools.stickerDialog = stickers.panel;
    tools.PaintsDialog = paints.panel;
    for (SceneObject* lock : stickers.locks) tools.stickers.emplace_back(lock);
    for (SceneObject* lock : paints.locks) tools.paints.emplace_back(lock);

    // Under the dialog that asked for the video.
    SceneObject& message =
        ui::element(e, room, "VideoNotAvailable", {0.5f, 0.0f}, {0.0f, kDialogTop + 330.0f}, {600.0f, 50.0f});
    tools.textfield = &ui::text(e, message, "Text", toolHandler::kNoVideoText, 30.0f,
                                ww::TextAlign::middleCenter, {1.0f, 0.85f, 0.2f, 1.0f});
    return tools;
}

}  // namespace scenes
