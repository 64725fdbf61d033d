// What the player sees: real frames of the game's scenes, rendered by the GL
// renderer at 1280x720 (under Xvfb, or SDL's offscreen driver).

#include "level/LevelHandler.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Notices.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NoGlContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameScenes.h"
#include "state/MyGameConstants.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    glm::vec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
    // Distinct colours after dropping the low bits: a blank or flat frame has few.
    std::size_t distinctColours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            seen.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        return seen.size();
    }
};

// Pixels that differ by more than `threshold` (0..1 per channel, any channel).
std::vector<glm::ivec2> changedPixels(const Frame& a, const Frame& b, float threshold = 0.08f) {
    std::vector<glm::ivec2> out;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::vec3 d = glm::abs(a.at(x, y) - b.at(x, y));
            if (std::max({d.x, d.y, d.z}) > threshold) out.emplace_back(x, y);
        }
    return out;
}

float hueDegrees(glm::vec3 c) {
    const float mx = std::max({c.x, c.y, c.z}), mn = std::min({c.x, c.y, c.z});
    if (mx - mn < 1e-4f) return 0.0f;
    float h;
    if (mx == c.x) {
        h = std::fmod((c.y - c.z) / (mx - mn), 6.0f);
    } else if (mx == c.y) {
        h = (c.z - c.x) / (mx - mn) + 2.0f;
    } else {
        h = (c.x - c.y) / (mx - mn) + 4.0f;
    }
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

// Every check runs at both qualities.
class SceneRenderTest : public ::testing::TestWithParam<ww::RenderQuality> {
protected:
    void SetUp() override {
        window = ww::SdlWindow::create({"Wrenchworks test", 1280, 720, false, false, false});
        if (!window) WW_NO_GL_CONTEXT("no GL context can be created here");
        renderer = std::make_unique<ww::GlRenderer>(*window);
        ASSERT_TRUE(renderer->ok());
        renderer->setQuality(GetParam());
        renderer->setUiSource([](ww::Engine& e, ww::UIDrawList& list) {
            list = e.service<ww::UISystem>().buildDrawList(e.input().windowSize());
        });
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine = std::make_unique<ww::Engine>();
        engine->input().setWindowSize({1280.0f, 720.0f});
        scenes::registerGameScenes(*engine);
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
        window.reset();
        ww::Prefs::uninstall();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
    }
    Frame shot(const char* name = nullptr) {
        renderer->render(*engine);
        // WW_TEST_SHOTS=DIR keeps the frames as PNGs, to look at what a check saw.
        if (const char* dir = std::getenv("WW_TEST_SHOTS"); dir && name)
            renderer->screenshot(std::string(dir) + "/" + name +
                                 (GetParam() == ww::RenderQuality::high ? "-high" : "-low") + ".png");
        Frame f;
        f.rgba = renderer->readPixels(f.width, f.height);
        return f;
    }
    void loadLevel(int level) {
        MyGameConstants::currentLevel = level;
        engine->loadSceneNow("GamePlay");
        frames(10);
        ASSERT_NE(LevelHandler::LH, nullptr);
    }
    // A camera of the test's own, close to the level's car, at its front corner.
    void lookAtCar() {
        ww::SceneObject* car =
            LevelHandler::LH->Cars->child(static_cast<std::size_t>(LevelHandler::LH->carNumber));
        ASSERT_NE(car, nullptr);
        const glm::vec3 target = car->transform().position() + glm::vec3(0.0f, 0.7f, 0.0f);
        const glm::vec3 eye = target + glm::vec3(3.2f, 1.2f, 3.4f);
        auto& cam = engine->createObject("TestCamera");
        cam.transform().setPosition(eye);
        cam.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
        cam.addComponent<ww::Camera>().depth = 100;
        frames(2);
    }

    std::unique_ptr<ww::SdlWindow> window;
    std::unique_ptr<ww::GlRenderer> renderer;
    std::unique_ptr<ww::Engine> engine;
};

TEST_P(SceneRenderTest, SplashShowsTheTitleUnderTheBadge) {
    engine->loadSceneNow(scenes::kFirstScene);
    frames(90);
    Frame f = shot();
    int orange = 0, tyreAbove = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const glm::vec3 c = f.at(x, y);
            if (c.x > 0.8f && c.y > 0.45f && c.y < 0.75f && c.z < 0.3f) ++orange;
            // The badge's pale tyre, only in the upper third.
            if (y < f.height / 3 && c.x > 0.7f && c.z > 0.75f && std::abs(c.x - c.z) < 0.1f) ++tyreAbove;
        }
    EXPECT_GT(orange, 5000);
    EXPECT_GT(tyreAbove, 1000);
}

