/*
 * Checks how references that a component declares are reported when the scene leaves them empty:
 * one log line for each, naming the object, class and field, and no repeats. A Dialog component
 * lists its fields by name, the fixture loads it with a wiring function chosen by the test, and
 * the log's recent lines are filtered for the report. The tests differ in when the check falls
 * due: during the load, at a first activation, or in the next frame for a component added in play.
 * The last one covers the helpers that tolerate empty references.
 */
#include "platform/core/SceneRef.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A component wired as the game's are: a panel it shows, a shared asset and a
// list of rows, all set by the scene. Its operation and its frame hook use
// them without a check of their own.
struct Dialog : ww::Component {
    ww::Ref<ww::SceneObject> panel;
    std::shared_ptr<int> asset;
    std::vector<ww::Ref<ww::SceneObject>> rows;
    int frames = 0;

    // The panel may be empty, in which case setActiveIfSet does nothing, so the operation can
    // still be invoked.
    void open() { ww::setActiveIfSet(panel, true); }
    void everyFrame() override { ++frames; }

    std::span<const ww::Operation> operations() const override {
        static constexpr ww::Operation ops[] = {ww::op<&Dialog::open>("open")};
        return ops;
    }
    std::span<const ww::SceneRef> references() const override {
        // The order here is the order of the reported lines, and the names are the ones they show.
        // The array is static because the returned span only points at it.
        static constexpr ww::SceneRef refs[] = {
            ww::sceneRef<&Dialog::panel>("panel"),
            ww::sceneRef<&Dialog::asset>("asset"),
            ww::sceneRef<&Dialog::rows>("rows"),
        };
        return refs;
    }
};

// The log lines, since the last clear, that report a reference left empty.
std::vector<std::string> missingLines() {
    std::vector<std::string> out;
    for (const std::string& line : ww::Log::recent())
        if (line.find("is not set in the scene") != std::string::npos) out.push_back(line);
    return out;
}

// Compares only the end, so a line may carry other text before the message. The size test comes
// first because the subtraction would wrap around for a line shorter than the tail.
bool endsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

class SceneRefTest : public ::testing::Test {
protected:
    // The recent lines belong to the global log, so reports from an earlier test would otherwise
    // be counted here.
    SceneRefTest() { ww::Log::clearRecent(); }

    // Loads a scene with one Dialog on "Dialog"; `wire` sets its fields as a
    // builder would.
    Dialog& load(void (*wire)(ww::Scene&, Dialog&), bool active = true) {
        // Kept in members because the registered builder captures only this and reads them when
        // the scene is loaded.
        wire_ = wire;
        active_ = active;
        engine.registerScene("S", [this](ww::Scene& s) {
            ww::SceneObject& o = s.create("Dialog");
            // Set before the component is added, so that an inactive Dialog is not created during
            // the load.
            o.setActive(active_);
            wire_(s, o.addComponent<Dialog>());
        });
        engine.loadSceneNow("S");
        return *engine.findIncludingInactive("Dialog")->getComponent<Dialog>();
    }
    static void wireAll(ww::Scene& s, Dialog& d) {
        d.panel = &s.create("Panel");
        d.asset = std::make_shared<int>(1);
        d.rows = {&s.create("Row0"), &s.create("Row1")};
    }

    ww::Engine engine;
    void (*wire_)(ww::Scene&, Dialog&) = nullptr;
    bool active_ = true;
};

TEST_F(SceneRefTest, AFullyWiredComponentReportsNothing) {
    Dialog& d = load(wireAll);
    engine.frame(kFrame);

    EXPECT_TRUE(ww::missingReferences(d).empty());
    EXPECT_TRUE(missingLines().empty());
}

