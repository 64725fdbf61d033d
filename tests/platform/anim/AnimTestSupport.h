#pragma once
// Small pieces the animation tests share: a component that receives clip
// events, a fadeable stand-in for a UI graphic, and log line counting.

#include "platform/anim/Fadeable.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace animtest {

// Records each event it receives with the game time it arrived at.
struct EventLog : ww::Component {
    std::vector<std::string> calls;
    std::vector<int> args;
    bool deactivateOnStep = false;

    void onStep() {
        calls.push_back("onStep");
        if (deactivateOnStep) object().setActive(false);
    }
    void onOther() { calls.push_back("onOther"); }
    void onValue(int v) {
        calls.push_back("onValue");
        args.push_back(v);
    }
    int count(std::string_view name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    std::span<const ww::Operation> operations() const override {
        static constexpr ww::Operation ops[] = {
            ww::op<&EventLog::onStep>("onStep"),
            ww::op<&EventLog::onOther>("onOther"),
            ww::op<&EventLog::onValue>("onValue"),
        };
        return ops;
    }
};

// What a UI image is to a fade clip.
struct TestFade : ww::Component, ww::Fadeable {
    float value = 1.0f;
    float alpha() const override { return value; }
    void setAlpha(float a) override { value = a; }
};

inline int logLines(std::string_view fragment) {
    const auto lines = ww::Log::recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

}  // namespace animtest
