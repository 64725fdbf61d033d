/*
 * Turns each advert event into its log line, if the wording has one, and then calls the matching
 * protected hook with the event's own arguments, so the line comes before anything the hook logs.
 */
#include "ads/LoggingRewardedVideoListener.h"

#include "platform/core/Log.h"

void LoggingRewardedVideoListener::onRewardedVideoLoaded(bool isPrecache) {
    // Only the plain wording shows isPrecache; the named line leaves it out.
    if (named())
        ww::Log::info("onRewardedVideoLoaded");
    else
        ww::Log::info("Video loaded", ww::Log::trueFalse(isPrecache));
    videoLoaded(isPrecache);
}

void LoggingRewardedVideoListener::onRewardedVideoFailedToLoad() {
    ww::Log::info(named() ? "onRewardedVideoFailedToLoad" : "Video failed");
    videoFailedToLoad();
}

void LoggingRewardedVideoListener::onRewardedVideoShowFailed() {
    ww::Log::info(named() ? "onRewardedVideoShowFailed" : "Rewarded Video Shown Failed.");
    videoShowFailed();
}

void LoggingRewardedVideoListener::onRewardedVideoShown() {
    ww::Log::info(named() ? "onRewardedVideoShown" : "Video shown");
    videoShown();
}

void LoggingRewardedVideoListener::onRewardedVideoFinished(double amount, std::string name) {
    // The condition covers the line alone: the hook below runs under either wording.
    if (named()) ww::Log::info("onRewardedVideoFinished. Reward: ", amount, " ", name);
    // The hook gets a reference to this call's own string, so an override that keeps the name must
    // copy it.
    videoFinished(amount, name);
}

void LoggingRewardedVideoListener::onRewardedVideoClosed(bool finished) {
    // The flag follows either text directly, so the named one brings its own " - ".
    ww::Log::info(named() ? "onRewardedVideoClosed. Finished - " : "Video closed",
                  ww::Log::trueFalse(finished));
    videoClosed(finished);
}

void LoggingRewardedVideoListener::onRewardedVideoExpired() {
    ww::Log::info(named() ? "onRewardedVideoExpired" : "Rewarded Video Expired");
    videoExpired();
}

void LoggingRewardedVideoListener::onRewardedVideoClicked() {
    ww::Log::info(named() ? "onRewardedVideoClicked" : "Rewarded Video Clicked.");
    videoClicked();
}
