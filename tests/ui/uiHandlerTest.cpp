/*
 * Takes the interface component through loading, the objective dialog, the countdown, pause, the
 * store and the level's end, and checks what it shows, plays, advertises and stores. Most tests
 * use a small scene made by hand: load() stores the bill and builds the scene, and startPlaying()
 * waits for the dialog and confirms it, which starts the countdown. Time passes only through
 * engine.frame, mostly in steps that are exact in binary, so a check can sit on the very frame
 * where a delay ends. The last test repeats the start in the full gameplay scene with a pointer
 * press.
 */
#include "ui/uiHandler.h"

#include "ads/AdManager.h"
#include "level/LevelData.h"
#include "level/LevelHandler.h"
#include "level/TaskCodeNumbers.h"
#include "platform/anim/Animation.h"
#include "platform/anim/PropertyClip.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "state/MyGameConstants.h"
#include "state/MyPlayerPrefs.h"
#include "state/PlayerOptions.h"
#include "ui/soundManagerGamePlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Exact in binary: sixteen frames make one second of the countdown.
constexpr double kFrame = 0.0625;

// Every voice started, by clip name; voices sound until stopped.
class RecordingBackend : public ww::AudioBackend {
public:
    struct Sound {
        std::string clip;
        bool playing = true;
        bool paused = false;
    };
    // Entries are added but never removed, because a Voice is the index of its entry: the handles
    // stay valid and starts() can count the whole history.
    std::vector<Sound> voices;

    // Counts stopped voices too. The backend outlives a scene load, so after several loads a test
    // must compare with an earlier count.
    int starts(const std::string& clip) const {
        int n = 0;
        for (const Sound& v : voices) n += v.clip == clip;
        return n;
    }
    // The latest voice of `clip` sounds and is not paused.
    bool sounding(const std::string& clip) const {
        // Searches from the newest entry, since a clip started again has older, stopped voices
        // that must not decide.
        for (auto v = voices.rbegin(); v != voices.rend(); ++v)
            if (v->clip == clip) return v->playing && !v->paused;
        return false;
    }

    bool silent() const override { return true; }
    Voice play(const ww::AudioClipPtr& clip, bool, float) override {
        // A null clip is recorded under an empty name, so the indices stay in step with the calls.
        voices.push_back({clip ? clip->name : std::string()});
        return static_cast<Voice>(voices.size()) - 1;
    }
    // The only place where a voice ends; a cue that is not stopped counts as playing for the rest
    // of the test.
    void stop(Voice v) override { voices[static_cast<std::size_t>(v)].playing = false; }
    void setPaused(Voice v, bool paused) override { voices[static_cast<std::size_t>(v)].paused = paused; }
    void setVolume(Voice, float) override {}
    bool playing(Voice v) const override { return voices[static_cast<std::size_t>(v)].playing; }
};

// What the scene editor would set on the interface, kept small.
struct SceneValues {
    // build() reads these values while the scene loads, so a test must change them before load().
    // This limit holds when the bill sets none.
    float totaltime = 120.0f;
    int resumeSteps = 3;
    std::vector<std::int32_t> flow = {1};  // the built-in level 3's, so its fixed job list shows
    // Goes both into the global current level and into the level controller, which must agree.
    int level = 3;
};

// The interface component with every reference set, beside a level
// controller that only carries the fields the interface reads (its object
// stays inactive, so no level is set up) and the advertising facade.
class uiHandlerTest : public ::testing::Test {
protected:
    // The active settings are shared by the whole process and setAdFill changes them below, so a
    // copy is taken first for the destructor to put back.
    uiHandlerTest() : saved_(ww::Settings::active()) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        MyGameConstants::resetForNewRun();
        // A fixed seed makes the choice of greeting the same in every run.
        ww::Random::seed(11);
        ww::Log::clearRecent();
        // No advertisement is filled unless a test asks for it, so none opens over the dialogs
        // under test.
        setAdFill(ww::AdFill::Mode::never);
        auto backend = std::make_unique<RecordingBackend>();
        // The plain pointer is taken before ownership moves to the mixer, and is valid as long as
        // the mixer keeps this backend.
        sounds = backend.get();
        engine.service<ww::AudioMixer>().setBackend(std::move(backend));
        // build() runs again at every load of this scene, so one test can go through several cases
        // with different values.
        engine.registerScene("UiTest", [this](ww::Scene&) { build(); });
        // The scenes the buttons lead to need only exist under their names; one object in each is
        // enough.
        engine.registerScene("GamePlay", [](ww::Scene& s) { s.create("GamePlayStandIn"); });
        engine.registerScene("MainMenu", [](ww::Scene& s) { s.create("MainMenuStandIn"); });
    }
    ~uiHandlerTest() override {
        ww::Settings::setActive(saved_);
        ww::Prefs::install(nullptr);
    }

    // Ads load 0.1 s after a request and can be closed 0.2 s after they open.
    void setAdFill(ww::AdFill::Mode mode) {
        // Starts from the active settings and changes the advertising part alone, so everything
        // else stays as it was.
        ww::Settings s = ww::Settings::active();
        s.ads.fill = {mode, 1};
        s.ads.loadDelay = 0.1;
        s.ads.videoSeconds = 0.2;
        s.ads.interstitialSeconds = 0.2;
        ww::Settings::setActive(s);
    }

    // Loads the scene with `bill` stored (none when negative) and runs its first frame.
    void load(int bill = -1) {
        // A negative bill writes nothing but does not remove one stored earlier, so a test that
        // needs no bill after another case installs a new store first.
        if (bill >= 0) ww::Prefs::setInt(MyPlayerPrefs::Customerbill, bill);
        MyGameConstants::currentLevel = values.level;
        engine.loadSceneNow("UiTest");
        // The first frame runs here so that start-up work, such as working out the time limit, is
        // finished when load() returns.
        engine.frame(kFrame);
    }
    void run(double seconds) {
        // Rounds to the nearest whole frame: 0.25 gives 4 frames, while 0.3 is 4.8 frames and
        // gives 5, or 0.3125 s.
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) engine.frame(kFrame);
    }
    bool runUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame, so the loop stops on the first frame that
        // fulfils it and later checks can count from there.
        for (long i = 0, n = std::lround(seconds / kFrame); i < n && !done(); ++i) engine.frame(kFrame);
        return done();
    }
    // Loading, then the objective dialog, then OK: the countdown runs.
    void startPlaying() {
        // Thirty seconds is only an upper bound; the wait ends as soon as the dialog is open.
        ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 30.0));
        ui->okButtonClicked();
    }
    // The order is that of build(): driving, walking, repair, menu. So {false, true, false, true}
    // means the walking controls and the menu.
    std::vector<bool> shownControls() const {
        std::vector<bool> out;
        for (const auto& group : ui->controls) out.push_back(group->activeSelf());
        return out;
    }
    ww::AdService& ads() { return engine.service<ww::AdService>(); }
    // Gives the kind of the full-screen advertisement now open, or nothing, so that a case can
    // expect "none" in the same comparison.
    std::optional<ww::AdType> adOnScreen() {
        const auto& ad = ads().fullScreenAd();
        return ad ? std::optional<ww::AdType>(ad->type) : std::nullopt;
    }

    SceneValues values;
    ww::Settings saved_;
    ww::Engine engine;
    RecordingBackend* sounds = nullptr;
    // Set by build() at each load, like the level and the rows; a reference taken from them before
    // a load must be fetched again after it.
    uiHandler* ui = nullptr;
    LevelHandler* level = nullptr;
    std::vector<ww::SceneObject*> rows;

