#pragma once
// A small headless world for physics tests: an engine, helpers that place
// floors, boxes and triggers the way scene builders do, and a recorder of
// trigger reports.

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wwtest {

// Records what a trigger on its object reports.
struct TriggerRecorder : ww::Component {
    struct Report {
        bool enter;
        std::string tag;
        std::string name;
        ww::Collider* other;
    };
    std::vector<Report> reports;

    int enters() const { return count(true); }
    int exits() const { return count(false); }
    int count(bool enter) const {
        int n = 0;
        for (const auto& r : reports) n += r.enter == enter ? 1 : 0;
        return n;
    }

protected:
    void onTriggerEnter(ww::Collider& other) override {
        reports.push_back({true, other.object().tag(), other.object().name(), &other});
    }
    void onTriggerExit(ww::Collider& other) override {
        reports.push_back({false, other.object().tag(), other.object().name(), &other});
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    ww::Engine engine;

    ww::PhysicsWorld& world() { return engine.service<ww::PhysicsWorld>(); }

    ww::SceneObject& object(const std::string& name, glm::vec3 position, ww::SceneObject* parent = nullptr) {
        ww::SceneObject& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(position);
        return o;
    }

    // A static box whose top face is at `top`.
    ww::BoxCollider& floor(float top = 0.0f, float half = 50.0f) {
        auto& o = object("Floor", {0.0f, top - 0.5f, 0.0f});
        auto& box = o.addComponent<ww::BoxCollider>();
        box.size = {half * 2.0f, 1.0f, half * 2.0f};
        return box;
    }

    ww::BoxCollider& staticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        auto& box = object(name, position).addComponent<ww::BoxCollider>();
        box.size = size;
        return box;
    }

    // A trigger box with a recorder on the same object.
    TriggerRecorder& trigger(const std::string& name, glm::vec3 position, glm::vec3 size) {
        auto& o = object(name, position);
        auto& box = o.addComponent<ww::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o.addComponent<TriggerRecorder>();
    }

    // A body with a sphere collider on its own object.
    ww::Rigidbody& ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        auto& o = object(name, position);
        auto& rb = o.addComponent<ww::Rigidbody>();
        o.addComponent<ww::SphereCollider>().radius = radius;
        return rb;
    }

    // Frames of 1/50 s: one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
    void seconds(double s) {
        for (double t = 0.0; t < s - 1e-9; t += 1.0 / 60.0) engine.frame(1.0 / 60.0);
    }
};

}  // namespace wwtest
