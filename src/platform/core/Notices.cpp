/*
 * Keeps at most one notice per kind in a shared list, with a revision number that moves when the
 * list is posted to or shortened. Posting may also raise a question about quitting, whose answer
 * sets a flag for others to poll. Dismissing a notice leaves its question open.
 */
#include "platform/core/Notices.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ww {
namespace {

struct NoticeState {
    std::vector<Notice> shown;
    unsigned revision = 0;
    std::string question;
    bool asked = false;  // the question was put once this run
    bool quit = false;
};

NoticeState& state() {
    static NoticeState s;
    return s;
}

bool asksToQuit(NoticeKind kind) { return kind == NoticeKind::secondCopy || kind == NoticeKind::readOnly; }

}  // namespace

void Notices::post(NoticeKind kind, std::string text) {
    NoticeState& s = state();
    Log::warn("Notice shown: ", text);
    auto it =
        std::find_if(s.shown.begin(), s.shown.end(), [kind](const Notice& n) { return n.kind == kind; });
    // A replaced text keeps its place in the list. It is copied, as the question may still need it
    // below.
    if (it != s.shown.end())
        it->text = text;
    else
        s.shown.push_back({kind, text});
    ++s.revision;
    // The first of either kind takes the only question: a readOnly after a secondCopy is shown but
    // not asked about.
    if (asksToQuit(kind) && !s.asked) {
        s.asked = true;
        s.question = std::move(text);
    }
}

void Notices::dismiss(NoticeKind kind) {
    NoticeState& s = state();
    const auto removed = std::erase_if(s.shown, [kind](const Notice& n) { return n.kind == kind; });
    if (removed == 0) return;
    ++s.revision;
    Log::info("Notice dismissed by the player");
}

std::vector<Notice> Notices::shown() { return state().shown; }

unsigned Notices::revision() { return state().revision; }

std::string Notices::quitQuestion() { return state().question; }

void Notices::answerQuitQuestion(bool quit) {
    NoticeState& s = state();
    if (s.question.empty()) return;
    s.question.clear();
    // Once true it stays true until reset().
    s.quit = s.quit || quit;
    Log::info(quit ? "The player chose to quit" : "The player chose to play on without saving");
}

bool Notices::quitRequested() { return state().quit; }

void Notices::reset() { state() = NoticeState{}; }

}  // namespace ww
