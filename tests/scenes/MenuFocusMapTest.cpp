// Where the D-pad (or the arrow keys) takes the focus on every menu screen,
// as a player looking at it expects: each step from each control, and every
// control reachable from every other.

#include "menus/MenuTestScene.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// One control's steps: up, down, left, right; "-" goes nowhere, "~" is a
// slider's own left and right (they move its value).
struct Steps {
    // These are filled by position, both in the tables below and where the test builds its own
    // row, so changing the order of the fields would silently swap directions in the rows.
    std::string from, up, down, left, right;
};

// Declared ahead because Screen::open takes a reference to the fixture, while the fixture itself
// is defined after Screen.
class MenuFocusMap;

// One menu screen under test: the trace label, the way to get there, and the focus steps expected
// once it is shown.
struct Screen {
    const char* name;
    // Begins with openConsent() or openMain() instead of carrying on from the previous screen,
    // since one test walks through the whole list with a single fixture.
    std::function<void(MenuFocusMap&)> open;
    // One row per focusable control, in the order the navigator lists them, as the first test
    // compares the two lists element by element.
    std::vector<Steps> map;
};

// The openers are public because the lambdas in screens() call them from outside the class. The
// helpers below can stay protected, as TEST_F bodies are members of classes derived from this
// fixture.
class MenuFocusMap : public menutest::MenuTest {
public:
    // Loads the consent scene directly, without sitting through the splash. The scenes are
    // registered first so that the load by name can find this one.
    void openConsent() {
        scenes::registerGameScenes(engine);
        engine.loadSceneNow(scenes::kConsentScene);
        run(1.0);
    }
    void openMain() {
        enterMainMenu();
        run(3.0);  // the intro shows every button
    }
    // From the main menu, pressing its button `first`, then each "Parent/Child" in turn.
    void openFromMain(const char* first, const std::vector<std::string>& then = {}) {
        openMain();
        press("MainMenu", first);
        // Runs a second of frames after the press, so that the panel it opens has time to appear
        // before the next press looks for a button on it.
        run(1.0);
        for (const std::string& path : then) {
            // "settingsDialogue/ControlsButton" has its slash at 16, giving "settingsDialogue" as
            // the parent and, from 17 on, "ControlsButton" as the child. A path needs its slash:
            // without one, npos + 1 wraps to 0 and the whole string would be passed as both names.
            const std::size_t slash = path.find('/');
            press(path.substr(0, slash), path.substr(slash + 1));
            run(1.0);
        }
    }

protected:
    // Looks the navigator up again on each call, so no reference is held across the scene loads
    // that the openers cause. More than one may exist at once, so the one on the menu's or the
    // consent's canvas is preferred.
    ww::FocusNavigator& navigator() {
        const auto all = engine.findAll<ww::FocusNavigator>();
        for (ww::FocusNavigator* n : all)
            if (n->object().name() == "MenuCanvas" || n->object().name() == "ConsentCanvas") return *n;
        // Falls back to the first navigator found; this needs the scene to have at least one, as
        // front() on an empty vector is undefined.
        return *all.front();
    }
    // Turns a null neighbour into the "-" that the tables use for a step that goes nowhere.
    static std::string nameOf(const ww::Component* c) { return c ? c->object().name() : "-"; }
    // Gives one step in the notation of the tables. The y axis points down, so {0, -1} is up and
    // {0, 1} is down.
    std::string step(const ww::Component& from, glm::vec2 d) {
        // A sideways step on a slider is answered here without asking the navigator: SoundSlider
        // with {-1, 0} gives "~", while with {0, 1} it goes on to the lookup and is expected to
        // give "ControlsButton". The exact comparison with zero works because the directions
        // passed in are literal 0 and 1 values.
        if (d.y == 0.0f && dynamic_cast<const ww::Slider*>(&from)) return "~";
        return nameOf(navigator().neighbour(from, d));
    }
};