private:
    ww::SceneObject& make(const std::string& name, ww::SceneObject* parent = nullptr, bool active = true) {
        ww::SceneObject& o = engine.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    ww::Text& text(const std::string& name, const std::string& content = "") {
        auto& t = make(name).addComponent<ww::Text>();
        t.setText(content);
        return t;
    }
    static ww::PropertyClipPtr clip(const char* name) {
        // One second is shorter than the 1.5 s after which the dialogs are hidden, so the clip has
        // room to finish first.
        auto c = std::make_shared<ww::PropertyClip>(name, 1.0f);
        c->addKey("", ww::PropertyClip::Property::LocalPosition, 1.0f, {0.0f, 700.0f, 0.0f});
        return c;
    }

    soundManagerGamePlay& buildSound() {
        ww::SceneObject& root = make("Sound");
        // Pointers to members let one table fill all the sound fields. The name in the table also
        // becomes the clip's name, by which starts() and sounding() look for it.
        auto& sound = root.addComponent<soundManagerGamePlay>();
        using Field = ww::Ref<ww::AudioSource> soundManagerGamePlay::*;
        const std::pair<Field, const char*> cues[] = {
            {&soundManagerGamePlay::gp, "gp"},
            {&soundManagerGamePlay::buttonClicked, "buttonClicked"},
            {&soundManagerGamePlay::levelComplete, "levelComplete"},
            {&soundManagerGamePlay::levelFail, "levelFail"},
            {&soundManagerGamePlay::dialogueSound, "dialogueSound"},
            {&soundManagerGamePlay::taskCompleted, "taskCompleted"},
        };
        for (const auto& [field, name] : cues) {
            auto clip = std::make_shared<ww::AudioClip>();
            clip->name = name;
            clip->samples.assign(200, 0);
            sound.*field =
                &make(name, &root).addComponent<ww::AudioSource>(clip, field == &soundManagerGamePlay::gp);
        }
        return sound;
    }

    void build() {
        make(AdManager::kObjectName).addComponent<AdManager>();
        level = &make("LevelHandler", nullptr, false).addComponent<LevelHandler>();
        // The controller's object is inactive and sets up nothing itself, so the fields the
        // interface reads are filled in by hand.
        level->taskFlowArr = taskCodes(values.flow);
        level->totalTasks = static_cast<std::int32_t>(values.flow.size());
        level->currentLevel = values.level;

        ui = &make("UI").addComponent<uiHandler>();
        ui->ObjectiveDialogue = &make("ObjectiveDialogue", nullptr, false);
        // The shade has to be made first: the panel is then child 1, where the tests look for the
        // closing animation.
        make("Shade", ui->ObjectiveDialogue.get());
        make("Panel", ui->ObjectiveDialogue.get())
            .addComponent<ww::Animation>()
            .addClip(clip("DailogueGoingDown"));
        ui->PauseDialogue = &make("PauseDialogue", nullptr, false);
        ui->levelFailDialogue = &make("LevelFailDialogue", nullptr, false);
        ui->levelCompleteDialogue = &make("LevelCompleteDialogue", nullptr, false);
        // The interface finds its control groups by position, so this order matters and the
        // expected lists in the tests follow it.
        for (const char* group : {"Driving", "Walking", "Repair", "Menu"})
            ui->controls.emplace_back(make(group));
        ui->resumeTextParent = &make("ResumeCountdown", nullptr, false);
        for (int i = 0; i < values.resumeSteps; ++i) {
            // Counts down in the names: three steps give "3", "2" and "1". Each text starts
            // disabled, so the resume countdown has to enable it.
            ww::SceneObject& step = make(std::to_string(values.resumeSteps - i), ui->resumeTextParent.get());
            step.addComponent<ww::Text>().setEnabled(false);
            ui->resumeText.emplace_back(step);
        }
        ui->loading = &make("Loading", nullptr, false);
        ui->objText = &text("objText");
        ui->obj2Text = &text("obj2Text");
        // Empties the list first, because a second load would otherwise leave pointers to the old
        // scene's rows in front of the new ones.
        rows.clear();
        // In each row the tick is child 0 and the icons are child 1, and the icon for task code n
        // is child n - 1. The icon test relies on both.
        for (int i = 0; i < 10; ++i) {
            ww::SceneObject& row = make("Row" + std::to_string(i), nullptr, false);
            ui->checklist.emplace_back(row);
            ui->tick.emplace_back(make("Tick", &row, false));
            ww::SceneObject& icons = make("Icons", &row);
            for (int k = 0; k < 7; ++k) make("Icon" + std::to_string(k + 1), &icons, false);
            ui->checkListImages.emplace_back(icons.transform());
            rows.push_back(&row);
        }
        ui->levelHandlerScript = level;
        ui->objDialogueToShowLater = &make("ObjectivePanel", nullptr, false);
        ui->soundHandler = &buildSound();
        ui->storeDialogue = &make("StoreDialogue", nullptr, false);
        ui->storeDialogue->addComponent<ww::Animation>().addClip(clip("storeDialogueGone"));
        ui->coinstext = &text("coinstext");
        ui->WinRewardText = &text("WinRewardText");
        ui->timerBar = &make("TimerBar").addComponent<ww::Image>();
        ui->timerBar->setFillAmount(0.5f);  // the first frame fills it
        // Starts with a word and not a number, so a test can tell that the countdown has not
        // written to it yet.
        ui->Time_comp = &text("Time_comp", "Time");
        ui->timerMode = &make("TimerMode", nullptr, false);
        ui->timerModeText = &text("TimerModeText");
        ui->totaltime = values.totaltime;
        ui->alphaImage = &make("Fade").addComponent<ww::Image>();
        ui->hintBar = &make("hintBar", nullptr, false);
        ui->alertText = &text("alertText");
    }
};

