/*
 * Turns the three consent buttons into a stored answer, a scene change or a web page, keeping no
 * state of its own.
 */
#include "menus/ConsentScreen.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "platform/services/WebPages.h"

std::span<const ww::Operation> ConsentScreen::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&ConsentScreen::ConsentAccept>("ConsentAccept"),
        ww::op<&ConsentScreen::ConsentDecline>("ConsentDecline"),
        ww::op<&ConsentScreen::pirvacypolicy>("pirvacypolicy"),
    };
    return ops;
}

void ConsentScreen::ConsentAccept() {
    // Stored before the scene is left. Declining writes nothing, so an earlier 1 under this key
    // would stay.
    ww::Prefs::setInt("ConsentDialouge", 1);
    engine().loadScene("MainMenu");
}

void ConsentScreen::ConsentDecline() { engine().loadScene("MainMenu"); }

void ConsentScreen::pirvacypolicy() { ww::WebPages::open(ww::Settings::active().web.privacyPolicy); }
