// The gameplay scene's cameras against the real garage of every level: the
// orbit camera round the shelf and every working position, and the job
// camera at every working position.

#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CameraOccluder.h"
#include "platform/kits/JobCamera.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs each test body against one level's scene. The constructor loads the scene, so a test can
// use engine and level from its first line.
class GamePlayCameras : public ::testing::TestWithParam<int> {
protected:
    // The level number is set after the reset and before the load, so the scene is built for the
    // test's parameter. LevelHandler::LH is read only after the load, and one frame runs before
    // the test body starts.
    GamePlayCameras() {
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
        MyGameConstants::currentLevel = GetParam();
        engine.loadSceneNow(scenes::kGamePlayScene);
        level = LevelHandler::LH.get();
        frame();
    }
    ~GamePlayCameras() override { LevelData::uninstall(); }

    void frame() { engine.frame(1.0 / 60.0); }
    ww::SceneObject& mechanic() const { return *level->myPlayer; }

    // Every working position of every job, named for the messages.
    std::vector<std::pair<std::string, ww::Transform*>> workingPositions() const {
        // The list comes from the children of six containers. A child's label is its container's
        // name and its index, so the third child of a container ends in " 2".
        std::vector<std::pair<std::string, ww::Transform*>> out;
        for (const ww::Ref<ww::Transform>& container :
             {level->wheelPositions, level->paintPositions, level->dentingPositions, level->stickeringPositions,
              level->engineRepairingPositions, level->lightRepairingPositions})
            for (std::size_t i = 0; i < container->childCount(); ++i)
                out.emplace_back(container->object().name() + " " + std::to_string(i), container->child(i));
        return out;
    }
    // The pose is set twice because the frame in between runs the simulation, which may push or
    // drop the body. Clearing the velocity keeps speed from the previous spot out of that frame,
    // and the second call restores the exact pose.
    void standAt(const ww::Transform& spot) {
        mechanic().transform().setPositionAndRotation(spot.position(), spot.rotation());
        auto* body = mechanic().getComponent<ww::Rigidbody>();
        body->setVelocity(glm::vec3(0.0f));
        frame();
        mechanic().transform().setPositionAndRotation(spot.position(), spot.rotation());
    }
    // Solid things that are not drawn see-through, between `eye` and the mechanic's body.
    int hiddenPoints(glm::vec3 eye) const {
        const auto* own = mechanic().getComponent<ww::Collider>();
        const glm::vec3 feet = mechanic().transform().position();
        int hidden = 0;
        // One ray goes to each of three heights above the feet, so the result lies between 0 and
        // 3. The direction is not normalised; its length is passed separately as the reach, which
        // ends the ray at the body.
        for (float y : {0.4f, 1.0f, 1.6f}) {
            const glm::vec3 to = feet + glm::vec3(0.0f, y, 0.0f) - eye;
            // A hit counts only if neither the object nor a parent carries a CameraOccluder. The
            // break counts a ray once, however many solid things it crosses.
            for (const ww::RaycastHit& hit : ww::Physics::raycastAll(eye, to, glm::length(to), own))
                if (!hit.collider->object().getComponentInParent<ww::CameraOccluder>()) {
                    ++hidden;
                    break;
                }
        }
        return hidden;
    }

    ww::Engine engine;
    LevelHandler* level = nullptr;
};

TEST_P(GamePlayCameras, OrbitKeepsItsDistanceAndSightRoundTheShelfAndEveryWorkingPosition) {
    auto* orbit = level->mainCam->getComponent<ww::OrbitCamera>();
    ASSERT_NE(orbit, nullptr);
    auto spots = workingPositions();
    spots.emplace_back("the shelf", level->pickingUpPosition.get());
    for (const auto& [name, spot] : spots) {
        standAt(*spot);
        // Twelve yaws are tried at each spot, from 0 to 330 degrees. The snap comes before the
        // frame, so the eye is measured for this yaw and not on its way from the last one.
        for (int yaw = 0; yaw < 360; yaw += 30) {
            orbit->yaw = static_cast<float>(yaw);
            orbit->snapToTarget();
            frame();
            const glm::vec3 eye = orbit->transform().position();
            EXPECT_GE(orbit->currentDistance(), orbit->minDistance - 1e-3f) << name << ", yaw " << yaw;
            EXPECT_EQ(hiddenPoints(eye), 0) << name << ", yaw " << yaw;
        }
    }
}

TEST_P(GamePlayCameras, JobCameraSeesTheMechanicAndThePartAtEveryWorkingPosition) {
    auto* job = level->mainCam ? engine.findAll<ww::JobCamera>(true).front() : nullptr;
    ASSERT_NE(job, nullptr);
    for (const auto& [name, spot] : workingPositions()) {
        standAt(*spot);
        // The job camera is switched on only once the mechanic stands at the spot, and off again
        // before the next move, so each position begins with a new activation.
        job->object().setActive(true);
        frame();
        EXPECT_TRUE(job->viewIsClear()) << name << ": view " << job->chosenView();
        EXPECT_EQ(hiddenPoints(job->transform().position()), 0) << name;
        job->object().setActive(false);
    }
}

// The end of the range is exclusive: the levels are 0 to 14, and each test above runs fifteen
// times.
INSTANTIATE_TEST_SUITE_P(EveryLevel, GamePlayCameras, ::testing::Range(0, 15));

}  // namespace
