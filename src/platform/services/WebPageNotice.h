#pragma once
// A short note on screen when a web page could not be opened (no xdg-open,
// no browser, a refused address), with the address, so the player learns
// why nothing happened and can open it by hand. The log line stays as it is.
//
// On an object that stays active (a canvas); `note` is the object shown for
// `seconds` of real time after each failure, `text` the Text that gets the
// message. It also collects ended launcher processes every frame, which is
// where a failing browser is found out. The notice enabled last is the one
// that shows (one per scene).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace ww {

class Text;

class WebPageNotice : public Component {
public:
    Ref<SceneObject> note;
    Ref<Text> text;
    float seconds = 6.0f;

    static constexpr const char* kMessage = "The web page could not be opened. Its address:\n";

    // Shows the note for `url`, starting its time again.
    void show(const std::string& url);

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    double shownFor_ = -1.0;  // real seconds the note has been up; < 0 while hidden
};

}  // namespace ww