// --- Time limit and countdown ---------------------------------------------------------

TEST_F(uiHandlerTest, TheBillSetsTheTimeLimitAndTheBarLosesOneShareASecond) {
    // Three bills have a limit of their own. 620 is none of them and -1 stores no bill, so both
    // keep the scene's 120 s.
    const std::vector<std::pair<int, float>> cases = {
        {500, 300.0f}, {750, 200.0f}, {1000, 170.0f}, {620, 120.0f}, {-1, 120.0f}};
    for (const auto& [bill, limit] : cases) {
        SCOPED_TRACE("bill " + std::to_string(bill));
        // Without a new store the last case would still find the 620 of the case before it.
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        load(bill);
        EXPECT_EQ(ui->totaltime, limit);
        EXPECT_EQ(ui->timepassed, limit);
        EXPECT_EQ(ui->timerBar->fillAmount(), 1.0f);

        startPlaying();
        run(1.0);
        // Whole seconds are taken off whole numbers, so exact comparison of the floats holds: 300
        // becomes 299.
        EXPECT_EQ(ui->timepassed, limit - 1.0f);
        EXPECT_EQ(ui->Time_comp->text(), std::to_string(static_cast<int>(limit) - 1));
        // Each second costs the bar 1/limit of its length: 1/300 for the bill of 500, but 1/120
        // without a bill.
        EXPECT_FLOAT_EQ(ui->timerBar->fillAmount(), 1.0f - 1.0f / limit);
    }
}

TEST_F(uiHandlerTest, TheTimerWaitsForOkWhileTheObjectiveDialogIsOpen) {
    load(750);
    ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 30.0));
    EXPECT_EQ(shownControls(), std::vector<bool>(4, false));
    run(5.0);
    EXPECT_EQ(ui->timepassed, 200.0f);
    EXPECT_EQ(ui->Time_comp->text(), "Time");
    EXPECT_FALSE(sounds->sounding("gp"));

    ui->okButtonClicked();
    EXPECT_TRUE(
        ui->ObjectiveDialogue->child(1)->getComponent<ww::Animation>()->isPlaying("DailogueGoingDown"));
    EXPECT_TRUE(sounds->sounding("gp"));
    EXPECT_EQ(shownControls(), (std::vector<bool>{false, true, false, true}));
    // 1.4375 s is 23 frames, one short of the 24 that make 1.5 s, so the dialog must still be
    // there now and gone after one more frame.
    run(1.4375);
    EXPECT_TRUE(ui->ObjectiveDialogue->activeSelf());
    // The countdown started with the press, not with the end of the closing clip, so one second is
    // already gone.
    EXPECT_EQ(ui->timepassed, 199.0f);
    run(kFrame);
    EXPECT_FALSE(ui->ObjectiveDialogue->activeSelf());
}

TEST_F(uiHandlerTest, AtZeroTheTextShowsZeroAndTheNextFrameFailsTheLevelOnce) {
    values.totaltime = 2.0f;
    load();
    startPlaying();
    // Stops on the very frame where the time reaches zero, to show that the failure is not
    // reported until the next one.
    ASSERT_TRUE(runUntil([&] { return ui->timepassed <= 0.0f; }, 3.0));
    EXPECT_EQ(ui->Time_comp->text(), "0");
    EXPECT_FALSE(ui->islevelFailed);

    engine.frame(kFrame);
    EXPECT_TRUE(ui->islevelFailed);
    EXPECT_TRUE(ui->levelFailDialogue->activeSelf());
    EXPECT_FALSE(sounds->sounding("gp"));
    // One very long frame and three more seconds give the countdown every chance to fail the level
    // again or to go below zero.
    engine.frame(2.0);
    run(3.0);
    EXPECT_EQ(sounds->starts("levelFail"), 1);
    EXPECT_EQ(ui->Time_comp->text(), "0");
    EXPECT_EQ(shownControls(), std::vector<bool>(4, false));
}

