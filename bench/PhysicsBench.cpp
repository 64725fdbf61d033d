// The cost of one physics step of a garage-sized world, through the engine
// and in a bare Bullet world with the same shapes, so that the engine's
// overhead (following transforms, writing poses back, trigger reports) reads
// as the ratio of the two (`ratio`). The aim is at most 1.3.
//
// The world: a floor, 20 static boxes (walls, shelves, props), 10 tall
// triggers (markers, checkpoints), the mechanic (a capsule on a dynamic body
// that keeps walking to and fro, so it never sleeps) and the drivable car
// (a raycast vehicle on a compound chassis, parked with its brakes on).

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The bare Bullet world needs Bullet's include path, which the engine keeps
// to itself; the benchmark target gets it by linking PkgConfig::BULLET.
#if __has_include(<btBulletDynamicsCommon.h>)
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#define WW_BENCH_HAS_BULLET 1
#else
#define WW_BENCH_HAS_BULLET 0
#endif

namespace {

struct Box {
    glm::vec3 position;
    glm::vec3 size;
};

// The garage layout both worlds build.
struct Layout {
    Box floor{{0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}};
    std::vector<Box> statics;
    std::vector<Box> triggers;
    glm::vec3 mechanic{-6.0f, 1.0f, -6.0f};
    glm::vec3 car{6.0f, 0.7f, 0.0f};
    Box chassis{{0.0f, 0.25f, 0.0f}, {1.8f, 0.7f, 4.2f}};  // centre relative to the car
    std::array<glm::vec3, 4> wheels{
        {{-0.8f, 0.0f, 1.3f}, {0.8f, 0.0f, 1.3f}, {-0.8f, 0.0f, -1.3f}, {0.8f, 0.0f, -1.3f}}};

    // `extraStatics` more boxes in a grid outside the walls: what a static
    // collider costs a step when nothing moves it.
    explicit Layout(int extraStatics = 0) {
        for (int i = 0; i < extraStatics; ++i)
            statics.push_back(
                {{-40.0f + 2.0f * float(i % 40), 0.5f, 30.0f + 2.0f * float(i / 40)}, {1, 1, 1}});
        // Four walls and sixteen props along them.
        statics.push_back({{0.0f, 2.0f, 25.0f}, {50.0f, 4.0f, 0.5f}});
        statics.push_back({{0.0f, 2.0f, -25.0f}, {50.0f, 4.0f, 0.5f}});
        statics.push_back({{25.0f, 2.0f, 0.0f}, {0.5f, 4.0f, 50.0f}});
        statics.push_back({{-25.0f, 2.0f, 0.0f}, {0.5f, 4.0f, 50.0f}});
        for (int i = 0; i < 16; ++i) {
            const float x = -20.0f + 2.6f * static_cast<float>(i);
            statics.push_back({{x, 0.75f, (i % 2) ? 20.0f : -20.0f}, {1.2f, 1.5f, 0.8f}});
        }
        for (int i = 0; i < 10; ++i) {
            const float x = -18.0f + 4.0f * static_cast<float>(i);
            triggers.push_back({{x, 2.0f, 10.0f}, {2.0f, 4.0f, 2.0f}});
        }
    }
};

// Walks the mechanic 50 steps one way, 50 the other.
glm::vec3 walkForce(long step) { return {0.0f, 0.0f, (step / 50) % 2 ? -60.0f : 60.0f}; }

class EngineGarage {
public:
    explicit EngineGarage(const Layout& l) {
        box("Floor", l.floor, false);
        for (const Box& b : l.statics) box("Prop", b, false);
        for (const Box& b : l.triggers) box("Marker", b, true);

        auto& m = engine_.createObject("Mechanic");
        m.transform().setLocalPosition(l.mechanic);
        mechanic_ = &m.addComponent<ww::Rigidbody>();
        mechanic_->mass = 70.0f;
        mechanic_->setFreezeRotation(true);
        auto& capsule = m.addComponent<ww::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;

        auto& car = engine_.createObject("DriveCar");
        car.transform().setLocalPosition(l.car);
        car.addComponent<ww::Rigidbody>().mass = 1200.0f;
        auto& controller = car.addComponent<ww::VehicleController>();
        controller.wheelPositions = l.wheels;
        controller.driverInput = false;  // parked, brakes on
        auto& shell = engine_.createObject("Body", &car);
        auto& collider = engine_.createObject("Chassis", &shell);
        collider.setTag("Player");
        auto& chassis = collider.addComponent<ww::BoxCollider>();
        chassis.center = l.chassis.position;
        chassis.size = l.chassis.size;

        // Two seconds of frames: everything settles, the car builds its vehicle.
        for (int i = 0; i < 100; ++i) engine_.frame(ww::Time::kFixedStep);
    }

