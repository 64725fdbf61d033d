#pragma once
// The splash scene's only logic: after four seconds, the consent scene until
// the player has accepted once, then the main menu.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class SplashScript : public ww::Component {
public:
    static constexpr double kSeconds = 4.0;

protected:
    void beforeFirstFrame() override;

private:
    ww::Routine LoadingScene();
};