TEST_F(SceneRefTest, EachMissingReferenceIsOneLineAtCreationAndNoneAfterwards) {
    Dialog& d = load([](ww::Scene& s, Dialog& d) {
        // Three gaps in all: panel and asset are never set, and the middle row is null. Rows are
        // reported by index, hence rows[1].
        d.rows = {&s.create("Row0"), nullptr, &s.create("Row2")};
    });

    // Logged during the load, before any frame: object, class and field.
    const std::vector<std::string> atCreation = missingLines();
    ASSERT_EQ(atCreation.size(), 3u);
    EXPECT_TRUE(endsWith(atCreation[0], "Dialog on 'Dialog': panel is not set in the scene"))
        << atCreation[0];
    EXPECT_TRUE(endsWith(atCreation[1], "Dialog on 'Dialog': asset is not set in the scene"))
        << atCreation[1];
    EXPECT_TRUE(endsWith(atCreation[2], "Dialog on 'Dialog': rows[1] is not set in the scene"))
        << atCreation[2];

    for (int i = 0; i < 120; ++i) engine.frame(kFrame);
    EXPECT_TRUE(d.invoke("open"));
    d.setEnabled(false);
    d.setEnabled(true);
    engine.frame(kFrame);

    // The component ran on as before, and nothing was logged again.
    EXPECT_EQ(d.frames, 121);
    EXPECT_EQ(missingLines(), atCreation);
    // The query still finds the gaps; only the logging is limited to once.
    EXPECT_EQ(ww::missingReferences(d), (std::vector<std::string>{"panel", "asset", "rows[1]"}));
}

TEST_F(SceneRefTest, AnObjectLoadedInactiveIsCheckedAtItsFirstActivationOnly) {
    Dialog& d = load([](ww::Scene&, Dialog&) {}, false);
    engine.frame(kFrame);
    EXPECT_TRUE(missingLines().empty()) << "not created yet";

    // Switched on twice, but only the first activation creates the component and runs the check.
    d.object().setActive(true);
    d.object().setActive(false);
    d.object().setActive(true);
    engine.frame(kFrame);

    EXPECT_EQ(missingLines().size(), 2u);  // panel and asset; the list is empty
}

TEST_F(SceneRefTest, AComponentAddedDuringPlayIsCheckedOnceItsFieldsAreSet) {
    // Play is already under way when the objects are added, so their check waits for the next
    // frame instead of running inside addComponent.
    engine.frame(kFrame);
    ww::SceneObject& o = engine.createObject("Late");
    Dialog& wired = o.addComponent<Dialog>();  // onCreate runs here, before the fields are set
    wired.panel = &engine.createObject("Panel");
    wired.asset = std::make_shared<int>(2);
    Dialog& bare = engine.createObject("Bare").addComponent<Dialog>();
    bare.asset = std::make_shared<int>(3);
    EXPECT_TRUE(missingLines().empty());

    engine.frame(kFrame);
    engine.frame(kFrame);

    const std::vector<std::string> lines = missingLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(endsWith(lines[0], "Dialog on 'Bare': panel is not set in the scene")) << lines[0];
}

TEST_F(SceneRefTest, EveryCopyOfATemplateIsCheckedOnItsOwn) {
    Dialog& t = load(wireAll, false);
    // The copies inherit the empty panel and the inactive state. Each is created by its own
    // setActive(true) and adds one line, which makes two.
    t.panel = nullptr;  // the template itself is never created

    engine.instantiate(t.object()).setActive(true);
    engine.instantiate(t.object()).setActive(true);
    engine.frame(kFrame);

    EXPECT_EQ(missingLines().size(), 2u);
}

TEST(SceneRefHelpers, ShowingAnUnsetReferenceIsQuietAndAnIndexOutsideTheListIsNamed) {
    ww::Engine engine;
    ww::Log::clearRecent();
    Dialog& d = engine.createObject("Owner").addComponent<Dialog>();
    ww::SceneObject& row = engine.createObject("Row");
    row.setActive(false);
    d.rows = {&row, nullptr};

    ww::setActiveIfSet(d.panel, true);
    ww::setActiveIfSet(d.rows[0], true);
    EXPECT_TRUE(row.activeSelf());
    EXPECT_EQ(ww::element(d.rows, 0, d, "rows"), &row);
    // An empty entry inside the list gives null without a log line; only an index outside it is
    // reported.
    EXPECT_EQ(ww::element(d.rows, 1, d, "rows"), nullptr);
    EXPECT_TRUE(ww::Log::recent().empty());

    EXPECT_EQ(ww::element(d.rows, 2, d, "rows"), nullptr);
    EXPECT_EQ(ww::element(d.rows, -1, d, "rows"), nullptr);
    EXPECT_TRUE(ww::Log::contains("Dialog on 'Owner': rows has no element 2 (it has 2)"));
    EXPECT_TRUE(ww::Log::contains("Dialog on 'Owner': rows has no element -1 (it has 2)"));
}

}  // namespace