TEST_P(SceneRenderTest, MainMenuShowsTheGarageBehindItsButtons) {
    engine->loadSceneNow("MainMenu");
    frames(120);
    Frame f = shot("menu");
    EXPECT_GT(f.distinctColours(), 400u);
    int green = 0;  // the Play button
    for (int y = f.height / 2; y < f.height; ++y)
        for (int x = f.width / 3; x < 2 * f.width / 3; ++x) {
            const glm::vec3 c = f.at(x, y);
            if (c.y > 0.4f && c.y > c.x * 1.6f && c.y > c.z * 1.6f) ++green;
        }
    EXPECT_GT(green, 5000);
}

// The outfit preview is the mechanic standing in the garage beside the card:
// switching to her, and to another outfit, must show on screen.
TEST_P(SceneRenderTest, CharacterSelectionPreviewsTheChosenMechanicAndOutfit) {
    engine->loadSceneNow("MainMenu");
    frames(90);
    engine->findIncludingInactive("MainMenu")->setActive(false);
    engine->findIncludingInactive("characterSelection")->setActive(true);
    frames(2);
    Frame him = shot("character-male");
    EXPECT_GT(him.distinctColours(), 400u);

    auto press = [&](const char* row, const char* name) {
        ww::SceneObject* parent = engine->findIncludingInactive(row);
        ASSERT_NE(parent, nullptr) << row;
        for (ww::Transform* c : parent->transform().children())
            if (c->object().name() == name) {
                ww::invokeBindings(c->object().getComponent<ww::Button>()->onClick, c->object());
                return;
            }
        FAIL() << "no " << name << " in " << row;
    };
    press("MaleOutfits", "Outfit2");
    frames(2);
    Frame outfit = shot("character-male-outfit2");
    EXPECT_GT(changedPixels(him, outfit).size(), 1000u);

    ww::SceneObject* right = engine->findIncludingInactive("RightArrow");
    ww::invokeBindings(right->getComponent<ww::Button>()->onClick, *right);
    frames(2);
    Frame her = shot("character-female");
    EXPECT_GT(changedPixels(outfit, her).size(), 5000u);
}

TEST_P(SceneRenderTest, GarageAtLevelStartAndTheDriveViewAreRealPictures) {
    loadLevel(0);
    Frame garage = shot("garage");
    EXPECT_GT(garage.distinctColours(), 400u);

    LevelHandler::LH->AllowTestDrive();
    frames(30);
    Frame drive = shot("drive");
    EXPECT_GT(drive.distinctColours(), 300u);
    EXPECT_GT(changedPixels(garage, drive).size(), 1280u * 720u / 4);
}

// The busiest garage with the mechanic idling in front of a still camera:
// at low quality the renderer keeps the picture of everything that stands
// still and draws only the mechanic and what he can shadow; the frame must
// be the one drawn whole. High quality draws every frame whole.
TEST_P(SceneRenderTest, TheBusiestGarageLooksTheSameOverItsKeptPicture) {
    loadLevel(14);
    frames(120);
    const bool low = GetParam() == ww::RenderQuality::low;
    // Each step draws twice; objects count as still after a few frames, and
    // the picture is kept once the same ones stood still twice running.
    const int firstKept = (ww::GlRenderer::kStillAfterFrames + 1) / 2 + 2;
    for (int i = 0; i < firstKept + 3; ++i) {
        SCOPED_TRACE(i);
        frames(1);
        renderer->setKeepStillObjects(true);
        const Frame kept = shot(i == firstKept ? "garage-kept" : nullptr);
        const bool wasKept = renderer->lastFrame().stillKept;
        EXPECT_EQ(wasKept, low && i >= firstKept);
        renderer->setKeepStillObjects(false);
        const Frame whole = shot();
        std::size_t differing = 0;
        for (std::size_t b = 0; b < kept.rgba.size(); ++b) differing += kept.rgba[b] != whole.rgba[b];
        EXPECT_EQ(differing, 0u);
    }
}

