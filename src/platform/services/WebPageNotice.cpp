/*
 * Puts the address of a web page that failed to open on screen: enabling the notice registers a
 * listener with WebPages, a reported failure reaches show(), and everyFrame() collects ended
 * launchers and hides the note when its time is up.
 */
#include "platform/services/WebPageNotice.h"

#include "platform/core/Engine.h"
#include "platform/services/WebPages.h"
#include "platform/ui/Text.h"

namespace ww {
namespace {

Ref<WebPageNotice>& current() {
    static Ref<WebPageNotice> notice;
    return notice;
}

}  // namespace

void WebPageNotice::onEnable() {
    current().reset(this);
    // Through the Ref: a failure reported after this scene ended reaches nobody.
    WebPages::setFailureListener([](const std::string& url) {
        if (WebPageNotice* n = current().get()) n->show(url);
    });
}

void WebPageNotice::onDisable() {
    // A notice enabled later may already hold the slot, and disabling this one must not silence
    // it.
    if (current().get() == this) current().reset();
    if (SceneObject* n = note.get()) n->setActive(false);
    shownFor_ = -1.0;
}

void WebPageNotice::show(const std::string& url) {
    if (Text* t = text.get()) t->setText(kMessage + url);
    if (SceneObject* n = note.get()) n->setActive(true);
    shownFor_ = 0.0;
}

void WebPageNotice::everyFrame() {
    WebPages::reapFinished();
    if (shownFor_ < 0.0) return;
    shownFor_ += engine().unscaledDeltaTime();
    if (shownFor_ < seconds) return;
    shownFor_ = -1.0;
    if (SceneObject* n = note.get()) n->setActive(false);
}

}  // namespace ww
