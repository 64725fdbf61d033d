#pragma once
// The Controls page of the settings dialog: the actions, a page of rows at a
// time, each with its keys and gamepad buttons and a Change button. Change
// waits for the next key or gamepad button: one that already works another
// action at the same time is refused and the page says which; any other
// becomes the action's key (a gamepad button: its button; the other kind
// stays) and is stored at once (StoredControls). Escape, or a click, stops
// waiting without a change. "Reset to defaults" forgets every stored choice.
//
// While it waits, the canvas's focus navigation is paused so that the key
// pressed only binds.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputControl.h"

#include <span>
#include <string>
#include <vector>

namespace ww {
class FocusNavigator;
class SceneObject;
class Text;
}  // namespace ww

class soundManagerGamePlay;

class ControlsPage : public ww::Component {
public:
    struct Row {
        ww::Ref<ww::Text> label;
        ww::Ref<ww::Text> controls;
        ww::Ref<ww::SceneObject> row;  // hidden when the last page runs short
    };

    std::vector<Row> rows;  // one page's worth
    ww::Ref<ww::Text> pageText;
    ww::Ref<ww::Text> messageText;
    ww::Ref<ww::FocusNavigator> navigator;
    ww::Ref<soundManagerGamePlay> soundManager;

    void ChangeBinding(int row);  // row 0.. of the page shown
    void NextPage();
    void PreviousPage();
    void ResetToDefaults();

    // The action a row of the current page shows ("" past the end).
    std::string actionAt(int row) const;
    bool waiting() const { return waitingFor_ >= 0; }
    int page() const { return page_; }
    int pageCount() const;

    std::span<const ww::Operation> operations() const override;

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    void refresh();
    void take(const ww::InputControl& control);
    void stopWaiting(const std::string& message);
    void say(const std::string& message);
    void click();

    int page_ = 0;
    int waitingFor_ = -1;  // index into the action table
    long waitStartFrame_ = 0;
};