// The expected focus map of the menu screens, shared by both tests. Rows are matched by control
// name, so a name may appear once per screen, though different screens can reuse it.
const std::vector<Screen>& screens() {
    // Built on the first call and kept for later tests. It outlives the fixture of any single
    // test, which is why the lambdas capture nothing and receive the fixture as an argument.
    static const std::vector<Screen> all = {
        {"consent",
         [](MenuFocusMap& t) { t.openConsent(); },
         {
             {"AcceptButton", "-", "-", "-", "DeclineButton"},
             {"DeclineButton", "-", "-", "AcceptButton", "PrivacyPolicyButton"},
             {"PrivacyPolicyButton", "-", "-", "DeclineButton", "-"},
         }},
        {"main menu",
         [](MenuFocusMap& t) { t.openMain(); },
         {
             {"StoreButton", "-", "FeedbackButton", "QuitButton", "-"},
             {"FeedbackButton", "StoreButton", "AboutButton", "PlayButton", "-"},
             {"QuitButton", "-", "ToolsButton", "-", "StoreButton"},
             {"PlayButton", "-", "RateUsButton", "SettingsButton", "PrivacyButton"},
             {"ToolsButton", "QuitButton", "-", "-", "SettingsButton"},
             {"SettingsButton", "QuitButton", "-", "ToolsButton", "RateUsButton"},
             {"RateUsButton", "PlayButton", "-", "SettingsButton", "MoreGamesButton"},
             {"MoreGamesButton", "PlayButton", "-", "RateUsButton", "PrivacyButton"},
             {"PrivacyButton", "FeedbackButton", "-", "MoreGamesButton", "AboutButton"},
             {"AboutButton", "FeedbackButton", "-", "PrivacyButton", "-"},
         }},
        {"settings",
         [](MenuFocusMap& t) { t.openFromMain("SettingsButton"); },
         {
             {"CloseButton", "ControlsButton", "-", "ControlsButton", "OptionsButton"},
             {"ControlsButton", "SoundSlider", "CloseButton", "-", "OptionsButton"},
             {"OptionsButton", "SoundSlider", "CloseButton", "ControlsButton", "-"},
             {"MusicSlider", "-", "SoundSlider", "~", "~"},
             {"SoundSlider", "MusicSlider", "ControlsButton", "~", "~"},
         }},
        {"the Controls page",
         [](MenuFocusMap& t) { t.openFromMain("SettingsButton", {"settingsDialogue/ControlsButton"}); },
         {
             {"Change0", "-", "Change1", "NextButton", "-"},
             {"Change1", "Change0", "Change2", "NextButton", "-"},
             {"Change2", "Change1", "Change3", "NextButton", "-"},
             {"Change3", "Change2", "Change4", "ResetButton", "-"},
             {"Change4", "Change3", "Change5", "ResetButton", "-"},
             {"Change5", "Change4", "BackButton", "ResetButton", "-"},
             {"PreviousButton", "-", "-", "-", "NextButton"},
             {"NextButton", "-", "-", "PreviousButton", "ResetButton"},
             {"ResetButton", "Change2", "-", "NextButton", "BackButton"},
             {"BackButton", "Change5", "-", "ResetButton", "-"},
         }},
        {"its second page",
         [](MenuFocusMap& t) {
             // The second page uses the same control names as the first, so the rows are alike and
             // just the extra press on NextButton sets the two screens apart.
             t.openFromMain("SettingsButton", {"settingsDialogue/ControlsButton", "ControlsPage/NextButton"});
         },
         {
             {"Change0", "-", "Change1", "NextButton", "-"},
             {"Change1", "Change0", "Change2", "NextButton", "-"},
             {"Change2", "Change1", "Change3", "NextButton", "-"},
             {"Change3", "Change2", "Change4", "ResetButton", "-"},
             {"Change4", "Change3", "Change5", "ResetButton", "-"},
             {"Change5", "Change4", "BackButton", "ResetButton", "-"},
             {"PreviousButton", "-", "-", "-", "NextButton"},
             {"NextButton", "-", "-", "PreviousButton", "ResetButton"},
             {"ResetButton", "Change2", "-", "NextButton", "BackButton"},
             {"BackButton", "Change5", "-", "ResetButton", "-"},
         }},
        {"options",
         [](MenuFocusMap& t) { t.openFromMain("SettingsButton", {"settingsDialogue/OptionsButton"}); },
         {
             {"TimerButton", "-", "UiScaleButton", "ResetButton", "-"},
             {"UiScaleButton", "TimerButton", "CaptionsButton", "ResetButton", "-"},
             {"CaptionsButton", "UiScaleButton", "BackButton", "ResetButton", "-"},
             {"ResetButton", "-", "-", "-", "BackButton"},
             {"BackButton", "CaptionsButton", "-", "ResetButton", "-"},
         }},
        {"tool shop",
         [](MenuFocusMap& t) { t.openFromMain("ToolsButton"); },
         {
             {"Buy0", "-", "-", "-", "Buy1"},
             {"Buy1", "-", "BackButton", "Buy0", "Buy2"},
             {"Buy2", "-", "BackButton", "Buy1", "Buy3"},
             {"Buy3", "-", "-", "Buy2", "-"},
             {"BackButton", "Buy1", "-", "Buy1", "Buy2"},
         }},
        {"about",
         [](MenuFocusMap& t) { t.openFromMain("AboutButton"); },
         {
             {"BackButton", "-", "-", "-", "-"},
         }},
        {"rate us",
         [](MenuFocusMap& t) { t.openFromMain("FeedbackButton"); },
         {
             {"Star1", "-", "NotNowButton", "-", "Star2"},
             {"Star2", "-", "NotNowButton", "Star1", "Star3"},
             {"Star3", "-", "NotNowButton", "Star2", "Star4"},
             {"Star4", "-", "-", "Star3", "Star5"},
             {"Star5", "-", "-", "Star4", "-"},
             {"NotNowButton", "Star1", "-", "-", "Star4"},
         }},
        {"store",
         [](MenuFocusMap& t) { t.openFromMain("StoreButton"); },
         {
             {"HealthPacksButton", "-", "-", "CloseStoreButton", "-"},
             {"CloseStoreButton", "-", "-", "-", "HealthPacksButton"},
         }},
        {"mechanic, his outfits",
         [](MenuFocusMap& t) { t.openFromMain("PlayButton"); },
         {
             {"Outfit0", "-", "SelectButton", "-", "Outfit1"},
             {"Outfit1", "-", "SelectButton", "Outfit0", "Outfit2"},
             {"Outfit2", "-", "SelectButton", "Outfit1", "Outfit3"},
             {"Outfit3", "-", "SelectButton", "Outfit2", "RightArrow"},
             {"SelectButton", "Outfit0", "BackButton", "-", "RightArrow"},
             {"BackButton", "SelectButton", "-", "-", "RightArrow"},
             {"RightArrow", "-", "-", "SelectButton", "-"},
         }},
        {"mechanic, her outfits",
         [](MenuFocusMap& t) { t.openFromMain("PlayButton", {"characterSelection/RightArrow"}); },
         {
             {"Outfit0", "-", "SelectButton", "-", "Outfit1"},
             {"Outfit1", "-", "SelectButton", "Outfit0", "Outfit2"},
             {"Outfit2", "-", "SelectButton", "Outfit1", "Outfit3"},
             {"Outfit3", "-", "SelectButton", "Outfit2", "LeftArrow"},
             {"SelectButton", "Outfit0", "BackButton", "-", "LeftArrow"},
             {"BackButton", "SelectButton", "-", "-", "LeftArrow"},
             {"LeftArrow", "-", "-", "SelectButton", "-"},
         }},
        {"customer",
         [](MenuFocusMap& t) {
             // The route goes through RightArrow because the customer panel follows the choice of
             // the female mechanic; SelectButton under MaleOutfits leads straight to the level
             // selection.
             t.openFromMain("PlayButton", {"characterSelection/RightArrow", "FemaleOutfits/SelectButton"});
         },
         {
             {"Customer0", "-", "-", "-", "Customer1"},
             {"Customer1", "-", "SkipButton", "Customer0", "Customer2"},
             {"Customer2", "-", "-", "Customer1", "-"},
             {"SkipButton", "Customer1", "-", "Customer0", "Customer2"},
         }},
        {"level selection",
         [](MenuFocusMap& t) {
             // The levels form three rows of five: up and down change the number by 5, left and
             // right by 1, and row ends do not wrap. Level7 therefore leads to 2, 12, 6 and 8,
             // while Level4 has nothing to its right.
             t.openFromMain("PlayButton", {"characterSelection/RightArrow", "FemaleOutfits/SelectButton",
                                           "CustomerDialogue/SkipButton"});
         },
         {
             {"Level0", "-", "Level5", "-", "Level1"},
             {"Level1", "-", "Level6", "Level0", "Level2"},
             {"Level2", "-", "Level7", "Level1", "Level3"},
             {"Level3", "-", "Level8", "Level2", "Level4"},
             {"Level4", "-", "Level9", "Level3", "-"},
             {"Level5", "Level0", "Level10", "-", "Level6"},
             {"Level6", "Level1", "Level11", "Level5", "Level7"},
             {"Level7", "Level2", "Level12", "Level6", "Level8"},
             {"Level8", "Level3", "Level13", "Level7", "Level9"},
             {"Level9", "Level4", "Level14", "Level8", "-"},
             {"Level10", "Level5", "-", "-", "Level11"},
             {"Level11", "Level6", "-", "Level10", "Level12"},
             {"Level12", "Level7", "BackButton", "Level11", "Level13"},
             {"Level13", "Level8", "-", "Level12", "Level14"},
             {"Level14", "Level9", "-", "Level13", "-"},
             {"BackButton", "Level12", "-", "Level11", "Level13"},
         }},
    };
    return all;
}