TEST_P(SceneRenderTest, DentedCarAndRepairedCarDiffer) {
    loadLevel(6);  // arrives dented
    ASSERT_EQ(LevelHandler::LH->carCondition, 0);
    lookAtCar();
    Frame dented = shot("dented");

    LevelHandler::LH->removeDent();
    LevelHandler::LH->removeDent();
    frames(2);
    Frame repaired = shot("repaired");

    EXPECT_EQ(LevelHandler::LH->carCondition, 2);
    EXPECT_GT(changedPixels(dented, repaired).size(), 2000u);
}

TEST_P(SceneRenderTest, EveryPaintShowsItsColourOnTheBody) {
    loadLevel(1);  // needs paint: the body starts stained
    lookAtCar();
    Frame before = shot();
    LevelHandler& lh = *LevelHandler::LH;
    ASSERT_EQ(lh.CarPaintMaterials.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        lh.paintmatNumber = k;
        lh.setTexture();
        frames(1);
        Frame after = shot();
        const auto changed = changedPixels(before, after);
        ASSERT_GT(changed.size(), 3000u) << "paint " << k;
        glm::vec3 mean(0.0f);
        for (auto p : changed) mean += after.at(p.x, p.y);
        mean /= static_cast<float>(changed.size());
        const glm::vec4 paint = lh.CarPaintMaterials[k]->color();
        EXPECT_LT(hueDistance(hueDegrees(mean), hueDegrees(glm::vec3(paint))), 35.0f)
            << "paint " << k << " mean " << mean.x << "," << mean.y << "," << mean.z;
    }
}

TEST_P(SceneRenderTest, ObjectiveTextIsLegibleAt1280x720) {
    loadLevel(4);
    ww::SceneObject* panel = engine->findIncludingInactive("ObjectivePanel");
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    ww::SceneObject* list = panel->findInChildren("Tasks");
    ASSERT_NE(list, nullptr);
    auto* tasks = list->getComponent<ww::Text>();
    ASSERT_NE(tasks, nullptr);
    tasks->setText(" Wheel Repair\n Light Repair\n Engine Repair\n Stickering");
    frames(1);
    Frame f = shot("objective");

    // The middle of the list's box, where the centred lines are: strokes of
    // the text against the panel. Legible text has a good share of ink with
    // sharp, high-contrast edges.
    const ww::UIRect box = list->getComponent<ww::RectTransform>()->screenRectFor({1280.0f, 720.0f});
    const int x0 = static_cast<int>(box.center().x) - 90, x1 = static_cast<int>(box.center().x) + 90;
    const int y0 = static_cast<int>(box.min.y), y1 = static_cast<int>(box.max.y);
    int ink = 0, edges = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const float l = glm::dot(f.at(x, y), glm::vec3(0.3f, 0.59f, 0.11f));
            const float r = glm::dot(f.at(x + 1, y), glm::vec3(0.3f, 0.59f, 0.11f));
            if (l > 0.85f) ++ink;
            if (std::fabs(l - r) > 0.5f) ++edges;
        }
    EXPECT_GT(ink, total / 50);
    EXPECT_LT(ink, total / 2);
    EXPECT_GT(edges, 400) << "ink " << ink << " of " << total;
}

// Pixels in the rect of the object named `name` that look like the notice
// bar: a dark red, well clear of the garage's greys and blues.
int noticeRedPixels(ww::Engine& e, const Frame& f, const char* name) {
    ww::SceneObject* o = e.find(name);
    if (!o || !o->activeInHierarchy()) return 0;
    const ww::UIRect r = o->getComponent<ww::RectTransform>()->screenRect();
    int red = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(f.height, int(r.max.y)); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(f.width, int(r.max.x)); ++x) {
            const glm::vec3 c = f.at(x, y);
            if (c.x > 0.25f && c.x > 2.5f * c.y && c.x > 2.5f * c.z) ++red;
        }
    return red;
}