TEST_F(uiHandlerTest, ALongFrameCountsOneSecondAndTheNextNeedsAFullSecondMore) {
    load(1000);
    startPlaying();
    // The 0.3 s beyond the full second is dropped, not carried over. Fifteen more frames (0.9375
    // s) therefore change nothing and the sixteenth takes the next second; a carried rest would
    // have taken it after 0.7 s.
    engine.frame(1.3);
    EXPECT_EQ(ui->timepassed, 169.0f);
    run(0.9375);
    EXPECT_EQ(ui->timepassed, 169.0f);
    run(kFrame);
    EXPECT_EQ(ui->timepassed, 168.0f);
}

TEST_F(uiHandlerTest, TheRelaxedTimerStretchesEveryLimitAndOffStopsTheCountdownAndTheBillStays) {
    using Timer = PlayerOptions::Timer;
    struct Case {
        Timer timer;
        int bill;
        float limit;
        const char* label;  // under the bar; nullptr: hidden
    };
    // The relaxed timer gives one and a half times the limit: 300 becomes 450, 170 becomes 255,
    // and the scene's own 120 becomes 180. With the timer off the limit keeps its normal value but
    // is not counted down.
    const Case cases[] = {
        {Timer::normal, 500, 300.0f, nullptr},           {Timer::normal, 1000, 170.0f, nullptr},
        {Timer::relaxed, 500, 450.0f, "Relaxed timer"},  {Timer::relaxed, 750, 300.0f, "Relaxed timer"},
        {Timer::relaxed, 1000, 255.0f, "Relaxed timer"}, {Timer::relaxed, 620, 180.0f, "Relaxed timer"},
        {Timer::off, 750, 200.0f, "Timer off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bill " + std::to_string(c.bill) + ", timer " +
                     std::to_string(static_cast<int>(c.timer)));
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        // Has to come before load(), because the limit is worked out while the scene starts.
        PlayerOptions::setTimer(c.timer);
        load(c.bill);
        EXPECT_EQ(ui->totaltime, c.limit);
        EXPECT_EQ(ui->timerMode->activeSelf(), c.label != nullptr);
        // A null label means the line is hidden, and there is no text to compare.
        if (c.label) {
            EXPECT_EQ(ui->timerModeText->text(), c.label);
        }

        startPlaying();
        run(3.0);
        const bool off = c.timer == Timer::off;
        EXPECT_EQ(ui->timepassed, off ? c.limit : c.limit - 3.0f);
        EXPECT_EQ(ui->Time_comp->text(),
                  off ? "No time limit" : std::to_string(static_cast<int>(c.limit) - 3));

        ui->showLevelCompleteDialogue();
        EXPECT_EQ(ui->WinRewardText->text(), std::to_string(c.bill));
        // The reward does not depend on the timer: the full bill is added to the 500 coins a new
        // player has, so a bill of 750 gives 1250.
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0), 500 + c.bill);
    }
}

// --- Loading, objective dialog, icons ---------------------------------------------------

TEST_F(uiHandlerTest, TheFadeReachesThreeQuartersThenTheDialogOpensOneAndAHalfSecondsLater) {
    load();
    EXPECT_TRUE(ui->loading->activeSelf());
    // One step of the fade has been made by the end of the first frame.
    EXPECT_FLOAT_EQ(ui->alphaImage->color.w, 0.008f);
    ASSERT_TRUE(runUntil([&] { return !ui->loading->activeSelf(); }, 30.0));
    // The fade ends at the first step beyond three quarters: 93 steps give 0.744 and 94 give
    // 0.752.
    EXPECT_NEAR(ui->temp.w, 94 * 0.008f, 1e-4f);
    EXPECT_EQ(ui->alphaImage->color, ui->temp);

    // Again one frame short of 1.5 s, this time counted from the end of loading.
    run(1.4375);
    EXPECT_FALSE(ui->ObjectiveDialogue->activeSelf());
    run(kFrame);
    EXPECT_TRUE(ui->ObjectiveDialogue->activeSelf());
    EXPECT_EQ(sounds->starts("dialogueSound"), 1);
    EXPECT_EQ(ui->objText->text(), ui->levelObjectives[static_cast<std::size_t>(ui->currentText)]);
    EXPECT_EQ(ui->obj2Text->text(), " Wheel Repair");
}

TEST_F(uiHandlerTest, EveryNewLineBecomesALineFeedWithItsSpacesKept) {
    // The first case has the word at the start, in the middle and at the end, and the double space
    // after A must survive.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"newLine A  newLine B newLine", "\n A  \n B \n"},
        {" Engine Repair newLine Denting newLine Painting  newLine Test Drive",
         " Engine Repair \n Denting \n Painting  \n Test Drive"},
    };
    for (const auto& [levelText, shown] : cases) {
        load();
        // Has to be set before the dialog opens, since the words are replaced at that moment.
        ui->levelTexts[3] = levelText;
        ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 30.0));
        EXPECT_EQ(ui->obj2Text->text(), shown);
        // The replacement is written back into the level's own text, not only into the label.
        EXPECT_EQ(ui->levelTexts[3], shown);
    }
}

