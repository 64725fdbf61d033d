// The gameplay scene's cameras against the real garage of every level: the
// orbit camera round the shelf and every working position, and the job
// camera at every working position.

#include "art/GarageArt.h"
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
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UISystem.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"
#include "ui/uiHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for one level, whose index is the test parameter. The constructor loads the real
// gameplay scene for that level. The tests then place the mechanic with standAt, aim or switch a
// camera, run a frame, and ask hiddenPoints whether something solid stands between the camera and
// him.
class GamePlayCameras : public ::testing::TestWithParam<int> {
protected:
    GamePlayCameras() {
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
        // Set after resetForNewRun and before the load, so that the reset cannot touch the index
        // and the scene is built for the parameter's level.
        MyGameConstants::currentLevel = GetParam();
        engine.loadSceneNow(scenes::kGamePlayScene);
        // A plain pointer into the loaded scene: it owns nothing and is good only while that scene
        // stays loaded.
        level = LevelHandler::LH.get();
        frame();
    }
    ~GamePlayCameras() override { LevelData::uninstall(); }

    void frame() { engine.frame(1.0 / 60.0); }
    ww::SceneObject& mechanic() const { return *level->myPlayer; }

    // Every working position of every job, named for the messages.
    std::vector<std::pair<std::string, ww::Transform*>> workingPositions() const {
        // The label is the container's name and the child's index from 0, so a failed check says
        // which spot of which job it was.
        std::vector<std::pair<std::string, ww::Transform*>> out;
        for (const ww::Ref<ww::Transform>& container :
             {level->wheelPositions, level->paintPositions, level->dentingPositions,
              level->stickeringPositions, level->engineRepairingPositions, level->lightRepairingPositions})
            for (std::size_t i = 0; i < container->childCount(); ++i)
                out.emplace_back(container->object().name() + " " + std::to_string(i), container->child(i));
        return out;
    }
    void standAt(const ww::Transform& spot) {
        // The pose is set twice. The frame in between runs the scene's scripts and physics with
        // him at the spot, which may shift him, and the second call puts him exactly back. The
        // velocity is cleared first so that he does not carry on with an earlier movement.
        mechanic().transform().setPositionAndRotation(spot.position(), spot.rotation());
        auto* body = mechanic().getComponent<ww::Rigidbody>();
        body->setVelocity(glm::vec3(0.0f));
        frame();
        mechanic().transform().setPositionAndRotation(spot.position(), spot.rotation());
    }
    // Sight lines from `eye` to the mechanic's body (down the middle and
    // both flanks) that something solid hides: a thing that is not drawn
    // see-through at all, or one that could be and is not faded now.
    int hiddenPoints(glm::vec3 eye) const {
        // The sight lines end inside his body, so his own collider is handed to the raycast to be
        // left out.
        const auto* own = mechanic().getComponent<ww::Collider>();
        const glm::vec3 feet = mechanic().transform().position();
        // Up crossed with the view direction gives a level vector square to the view. With the eye
        // 3 units behind him along z, feet - eye is (0, 0, 3), the cross product is (3, 0, 0), and
        // the flanks lie 0.2 to either side in x. From straight above the product is zero and
        // cannot be normalised, so the three lines of a height fall together.
        glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), feet - eye);
        across.y = 0.0f;
        across = glm::length(across) > 1e-4f ? glm::normalize(across) * 0.2f : glm::vec3(0.0f);
        int hidden = 0;
        // Three heights by three sides make nine lines, so the result runs from 0 to 9.
        for (float y : {0.4f, 1.0f, 1.6f})
            for (float side : {0.0f, -1.0f, 1.0f}) {
                const glm::vec3 to = feet + glm::vec3(0.0f, y, 0.0f) + side * across - eye;
                // The ray is as long as the way to the body point, so things behind the mechanic
                // do not count.
                for (const ww::RaycastHit& hit : ww::Physics::raycastAll(eye, to, glm::length(to), own)) {
                    const auto* occluder = hit.collider->object().getComponentInParent<ww::CameraOccluder>();
                    // The occluder is looked up through the parents because the collider may sit
                    // on a child of the object that fades. A hit without any occluder counts as
                    // hiding him, whatever its material.
                    if (!occluder || !dimmed(occluder->object())) {
                        // One solid thing is enough: the break keeps a line that crosses several
                        // from being counted more than once.
                        ++hidden;
                        break;
                    }
                }
            }
        return hidden;
    }
    // Every renderer the object draws is see-through now.
    static bool dimmed(const ww::SceneObject& root) {
        // An inactive object draws nothing, so neither it nor its children can hide anything.
        if (!root.activeInHierarchy()) return true;
        // Disabled renderers and those without a material are passed over. The others need both a
        // transparent material and an alpha below 0.99: a transparent material at alpha 1.0 still
        // counts as solid.
        for (const ww::MeshRenderer* r : root.getComponents<ww::MeshRenderer>())
            if (r->isActiveAndEnabled() && r->material &&
                !(r->material->transparent && r->material->color().w < 0.99f))
                return false;
        // One solid part anywhere below makes the whole object count as solid.
        for (const ww::Transform* child : root.transform().children())
            if (!dimmed(child->object())) return false;
        return true;
    }
    // Where the mechanic stands among the things that could hide him: the
    // shelf, the tool cabinet beside it, and every working position.
    std::vector<std::pair<std::string, ww::Transform*>> walkingSpots() {
        auto spots = workingPositions();
        spots.emplace_back("the shelf", level->pickingUpPosition.get());
        const art::GarageLayout garage;
        const glm::vec3 front = level->pickingUpPosition->position();
        for (const auto& [name, at] :
             {std::pair<const char*, glm::vec3>{
                  "the tool cabinet", {garage.shelfPosition.x + 2.2f, 0.0f, garage.backWallZ() + 1.3f}},
              {"the shelf's left post", front + glm::vec3(-1.4f, 0.0f, 0.0f)},
              {"the shelf's right post", front + glm::vec3(1.4f, 0.0f, 0.0f)}}) {
            // The extra spots need a Transform like the working positions, so an object is made
            // for each in the engine. Every call adds new ones to the scene, which is why a test
            // calls this once, outside its yaw loop.
            ww::SceneObject& spot = engine.createObject(name);
            spot.transform().setPositionAndRotation(at, level->pickingUpPosition->rotation());
            spots.emplace_back(name, &spot.transform());
        }
        return spots;
    }

    // The engine is a member, so it is still alive while the destructor's body uninstalls the
    // level data.
    ww::Engine engine;
    LevelHandler* level = nullptr;
};