// Compares the navigator's answers with the tables, screen by screen. The checks are EXPECTs, so
// one wrong step does not hide the others.
TEST_F(MenuFocusMap, EveryArrowFromEveryControlLandsWhereThePlayerLooks) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        s.open(*this);
        std::vector<std::string> shown;
        for (const ww::Component* c : navigator().focusable()) shown.push_back(nameOf(c));
        std::vector<std::string> listed;
        for (const Steps& row : s.map) listed.push_back(row.from);
        // Catches a control without a row, or a row without a control, which the matching by name
        // below would pass over in silence. It also fails if just the order differs.
        EXPECT_EQ(shown, listed) << "the controls that can take the focus";
        for (const ww::Component* c : navigator().focusable()) {
            // The directions are asked in the field order of Steps: up, down, left, right.
            const Steps got{nameOf(c), step(*c, {0, -1}), step(*c, {0, 1}), step(*c, {-1, 0}),
                            step(*c, {1, 0})};
            for (const Steps& want : s.map)
                if (want.from == got.from) {
                    EXPECT_EQ(got.up, want.up) << got.from << " up";
                    EXPECT_EQ(got.down, want.down) << got.from << " down";
                    EXPECT_EQ(got.left, want.left) << got.from << " left";
                    EXPECT_EQ(got.right, want.right) << got.from << " right";
                }
        }
    }
}

