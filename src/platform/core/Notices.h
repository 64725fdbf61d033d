#pragma once
// Notes the player must see about the saved game: a second copy running on
// it, a store that cannot be written, a damaged store set aside, a write that
// failed; and about a settings file of theirs that the game could not use.
// Each is short, stays up until the player dismisses it, and goes to the log
// in the same words. Posted by the platform (the store, the app) before any
// scene exists; NoticeBar shows them in every scene from the first menu on.
//
// Process-wide, main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace ww {

enum class NoticeKind { secondCopy, readOnly, setAside, writeFailed, settingsRefused };

struct Notice {
    NoticeKind kind;
    std::string text;
};

class Notices {
public:
    // Shows `text` for `kind` (replacing an earlier text of that kind, and
    // bringing it back if it was dismissed) and logs it as a warning.
    // secondCopy and readOnly also ask, once a run, whether to quit.
    static void post(NoticeKind kind, std::string text);
    static void dismiss(NoticeKind kind);
    // Not dismissed, oldest first.
    static std::vector<Notice> shown();
    // Changes with every post and dismissal, so a view redraws only then.
    static unsigned revision();

    // The question "quit or play on?" for the notice that asks it, once a
    // run; empty when there is none or it was answered.
    static std::string quitQuestion();
    static void answerQuitQuestion(bool quit);
    // True once the player chose to quit; the frame loop then ends the run.
    static bool quitRequested();

    // Forgets everything (tests; a fresh run).
    static void reset();
};

}  // namespace ww
