/*
 * Runs ads as a small state machine per ad kind, timed by the engine's real clock. Initialising,
 * caching or showing sets flags and due times in kinds_. modalFrame then advances the countdown,
 * handles input, completes and expires loads, and delivers queued events. The post helpers append
 * to queue_, and the listener is looked up at delivery, so listener code runs from modalFrame and
 * not from the call that raised the event. Banners and medium rectangles keep a wanted request
 * apart from an up flag, which lets a strip wait for its load. Kinds must be initialised before
 * loads or shows are accepted.
 */
#include "platform/services/AdService.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/Settings.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ww {
namespace {

// Real-time comparisons: frame deltas summed up may fall a hair short.
constexpr double kTimeEpsilon = 1e-9;

// Zero, negative, infinite and NaN values all give way to the fallback: secondsOr(-5.0, 30.0) is
// 30.0, while secondsOr(0.5, 30.0) stays 0.5.
double secondsOr(double value, double fallback) {
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

}  // namespace

// Joins the names of the set flags with '|'. Used for log text, so it must also cope with values
// that no enumerator names.
std::string describe(AdType types) {
    static constexpr std::pair<AdType, std::string_view> kNames[] = {
        {AdType::interstitial, "interstitial"},   {AdType::banner, "banner"},
        {AdType::bannerBottom, "bannerBottom"},   {AdType::bannerTop, "bannerTop"},
        {AdType::bannerView, "bannerView"},       {AdType::bannerLeft, "bannerLeft"},
        {AdType::bannerRight, "bannerRight"},     {AdType::mrec, "mrec"},
        {AdType::rewardedVideo, "rewardedVideo"},
    };
    std::string out;
    std::uint32_t rest = static_cast<std::uint32_t>(types);
    for (const auto& [type, name] : kNames) {
        if (!hasAny(types, type)) continue;
        if (!out.empty()) out += '|';
        out += name;
        // Bits that have been named are cleared, so whatever is left in rest after the loop has no
        // name in the table.
        rest &= ~static_cast<std::uint32_t>(type);
    }
    // Leftover bits are printed together as one decimal number, after any known names: an
    // interstitial flag plus an unnamed bit of value N reads "interstitial|unknown(N)".
    if (rest != 0) {
        if (!out.empty()) out += '|';
        out += "unknown(" + std::to_string(rest) + ")";
    }
    return out.empty() ? "none" : out;
}

// The overlay is handed a reference to this service. overlay_ is the last member declared, so it
// is destroyed first, while the state it can read through that reference still exists.
AdService::AdService(Engine& engine) : engine_(&engine) {
    engine.pushModal(this);
    overlay_ = std::make_unique<AdOverlay>(*this);
}

// Undoes the pushModal of the constructor before any member goes away, so the engine's list does
// not keep a pointer to a dead layer.
AdService::~AdService() { engine_->removeModal(this); }

AdService* AdService::current() {
    // Checked before Engine::current() is asked for. Callers have to handle the nullptr.
    if (!Engine::exists()) {
        Log::error("Ads: no engine is running; the advertising service is unavailable");
        return nullptr;
    }
    return &Engine::current().service<AdService>();
}

// Checks the form alone, not whether the key is known anywhere. Upper-case digits fail, as does
// any length other than 48, including an empty key.
bool AdService::isValidAppKey(std::string_view appKey) {
    return appKey.size() == 48 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

double AdService::now() const { return engine_->realTime(); }

// Reduces a flag set to the kinds that hold state. All banner positions share one kind, so
// bannerTop | bannerLeft yields a single kBanner. The order is fixed, which the getters that use
// front() depend on, and a value with no known flag yields an empty list.
std::vector<AdService::Kind> AdService::kindsOf(AdType types) {
    std::vector<Kind> out;
    if (hasAny(types, AdType::interstitial)) out.push_back(kInterstitial);
    if (hasAny(types, kAnyBanner)) out.push_back(kBanner);
    if (hasAny(types, AdType::mrec)) out.push_back(kMrec);
    if (hasAny(types, AdType::rewardedVideo)) out.push_back(kVideo);
    return out;
}

std::string_view AdService::kindName(Kind kind) {
    switch (kind) {
        case kInterstitial:
            return "interstitial";
        case kBanner:
            return "banner";
        case kMrec:
            return "medium rectangle";
        case kVideo:
            return "rewarded video";
        case kKindCount:
            break;
    }
    return "?";
}

// Initialisation ----------------------------------------------------------

bool AdService::initializeKinds(std::string_view appKey, AdType types) {
    // Every refusal comes before the first write, so a rejected call leaves the key and the kinds
    // as they were.
    if (!isValidAppKey(appKey)) {
        // The key is not repeated: a wrong key in a log is still someone's key.
        Log::error(
            "Ads: initialisation refused: the application key must be 48 lower-case "
            "hexadecimal digits (got ",
            appKey.size(), " characters)");
        return false;
    }
    // An empty appKey_ means no call has been accepted yet. Repeating the accepted key passes,
    // which is how kinds are added later.
    if (!appKey_.empty() && appKey_ != appKey) {
        Log::error("Ads: initialisation refused: the service already runs with another application key");
        return false;
    }
    const std::vector<Kind> kinds = kindsOf(types);
    // Tested before the key is stored, so a call without a usable type does not tie the service to
    // its key.
    if (kinds.empty()) {
        Log::warn("Ads: initialisation with no known ad type (", describe(types), ") ignored");
        return false;
    }
    appKey_ = std::string(appKey);
    // Collects the kinds this call switches on. Kinds that were already running are left out, so a
    // repeated initialise does not ask for loads on their behalf, yet still returns true.
    std::vector<Kind> fresh;
    for (Kind k : kinds) {
        if (kinds_[k].initialized) continue;
        kinds_[k].initialized = true;
        fresh.push_back(k);
    }
    Log::info("Ads: initialised for ", describe(types));
    for (Kind k : fresh) autoCacheIfWanted(k);
    return true;
}

// Consent is written after the kinds are accepted, so a refused call keeps the consent held
// before.
bool AdService::initialize(std::string_view appKey, AdType types, bool consentGiven) {
    if (!initializeKinds(appKey, types)) return false;
    consentGiven_ = consentGiven;
    // A plain flag replaces an earlier record; keeping the record would leave two consent values
    // that could disagree.
    consentRecord_.reset();
    return true;
}

bool AdService::initialize(std::string_view appKey, AdType types, const ConsentRecord& consent) {
    if (!initializeKinds(appKey, types)) return false;
    consentGiven_ = consent.allowsPersonalizedAds();
    consentRecord_ = consent;
    return true;
}

bool AdService::initialize(std::string_view appKey, AdType types) { return initializeKinds(appKey, types); }

bool AdService::isInitialized(AdType types) const {
    const std::vector<Kind> kinds = kindsOf(types);
    // all_of is true for an empty range, so the emptiness test is what makes a value without a
    // known type answer false.
    return !kinds.empty() &&
           std::all_of(kinds.begin(), kinds.end(), [&](Kind k) { return kinds_[k].initialized; });
}

void AdService::setTriggerOnLoadedOnPrecache(AdType types, bool on) {
    for (Kind k : kindsOf(types)) kinds_[k].triggerOnPrecache = on;
}

// For a combination, the first kind in kindsOf order answers: interstitial, banner, medium
// rectangle, then video. A value without a known type gives false.
bool AdService::triggerOnLoadedOnPrecache(AdType type) const {
    const std::vector<Kind> kinds = kindsOf(type);
    return !kinds.empty() && kinds_[kinds.front()].triggerOnPrecache;
}

// May be called before initialisation: the flag is stored, and requestLoad ignores the kind until
// it is initialised. Switching it off does not cancel a load that is already running.
void AdService::setAutoCache(AdType types, bool on) {
    for (Kind k : kindsOf(types)) {
        kinds_[k].autoCache = on;
        if (on) autoCacheIfWanted(k);
    }
}

bool AdService::autoCache(AdType type) const {
    const std::vector<Kind> kinds = kindsOf(type);
    return !kinds.empty() && kinds_[kinds.front()].autoCache;
}

// Loading ------------------------------------------------------------------

void AdService::requestLoad(Kind kind) {
    KindState& s = kinds_[kind];
    // Allows at most one load or loaded ad per kind. Callers rely on this being a silent no-op and
    // call without checking first.
    if (!s.initialized || s.loading || s.loaded) return;
    s.loading = true;
    // The number is taken when the request is made and later decides whether it is filled.
    // Incrementing first makes the first request 1. destroy() does not reset the counter, so a
    // dropped load still uses up its number.
    s.loadNumber = ++s.requests;
    // A negative or non-finite delay counts as zero, which makes the load due at once; it still
    // completes in completeLoads, not here. With now() at 12.0 and a delay of 1.5, it is due at
    // 13.5.
    const double delay = Settings::active().ads.loadDelay;
    s.loadDueAt = now() + (std::isfinite(delay) && delay > 0.0 ? delay : 0.0);
}

void AdService::autoCacheIfWanted(Kind kind) {
    if (kinds_[kind].autoCache) requestLoad(kind);
}

// Unlike autoCacheIfWanted, an explicit request for an uninitialised kind is logged, and the
// remaining kinds are still processed.
void AdService::cache(AdType types) {
    for (Kind k : kindsOf(types)) {
        if (!kinds_[k].initialized) {
            Log::warn("Ads: cache of ", kindName(k), " ignored: that type is not initialised");
            continue;
        }
        requestLoad(k);
    }
}

void AdService::completeLoads(double t) {
    for (int i = 0; i < kKindCount; ++i) {
        const Kind k = static_cast<Kind>(i);
        KindState& s = kinds_[k];
        // The epsilon lets a clock that falls a hair short count: with a due time of 13.5, t =
        // 13.4999999995 completes the load in this frame and not the next.
        if (!s.loading || t + kTimeEpsilon < s.loadDueAt) continue;
        // Cleared before the fill decision, so that a kind whose load failed can be requested
        // again.
        s.loading = false;
        if (!Settings::active().ads.fill.fills(s.loadNumber)) {
            postFailedToLoad(k);
            continue;
        }
        s.loaded = true;
        s.loadedAt = t;
        // Queued before a waiting strip goes up, so the listener hears "loaded" ahead of "shown".
        postLoaded(k);
        // A strip asked for before its ad was there goes up now.
        if (k == kBanner && bannerWanted_ && !bannerUp_) putStripOnScreen(k);
        // The up flag is tested too, so a strip that is already showing does not report being
        // shown a second time.
        if (k == kMrec && mrecWanted_ && !mrecUp_) putStripOnScreen(k);
    }
}

// Drops loaded ads that have waited too long. One loaded at 100 s expires from 3700 s on.
// Interstitials and videos on screen are not affected, since showing them has already cleared
// their loaded flag.
void AdService::expireLoads(double t) {
    for (int i = 0; i < kKindCount; ++i) {
        const Kind k = static_cast<Kind>(i);
        KindState& s = kinds_[k];
        // A strip on screen is exempt, but its age keeps counting from loadedAt. If it is hidden
        // after its lifetime has passed, it expires at the next check.
        const bool onScreen = (k == kBanner && bannerUp_) || (k == kMrec && mrecUp_);
        if (!s.loaded || onScreen || t + kTimeEpsilon < s.loadedAt + kLoadedAdLifetime) continue;
        // Must be cleared before auto-cache is tried, because requestLoad refuses a kind that is
        // still loaded.
        s.loaded = false;
        postExpired(k);
        autoCacheIfWanted(k);
    }
}

bool AdService::isLoaded(AdType type) const {
    for (Kind k : kindsOf(type))
        if (kinds_[k].initialized && kinds_[k].loaded) return true;
    return false;
}

bool AdService::canShow(AdType type, std::string_view /*placement*/) const {
    for (Kind k : kindsOf(type)) {
        if (!kinds_[k].initialized || !kinds_[k].loaded) continue;
        const bool fullScreenKind = k == kInterstitial || k == kVideo;
        // An ad on screen blocks just the two full-screen kinds; a loaded strip in the same
        // combination can still make the answer true.
        if (fullScreenKind && fullScreen_) continue;
        return true;
    }
    return false;
}

// Showing ------------------------------------------------------------------

bool AdService::show(AdType type, std::string_view placement) {
    // Rejects both an empty value and a combination. No listener event is raised here, since there
    // is no single kind to report for.
    if (std::popcount(static_cast<std::uint32_t>(type)) != 1) {
        Log::error("Ads: show needs exactly one ad type (got ", describe(type), ")");
        return false;
    }
    if (placement.empty()) placement = kDefaultPlacement;
    switch (type) {
        case AdType::interstitial:
            return showFullScreen(kInterstitial, type, placement);
        case AdType::rewardedVideo:
            return showFullScreen(kVideo, type, placement);
        case AdType::banner:
        case AdType::bannerBottom:
            // The zero y is a filler: stripRect works out the vertical position of an edge banner
            // itself.
            return showStrip(kBanner, {AdType::bannerBottom, 0, AdXAlign::center, std::string(placement)});
        case AdType::bannerTop:
        case AdType::bannerLeft:
        case AdType::bannerRight:
            return showStrip(kBanner, {type, 0, AdXAlign::center, std::string(placement)});
        case AdType::bannerView: {
            // Without a height: at the bottom edge, as a plain bottom banner sits.
            const int h = static_cast<int>(engine_->input().windowSize().y);
            // The y is fixed at the time of the call. In a 720-pixel-high window a 50-pixel banner
            // gets y = 670 and keeps it if the window is resized, whereas a bannerBottom strip is
            // placed afresh each time its rectangle is asked for.
            return showStrip(kBanner, {AdType::bannerView, h - bannerSize().height, AdXAlign::center,
                                       std::string(placement)});
        }
        case AdType::mrec: {
            // Fixed at the time of the call as well: a 720-pixel-high window gives y = 720 - 250 =
            // 470.
            const int h = static_cast<int>(engine_->input().windowSize().y);
            return showStrip(kMrec,
                             {AdType::mrec, h - kMrecSize.height, AdXAlign::center, std::string(placement)});
        }
        default:
            break;
    }
    // Reached by a value with exactly one bit set that matches no known type.
    Log::error("Ads: show of unknown ad type ", describe(type), " refused");
    return false;
}

// Opens an interstitial or video if its kind is initialised, no other full-screen ad is up and an
// ad is loaded. Each refusal queues a show-failed event and does not request a load, so a caller
// wanting one must call cache().
bool AdService::showFullScreen(Kind kind, AdType type, std::string_view placement) {
    KindState& s = kinds_[kind];
    if (!s.initialized) {
        Log::warn("Ads: show of ", kindName(kind), " failed: that type is not initialised");
        postShowFailed(kind);
        return false;
    }
    if (fullScreen_) {
        Log::info("Ads: show of ", kindName(kind), " failed: another advertisement is on screen");
        postShowFailed(kind);
        return false;
    }
    if (!s.loaded) {
        Log::info("Ads: show of ", kindName(kind), " failed: none is loaded");
        postShowFailed(kind);
        return false;
    }
    const Settings::Ads& cfg = Settings::active().ads;
    // Fallback durations for when the configured one is zero, negative or not finite. A countdown
    // of positive length keeps the close button from being there the moment the ad opens.
    const Settings::Ads defaults = Settings::defaults().ads;
    const double duration = kind == kVideo ? secondsOr(cfg.videoSeconds, defaults.videoSeconds)
                                           : secondsOr(cfg.interstitialSeconds, defaults.interstitialSeconds);
    // Clearing the flag here also lets the next ad of this kind be cached while this one is still
    // on screen.
    s.loaded = false;  // an ad is shown once
    fullScreen_ = FullScreenAdState{type, std::string(placement), duration, duration, false, false};
    fullScreenKind_ = kind;
    // The countdown is derived from this moment on each update, not summed from frame deltas, so
    // it does not drift.
    fullScreenOpenedAt_ = now();
    updateCountdown(fullScreenOpenedAt_);
    postShown(kind);
    overlay_->sync();
    return true;
}

// Remembers the request and puts the strip up now or when its load completes. The latest request
// replaces an earlier one, position and placement included. A request for an uninitialised kind is
// not remembered.
bool AdService::showStrip(Kind kind, StripRequest request) {
    KindState& s = kinds_[kind];
    if (!s.initialized) {
        Log::warn("Ads: show of ", kindName(kind), " ignored: that type is not initialised");
        return false;
    }
    (kind == kBanner ? bannerWanted_ : mrecWanted_) = std::move(request);
    // A strip stays loaded while it is shown, so showing one that is already up moves it to the
    // new position and reports it shown again.
    if (s.loaded) {
        putStripOnScreen(kind);
        return true;
    }
    // Nothing has a "show failed" for strips: it goes up once its ad is there.
    (kind == kBanner ? bannerUp_ : mrecUp_) = false;
    // Does nothing if a load is already running; the strip then goes up when that load completes.
    requestLoad(kind);
    Log::info("Ads: the ", kindName(kind), " is shown once it has loaded");
    overlay_->sync(false);
    return false;
}

// Expects a loaded ad and a stored request: bannerOnScreen and mrecOnScreen report nothing without
// the request, even with the up flag set.
void AdService::putStripOnScreen(Kind kind) {
    (kind == kBanner ? bannerUp_ : mrecUp_) = true;
    postShown(kind);
    overlay_->sync();
}

void AdService::warnIfOutside(std::string_view what, int y, int height) const {
    // Placed where asked, as a mobile SDK places a view: a part outside the
    // window is simply not seen.
    const int h = static_cast<int>(engine_->input().windowSize().y);
    // A strip 250 pixels high in a 720-pixel window fits down to y = 470, and 471 warns. If the
    // window is lower than the strip, h - height is negative and every y warns.
    if (y < 0 || y > h - height)
        Log::warn("Ads: ", what, " at y = ", y, " (", height, " pixels high) reaches outside the window, ", h,
                  " pixels high");
}

bool AdService::showBannerView(int y, AdXAlign xAlign, std::string_view placement) {
    warnIfOutside("banner view", y, bannerSize().height);
    return showStrip(kBanner, {AdType::bannerView, y, xAlign,
                               std::string(placement.empty() ? kDefaultPlacement : placement)});
}

bool AdService::showMrecView(int y, AdXAlign xAlign, std::string_view placement) {
    warnIfOutside("medium rectangle", y, kMrecSize.height);
    return showStrip(
        kMrec, {AdType::mrec, y, xAlign, std::string(placement.empty() ? kDefaultPlacement : placement)});
}

// Dropping the request also cancels a strip that is still waiting: its load carries on, but
// nothing goes up when it completes. The loaded flag is untouched, so a later show can put the
// strip up at once.
void AdService::hide(AdType types) {
    if (hasAny(types, kAnyBanner)) {
        bannerWanted_.reset();
        bannerUp_ = false;
    }
    if (hasAny(types, AdType::mrec)) {
        mrecWanted_.reset();
        mrecUp_ = false;
    }
    if (hasAny(types, AdType::interstitial | AdType::rewardedVideo))
        Log::debug("Ads: hide does not close interstitials or videos; the player closes them");
    overlay_->sync(false);
}

void AdService::hideBannerView() {
    // The position comes from the request, so this also cancels a view that is still waiting for
    // its load, and leaves edge banners alone.
    if (bannerWanted_ && bannerWanted_->position == AdType::bannerView) hide(AdType::banner);
}

void AdService::hideMrecView() { hide(AdType::mrec); }

void AdService::destroy(AdType types) {
    // Masked to the strip types, so hide does not log its note about interstitials and videos.
    hide(types & (kAnyBanner | AdType::mrec));
    for (Kind k : kindsOf(types)) {
        // The kind stays initialised with its auto-cache setting, but no new load is started from
        // here.
        kinds_[k].loaded = false;
        kinds_[k].loading = false;  // a dropped load never reports
    }
}

AdRect AdService::bannerSize() const {
    const glm::vec2 window = engine_->input().windowSize();
    if (smartBanners_) {
        // The limits are inclusive: a window 400 high gives 32, 401 to 720 gives 50, and 721 gives
        // 90. The tablet setting has no effect while smart banners are on.
        const int h = window.y <= 400.0f ? 32 : window.y <= 720.0f ? 50 : 90;
        return {0, 0, static_cast<int>(window.x), h};
    }
    return tabletBanners_ ? AdRect{0, 0, 728, 90} : AdRect{0, 0, 320, 50};
}

// Computed from the current window and banner settings at each call, so a visible strip follows a
// resize or a changed setting without being shown again.
AdRect AdService::stripRect(const StripRequest& r) const {
    const glm::vec2 window = engine_->input().windowSize();
    const int w = static_cast<int>(window.x), h = static_cast<int>(window.y);
    const AdRect size = r.position == AdType::mrec ? kMrecSize : bannerSize();
    const auto alignX = [&](int width) {
        switch (r.align) {
            case AdXAlign::left:
                return 0;
            case AdXAlign::right:
                return w - width;
            case AdXAlign::center:
                break;
        }
        // A 320-pixel banner in a 1280-pixel window starts at x = 480.
        return (w - width) / 2;
    };
    switch (r.position) {
        case AdType::bannerTop:
            return {alignX(size.width), 0, size.width, size.height};
        case AdType::bannerBottom:
            return {alignX(size.width), h - size.height, size.width, size.height};
        // Side banners stand on end: the banner's width runs down the edge.
        case AdType::bannerLeft:
            // Width and height trade places: a 320 x 50 banner in a 720-pixel-high window becomes
            // 50 wide and 320 high, starting at y = (720 - 320) / 2 = 200.
            return {0, (h - size.width) / 2, size.height, size.width};
        case AdType::bannerRight:
            return {w - size.height, (h - size.width) / 2, size.height, size.width};
        default:
            break;
    }
    // Banner views and the medium rectangle end here and use the y stored with the request,
    // unclamped.
    return {alignX(size.width), r.y, size.width, size.height};
}

std::optional<AdStripState> AdService::bannerOnScreen() const {
    if (!bannerUp_ || !bannerWanted_) return std::nullopt;
    return AdStripState{bannerWanted_->position, stripRect(*bannerWanted_), bannerWanted_->placement};
}

std::optional<AdStripState> AdService::mrecOnScreen() const {
    if (!mrecUp_ || !mrecWanted_) return std::nullopt;
    return AdStripState{AdType::mrec, stripRect(*mrecWanted_), mrecWanted_->placement};
}

// The overlay ----------------------------------------------------------------

void AdService::updateCountdown(double t) {
    if (!fullScreen_) return;
    // Guards against a time before the opening, which would otherwise show more seconds than the
    // countdown has.
    const double elapsed = std::max(0.0, t - fullScreenOpenedAt_);
    FullScreenAdState& f = *fullScreen_;
    f.closeAvailable = elapsed + kTimeEpsilon >= f.duration;
    // Set to exactly zero once closing is possible, since the epsilon can allow that with a tiny
    // remainder left.
    f.secondsLeft = f.closeAvailable ? 0.0 : f.duration - elapsed;
    // Skip and close exclude each other. A 30-second video offers neither at 0.5 s, skip from 1 s,
    // and close alone from 30 s.
    f.skipAvailable =
        fullScreenKind_ == kVideo && !f.closeAvailable && elapsed + kTimeEpsilon >= kSkipAfterSeconds;
}

bool AdService::closeFullScreenAd() {
    if (!fullScreen_) return false;
    // A press can arrive between frames, so the flags are brought up to date before they decide
    // between finishing and skipping.
    updateCountdown(now());
    if (fullScreen_->closeAvailable) {
        closeFullScreen(true);
        return true;
    }
    if (fullScreen_->skipAvailable) {
        closeFullScreen(false);
        return true;
    }
    return false;
}

void AdService::closeFullScreen(bool finished) {
    const Kind kind = fullScreenKind_;
    // Emptying this ends blocking() and lets another full-screen ad be shown, even before the
    // queued close events are delivered.
    fullScreen_.reset();
    if (kind == kVideo) {
        if (finished) {
            // The reward is copied as the video closes, so a setReward call before delivery does
            // not change what this video pays.
            const AdReward r = reward_;
            post<RewardedVideoAdListener>("onRewardedVideoFinished", [r](RewardedVideoAdListener& l) {
                l.onRewardedVideoFinished(r.amount, r.currency);
            });
        }
        // Sent for finished and skipped videos alike, with the flag telling them apart. After a
        // full viewing it follows the finished event in the queue.
        post<RewardedVideoAdListener>("onRewardedVideoClosed", [finished](RewardedVideoAdListener& l) {
            l.onRewardedVideoClosed(finished);
        });
    } else {
        post<InterstitialAdListener>("onInterstitialClosed",
                                     [](InterstitialAdListener& l) { l.onInterstitialClosed(); });
    }
    autoCacheIfWanted(kind);
    overlay_->sync(false);
}

// A click is reported and nothing else: the ad stays open and the countdown runs on. With no ad on
// screen the call is ignored.
void AdService::clickFullScreenAd() {
    if (fullScreen_) postClicked(fullScreenKind_);
}

void AdService::clickBanner() {
    if (bannerUp_) postClicked(kBanner);
}

void AdService::clickMrec() {
    if (mrecUp_) postClicked(kMrec);
}

void AdService::handleKeys() {
    // Escape (by default) is the desktop's back button: it closes the ad once the close
    // button is there, and never skips a video.
    if (fullScreen_ && fullScreen_->closeAvailable && engine_->input().actionDown("close_advert"))
        closeFullScreenAd();
}

void AdService::modalFrame(double /*realDelta*/) {
    // Time comes from the engine's real clock, which already holds this
    // frame's (capped) delta; requests made between frames use it too.
    const double t = now();
    // Brought up to date before input is handled, so the overlay and the close key act on this
    // frame's buttons.
    updateCountdown(t);
    if (fullScreen_) {
        // This may already close the ad, which is why handleKeys tests fullScreen_ again.
        overlay_->routeInput();
        handleKeys();
    }
    completeLoads(t);
    // Runs after completeLoads, so a reload requested on expiry completes in a later frame at the
    // earliest, even with no delay.
    expireLoads(t);
    updateCountdown(t);

    // Callbacks may show, cache or register again: what they raise goes out
    // with the next frame, so no callback runs inside another.
    std::vector<Event> batch;
    // Swapping leaves queue_ empty for new events. Iterating queue_ directly would break as soon
    // as a callback posted, because push_back can move the elements.
    batch.swap(queue_);
    for (Event& e : batch) deliver(e);
    // The callbacks above may have shown or hidden ads, so the overlay is matched to the state
    // once more.
    overlay_->sync();
}

void AdService::beforeSceneUnload() {
    if (sharedInstance_) return;
    // A strip still waiting for its load is cancelled as well. Loaded ads and a full-screen ad are
    // kept.
    if (bannerWanted_ || mrecWanted_) hide(kAnyBanner | AdType::mrec);
}

// Events ---------------------------------------------------------------------

template <class L, class F>
void AdService::post(std::string_view name, F&& call) {
    // The listener type L selects the variant alternative, which is how deliver later finds the
    // slot. The name is held as a view, so it must outlive the queue; the callers pass string
    // literals.
    queue_.push_back(Event{name, Call(std::in_place_type<std::function<void(L&)>>, std::forward<F>(call))});
}

template <class L>
void AdService::deliverTo(ListenerSlot<L>& slot, std::string_view listenerName, std::string_view eventName,
                          const std::function<void(L&)>& call) {
    // Looked up at delivery, so a listener registered after the event was raised still receives
    // it, and one destroyed in the meantime is not called.
    if (L* listener = slot.ref.get()) {
        call(*listener);
    } else if (slot.registered) {
        Log::debug("Ads: ", eventName, " dropped: the ", listenerName, " listener has been destroyed");
    }
}

void AdService::deliver(Event& event) {
    // The alternative held by the variant identifies the kind, so an event carries no separate
    // kind field. A new listener type needs a branch here as well as an entry in Call.
    if (auto* f = std::get_if<std::function<void(InterstitialAdListener&)>>(&event.call)) {
        deliverTo(interstitialListener_, "interstitial", event.name, *f);
    } else if (auto* f = std::get_if<std::function<void(BannerAdListener&)>>(&event.call)) {
        deliverTo(bannerListener_, "banner", event.name, *f);
    } else if (auto* f = std::get_if<std::function<void(MrecAdListener&)>>(&event.call)) {
        deliverTo(mrecListener_, "medium-rectangle", event.name, *f);
    } else if (auto* f = std::get_if<std::function<void(RewardedVideoAdListener&)>>(&event.call)) {
        deliverTo(videoListener_, "rewarded-video", event.name, *f);
    }
}

void AdService::postLoaded(Kind kind) {
    switch (kind) {
        case kInterstitial:
            post<InterstitialAdListener>("onInterstitialLoaded",
                                         [](InterstitialAdListener& l) { l.onInterstitialLoaded(false); });
            break;
        case kBanner: {
            // Captured when the load completes, so the reported height does not follow a resize
            // that happens before delivery.
            const int height = bannerSize().height;
            post<BannerAdListener>("onBannerLoaded",
                                   [height](BannerAdListener& l) { l.onBannerLoaded(height, false); });
            break;
        }
        case kMrec:
            post<MrecAdListener>("onMrecLoaded", [](MrecAdListener& l) { l.onMrecLoaded(false); });
            break;
        case kVideo:
            post<RewardedVideoAdListener>("onRewardedVideoLoaded",
                                          [](RewardedVideoAdListener& l) { l.onRewardedVideoLoaded(false); });
            break;
        case kKindCount:
            break;
    }
}

void AdService::postFailedToLoad(Kind kind) {
    switch (kind) {
        case kInterstitial:
            post<InterstitialAdListener>("onInterstitialFailedToLoad",
                                         [](InterstitialAdListener& l) { l.onInterstitialFailedToLoad(); });
            break;
        case kBanner:
            post<BannerAdListener>("onBannerFailedToLoad",
                                   [](BannerAdListener& l) { l.onBannerFailedToLoad(); });
            break;
        case kMrec:
            post<MrecAdListener>("onMrecFailedToLoad", [](MrecAdListener& l) { l.onMrecFailedToLoad(); });
            break;
        case kVideo:
            post<RewardedVideoAdListener>("onRewardedVideoFailedToLoad", [](RewardedVideoAdListener& l) {
                l.onRewardedVideoFailedToLoad();
            });
            break;
        case kKindCount:
            break;
    }
}

void AdService::postShowFailed(Kind kind) {
    // Strips have no "show failed": they wait for their load instead.
    if (kind == kInterstitial)
        post<InterstitialAdListener>("onInterstitialShowFailed",
                                     [](InterstitialAdListener& l) { l.onInterstitialShowFailed(); });
    // For the strip kinds neither test matches, so the call queues nothing.
    if (kind == kVideo)
        post<RewardedVideoAdListener>("onRewardedVideoShowFailed",
                                      [](RewardedVideoAdListener& l) { l.onRewardedVideoShowFailed(); });
}

void AdService::postShown(Kind kind) {
    switch (kind) {
        case kInterstitial:
            post<InterstitialAdListener>("onInterstitialShown",
                                         [](InterstitialAdListener& l) { l.onInterstitialShown(); });
            break;
        case kBanner:
            post<BannerAdListener>("onBannerShown", [](BannerAdListener& l) { l.onBannerShown(); });
            break;
        case kMrec:
            post<MrecAdListener>("onMrecShown", [](MrecAdListener& l) { l.onMrecShown(); });
            break;
        case kVideo:
            post<RewardedVideoAdListener>("onRewardedVideoShown",
                                          [](RewardedVideoAdListener& l) { l.onRewardedVideoShown(); });
            break;
        case kKindCount:
            break;
    }
}

void AdService::postClicked(Kind kind) {
    switch (kind) {
        case kInterstitial:
            post<InterstitialAdListener>("onInterstitialClicked",
                                         [](InterstitialAdListener& l) { l.onInterstitialClicked(); });
            break;
        case kBanner:
            post<BannerAdListener>("onBannerClicked", [](BannerAdListener& l) { l.onBannerClicked(); });
            break;
        case kMrec:
            post<MrecAdListener>("onMrecClicked", [](MrecAdListener& l) { l.onMrecClicked(); });
            break;
        case kVideo:
            post<RewardedVideoAdListener>("onRewardedVideoClicked",
                                          [](RewardedVideoAdListener& l) { l.onRewardedVideoClicked(); });
            break;
        case kKindCount:
            break;
    }
}

// Called before the auto-cache reload is requested, so the listener hears of the expiry before any
// result of the new load.
void AdService::postExpired(Kind kind) {
    switch (kind) {
        case kInterstitial:
            post<InterstitialAdListener>("onInterstitialExpired",
                                         [](InterstitialAdListener& l) { l.onInterstitialExpired(); });
            break;
        case kBanner:
            post<BannerAdListener>("onBannerExpired", [](BannerAdListener& l) { l.onBannerExpired(); });
            break;
        case kMrec:
            post<MrecAdListener>("onMrecExpired", [](MrecAdListener& l) { l.onMrecExpired(); });
            break;
        case kVideo:
            post<RewardedVideoAdListener>("onRewardedVideoExpired",
                                          [](RewardedVideoAdListener& l) { l.onRewardedVideoExpired(); });
            break;
        case kKindCount:
            break;
    }
}

// Listeners ------------------------------------------------------------------

template <class L>
void AdService::registerListener(ListenerSlot<L>& slot, L* listener, std::string_view what) {
    // The old listener is replaced even when the new one turns out to be unusable, which leaves
    // the slot empty.
    slot.ref.reset(listener);
    // Stays false after nullptr or a refused listener, so deliverTo drops later events without its
    // log line about a destroyed listener.
    slot.registered = static_cast<bool>(slot.ref);
    if (listener && !slot.ref)
        Log::error("Ads: the ", what, " listener is not a component and cannot be tracked; not registered");
}

void AdService::setInterstitialCallbacks(InterstitialAdListener* listener) {
    registerListener(interstitialListener_, listener, "interstitial");
}

void AdService::setBannerCallbacks(BannerAdListener* listener) {
    registerListener(bannerListener_, listener, "banner");
}

void AdService::setMrecCallbacks(MrecAdListener* listener) {
    registerListener(mrecListener_, listener, "medium-rectangle");
}

void AdService::setRewardedVideoCallbacks(RewardedVideoAdListener* listener) {
    registerListener(videoListener_, listener, "rewarded-video");
}

}  // namespace ww
