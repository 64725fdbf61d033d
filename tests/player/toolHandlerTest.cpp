/*
 * Drives the tool shelf through two fixtures: one wires a toolHandler by hand to bare scene
 * objects, the other loads the real gameplay scene and works through its buttons. In both, a test
 * stores preferences first and then calls load(), since the chosen mechanic and the unlocked items
 * are taken from them as the scene comes up. Time moves only when a test steps engine frames,
 * which is how ad loading, video playback and the delayed hiding of the text are timed. Results
 * are read from MyGameConstants, the preferences, the log and the active flags of the objects.
 */
#include "player/toolHandler.h"

#include "ads/AdManager.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/switchHands.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SoundScene.h"
#include "state/MyGameConstants.h"
#include "ui/soundManagerGamePlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A shelf scene as an editor would lay it out: both mechanics with their six
// hand tools, the two dialogs with a lock per item, the no-video text, the
// sound manager and the level controller (inactive: only its choice fields
// are used here).
class ToolHandling : public ::testing::Test {
protected:
    // The timings set here are what the tests count on: a video is ready 1.0 s after loading
    // starts and lasts 5.0 s, hence run(1.1) and run(5.1) further down. The scene is only
    // registered, not built, so a test can still change settings or preferences before it calls
    // load().
    ToolHandling() : saved_(ww::Settings::active()) {
        ww::Settings s = ww::Settings::active();
        s.ads.fill = {ww::AdFill::Mode::always, 1};
        s.ads.loadDelay = 1.0;
        s.ads.videoSeconds = 5.0;
        ww::Settings::setActive(s);
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        ww::Log::clearRecent();
        engine.registerScene("Shelf", [this](ww::Scene& scene) { build(scene.engine()); });
    }
    // Settings and preferences are process-wide, so both are put back for the next test. This body
    // runs before the members are destroyed, so the engine is still alive when the store is taken
    // away.
    ~ToolHandling() override {
        ww::Settings::setActive(saved_);
        ww::Prefs::install(nullptr);
    }