TEST_P(GamePlayCameras, OrbitKeepsItsDistanceAndSightRoundTheShelfAndEveryWorkingPosition) {
    auto* orbit = level->mainCam->getComponent<ww::OrbitCamera>();
    ASSERT_NE(orbit, nullptr);
    for (const auto& [name, spot] : walkingSpots()) {
        standAt(*spot);
        for (int yaw = 0; yaw < 360; yaw += 30) {
            orbit->yaw = static_cast<float>(yaw);
            // Without the snap, the single frame that follows could catch the camera still on its
            // way from the previous yaw.
            orbit->snapToTarget();
            frame();
            const glm::vec3 eye = orbit->transform().position();
            // Keeping the distance matters as much as the clear view: a camera pushed right up to
            // the mechanic would have free sight lines too.
            EXPECT_GE(orbit->currentDistance(), orbit->minDistance - 1e-3f) << name << ", yaw " << yaw;
            EXPECT_EQ(hiddenPoints(eye), 0) << name << ", yaw " << yaw;
        }
    }
}

TEST_P(GamePlayCameras, TheFirstShotAfterAJobHidesNothingOfTheMechanic) {
    // The argument true takes in inactive objects: the job camera has to be found while its object
    // is switched off.
    auto* job = engine.findAll<ww::JobCamera>(true).front();
    auto* orbit = level->mainCam->getComponent<ww::OrbitCamera>();
    for (const auto& [name, spot] : workingPositions())
        for (int yaw = 0; yaw < 360; yaw += 45) {
            standAt(*spot);
            // The yaw is set before the walking camera goes off, so it comes back to a view it has
            // not yet shown from this spot.
            orbit->yaw = static_cast<float>(yaw);
            level->mainCam->setActive(false);
            job->object().setActive(true);
            frame();
            // The job ends: its camera goes, the walking one comes back.
            job->object().setActive(false);
            level->mainCam->setActive(true);
            frame();
            // No snapToTarget here, unlike the orbit test: the very first frame after the switch
            // must already be clear.
            EXPECT_EQ(hiddenPoints(orbit->transform().position()), 0) << name << ", yaw " << yaw;
        }
}

