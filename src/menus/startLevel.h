#pragma once
// A level button of the level selection panel. A locked level only clicks;
// an open one asks for a rewarded video (nothing waits for it), stops the
// selection music, shows the loading screen, records the level in
// MyGameConstants::currentLevel and loads "GamePlay" one second later.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <span>

namespace ww {
class SceneObject;
}

class soundManagerGamePlay;

class startLevel : public ww::Component {
public:
    static constexpr double kLoadDelaySeconds = 1.0;

    std::int32_t levelNo = 0;  // 0..14
    ww::Ref<soundManagerGamePlay> soundManager;
    ww::Ref<ww::SceneObject> loading;
    // Not read: the loading screen covers the panel until "GamePlay" replaces it.
    ww::Ref<ww::SceneObject> levelSelectionScreen;

    void startIt();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

private:
    ww::Routine LoadGamePlay();
};