    // Children are named from zero, so "MaleTool" with a count of 6 gives MaleTool0 to MaleTool5,
    // and a position in the returned list matches the number in the name. Only the children take
    // the active flag; the parent is left as created.
    static std::vector<ww::SceneObject*> group(ww::Engine& e, const std::string& name, int count,
                                               bool active) {
        ww::SceneObject& parent = e.createObject(name);
        std::vector<ww::SceneObject*> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(&e.createObject(name + std::to_string(i), &parent));
            out.back()->setActive(active);
        }
        return out;
    }
    ww::SceneObject& mechanic(ww::Engine& e, const std::string& name) {
        ww::SceneObject& m = e.createObject(name);
        auto controller = std::make_shared<ww::AnimatorController>("Mechanic");
        // The tests read this flag back through the Animator to see that taking a tool starts the
        // pick-up, so the controller has to declare it.
        controller->addBool("PickUp");
        m.addComponent<ww::Animator>().controller = controller;
        return m;
    }
    void build(ww::Engine& e) {
        male = &mechanic(e, "Male");
        female = &mechanic(e, "Female");
        maleTools = group(e, "MaleTool", 6, false);
        femaleTools = group(e, "FemaleTool", 6, false);
        stickerLocks = group(e, "StickerLock", 5, true);
        paintLocks = group(e, "PaintLock", 5, true);
        stickerDialog = &e.createObject("StickerDialog");
        paintDialog = &e.createObject("PaintsDialog");
        ww::SceneObject& levelObject = e.createObject("LevelHandler");
        level = &levelObject.addComponent<LevelHandler>();
        levelObject.setActive(false);
        sound = &scenes::buildSoundManager(e);
        text = &e.createObject("VideoText").addComponent<ww::Text>();

        // The references are filled in after addComponent, so the lists are still empty while the
        // component is being constructed. The order within each list matters: tool code n is entry
        // n - 1, and lock n belongs to the unlock key ending in n.
        tools = &e.createObject("ToolHandler").addComponent<toolHandler>();
        for (auto* t : maleTools) tools->maleTools.emplace_back(t);
        for (auto* t : femaleTools) tools->FemaleTools.emplace_back(t);
        for (auto* l : stickerLocks) tools->stickers.emplace_back(l);
        for (auto* l : paintLocks) tools->paints.emplace_back(l);
        // Any choice other than 0 selects the female mechanic, so 1 and 2 give the same result
        // here.
        tools->player = ww::Prefs::getInt("CharaterSelect", 0) != 0 ? female : male;
        tools->soundHandler = sound;
        tools->stickerDialog = stickerDialog;
        tools->PaintsDialog = paintDialog;
        tools->levelHandlerScript = level;
        tools->textfield = text;
    }
    // The choice is stored before loading because build() reads it while wiring the player. The
    // frame that follows lets the scene start before a test looks at it.
    void load(int charaterSelect = 0) {
        ww::Prefs::setInt("CharaterSelect", charaterSelect);
        engine.loadSceneNow("Shelf");
        engine.frame(0.1);
    }
    void run(double seconds) {
        // Rounding keeps the frame count right when the division falls just short: 1.2 / 0.1 comes
        // out slightly under 12, and cutting it off would run 11 frames instead of 12.
        for (long i = 0, n = std::lround(seconds / 0.1); i < n; ++i) engine.frame(0.1);
    }
    // A video is ready, the button is pressed, and the video plays to its end.
    void watchToTheEnd(const char* button, int index) {
        // Eleven frames of 0.1 s get past the 1.0 s load delay. A failed ASSERT in this helper
        // leaves only the helper, so the calling test goes on to its own checks.
        run(1.1);
        ASSERT_TRUE(ads.isLoaded(ww::AdType::rewardedVideo));
        ASSERT_TRUE(tools->invoke(button, ww::OpArg::integer(index)));
        ASSERT_TRUE(ads.fullScreenAd());
        // The close must come after the full 5.0 s, or the video counts as skipped and unlocks
        // nothing. One more frame follows it before the caller reads the results.
        run(5.1);
        ASSERT_TRUE(ads.closeFullScreenAd());
        engine.frame(0.1);
    }
    // A key that was never written reads as 0, the same as locked.
    static int unlocked(const std::string& key) { return ww::Prefs::getInt(key, 0); }
    static std::vector<bool> shown(const std::vector<ww::SceneObject*>& objects) {
        std::vector<bool> out;
        // Reads each object's own flag, whatever its parents are set to, so locks can be compared
        // even while their dialog is hidden.
        for (auto* o : objects) out.push_back(o->activeSelf());
        return out;
    }

    // Members are initialised in the order declared: the settings are saved before the engine
    // exists, and ads must stay below engine because it refers to a service the engine holds. The
    // pointers after it are null until load() runs build().
    ww::Settings saved_;
    ww::Engine engine;
    ww::AdService& ads = engine.service<ww::AdService>();
    ww::SceneObject *male = nullptr, *female = nullptr, *stickerDialog = nullptr, *paintDialog = nullptr;
    std::vector<ww::SceneObject*> maleTools, femaleTools, stickerLocks, paintLocks;
    LevelHandler* level = nullptr;
    soundManagerGamePlay* sound = nullptr;
    ww::Text* text = nullptr;
    toolHandler* tools = nullptr;
};

TEST_F(ToolHandling, TakingAToolPutsAwayTheOldOneAndRecordsTheNew) {
    load();
    tools->showWheelTool();
    EXPECT_EQ(MyGameConstants::toolInHand, 1);
    EXPECT_TRUE(male->getComponent<ww::Animator>()->getBool("PickUp"));
    EXPECT_TRUE(sound->buttonClicked->isPlaying());
    tools->showLightTool();
    EXPECT_EQ(MyGameConstants::toolInHand, 6);
    EXPECT_EQ(shown(maleTools), (std::vector<bool>{false, false, false, false, false, true}));
    // The codes count from 1 and the tool list from 0, so showPaintTool gives code 2 and must show
    // entry 1 alone. Calling by name also checks that each method can be reached the way a button
    // binding reaches it.
    const std::vector<std::pair<const char*, int>> table = {{"showWheelTool", 1},   {"showPaintTool", 2},
                                                            {"showDentingTool", 3}, {"showStickeringTool", 4},
                                                            {"showEngineTool", 5},  {"showLightTool", 6}};
    for (const auto& [take, code] : table) {
        EXPECT_TRUE(tools->invoke(take));
        EXPECT_EQ(MyGameConstants::toolInHand, code);
        std::vector<bool> expected(6, false);
        expected[static_cast<std::size_t>(code - 1)] = true;
        EXPECT_EQ(shown(maleTools), expected) << take;
    }
}

