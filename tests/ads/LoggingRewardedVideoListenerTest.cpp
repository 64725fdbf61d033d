/*
 * Puts a small subclass in the place of the rewarded-video logging listener and turns each
 * reaction it receives into a string. A table pairs every event with the log line expected in each
 * of two wordings and with the reaction string, arguments included. The test walks the whole table
 * once per wording, with a new listener and an emptied recent log for each row, so nothing carries
 * over from one event to the next. Log and reactions are compared as complete lists, so an extra
 * entry fails just as a missing one does.
 */
#include "ads/LoggingRewardedVideoListener.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Notes each reaction the base hands on, with its arguments.
struct Reactions : LoggingRewardedVideoListener {
    using LoggingRewardedVideoListener::LoggingRewardedVideoListener;
    // In order of arrival; the test expects exactly one entry per event.
    std::vector<std::string> heard;

    // The flag becomes a digit so that the table can tell a passed-on argument from a fixed one:
    // true gives "loaded 1", false "loaded 0".
    void videoLoaded(bool precache) override {
        heard.push_back(std::string("loaded ") + (precache ? "1" : "0"));
    }
    void videoFailedToLoad() override { heard.push_back("failedToLoad"); }
    void videoShowFailed() override { heard.push_back("showFailed"); }
    void videoShown() override { heard.push_back("shown"); }
    // The cast drops the decimals: 10.0 with "coins" reads "finished 10 coins", where
    // std::to_string of the double would give "10.000000".
    void videoFinished(double amount, const std::string& name) override {
        heard.push_back("finished " + std::to_string(static_cast<int>(amount)) + " " + name);
    }
    void videoClosed(bool finished) override {
        heard.push_back(std::string("closed ") + (finished ? "1" : "0"));
    }
    void videoExpired() override { heard.push_back("expired"); }
    void videoClicked() override { heard.push_back("clicked"); }
};

// Every event: its one line in each wording (none for a finished video in the
// plain one), then its reaction, once.
TEST(LoggingRewardedVideoListener, EachEventLogsOneLineThenReactsOnce) {
    using Wording = LoggingRewardedVideoListener::Wording;
    struct Case {
        std::function<void(ww::RewardedVideoAdListener&)> event;
        const char* plain;  // nullptr: no line
        const char* named;
        const char* reaction;
    };
    const Case cases[] = {
        {[](auto& l) { l.onRewardedVideoLoaded(true); }, "Video loadedTrue", "onRewardedVideoLoaded",
         "loaded 1"},
        {[](auto& l) { l.onRewardedVideoLoaded(false); }, "Video loadedFalse", "onRewardedVideoLoaded",
         "loaded 0"},
        {[](auto& l) { l.onRewardedVideoFailedToLoad(); }, "Video failed", "onRewardedVideoFailedToLoad",
         "failedToLoad"},
        {[](auto& l) { l.onRewardedVideoShowFailed(); }, "Rewarded Video Shown Failed.",
         "onRewardedVideoShowFailed", "showFailed"},
        {[](auto& l) { l.onRewardedVideoShown(); }, "Video shown", "onRewardedVideoShown", "shown"},
        {[](auto& l) { l.onRewardedVideoFinished(10.0, "coins"); }, nullptr,
         "onRewardedVideoFinished. Reward: 10 coins", "finished 10 coins"},
        {[](auto& l) { l.onRewardedVideoClosed(true); }, "Video closedTrue",
         "onRewardedVideoClosed. Finished - True", "closed 1"},
        {[](auto& l) { l.onRewardedVideoClosed(false); }, "Video closedFalse",
         "onRewardedVideoClosed. Finished - False", "closed 0"},
        {[](auto& l) { l.onRewardedVideoExpired(); }, "Rewarded Video Expired", "onRewardedVideoExpired",
         "expired"},
        {[](auto& l) { l.onRewardedVideoClicked(); }, "Rewarded Video Clicked.", "onRewardedVideoClicked",
         "clicked"},
    };
    for (Wording wording : {Wording::plain, Wording::named}) {
        for (const Case& c : cases) {
            Reactions listener(wording);
            ww::Log::clearRecent();

            c.event(listener);

            const char* line = wording == Wording::named ? c.named : c.plain;
            // A null line turns into an empty list, so the finished video in the plain wording is
            // still checked: it must log nothing.
            const std::vector<std::string> expected =
                line ? std::vector<std::string>{line} : std::vector<std::string>{};
            EXPECT_EQ(ww::Log::recent(), expected) << c.reaction;
            EXPECT_EQ(listener.heard, std::vector<std::string>{c.reaction});
        }
    }
}

}  // namespace
