/*
 * Polls Notices each frame and copies what it finds into the dialog and the bar, while the bound
 * operations send the player's answers back. The dialog is checked in each refresh(), but the bar
 * is rewritten only when the revision differs from the one last shown or after an enable.
 */
#include "platform/ui/NoticeBar.h"

#include "platform/core/Notices.h"
#include "platform/core/Operation.h"
#include "platform/ui/Text.h"

namespace ww {

std::span<const Operation> NoticeBar::operations() const {
    static constexpr Operation ops[] = {
        op<&NoticeBar::dismiss>("dismiss"),
        op<&NoticeBar::quitGame>("quitGame"),
        op<&NoticeBar::playOn>("playOn"),
    };
    return ops;
}

void NoticeBar::onEnable() {
    fresh_ = true;
    refresh();
}

void NoticeBar::everyFrame() { refresh(); }

void NoticeBar::refresh() {
    if (SceneObject* d = dialog.get()) {
        const std::string question = Notices::quitQuestion();
        if (!question.empty() && !d->activeSelf()) {
            if (Text* t = dialogText.get()) t->setText(question + kQuitQuestion);
            d->setActive(true);
        }
    }
    // fresh_ forces one rewrite after an enable: without it a revision of 0 would match the
    // starting shownRevision_ and leave the bar as the scene built it.
    if (!fresh_ && shownRevision_ == Notices::revision()) return;
    fresh_ = false;
    shownRevision_ = Notices::revision();
    std::string lines;
    for (const Notice& n : Notices::shown()) lines += (lines.empty() ? "" : "\n") + n.text;
    if (Text* t = barText.get()) t->setText(lines);
    if (SceneObject* b = bar.get()) b->setActive(!lines.empty());
}

void NoticeBar::dismiss() {
    for (const Notice& n : Notices::shown()) Notices::dismiss(n.kind);
    refresh();
}

void NoticeBar::quitGame() {
    Notices::answerQuitQuestion(true);
    if (SceneObject* d = dialog.get()) d->setActive(false);
}

void NoticeBar::playOn() {
    Notices::answerQuitQuestion(false);
    if (SceneObject* d = dialog.get()) d->setActive(false);
}

}  // namespace ww