TEST_F(ToolHandling, StartingKeepsTheConsentRecordTheServiceHolds) {
    const ww::ConsentRecord record(ww::ConsentStatus::personalized, ww::ConsentZone::ccpa,
                                   ww::ConsentAuthorizationStatus::authorized, "CR", {});
    // Only interstitials are initialised here. After the scene starts, rewarded videos must be
    // ready too, with the consent record unchanged, so start-up may add an ad type but not replace
    // the record.
    ASSERT_TRUE(ads.initialize(AdManager::appKey(), ww::AdType::interstitial, record));
    load();
    EXPECT_TRUE(ads.isInitialized(ww::AdType::rewardedVideo));
    EXPECT_EQ(ads.consentRecord(), std::optional<ww::ConsentRecord>(record));
}

TEST_F(ToolHandling, FemaleMechanicShowsHerOwnTools) {
    load(2);
    tools->showPaintTool();
    EXPECT_TRUE(femaleTools[1]->activeSelf());
    EXPECT_EQ(shown(maleTools), std::vector<bool>(6, false));
    EXPECT_TRUE(female->getComponent<ww::Animator>()->getBool("PickUp"));
}

TEST_F(ToolHandling, StickerChoiceTakesTheStickerToolAndPaintChoiceTakesNone) {
    load();
    tools->showStickerDialogue();
    EXPECT_TRUE(stickerDialog->activeSelf());
    // The two threes below are unrelated: 3 is the chosen sticker, while the tool shown is entry 3
    // because the sticker tool has code 4. Choosing sticker 1 would still show entry 3.
    tools->sticker(3);
    EXPECT_EQ(level->stickerNumber, 3);
    EXPECT_FALSE(stickerDialog->activeSelf());
    EXPECT_EQ(MyGameConstants::toolInHand, 4);
    EXPECT_TRUE(maleTools[3]->activeSelf());

    tools->showPaintDialogue();
    tools->Paint(2);
    EXPECT_EQ(level->paintmatNumber, 2);
    EXPECT_FALSE(paintDialog->activeSelf());
    EXPECT_EQ(MyGameConstants::toolInHand, 4) << "choosing a colour leaves the tool in hand";
}

