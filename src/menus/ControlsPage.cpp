/*
 * Shows the action table in pages and rebinds one action at a time. ChangeBinding turns a row into
 * a table index and starts waiting, everyFrame watches the input from the next frame on, and take
 * either refuses the control or stores it through StoredControls. Every way out of waiting passes
 * through stopWaiting, which restores the focus navigation and redraws the rows.
 */
#include "menus/ControlsPage.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ActionMap.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "state/StoredControls.h"
#include "ui/soundManagerGamePlay.h"

#include <algorithm>

namespace {

const std::vector<ww::ActionInfo>& table() { return ww::ActionMap::actionTable(); }

// An action without a table entry is shown under its raw name.
std::string labelOf(std::string_view action) {
    const ww::ActionInfo* a = ww::ActionMap::info(action);
    return a ? std::string(a->label) : std::string(action);
}

}  // namespace

std::span<const ww::Operation> ControlsPage::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&ControlsPage::ChangeBinding>("ChangeBinding"),
        ww::op<&ControlsPage::NextPage>("NextPage"),
        ww::op<&ControlsPage::PreviousPage>("PreviousPage"),
        ww::op<&ControlsPage::ResetToDefaults>("ResetToDefaults"),
    };
    return ops;
}

int ControlsPage::pageCount() const {
    // At least 1, so that a page set up without rows does not divide by zero.
    const int per = std::max<int>(1, static_cast<int>(rows.size()));
    // Rounds up, so a partly filled last page counts: 10 actions in rows of 4 give (10 + 3) / 4 =
    // 3 pages.
    return (static_cast<int>(table().size()) + per - 1) / per;
}

std::string ControlsPage::actionAt(int row) const {
    // With 4 rows, row 1 of page 2 is entry 2 * 4 + 1 = 9. A negative row wraps to a huge value
    // here, but the row test below rejects it before the index is used.
    const std::size_t i = static_cast<std::size_t>(page_) * rows.size() + static_cast<std::size_t>(row);
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() && i < table().size()
               ? std::string(table()[i].name)
               : std::string();
}

void ControlsPage::onEnable() {
    page_ = 0;
    say("Choose an action, then press its new key or gamepad button.");
    refresh();
}

void ControlsPage::onDisable() {
    // Closing the page while it waits must end the waiting, or the navigator would stay disabled.
    // The empty message leaves the text as it is.
    if (waiting()) stopWaiting({});
}

void ControlsPage::refresh() {
    const ww::ActionMap& map = engine().input().actions();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string action = actionAt(static_cast<int>(r));
        if (rows[r].row) rows[r].row->setActive(!action.empty());
        if (action.empty()) continue;
        if (rows[r].label) rows[r].label->setText(labelOf(action));
        if (rows[r].controls) rows[r].controls->setText(ww::ActionMap::describe(map.controls(action)));
    }
    if (pageText) pageText->setText(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
}

void ControlsPage::say(const std::string& message) {
    if (messageText) messageText->setText(message);
}

void ControlsPage::click() {
    if (soundManager) soundManager->playButtonClickedSound();
}

void ControlsPage::ChangeBinding(int row) {
    click();
    const std::string action = actionAt(row);
    if (action.empty()) return;
    const auto& t = table();
    // The table index is kept, not the row, so it does not depend on the page shown. The search
    // finds an entry because actionAt took the name from this same table.
    waitingFor_ = static_cast<int>(
        std::find_if(t.begin(), t.end(), [&](const ww::ActionInfo& a) { return a.name == action; }) -
        t.begin());
    // The key or button that pressed Change went down this frame: not the answer.
    waitStartFrame_ = engine().frameCount();
    if (navigator) navigator->setEnabled(false);
    say("Press the new key or gamepad button for " + labelOf(action) + " (Escape: keep it).");
}

void ControlsPage::everyFrame() {
    if (!waiting() || engine().frameCount() == waitStartFrame_) return;
    const ww::Input& input = engine().input();
    // Pointers are looked at first, so a click cancels even if a key goes down in the same frame.
    for (const ww::Pointer& p : input.pointers())
        if (p.wentDown) return stopWaiting("Not changed.");
    if (const auto control = input.controlWentDown()) take(*control);
}

void ControlsPage::take(const ww::InputControl& control) {
    const std::string action(table()[static_cast<std::size_t>(waitingFor_)].name);
    // Tested before any binding, so Escape can never be assigned from this page.
    if (control == ww::InputControl::ofKey(ww::Key::Escape)) return stopWaiting("Not changed.");
    ww::ActionMap& map = engine().input().actions();
    if (const std::string other = map.conflictFor(action, control); !other.empty())
        return stopWaiting("\"" + control.name() + "\" already works " + labelOf(other) +
                           " at the same time; " + labelOf(action) + " is not changed.");
    // An empty string means success; otherwise it holds the reason, which goes to the log and the
    // player.
    if (const std::string why = StoredControls::choose(map, action, control); !why.empty()) {
        ww::Log::warn("ControlsPage: ", action, " not rebound: ", why);
        return stopWaiting(labelOf(action) + " is not changed: " + why + ".");
    }
    // The controls are read from the map after the change, so the message lists the new binding.
    stopWaiting(labelOf(action) + ": " + ww::ActionMap::describe(map.controls(action)) + ".");
}

void ControlsPage::stopWaiting(const std::string& message) {
    waitingFor_ = -1;
    if (navigator) navigator->setEnabled(true);
    if (!message.empty()) say(message);
    refresh();
}

void ControlsPage::NextPage() {
    click();
    page_ = (page_ + 1) % pageCount();
    refresh();
}

void ControlsPage::PreviousPage() {
    click();
    // pageCount() is added first to keep the value from going negative: from page 0 of 3, (0 + 3 -
    // 1) % 3 = 2, the last page.
    page_ = (page_ + pageCount() - 1) % pageCount();
    refresh();
}

void ControlsPage::ResetToDefaults() {
    click();
    if (waiting()) stopWaiting({});
    StoredControls::resetToDefaults(engine().input().actions());
    say("Every action has its default keys again.");
    refresh();
}
