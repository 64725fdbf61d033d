/*
 * These tests run lists of UIBinding against a CallLog, which records the operations that were
 * really reached, and read the engine log for the ones that were not.
 */
#include "platform/ui/UIBinding.h"

#include "platform/core/Log.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using UIBindingTest = UITest;

TEST_F(UIBindingTest, BrokenBindingsAreLoggedAndTheRestStillRun) {
    SceneObject& source = engine.createObject("BuyButton4");
    CallLog& doomed = engine.createObject("doomed").addComponent<CallLog>();
    const UIBindings bindings{
        UIBinding::to(doomed, "ping"),
        UIBinding::to(*log, "noSuchOperation"),
        UIBinding::to(*log, "number"),  // wants an int, bound with none
        UIBinding::to(*log, "ping"),
    };
    // The frame lets the destruction finish, and clearing the log after it leaves only what
    // invokeBindings itself writes.
    engine.destroy(doomed.object());
    frame();
    Log::clearRecent();

    invokeBindings(bindings, source);

    EXPECT_TRUE(Log::contains("'BuyButton4' is bound to 'ping' of a component that no longer exists"));
    EXPECT_TRUE(Log::contains("noSuchOperation"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"ping"}));
}

// "real" is bound without an argument and gets the slider's 0.75, while "number" keeps its own 2.
// std::to_string prints six decimals, hence "0.750000".
TEST_F(UIBindingTest, AValueReplacesOnlyAnEmptyArgument) {
    SceneObject& source = engine.createObject("slider");
    const OpArg value = OpArg::real(0.75f);

    invokeBindings({UIBinding::to(*log, "real"), UIBinding::to(*log, "number", OpArg::integer(2))}, source,
                   &value);

    EXPECT_EQ(log->calls, (std::vector<std::string>{"real 0.750000", "number 2"}));
}

}  // namespace
}  // namespace ww::test
