#pragma once
// The consent scene's buttons. Accepting is remembered ("ConsentDialouge" =
// 1) so later launches go from the splash straight to the main menu;
// declining is not, so the question comes back at the next launch.

#include "platform/core/Component.h"

#include <span>

class ConsentScreen : public ww::Component {
public:
    void ConsentAccept();
    void ConsentDecline();
    // Opens the privacy-policy page of the settings; the scene stays.
    void pirvacypolicy();

    std::span<const ww::Operation> operations() const override;
};