void clickOn(ww::Engine& e, const char* name) {
    ww::SceneObject* o = e.find(name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 at = o->getComponent<ww::RectTransform>()->screenRect().center();
    e.input().pointerDown(ww::Input::kMousePointer, at);
    e.frame(1.0 / 60.0);
    e.input().pointerUp(ww::Input::kMousePointer, at);
    e.frame(1.0 / 60.0);
}

// Every note about the saved game shows on screen from the first menu on and
// in a level, stays up until dismissed, and is in the log in the same words;
// the two that mean "nothing will be kept" first ask whether to quit.
TEST_P(SceneRenderTest, SavedGameNoticesShowUntilDismissed) {
    struct Case {
        ww::NoticeKind kind;
        const char* text;
        const char* scene;
        bool asksToQuit;
    };
    const Case cases[] = {
        {ww::NoticeKind::secondCopy, "Another copy is using this saved game.", "MainMenu", true},
        {ww::NoticeKind::readOnly, "The saved game cannot be written.", "ConsentScene", true},
        {ww::NoticeKind::setAside, "The saved game was set aside; 14 values carried over.", "GamePlay",
         false},
        {ww::NoticeKind::writeFailed, "Saving failed (disk full).", "MainMenu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ww::Notices::reset();
        engine->loadSceneNow(c.scene);
        frames(30);
        const int before = noticeRedPixels(*engine, shot(), "SavedGameNotice");

        ww::Notices::post(c.kind, c.text);
        frames(2);
        ww::SceneObject* question = engine->findIncludingInactive("QuitQuestion");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->activeInHierarchy(), c.asksToQuit);
        if (c.asksToQuit) {
            EXPECT_NE(question->getComponentInChildren<ww::Text>()->text().find(c.text), std::string::npos);
            engine->input().pressKey(ww::Key::Escape);  // play on
            frames(2);
            engine->input().releaseKey(ww::Key::Escape);
            frames(2);
            EXPECT_FALSE(question->activeInHierarchy());
            EXPECT_FALSE(ww::Notices::quitRequested());
        }
        const int shown = noticeRedPixels(*engine, shot(c.scene), "SavedGameNotice");
        EXPECT_TRUE(ww::Log::contains(c.text));

        engine->loadSceneNow(c.scene);  // a new scene shows it again, without asking twice
        frames(30);
        const int again = noticeRedPixels(*engine, shot(), "SavedGameNotice");
        EXPECT_FALSE(engine->findIncludingInactive("QuitQuestion")->activeInHierarchy());
        clickOn(*engine, "DismissButton");
        frames(2);
        const int dismissed = noticeRedPixels(*engine, shot(), "SavedGameNotice");

        EXPECT_EQ(before, 0);
        EXPECT_GT(shown, 20000);
        EXPECT_GT(again, 20000);
        EXPECT_EQ(dismissed, 0);
        EXPECT_TRUE(ww::Notices::shown().empty());
    }
    ww::Notices::reset();
}

TEST_P(SceneRenderTest, QuitInTheSecondCopyQuestionEndsTheRun) {
    ww::Notices::reset();
    engine->loadSceneNow("MainMenu");
    frames(30);
    ww::Notices::post(ww::NoticeKind::secondCopy, "Another copy is using this saved game.");
    frames(2);
    clickOn(*engine, "QuitQuestionQuit");

    EXPECT_TRUE(ww::Notices::quitRequested());
    EXPECT_FALSE(engine->findIncludingInactive("QuitQuestion")->activeInHierarchy());
    ww::Notices::reset();
}

INSTANTIATE_TEST_SUITE_P(Quality, SceneRenderTest,
                         ::testing::Values(ww::RenderQuality::low, ww::RenderQuality::high),
                         [](const auto& info) {
                             return info.param == ww::RenderQuality::high ? "High" : "Low";
                         });

}  // namespace
