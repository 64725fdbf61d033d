/*
 * Builds the controls and options pages as hidden dialogs on the menu canvas. Each builder takes a
 * card from dialog, hides the root, puts the page component on it and lays out labels and buttons
 * inside the card. The component receives pointers to the texts that change, while buttons are
 * bound to its operations by name. Back bypasses the component and switches straight to the
 * settings dialog. The focus order comes last because it needs the finished buttons.
 */
#include "scenes/SettingsPages.h"

#include "art/UiSprites.h"
#include "menus/ControlsPage.h"
#include "menus/OptionsPage.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/MenuPanels.h"
#include "scenes/UiBuild.h"
#include "ui/soundManagerGamePlay.h"

namespace scenes {
namespace {

using namespace menu;
using glm::vec2;
using ww::Engine;
using ww::SceneObject;

// Both cards fit 853x480 reference pixels, what a 1280x720 window leaves at
// the largest interface size, so they never need shrinking there.
constexpr vec2 kControlsCard{840.0f, 470.0f};
constexpr vec2 kOptionsCard{640.0f, 400.0f};
// Six rows fill the controls card: the last starts at 76 + 46 * 5 = 306 and ends at 350, just
// above the message line at 356. A seventh would run over it.
constexpr int kRowsPerPage = 6;

// The pivot equals the anchor, so a button anchored at {1, 0.5} with offset 0 ends flush with its
// parent's right edge, and one anchored at {0.5, 1} is placed by the middle of its bottom edge.
SceneObject& pageButton(Engine& e, SceneObject& parent, const char* name, const char* text, vec2 anchor,
                        vec2 position, vec2 size, glm::vec4 colour) {
    SceneObject& b =
        ui::button(e, parent, name, text, anchor, position, size, art::uiSprites().pillButton, colour);
    b.getComponent<ww::RectTransform>()->setPivot(anchor);
    return b;
}

ww::Text& label(Engine& e, SceneObject& parent, const char* name, vec2 anchor, vec2 position, vec2 size,
                float textSize, ww::TextAlign align = ww::TextAlign::middleLeft) {
    return ui::text(e, ui::element(e, parent, name, anchor, position, size), "Text", "", textSize, align);
}

// Returns the first row's Change button.
SceneObject* controlRows(Engine& e, SceneObject& card, ControlsPage& page) {
    SceneObject* first = nullptr;
    for (int i = 0; i < kRowsPerPage; ++i) {
        const std::string n = std::to_string(i);
        SceneObject& row =
            ui::element(e, card, "Row" + n, {0.5f, 0.0f}, {0.0f, 76.0f + 46.0f * i}, {780.0f, 44.0f});
        ControlsPage::Row r;
        r.row = &row;
        r.label = &label(e, row, "Action", {0.0f, 0.5f}, vec2(0.0f), {300.0f, 44.0f}, 22.0f);
        r.controls = &label(e, row, "Keys", {0.0f, 0.5f}, {310.0f, 0.0f}, {330.0f, 44.0f}, 22.0f);
        SceneObject& change = pageButton(e, row, ("Change" + n).c_str(), "Change", {1.0f, 0.5f}, vec2(0.0f),
                                         {130.0f, 42.0f}, kButton);
        // The argument is the row's place on the page, 0 to 5, and equals its index in page.rows
        // because the row is pushed in the same pass. Keep the two in step.
        ui::onClick(change, page, "ChangeBinding", ww::OpArg::integer(i));
        page.rows.push_back(r);
        if (!first) first = &change;
    }
    return first;
}

}  // namespace

SceneObject& buildControlsPage(Engine& e, SceneObject& canvas, SceneObject& settings, const MenuRefs& refs) {
    SceneObject* card = nullptr;
    SceneObject& d = dialog(e, canvas, "ControlsPage", "Controls", kControlsCard, card);
    // dialog returns an active root. It is hidden before the component is added, so the component
    // never sits on an active object while its fields are still unset.
    d.setActive(false);
    auto& page = d.addComponent<ControlsPage>();
    page.soundManager = refs.sound;
    // Looked up once, so the navigator has to be on the canvas before this page is built.
    page.navigator = canvas.getComponent<ww::FocusNavigator>();
    SceneObject* firstChange = controlRows(e, *card, page);
    page.messageText = &label(e, *card, "Message", {0.5f, 0.0f}, {0.0f, 356.0f}, {780.0f, 36.0f}, 20.0f,
                              ww::TextAlign::middleCenter);

    // The five items along the bottom are placed by their centres with 16 pixels between them:
    // Previous spans -352 to -222 and the page number starts at -206. Changing one width means
    // moving its neighbours.
    const vec2 bottom{0.5f, 1.0f};
    SceneObject& previous = pageButton(e, *card, "PreviousButton", "Previous", bottom, {-287.0f, -14.0f},
                                       {130.0f, 48.0f}, kButton);
    page.pageText = &label(e, *card, "PageNumber", bottom, {-166.0f, -14.0f}, {80.0f, 48.0f}, 20.0f,
                           ww::TextAlign::middleCenter);
    SceneObject& next =
        pageButton(e, *card, "NextButton", "Next", bottom, {-55.0f, -14.0f}, {110.0f, 48.0f}, kButton);
    SceneObject& reset = pageButton(e, *card, "ResetButton", "Reset to defaults", bottom, {121.0f, -14.0f},
                                    {210.0f, 48.0f}, kButton);
    SceneObject& back =
        pageButton(e, *card, "BackButton", "Back", bottom, {297.0f, -14.0f}, {110.0f, 48.0f}, kBack);
    ui::onClick(previous, page, "PreviousPage");
    ui::onClick(next, page, "NextPage");
    ui::onClick(reset, page, "ResetToDefaults");
    bindSwitch(back, &d, &settings, refs.sound);
    ui::mainActions(d, {firstChange, &back});
    return d;
}

SceneObject& buildOptionsPage(Engine& e, SceneObject& canvas, SceneObject& settings, const MenuRefs& refs) {
    SceneObject* card = nullptr;
    SceneObject& d = dialog(e, canvas, "OptionsPage", "Options", kOptionsCard, card);
    d.setActive(false);
    auto& page = d.addComponent<OptionsPage>();
    page.soundManager = refs.sound;

    struct Option {
        const char* name;
        const char* text;
        const char* operation;
        ww::Ref<ww::Text> OptionsPage::*value;
    };
    // The compiler checks the member pointers but not the operation names, which are plain strings
    // and must match what OptionsPage offers.
    static constexpr Option options[] = {
        {"Timer", "Timer", "NextTimer", &OptionsPage::timerValue},
        {"UiScale", "Interface size", "NextUiScale", &OptionsPage::uiScaleValue},
        {"Captions", "Captions", "ToggleCaptions", &OptionsPage::captionsValue},
    };
    SceneObject* first = nullptr;
    for (std::size_t i = 0; i < std::size(options); ++i) {
        const Option& o = options[i];
        SceneObject& row = ui::element(e, *card, std::string(o.name) + "Row", {0.5f, 0.0f},
                                       {0.0f, 90.0f + 70.0f * static_cast<float>(i)}, {560.0f, 56.0f});
        label(e, row, "Label", {0.0f, 0.5f}, vec2(0.0f), {260.0f, 56.0f}, 24.0f).setText(o.text);
        SceneObject& value = pageButton(e, row, (std::string(o.name) + "Button").c_str(), "", {1.0f, 0.5f},
                                        vec2(0.0f), {260.0f, 52.0f}, kButton);
        ui::onClick(value, page, o.operation);
        // This parses as page.*(o.value), so the table entry picks the field to set. ui::label
        // finds the Text already inside the button, unlike the local label, which creates a new
        // one.
        page.*o.value = &ui::label(value);
        if (!first) first = &value;
    }
    const vec2 bottom{0.5f, 1.0f};
    SceneObject& reset = pageButton(e, *card, "ResetButton", "Reset to defaults", bottom, {-100.0f, -24.0f},
                                    {230.0f, 56.0f}, kButton);
    SceneObject& back =
        pageButton(e, *card, "BackButton", "Back", bottom, {130.0f, -24.0f}, {150.0f, 56.0f}, kBack);
    ui::onClick(reset, page, "ResetToDefaults");
    bindSwitch(back, &d, &settings, refs.sound);
    ui::mainActions(d, {first, &back});
    return d;
}

}  // namespace scenes
