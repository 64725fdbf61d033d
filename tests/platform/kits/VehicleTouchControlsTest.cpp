/*
 * Presses on-screen driving buttons by name or by direct call and reads the result from the input
 * state held as an engine service. The panel writes that state, so whatever hides or removes the
 * panel must also release its buttons, or the car would keep driving.
 */
#include "platform/kits/VehicleTouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

namespace {

class VehicleTouchControlsTest : public ::testing::Test {
protected:
    ww::Engine engine;
    // Both references are set up from the engine, so it must stay declared above them: members are
    // initialised in declaration order.
    ww::VehicleTouchControls& controls =
        engine.createObject("Controls2").addComponent<ww::VehicleTouchControls>();
    ww::VehicleTouchInput& state = engine.service<ww::VehicleTouchInput>();
};

TEST_F(VehicleTouchControlsTest, ButtonOperationsHoldAndReleaseTheSharedState) {
    struct Case {
        const char* down;
        const char* up;
        // A pointer to member, so one loop can check a different flag for each pair of names.
        bool ww::VehicleTouchInput::*field;
    };
    for (const Case c : {Case{"accelerateDown", "accelerateUp", &ww::VehicleTouchInput::accelerate},
                         Case{"brakeDown", "brakeUp", &ww::VehicleTouchInput::brake},
                         Case{"leftDown", "leftUp", &ww::VehicleTouchInput::left},
                         Case{"rightDown", "rightUp", &ww::VehicleTouchInput::right}}) {
        SCOPED_TRACE(c.down);
        ASSERT_TRUE(controls.invoke(c.down));
        EXPECT_TRUE(state.*c.field);
        ASSERT_TRUE(controls.invoke(c.up));
        EXPECT_FALSE(state.*c.field);
    }
}

TEST_F(VehicleTouchControlsTest, HidingThePanelLetsGoOfItsButtons) {
    controls.accelerateDown();
    controls.leftDown();
    controls.object().setActive(false);
    EXPECT_FALSE(state.accelerate);
    EXPECT_FALSE(state.left);

    controls.object().setActive(true);
    controls.brakeDown();
    engine.registerScene("Next", [](ww::Scene&) {});
    // Replacing the scene takes the panel with it. Only the engine's state is read afterwards, no
    // longer the panel.
    engine.loadSceneNow("Next");
    EXPECT_FALSE(state.brake);
}

TEST_F(VehicleTouchControlsTest, AnUnknownButtonNameIsLoggedNotRun) {
    ww::Log::clearRecent();
    EXPECT_FALSE(controls.invoke("honkDown"));
    EXPECT_TRUE(ww::Log::contains("honkDown"));
}

}  // namespace