TEST_F(ToolHandling, StoredUnlocksHideTheirLocksWhenTheSceneStarts) {
    // Written before load(), since the locks are hidden when the scene starts. The number in the
    // key is the position of the lock: sticker 2 and paint 4 lose theirs and the other eight stay.
    ww::Prefs::setInt("Stickersunlock2", 1);
    ww::Prefs::setInt("paintsunlock4", 1);
    load();
    EXPECT_EQ(shown(stickerLocks), (std::vector<bool>{true, true, false, true, true}));
    EXPECT_EQ(shown(paintLocks), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(text->enabled());
    EXPECT_EQ(text->text(), "Video Not Available..!!");
    EXPECT_EQ(ads.rewardedVideoCallbacks(), tools);
}

TEST_F(ToolHandling, FinishedVideoForASticker3UnlocksItAndThePendingPaint0) {
    load();
    // Only a sticker is asked for, but a finished video unlocks the pending sticker and the
    // pending paint together. The pending paint is still 0 after the reset in the fixture, so
    // paint 0 opens as well.
    watchToTheEnd("watchVideoButtonClickedSticker", 3);
    EXPECT_EQ(unlocked("Stickersunlock3"), 1);
    EXPECT_EQ(unlocked("paintsunlock0"), 1);
    EXPECT_EQ(shown(stickerLocks), (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(shown(paintLocks), (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(ToolHandling, Paint2ThenSticker1UnlocksBothPendingItemsEachTime) {
    load();
    watchToTheEnd("watchVideoButtonClickedpaints", 2);
    EXPECT_EQ(unlocked("paintsunlock2"), 1);
    EXPECT_EQ(unlocked("Stickersunlock0"), 1);
    EXPECT_EQ(unlocked("Stickersunlock1"), 0);
    // The pending paint is still 2 from the first video, so this one unlocks sticker 1 and paint 2
    // again. Paint 0 stays locked because it was never pending when a video finished.
    watchToTheEnd("watchVideoButtonClickedSticker", 1);
    EXPECT_EQ(unlocked("Stickersunlock1"), 1);
    EXPECT_EQ(unlocked("paintsunlock2"), 1);
    EXPECT_EQ(unlocked("paintsunlock0"), 0);
    EXPECT_EQ(shown(stickerLocks), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(shown(paintLocks), (std::vector<bool>{true, true, false, true, true}));
}

TEST_F(ToolHandling, VideoClosedEarlyUnlocksNothing) {
    load();
    run(1.1);
    tools->watchVideoButtonClickedSticker(4);
    // Playback has run 1.2 s: long enough for the skip to be offered, well short of the 5.0 s that
    // would earn the unlock.
    run(1.2);
    ASSERT_TRUE(ads.closeFullScreenAd()) << "the skip button is offered after a second";
    engine.frame(0.1);
    EXPECT_EQ(unlocked("Stickersunlock4"), 0);
    EXPECT_TRUE(stickerLocks[4]->activeSelf());
    EXPECT_TRUE(ww::Log::contains("Video closedFalse"));
}

TEST_F(ToolHandling, WithoutAVideoTheTextShowsForTwoSecondsFromTheFirstPress) {
    ww::Settings s = ww::Settings::active();
    // Overrides the fixture's always-fill setting before the scene loads, so no video becomes
    // ready however long the test waits.
    s.ads.fill = {ww::AdFill::Mode::never, 1};
    ww::Settings::setActive(s);
    load();
    run(1.1);
    tools->watchVideoButtonClickedpaints(3);
    EXPECT_TRUE(text->enabled());
    run(1.0);
    // Pressed 1.0 s after the first press, this does not restart the countdown. The text is still
    // up at 1.8 s and gone at 2.0 s; counted from this press it would have lasted until 3.0 s.
    tools->watchVideoButtonClickedSticker(2);
    run(0.8);
    EXPECT_TRUE(text->enabled());
    run(0.2);
    EXPECT_FALSE(text->enabled()) << "the first press's delayed hide ends it";
    EXPECT_EQ(MyGameConstants::paints, 3) << "the pending items stay set for a later video";
    EXPECT_EQ(MyGameConstants::stickers, 2);
    EXPECT_EQ(unlocked("paintsunlock3"), 0);
}

TEST_F(ToolHandling, ListenerCallbacksOnlyLog) {
    load();
    // Drops whatever loading the scene logged, because the comparison below is exact in both
    // content and order.
    ww::Log::clearRecent();
    tools->onRewardedVideoLoaded(true);
    tools->onRewardedVideoFailedToLoad();
    tools->onRewardedVideoShowFailed();
    tools->onRewardedVideoShown();
    tools->onRewardedVideoClosed(false);
    tools->onRewardedVideoExpired();
    tools->onRewardedVideoClicked();
    EXPECT_EQ(ww::Log::recent(),
              (std::vector<std::string>{"Video loadedTrue", "Video failed", "Rewarded Video Shown Failed.",
                                        "Video shown", "Video closedFalse", "Rewarded Video Expired",
                                        "Rewarded Video Clicked."}));
    // Both pending items are 0 after the reset, so these are the two keys an unlock would have
    // written.
    EXPECT_EQ(unlocked("Stickersunlock0"), 0);
    EXPECT_EQ(unlocked("paintsunlock0"), 0);
}

// The shelf as the gameplay scene builds it, reached through its buttons.
class ToolHandlingInGamePlay : public ::testing::Test {
protected:
    ToolHandlingInGamePlay() {
        // Level data is shared by the whole process, so it is removed before and after each test
        // to keep one test's level out of the next.
        LevelData::uninstall();
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    }
    ~ToolHandlingInGamePlay() override {
        LevelData::uninstall();
        ww::Prefs::install(nullptr);
    }
    void load(int charaterSelect) {
        ww::Prefs::setInt("CharaterSelect", charaterSelect);
        engine.loadSceneNow(scenes::kGamePlayScene);
        engine.frame(0.02);
        // Looked up again on every load, because a test may load the scene more than once and
        // needs the handler of the current one.
        tools = engine.findFirst<toolHandler>();
        ASSERT_NE(tools, nullptr);
    }
    // What a tap on the named control runs.
    void click(const std::string& name) {
        // Inactive objects are included, so a control inside a closed dialog is found too. The
        // bindings are run directly without any hit test, so a lock lying over the control does
        // not stop the click.
        ww::SceneObject* o = engine.findIncludingInactive(name);
        ASSERT_NE(o, nullptr) << name;
        auto* button = o->getComponent<ww::Button>();
        ASSERT_NE(button, nullptr) << name;
        ww::invokeBindings(button->onClick, *o);
    }
    // Follows a path of child names from a named parent, for names such as CloseButton that occur
    // in both dialogs. For "Sticker1/Lock" the first step takes characters 0 to 7, the next starts
    // at 9 and ends at 13, the length, because min() replaces the failed search for another slash.
    // The start then becomes 14 and the loop ends.
    ww::SceneObject& below(const std::string& parent, const std::string& path) {
        ww::SceneObject* o = engine.findIncludingInactive(parent);
        for (std::size_t start = 0; o && start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            ww::SceneObject* next = nullptr;
            for (ww::Transform* c : o->transform().children())
                if (c->object().name() == path.substr(start, end - start)) next = &c->object();
            o = next;
            start = end + 1;
        }
        EXPECT_NE(o, nullptr) << parent << "/" << path;
        return *o;
    }

    ww::Engine engine;
    toolHandler* tools = nullptr;
};

TEST_F(ToolHandlingInGamePlay, ShelfButtonsTakeToolsIntoTheChosenMechanicsHand) {
    for (int select : {0, 1}) {
        load(select);
        ww::SceneObject* mechanic = LevelHandler::LH->myPlayer.get();
        ASSERT_NE(mechanic, nullptr);
        EXPECT_EQ(tools->player.get(), mechanic) << "the mechanic set-up activated";
        // Code 4 is left out because the sticker button opens a dialog instead of handing over a
        // tool straight away.
        const std::vector<std::pair<std::string, int>> shelf = {
            {"WheelTool", 1}, {"PaintTool", 2}, {"DentingTool", 3}, {"EngineTool", 5}, {"LightTool", 6}};
        for (const auto& [button, code] : shelf) {
            click(button);
            EXPECT_EQ(MyGameConstants::toolInHand, code) << button;
            ASSERT_NE(tools->tools[static_cast<std::size_t>(code - 1)].get(), nullptr);
            const ww::SceneObject& model = *tools->tools[static_cast<std::size_t>(code - 1)];
            EXPECT_TRUE(model.activeSelf()) << button;
            // Comparing the root shows whose hand holds the model. An active flag alone would also
            // pass for the other mechanic's copy.
            EXPECT_EQ(const_cast<ww::SceneObject&>(model).transform().root(), &mechanic->transform())
                << button << ": the model belongs to the mechanic who plays";
        }
    }
}

TEST_F(ToolHandlingInGamePlay, DialogsChooseTheItemsAndLocksOfferAVideo) {
    ww::Prefs::setInt("Stickersunlock1", 1);
    load(0);
    EXPECT_EQ(ww::AdService::current()->rewardedVideoCallbacks(), tools)
        << "tool handling, not the facade, hears the rewarded videos of this scene";
    ASSERT_NE(tools->soundHandler.get(), nullptr);
    EXPECT_EQ(LevelHandler::LH->myPlayer->getComponent<PlayerControl>()->soundHandler.get(),
              tools->soundHandler.get())
        << "one sound manager serves the shelf and repair mode";
    ASSERT_TRUE(AdManager::instance);
    EXPECT_EQ(AdManager::find(), AdManager::instance.get());

    click("StickerTool");
    EXPECT_TRUE(engine.findIncludingInactive("StickerDialog")->activeSelf());
    EXPECT_FALSE(below("StickerDialog", "Sticker1/Lock").activeSelf());
    EXPECT_TRUE(below("StickerDialog", "Sticker2/Lock").activeSelf());
    click("Sticker2");
    EXPECT_EQ(LevelHandler::LH->stickerNumber, 2);
    EXPECT_EQ(MyGameConstants::toolInHand, 4);
    EXPECT_FALSE(engine.findIncludingInactive("StickerDialog")->activeSelf());

    click("PaintColour");
    EXPECT_TRUE(engine.findIncludingInactive("PaintsDialog")->activeSelf());
    click("Paint3");
    EXPECT_EQ(LevelHandler::LH->paintmatNumber, 3);
    EXPECT_FALSE(engine.findIncludingInactive("PaintsDialog")->activeSelf());

    // The dialog is closed again by now, but the binding can still be run. The full path picks the
    // button of this one lock, and pressing it marks paint 4 as pending.
    ww::SceneObject& watch = below("PaintsDialog", "Paint4/Lock/WatchVideo");
    ww::invokeBindings(watch.getComponent<ww::Button>()->onClick, watch);
    EXPECT_EQ(MyGameConstants::paints, 4);
}

}  // namespace

namespace {

// Every item locked and no video to unlock one: Close still gets the
// player out of either dialog, with nothing chosen and no tool taken.
TEST_F(ToolHandlingInGamePlay, EitherDialogClosesWithoutAChoice) {
    load(0);
    for (const auto& [opener, dialog] :
         {std::pair{"StickerTool", "StickerDialog"}, {"PaintColour", "PaintsDialog"}}) {
        click(opener);
        ASSERT_TRUE(engine.findIncludingInactive(dialog)->activeSelf()) << dialog;
        ww::SceneObject& close = below(dialog, "CloseButton");
        ww::invokeBindings(close.getComponent<ww::Button>()->onClick, close);
        EXPECT_FALSE(engine.findIncludingInactive(dialog)->activeSelf()) << dialog;
    }
    // Zero is the value left by the reset, meaning no tool has been taken.
    EXPECT_EQ(MyGameConstants::toolInHand, 0);
}

// While the pick-up animation has the tool in the left hand, that hand
// shows the tool just taken, not an empty fist.
TEST_F(ToolHandlingInGamePlay, ThePickUpMovesTheToolJustTakenToTheLeftHand) {
    load(0);
    auto* hands = LevelHandler::LH->myPlayer->getComponent<switchHands>();
    ASSERT_NE(hands, nullptr);
    for (const auto& [button, code] : {std::pair{"EngineTool", 5}, {"WheelTool", 1}}) {
        click(button);
        // Called directly, in place of the animation that would trigger the switch during play.
        hands->switchToLeft();
        ASSERT_TRUE(hands->leftHand->activeSelf());
        // All six children are checked, not just the expected one. After EngineTool only child 4
        // may show; after WheelTool only child 0, which also proves that the engine tool was put
        // away in the left hand.
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(hands->leftHand->child(k)->activeSelf(), k == static_cast<std::size_t>(code - 1))
                << button << ", tool " << k;
        hands->switchToRight();
        EXPECT_FALSE(hands->leftHand->activeSelf());
        EXPECT_TRUE(hands->rightHand->child(static_cast<std::size_t>(code - 1))->activeSelf()) << button;
    }
}

// A tap on a locked sticker lands on its lock, not on the sticker: only the
// unlocked one can be chosen by pointer.
TEST_F(ToolHandlingInGamePlay, ALockedItemCannotBeTappedThroughItsLock) {
    ww::Prefs::setInt("Stickersunlock1", 1);
    load(0);
    click("StickerTool");
    auto tap = [&](const std::string& item) {
        // The tap goes to the centre of the item, where its lock lies while it is shown. Press and
        // release each get a frame of their own, so the input is handled as two separate events.
        const auto* rect = below("StickerDialog", item).getComponent<ww::RectTransform>();
        const glm::vec2 at = rect->screenRectFor(engine.input().windowSize()).center();
        engine.input().pointerDown(3, at);
        engine.frame(1.0 / 60.0);
        engine.input().pointerUp(3, at);
        engine.frame(1.0 / 60.0);
    };
    // The locked item goes first: a successful choice closes the dialog and sets the tool, which
    // would spoil both checks that follow.
    tap("Sticker2");
    EXPECT_EQ(MyGameConstants::toolInHand, 0);
    EXPECT_TRUE(engine.findIncludingInactive("StickerDialog")->activeSelf());
    tap("Sticker1");
    EXPECT_EQ(MyGameConstants::toolInHand, 4);
    EXPECT_EQ(LevelHandler::LH->stickerNumber, 1);
}

}  // namespace