TEST_P(GamePlayCameras, DraggingTurnsTheViewByTheDragAtTheShelfAndAgainstTheWalls) {
    auto* orbit = level->mainCam->getComponent<ww::OrbitCamera>();
    const art::GarageLayout garage;
    const glm::vec3 againstWalls[] = {{garage.sideWallX() - 0.6f, 0.0f, 0.0f},
                                      {-garage.sideWallX() + 0.6f, 0.0f, 2.0f},
                                      {0.0f, 0.0f, garage.frontWallZ() - 0.6f}};
    std::vector<std::pair<std::string, glm::vec3>> spots{{"the shelf", level->pickingUpPosition->position()}};
    // The wait is at most 900 frames, 15 seconds of game time, and ends early once the dialog is
    // up.
    for (const glm::vec3& at : againstWalls) spots.emplace_back("by a wall", at);
    // The objective dialog, modal, would take the drag: OK it as a player does.
    for (int i = 0; i < 15 * 60 && !level->uiHandlerScript->ObjectiveDialogue->activeInHierarchy(); ++i)
        frame();
    engine.input().pressKey(ww::Key::Enter);
    frame();
    engine.input().releaseKey(ww::Key::Enter);
    for (int i = 0; i < 30; ++i) frame();
    const glm::vec2 from{900.0f, 400.0f};
    // The drag is worked back from the sensitivity, so the test holds when that is tuned: at 0.2
    // degrees a pixel, 40 degrees would take 200 pixels, moved in ten steps of 20.
    const float degrees = 40.0f, pixels = degrees / orbit->pointerSensitivity;
    for (const auto& [name, at] : spots)
        for (int yaw = 0; yaw < 360; yaw += 45) {
            mechanic().transform().setPosition(at);
            mechanic().getComponent<ww::Rigidbody>()->setVelocity(glm::vec3(0.0f));
            orbit->yaw = static_cast<float>(yaw);
            orbit->snapToTarget();
            for (int i = 0; i < 30; ++i) frame();  // settled in whatever room it has
            const float before = orbit->viewYaw();

            engine.input().pointerDown(7, from);
            frame();
            // If the interface took the pointer, the camera would get no drag and the angle below
            // would say nothing about it.
            ASSERT_FALSE(ww::UISystem::find()->isCaptured(7)) << "the drag starts on the scene";
            for (int step = 1; step <= 10; ++step) {
                engine.input().pointerMove(7,
                                           from + glm::vec2(pixels * static_cast<float>(step) / 10.0f, 0.0f));
                frame();
            }
            engine.input().pointerUp(7, from + glm::vec2(pixels, 0.0f));
            frame();
            // The remainder takes the short way round the circle: from 350 to 30 the plain
            // difference is -320, which becomes 40.
            const float turned = std::remainder(orbit->viewYaw() - before, 360.0f);
            EXPECT_NEAR(turned, degrees, 8.0f) << name << ", from yaw " << yaw;
        }
}

TEST_P(GamePlayCameras, JobCameraSeesTheMechanicAndThePartAtEveryWorkingPosition) {
    auto* job = level->mainCam ? engine.findAll<ww::JobCamera>(true).front() : nullptr;
    ASSERT_NE(job, nullptr);
    for (const auto& [name, spot] : workingPositions()) {
        standAt(*spot);
        job->object().setActive(true);
        frame();
        // The camera's own verdict comes first, then the test's sight lines, which do not rely on
        // it.
        EXPECT_TRUE(job->viewIsClear()) << name << ": view " << job->chosenView();
        EXPECT_EQ(hiddenPoints(job->transform().position()), 0) << name;
        // Switched off again so that the next position begins with a fresh activation, as a new
        // job does.
        job->object().setActive(false);
    }
}

// The range leaves out its end: levels 0 to 14, each running every test above.
INSTANTIATE_TEST_SUITE_P(EveryLevel, GamePlayCameras, ::testing::Range(0, 15));

}  // namespace
