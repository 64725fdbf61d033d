/*
 * Moves the mechanic's collider in and out of the shelf's trigger and checks which tools, pointer
 * and hint are shown. loadWithShelf loads a level and adds a shelf wired to that level's objects;
 * enter and leave then deliver the trigger events directly through touch. The current task
 * matters: an ordinary task offers the tools, the drive only a message.
 */
#include "level/shelfHandler.h"

#include "level/LevelTestScene.h"

namespace leveltest {
namespace {

class ShelfHandler : public LevelScene {
protected:
    // Call it once in a test, because tools is appended to and not cleared.
    void loadWithShelf(LevelSetup setup) {
        load(std::move(setup));
        ww::SceneObject& zone = engine.createObject("ShelfTrigger");
        zone.addComponent<ww::BoxCollider>().isTrigger = true;
        shelf = &zone.addComponent<shelfHandler>();
        for (int i = 0; i < 3; ++i) {
            tools.push_back(&engine.createObject("Tool" + std::to_string(i)));
            // Tools start hidden, so a count of 3 later shows that the entry revealed them.
            tools.back()->setActive(false);
            shelf->tools.emplace_back(tools.back());
        }
        shelf->pointShelf = pointShelf;
        shelf->levelHandlerScript = level;
        shelf->hintBar = hintBar;
        shelf->alertText = alertText;
    }
    void enter(const char* tag = "MyPlayer") { touch(tag, true); }
    void leave(const char* tag = "MyPlayer") { touch(tag, false); }
    int toolsShown() const {
        return static_cast<int>(
            std::count_if(tools.begin(), tools.end(), [](auto* t) { return t->activeSelf(); }));
    }

    shelfHandler* shelf = nullptr;
    std::vector<ww::SceneObject*> tools;

private:
    // Borrows the player's own collider under another tag for one event, then restores the tag.
    void touch(const char* tag, bool entering) {
        auto* collider = level->myPlayer->getComponent<ww::Collider>();
        const std::string kept = collider->object().tag();
        collider->object().setTag(tag);
        if (entering)
            ww::Lifecycle::triggerEnter(*shelf, *collider);
        else
            ww::Lifecycle::triggerExit(*shelf, *collider);
        collider->object().setTag(kept);
    }
};

TEST_F(ShelfHandler, ToolsShowExactlyWhileTheMechanicStandsAtTheShelf) {
    loadWithShelf(LevelSetup{{1}});

    enter();
    EXPECT_EQ(toolsShown(), 3);
    EXPECT_FALSE(pointShelf->activeSelf());

    leave();
    EXPECT_EQ(toolsShown(), 0);
    EXPECT_TRUE(pointShelf->activeSelf());
}

TEST_F(ShelfHandler, DuringTheTestDriveItOffersNoToolAndSaysSo) {
    loadWithShelf(LevelSetup{{7}});

    enter();
    EXPECT_EQ(alertText->text(), "You don't need a tool to drive the car.");
    EXPECT_TRUE(hintBar->activeSelf());
    EXPECT_EQ(toolsShown(), 0);
    EXPECT_FALSE(pointShelf->activeSelf());

    leave();
    // In the drive the pointer stays hidden after leaving, whereas with task 1 leaving brings it
    // back.
    EXPECT_FALSE(pointShelf->activeSelf());
    // Past the four seconds for which the task hints stay up.
    runFor(4.2);
    EXPECT_FALSE(hintBar->activeSelf());
}

TEST_F(ShelfHandler, OtherTagsAreIgnored) {
    loadWithShelf(LevelSetup{{1}});
    enter("Player");
    EXPECT_EQ(toolsShown(), 0);
    EXPECT_TRUE(pointShelf->activeSelf());

    // Enters properly first, so that there are tools on show for the wrong tag to leave alone.
    enter();
    leave("Player");
    EXPECT_EQ(toolsShown(), 3);
}

}  // namespace
}  // namespace leveltest