// The dialog's task list and the level model are written apart; a level
// whose list names other jobs than it sets would mislead the player.
TEST_F(uiHandlerTest, EveryLevelsTaskListNamesTheJobsOfItsModelInOrder) {
    // The texts use both "Paint" and "Painting" for the same job, so both map to 2.
    const std::map<std::string, std::int32_t> codeOf = {
        {"Wheel Repair", 1}, {"Paint", 2},         {"Painting", 2},     {"Denting", 3},
        {"Stickering", 4},   {"Engine Repair", 5}, {"Light Repair", 6}, {"Test Drive", 7}};
    const LevelDataResult data = LevelData::builtIn(scenes::garageCarCount());
    ASSERT_TRUE(data.ok()) << data.error;
    // The scene is loaded but the dialog is not opened, because opening it would turn the
    // "newLine" words that the loop splits at into line feeds.
    load();

    for (int level = 0; level < uiHandler::kLevelCount; ++level) {
        std::vector<std::int32_t> named;
        const std::string& text = ui->levelTexts[static_cast<std::size_t>(level)];
        // Cuts the text at each "newLine", trims the spaces and looks up the job. " Engine Repair
        // newLine Denting" gives 5, then 3. The piece after the last "newLine" is handled before
        // the loop ends.
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find("newLine", from);
            std::string job = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
            job.erase(0, job.find_first_not_of(' '));
            job.erase(job.find_last_not_of(' ') + 1);
            const auto code = codeOf.find(job);
            // An unknown job name becomes -1, so a misspelling makes the comparison fail instead
            // of being passed over.
            named.push_back(code == codeOf.end() ? -1 : code->second);
            if (at == std::string::npos) break;
            from = at + std::string_view("newLine").size();
        }
        EXPECT_EQ(named, taskNumbers(data.data->level(level).tasksFlow)) << "level " << level;
    }
}

TEST_F(uiHandlerTest, AnyOfTheFiveGreetingsMayOpenALevel) {
    std::set<std::int32_t> chosen;
    // The seeds are fixed, so the outcome repeats from run to run; sixty of them are enough for
    // each of the five greetings to turn up.
    for (unsigned seed = 0; seed < 60; ++seed) {
        ww::Random::seed(seed);
        load();
        chosen.insert(ui->currentText);
        ui->showObjective();
        // The index is checked before it is used on the list of greetings in the comparison below.
        ASSERT_GE(ui->currentText, 0);
        ASSERT_LT(ui->currentText, uiHandler::kGreetingCount);
        EXPECT_EQ(ui->objText->text(), ui->levelObjectives[static_cast<std::size_t>(ui->currentText)]);
    }
    EXPECT_EQ(chosen, (std::set<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(uiHandlerTest, ACodeOutsideOneToSevenLeavesItsRowWithoutAnIcon) {
    // 9 and 0 lie on either side of the valid range and stand between valid codes, which shows
    // that a bad code does not shift the icons of the rows after it.
    values.flow = {1, 9, 7, 0, 3};
    load();
    ui->showObjective();
    const std::vector<int> iconOfRow = {1, -1, 7, -1, 3};
    for (std::size_t row = 0; row < iconOfRow.size(); ++row)
        for (int code = 1; code <= 7; ++code)
            EXPECT_EQ(rows[row]->child(1)->child(static_cast<std::size_t>(code - 1))->activeSelf(),
                      code == iconOfRow[row])
                << "row " << row << ", icon " << code;
    // The bad codes are kept in the task list; they only get no icon.
    EXPECT_EQ(taskNumbers(ui->taskFlows), values.flow);
}

TEST_F(uiHandlerTest, ShowCheckBoxActivatesExactlyTheFirstRows) {
    // A negative count shows nothing, and a count above the ten rows shows all ten without going
    // past the end.
    for (const auto& [count, shown] : std::vector<std::pair<int, int>>{{0, 0}, {-2, 0}, {3, 3}, {12, 10}}) {
        load();
        ui->showCheckBox(count);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->activeSelf(), static_cast<int>(i) < shown)
                << "count " << count << ", row " << i;
    }
}

// --- Alert bar and controls -------------------------------------------------------------

TEST_F(uiHandlerTest, ALaterMessageIsHiddenWhenTheEarlierHideFallsDue) {
    load();
    ui->showAlertBar("Task 1 Completed");
    EXPECT_EQ(sounds->starts("taskCompleted"), 1);
    // A message is hidden four seconds after it is shown. The second one comes at 3 s, but the
    // hide still pending from the first takes it away at 4 s, so it is seen for one second.
    run(3.0);
    ui->showCheckBar();
    EXPECT_EQ(ui->alertText->text(), "Please pass the previous checkpoint first");
    EXPECT_EQ(sounds->starts("taskCompleted"), 1);
    run(0.9375);
    EXPECT_TRUE(ui->hintBar->activeSelf());
    run(kFrame);
    EXPECT_FALSE(ui->hintBar->activeSelf());
}

// The driving controls once the car is driven; on the walk to the driving
// marker (the drive task begun) the mechanic keeps his own.
TEST_F(uiHandlerTest, ControlsFollowDrivingAndRepairMode) {
    struct Case {
        bool driveTaskBegun, carDriven, repairing;
        std::vector<bool> shown;
    };
    // The car is driven from AllowTestDrive on, for good: those cases come last.
    const std::vector<Case> cases = {{false, false, false, {false, true, false, true}},
                                     {false, false, true, {false, true, true, true}},
                                     {true, false, false, {false, true, false, true}},
                                     {true, true, false, {true, false, false, true}},
                                     {true, true, true, {true, false, false, true}}};
    load();
    for (const Case& c : cases) {
        level->ISDriveModeOn = c.driveTaskBegun;
        // Called at most once, and only for a case that needs it, since driving cannot be taken
        // back within a scene.
        if (c.carDriven && !level->driveUnderWay()) level->AllowTestDrive();
        level->repairingModeOn = c.repairing;
        // Everything is hidden first, so the groups that are shown must come from this call and
        // not from the case before.
        ui->hideControls();
        ui->showControls();
        EXPECT_EQ(shownControls(), c.shown) << "drive task " << c.driveTaskBegun << ", car driven "
                                            << c.carDriven << ", repairing " << c.repairing;
    }
}

// --- Level end --------------------------------------------------------------------------

TEST_F(uiHandlerTest, CompletingPaysTheBillIntoTheCoins) {
    struct Case {
        std::optional<int> stored;
        int bill;
        std::string total;
    };
    // A balance at the 32-bit limit stays there instead of wrapping to a debt.
    for (const Case& c : std::vector<Case>{{1200, 750, "1950"},
                                           {std::nullopt, 500, "1000"},
                                           {2147483647, 500, "2147483647"},
                                           {2147483000, 1000, "2147483647"}}) {
        ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
        if (c.stored) ww::Prefs::setInt(MyPlayerPrefs::Total_coins, *c.stored);
        load(c.bill);
        startPlaying();
        // The count from before is needed because the same backend also recorded the earlier
        // cases.
        const int jingles = sounds->starts("levelComplete");
        ui->showLevelCompleteDialogue();
        EXPECT_TRUE(ui->levelCompleteDialogue->activeSelf());
        EXPECT_EQ(ui->WinRewardText->text(), std::to_string(c.bill));
        EXPECT_EQ(ui->coinstext->text(), c.total);
        EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0), std::stoi(c.total));
        EXPECT_FALSE(ui->startTimer);
        EXPECT_FALSE(sounds->sounding("gp"));
        EXPECT_EQ(sounds->starts("levelComplete"), jingles + 1);
    }
}