// Searches the focus graph from each control in turn. One start would not be enough, because steps
// need not be reversible: on the main menu, left from FeedbackButton goes to PlayButton, but right
// from PlayButton goes to PrivacyButton.
TEST_F(MenuFocusMap, EveryControlOfEveryScreenCanBeReachedFromEveryOther) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        s.open(*this);
        const std::vector<ww::Component*> all = navigator().focusable();
        for (ww::Component* start : all) {
            // The start counts as seen from the outset, so a screen with a single control, such as
            // "about", passes with 1 against 1.
            std::set<ww::Component*> seen{start};
            std::vector<ww::Component*> todo{start};
            while (!todo.empty()) {
                ww::Component* c = todo.back();
                todo.pop_back();
                // A neighbour is queued just when insert() reports it as new. That keeps the
                // search finite although the steps form loops, such as Star1 to Star2 and back.
                for (glm::vec2 d : {glm::vec2(0, -1), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(1, 0)})
                    if (ww::Component* n = navigator().neighbour(*c, d); n && seen.insert(n).second)
                        todo.push_back(n);
            }
            // A smaller count means that some control cannot be reached from this start; the trace
            // names the screen and the message names the start.
            EXPECT_EQ(seen.size(), all.size()) << "from " << nameOf(start);
        }
    }
}

}  // namespace