    void step() {
        mechanic_->addForce(walkForce(steps_++));
        world_.physicsStep(ww::Time::kFixedStep);
    }
    void frame() {
        mechanic_->addForce(walkForce(steps_++));
        engine_.frame(ww::Time::kFixedStep);
    }
    ww::PhysicsWorld& world() { return world_; }

private:
    void box(const char* name, const Box& b, bool trigger) {
        auto& o = engine_.createObject(name);
        o.transform().setLocalPosition(b.position);
        auto& c = o.addComponent<ww::BoxCollider>();
        c.size = b.size;
        c.isTrigger = trigger;
    }

    ww::Engine engine_;
    ww::PhysicsWorld& world_ = engine_.service<ww::PhysicsWorld>();
    ww::Rigidbody* mechanic_ = nullptr;
    long steps_ = 0;
};

// Arg: static boxes added to the garage's own.
void EngineStep(benchmark::State& state) {
    EngineGarage garage{Layout(static_cast<int>(state.range(0)))};
    for (auto _ : state) garage.step();
    state.counters["bodies"] = static_cast<double>(garage.world().bodyCount());
    state.counters["colliders"] = static_cast<double>(garage.world().standaloneColliderCount());
}
BENCHMARK(EngineStep)->Arg(0)->Arg(1000);

// The same step inside a whole frame, with every component's hooks.
void EngineFrame(benchmark::State& state) {
    EngineGarage garage{Layout()};
    for (auto _ : state) garage.frame();
}
BENCHMARK(EngineFrame);

#if WW_BENCH_HAS_BULLET

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Collision groups as the engine files its objects: statics and triggers
// never test each other, wheel rays see only what a tyre stands on.
constexpr int kDynamic = 1, kStatic = 2, kTrigger = 8;

// Wheel rays that skip triggers and the car's own chassis, as the vehicle
// kit's; Bullet's default raycaster hits both.
struct GroundRaycaster final : btVehicleRaycaster {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
            : ClosestRayResultCallback(from, to), chassis(chassis) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!obj || obj == chassis || !obj->hasContactResponse()) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
        const btCollisionObject* chassis;
    };
    GroundRaycaster(btDynamicsWorld& w, const btCollisionObject& c) : world(w), chassis(c) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Callback cb(from, to, &chassis);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
    btDynamicsWorld& world;
    const btCollisionObject& chassis;
};

