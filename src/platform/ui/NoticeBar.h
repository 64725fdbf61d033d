#pragma once
// Shows the notes of Notices (the saved game, the settings file) in a
// scene: a bar with every note not yet dismissed, and, once a run, the dialog
// that offers to quit when nothing this copy does will be kept. Bound
// operations: "dismiss" (every note in the bar), "quitGame" and "playOn" (the
// dialog's answers).
//
// On an object that stays active (its own canvas, over everything else);
// `bar` and `dialog` are hidden and shown by it.

#include "platform/core/Component.h"
#include "platform/core/Operation.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <span>

namespace ww {

class Text;

class NoticeBar : public Component {
public:
    Ref<SceneObject> bar;
    Ref<Text> barText;
    Ref<SceneObject> dialog;
    Ref<Text> dialogText;

    static constexpr const char* kQuitQuestion =
        "\n\nQuit now, or play on knowing that nothing will be kept?";

    void dismiss();
    void quitGame();
    void playOn();

    std::span<const Operation> operations() const override;

protected:
    void onEnable() override;
    void everyFrame() override;

private:
    void refresh();

    unsigned shownRevision_ = 0;
    bool fresh_ = true;
};

}  // namespace ww