TEST_F(uiHandlerTest, WhicheverLevelEndComesFirstWins) {
    values.totaltime = 1.0f;
    // A stored bill of 0 does not lengthen the limit, so the one second set above applies and the
    // level fails quickly.
    load(0);
    startPlaying();
    ASSERT_TRUE(runUntil([&] { return ui->islevelFailed; }, 3.0));
    ui->showLevelCompleteDialogue();
    EXPECT_FALSE(ui->levelCompleteDialogue->activeSelf());
    EXPECT_FALSE(ui->islevelComplete);
    // The fallback -1 shows that the balance was not even written, not merely left unchanged.
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, -1), -1);
    EXPECT_EQ(ui->WinRewardText->text(), "");

    // A new load gives a component with both end flags clear, so the opposite order can be tried.
    load(500);
    ui->showLevelCompleteDialogue();
    ui->showLevelFailDialogue();
    EXPECT_FALSE(ui->levelFailDialogue->activeSelf());
    EXPECT_FALSE(ui->islevelFailed);
}

// However often the end of the level is reported, the bill is paid once.
TEST_F(uiHandlerTest, ASecondLevelCompletePaysNothingMore) {
    ww::Prefs::setInt(MyPlayerPrefs::Total_coins, 1200);
    load(750);
    startPlaying();

    ui->showLevelCompleteDialogue();
    ui->showLevelCompleteDialogue();

    // 1200 + 750 is 1950; a second payment would have made it 2700.
    EXPECT_EQ(ww::Prefs::getInt(MyPlayerPrefs::Total_coins, 0), 1950);
    EXPECT_EQ(ui->coinstext->text(), "1950");
    EXPECT_EQ(sounds->starts("levelComplete"), 1);
}

// Rewarded video 0.3 s after a level-end dialog opens, a non-skippable one
// at once on pause, an interstitial before Home and Next, none for Restart.
TEST_F(uiHandlerTest, EachDialogAsksForItsAdvertisementAtItsMoment) {
    struct Case {
        const char* operation;
        double delay;
        std::optional<ww::AdType> ad;
    };
    const std::vector<Case> cases = {
        {"showLevelCompleteDialogue", 0.3, ww::AdType::rewardedVideo},
        {"showLevelFailDialogue", 0.3, ww::AdType::rewardedVideo},
        {"showPauseDialogue", 0.0, ww::AdType::rewardedVideo},
        {"homeButtonClicked", 0.0, ww::AdType::interstitial},
        {"nextButtonClicked", 0.0, ww::AdType::interstitial},
        {"restartButtonClicked", 0.0, std::nullopt},
    };
    setAdFill(ww::AdFill::Mode::always);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        load(500);
        // Four frames are longer than the 0.1 s load delay, so an advertisement is ready when the
        // operation asks for it.
        run(0.25);  // the facade's first loads complete
        ASSERT_FALSE(adOnScreen());
        ui->invoke(c.operation);
        if (c.delay > 0.0) {
            // 0.3 s is not a whole number of frames. This part rounds to four frames (0.25 s), and
            // the fifth, at 0.3125 s, is the first one past the delay.
            run(c.delay - kFrame);
            EXPECT_FALSE(adOnScreen());
            run(kFrame);
        }
        // With no delay, no frame has run since the call, so the advertisement must have opened
        // within it.
        EXPECT_EQ(adOnScreen(), c.ad);
        // Longer than the 0.2 s after which an advertisement may be closed; closing it frees the
        // screen for the next case.
        run(0.25);
        if (adOnScreen()) {
            ASSERT_TRUE(ads().closeFullScreenAd());
        }
    }
}

