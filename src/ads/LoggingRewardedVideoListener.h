#pragma once
// Base of the game's rewarded-video listeners: every event the advertising
// service reports writes one log line, in the wording the listener was built
// with, and then reaches the listener's own reaction (nothing unless it
// overrides it). A listener reacts to what it needs without writing the
// logging again, and cannot log an event twice or forget one.

#include "platform/services/AdTypes.h"

#include <string>

class LoggingRewardedVideoListener : public ww::RewardedVideoAdListener {
public:
    // How the lines read:
    //   plain  as the outfit panels and the tool shelf write them:
    //          "Video loadedTrue", "Video closedFalse", "Rewarded Video
    //          Expired"; nothing for a finished video, whose reward says enough
    //   named  under the event's own name, with its details:
    //          "onRewardedVideoLoaded", "onRewardedVideoClosed. Finished - True",
    //          "onRewardedVideoFinished. Reward: 10 coins"
    enum class Wording { plain, named };

    explicit LoggingRewardedVideoListener(Wording wording) : wording_(wording) {}

    void onRewardedVideoLoaded(bool isPrecache) final;
    void onRewardedVideoFailedToLoad() final;
    void onRewardedVideoShowFailed() final;
    void onRewardedVideoShown() final;
    void onRewardedVideoFinished(double amount, std::string name) final;
    void onRewardedVideoClosed(bool finished) final;
    void onRewardedVideoExpired() final;
    void onRewardedVideoClicked() final;

protected:
    // The reactions, each after its event's line.
    virtual void videoLoaded(bool /*isPrecache*/) {}
    virtual void videoFailedToLoad() {}
    virtual void videoShowFailed() {}
    virtual void videoShown() {}
    virtual void videoFinished(double /*amount*/, const std::string& /*name*/) {}
    virtual void videoClosed(bool /*finished*/) {}
    virtual void videoExpired() {}
    virtual void videoClicked() {}

private:
    bool named() const { return wording_ == Wording::named; }

    Wording wording_;
};