// What a programmer using Bullet directly would write for the same garage,
// configured as the engine configures its world: static AABBs are not
// refreshed every step, statics are sleeping collision objects, the same
// collision filters, and wheel rays that skip the chassis and triggers. What
// it lacks is the engine's work proper: following transforms, writing poses
// back and reporting trigger enter/exit.
class BareGarage {
public:
    explicit BareGarage(const Layout& l) {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world_.setForceUpdateAllAabbs(false);
        world_.setLatencyMotionStateInterpolation(false);
        staticBox(l.floor);
        for (const Box& b : l.statics) staticBox(b);
        for (const Box& b : l.triggers) {
            auto& shape = own(std::make_unique<btBoxShape>(bt(b.size * 0.5f)));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(&shape);
            obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.position)));
            obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world_.addCollisionObject(obj.get(), kTrigger, kDynamic);
            objects_.push_back(std::move(obj));
        }

        auto& capsule = own(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
        btVector3 inertia;
        capsule.calculateLocalInertia(70.0f, inertia);
        mechanic_ = body(70.0f, capsule, inertia, l.mechanic);
        mechanic_->setAngularFactor(0.0f);

        auto& chassisBox = own(std::make_unique<btBoxShape>(bt(l.chassis.size * 0.5f)));
        auto& compound = own(std::make_unique<btCompoundShape>());
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), bt(l.chassis.position)), &chassisBox);
        compound.calculateLocalInertia(1200.0f, inertia);
        chassis_ = body(1200.0f, compound, inertia, l.car);
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        raycaster_ = std::make_unique<GroundRaycaster>(world_, *chassis_);
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_, raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            vehicle_->addWheel(bt(l.wheels[static_cast<std::size_t>(i)]), btVector3(0, -1, 0),
                               btVector3(-1, 0, 0), 0.35f, 0.38f, tuning_, i < 2);
            vehicle_->setBrake(2000.0f * 0.02f, i);
        }
        world_.addVehicle(vehicle_.get());
        for (int i = 0; i < 100; ++i) step();
    }

    ~BareGarage() {
        world_.removeVehicle(vehicle_.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }
    BareGarage(const BareGarage&) = delete;
    BareGarage& operator=(const BareGarage&) = delete;

    void step() {
        mechanic_->applyCentralForce(bt(walkForce(steps_++)));
        mechanic_->activate();
        world_.stepSimulation(0.02f, 1, 0.02f);
    }

private:
    template <class Shape>
    Shape& own(std::unique_ptr<Shape> shape) {
        Shape& s = *shape;
        shapes_.push_back(std::move(shape));
        return s;
    }
    void staticBox(const Box& b) {
        auto& shape = own(std::make_unique<btBoxShape>(bt(b.size * 0.5f)));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(&shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.position)));
        world_.addCollisionObject(obj.get(), kStatic, kDynamic);
        obj->setActivationState(ISLAND_SLEEPING);
        objects_.push_back(std::move(obj));
    }
    btRigidBody* body(float mass, btCollisionShape& shape, const btVector3& inertia, const glm::vec3& at) {
        motions_.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), bt(at))));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions_.back().get(), &shape, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get(), kDynamic, kDynamic | kStatic | kTrigger);
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btMotionState>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* mechanic_ = nullptr;
    btRigidBody* chassis_ = nullptr;
    long steps_ = 0;
};

void BareBulletStep(benchmark::State& state) {
    BareGarage garage{Layout(static_cast<int>(state.range(0)))};
    for (auto _ : state) garage.step();
}

// Both worlds stepped in turn, each timed on its own: the counters give the
// two medians of blocks of steps and their ratio.
void PhysicsRatioToBareBullet(benchmark::State& state) {
    EngineGarage engine{Layout(static_cast<int>(state.range(0)))};
    BareGarage bare{Layout(static_cast<int>(state.range(0)))};
    constexpr int kBlock = 50;
    std::vector<double> ours, theirs;
    const auto time = [](auto&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) f();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
               kBlock;
    };
    for (auto _ : state) {
        const double a = time([&] { engine.step(); });
        const double b = time([&] { bare.step(); });
        ours.push_back(a);
        theirs.push_back(b);
        state.SetIterationTime((a + b) * kBlock * 1e-6);
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double a = median(ours), b = median(theirs);
    state.counters["engine_us"] = a;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0.0 ? a / b : 0.0;
}
BENCHMARK(PhysicsRatioToBareBullet)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

#else

void BareBulletStep(benchmark::State& state) {
    state.SkipWithError("needs Bullet's include path: link ww_bench to PkgConfig::BULLET");
    for (auto _ : state) {
    }
}

#endif

BENCHMARK(BareBulletStep)->Arg(0)->Arg(1000);

}  // namespace