TEST_F(uiHandlerTest, SceneButtonsLoadTheirSceneAndNextMovesOnUpToTheLastLevel) {
    struct Case {
        const char* operation;
        int level;
        const char* scene;
        int levelAfter;
    };
    const std::vector<Case> cases = {{"restartButtonClicked", 5, "GamePlay", 5},
                                     {"homeButtonClicked", 5, "MainMenu", 5},
                                     {"nextButtonClicked", 3, "GamePlay", 4},
                                     {"nextButtonClicked", 14, "GamePlay", 14}};
    for (const Case& c : cases) {
        values.level = c.level;
        load(500);
        // Restart and Home are reached from the pause dialog, so the game is frozen first; the
        // time scale check below then shows that leaving unfreezes it.
        if (std::string(c.operation) != "nextButtonClicked") ui->showPauseDialogue();
        ui->invoke(c.operation);
        // The new scene is in place once the next frame has run.
        engine.frame(kFrame);
        EXPECT_EQ(engine.activeSceneName(), c.scene) << c.operation << " on " << c.level;
        EXPECT_EQ(MyGameConstants::currentLevel, c.levelAfter) << c.operation << " on " << c.level;
        EXPECT_EQ(engine.timeScale(), 1.0f) << c.operation;
    }
}

// --- Pause and resume -------------------------------------------------------------------

TEST_F(uiHandlerTest, ResumeCountsOneRealSecondPerTextWhileTheGameStaysFrozen) {
    // Without countdown texts the game has to resume within the button call itself, as no frame
    // runs before the checks.
    for (int steps : {0, 3}) {
        SCOPED_TRACE(std::to_string(steps) + " countdown texts");
        values.resumeSteps = steps;
        load(750);
        startPlaying();
        run(2.0);
        ui->showPauseDialogue();
        EXPECT_EQ(engine.timeScale(), uiHandler::kPausedTimeScale);
        EXPECT_EQ(shownControls(), std::vector<bool>(4, false));
        // Five seconds pass while paused and must not be taken off the time limit.
        run(5.0);
        ui->resumeButtonClicked();
        EXPECT_FALSE(ui->PauseDialogue->activeSelf());
        for (int i = 0; i < steps; ++i) {
            // Just one text is enabled at a time, and step i is the i-th in the list.
            for (int k = 0; k < steps; ++k)
                EXPECT_EQ(ui->resumeText[static_cast<std::size_t>(k)]->getComponent<ww::Text>()->enabled(),
                          k == i);
            EXPECT_FALSE(ui->startTimer);
            // The time scale is still the paused one here, so the countdown can move on only by
            // real time.
            run(1.0);
        }
        EXPECT_EQ(engine.timeScale(), 1.0f);
        EXPECT_TRUE(ui->startTimer);
        EXPECT_FALSE(ui->resumeTextParent->activeSelf());
        EXPECT_EQ(shownControls(), (std::vector<bool>{false, true, false, true}));
        EXPECT_TRUE(sounds->sounding("gp"));
        // The limit of 200 has lost just the two seconds played before the pause.
        EXPECT_EQ(ui->timepassed, 198.0f);
    }
}

TEST_F(uiHandlerTest, TheHeldObjectivesHideOnReleaseAndBehindEveryDialog) {
    // The empty name stands for letting the button go; in the other cases the button is still held
    // when a dialog opens.
    for (const char* dialog :
         {"", "showPauseDialogue", "showLevelCompleteDialogue", "showLevelFailDialogue"}) {
        load(500);
        ui->obj2DialogueButtonDown();
        EXPECT_TRUE(ui->objDialogueToShowLater->activeSelf());
        if (*dialog)
            ui->invoke(dialog);
        else
            ui->obj2DialogueButtonUp();
        EXPECT_FALSE(ui->objDialogueToShowLater->activeSelf()) << dialog;
    }
}

TEST_F(uiHandlerTest, TheStoreClosesWithItsClipAndGoesOneAndAHalfSecondsLater) {
    load();
    ui->storeButtonUp();
    EXPECT_TRUE(ui->storeDialogue->activeSelf());
    ui->crossClicked2();
    EXPECT_TRUE(ui->storeDialogue->getComponent<ww::Animation>()->isPlaying("storeDialogueGone"));
    // Opening and closing each play the dialog sound and the button sound, hence two of both.
    EXPECT_EQ(sounds->starts("dialogueSound"), 2);
    EXPECT_EQ(sounds->starts("buttonClicked"), 2);
    run(1.4375);
    EXPECT_TRUE(ui->storeDialogue->activeSelf());
    run(kFrame);
    EXPECT_FALSE(ui->storeDialogue->activeSelf());
}

// Enter pressed again while a dialog plays its closing clip reaches the same
// button: the second press does nothing (no cue twice, no music restarted),
// and a dialog opened again later closes again.
TEST_F(uiHandlerTest, ADialogsConfirmWorksOnceWhileItCloses) {
    struct Case {
        const char* name;
        std::function<void(uiHandler&)> open, confirm;
        std::function<bool(uiHandler&)> shown;
    };
    const Case cases[] = {
        {"objective OK", [](uiHandler&) {}, [](uiHandler& u) { u.okButtonClicked(); },
         [](uiHandler& u) { return u.ObjectiveDialogue->activeSelf(); }},
        {"store cross", [](uiHandler& u) { u.storeButtonUp(); }, [](uiHandler& u) { u.crossClicked2(); },
         [](uiHandler& u) { return u.storeDialogue->activeSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(500);
        ASSERT_TRUE(runUntil([&] { return ui->ObjectiveDialogue->activeSelf(); }, 30.0));
        c.open(*ui);
        ASSERT_TRUE(c.shown(*ui));
        c.confirm(*ui);
        // Taken after the first press, so that any sound started by the second one makes the count
        // differ.
        const std::size_t voices = sounds->voices.size();
        run(0.25);
        c.confirm(*ui);
        EXPECT_EQ(sounds->voices.size(), voices) << "no sound from the second press";
        // Together with the 0.25 s above this is 1.5 s from the first press: the second press must
        // not put off the hiding.
        run(1.25);
        EXPECT_FALSE(c.shown(*ui));
        // Runs past the moment when a hide begun by the second press would fall due, to see that
        // nothing changes then.
        run(1.0);
        EXPECT_FALSE(c.shown(*ui)) << "stays closed";
    }
    // The store opens and closes as often as the player likes.
    ui->storeButtonUp();
    ui->crossClicked2();
    run(1.5);
    EXPECT_FALSE(ui->storeDialogue->activeSelf());
}

TEST_F(uiHandlerTest, TheTimeScaleRoutinePausesUnlessAButtonWasPressed) {
    for (bool pressed : {true, false}) {
        load();
        ui->buttonPressed = pressed;
        // The routine waits 1.5 s before it acts. With the flag set it leaves the time scale
        // alone, and in both cases it clears the flag, so a press counts for one run of the
        // routine.
        ui->invoke("timeScale");
        run(1.4375);
        EXPECT_EQ(engine.timeScale(), 1.0f);
        run(kFrame);
        EXPECT_FALSE(ui->buttonPressed);
        EXPECT_EQ(engine.timeScale(), pressed ? 1.0f : uiHandler::kPausedTimeScale) << pressed;
    }
}

TEST_F(uiHandlerTest, HealthPackButtonChangesTheFifteenthControlGroupOnly) {
    load();
    // The scene has only four control groups at this point, so the call must log the missing
    // element instead of reaching past the end.
    ui->HealthPackButton(true);
    EXPECT_TRUE(ww::Log::contains("controls has no element 14"));

    while (ui->controls.size() < 15) ui->controls.emplace_back(engine.createObject("Group"));
    ww::SceneObject& pack = *ui->controls[14];
    auto& button = pack.addComponent<ww::Button>();
    auto& animation = pack.addComponent<ww::Animation>();
    animation.addClip(std::make_shared<ww::PropertyClip>("Pulse", 1.0f, true));
    // Switching off first matters: it stops a clip that may be playing, so the later check shows
    // that switching on starts it again.
    ui->HealthPackButton(false);
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(animation.isPlaying());
    ui->HealthPackButton(true);
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(animation.isPlaying("Pulse"));
}

// --- In the gameplay scene --------------------------------------------------------------

TEST(uiHandlerInGamePlay, TheObjectiveDialogOpensAfterLoadingAndItsOkButtonStartsTheTimer) {
    // There is no fixture here, so the state shared by the whole process is set before the engine
    // loads the scene and cleared again at the end.
    ww::Prefs::install(std::make_unique<ww::MemoryPreferenceStore>());
    MyGameConstants::resetForNewRun();
    LevelData::uninstall();
    ww::Random::seed(4);
    ww::Engine engine;
    engine.registerScene(scenes::kGamePlayScene, scenes::buildGamePlayScene);
    MyGameConstants::currentLevel = 3;
    ww::Prefs::setInt(MyPlayerPrefs::Customerbill, 750);
    engine.loadSceneNow(scenes::kGamePlayScene);
    uiHandler* ui = engine.findFirst<uiHandler>();
    ASSERT_NE(ui, nullptr);
    const auto run = [&](double seconds) {
        for (long i = 0, n = std::lround(seconds * 60.0); i < n; ++i) engine.frame(1.0 / 60.0);
    };

    run(10.8);  // the fade takes about 9.4 s, the dialog follows 1.5 s later
    // Checked just before and just after the expected 10.9 s, because sixtieths of a second are
    // not exact in binary and leave no single frame to rely on.
    EXPECT_FALSE(ui->ObjectiveDialogue->activeSelf());
    run(0.2);
    ASSERT_TRUE(ui->ObjectiveDialogue->activeSelf());
    EXPECT_EQ(ui->objText->text(), ui->levelObjectives[static_cast<std::size_t>(ui->currentText)]);
    EXPECT_EQ(ui->obj2Text->text(), " Wheel Repair");
    EXPECT_FALSE(ui->startTimer);

    ww::SceneObject* ok = nullptr;
    // The button is looked up among the panel's direct children; the panel is child 1 of the
    // dialog here too.
    for (ww::Transform* t : ui->ObjectiveDialogue->child(1)->transform().children())
        if (t->object().name() == "OkButton") ok = &t->object();
    ASSERT_NE(ok, nullptr);
    const glm::vec2 at = ok->getComponent<ww::RectTransform>()->screenRect().center();
    engine.input().pointerDown(0, at);
    // Press and release each get a frame of their own, so the input is seen as a full click.
    engine.frame(1.0 / 60.0);
    engine.input().pointerUp(0, at);
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(ui->startTimer);
    // A little more than one second, so that rounding in the frame times cannot leave the
    // countdown just short of its first step.
    run(1.1);
    EXPECT_EQ(ui->timepassed, 199.0f);
    EXPECT_EQ(ui->Time_comp->text(), "199");
    // 2.1 s after the click the closing time of 1.5 s has surely passed.
    run(1.0);
    EXPECT_FALSE(ui->ObjectiveDialogue->activeSelf());
    LevelData::uninstall();
    ww::Prefs::install(nullptr);
}

}  // namespace
