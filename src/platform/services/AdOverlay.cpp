/*
 * Shows the adverts the service reports as UI objects and carries presses on them back to it.
 * sync() reads the service's state, builds the objects if they are needed and not intact, tells
 * the controls which surfaces are up, then places and shows the parts. On the way back a button's
 * press stores a time in its surface's Guard, and the click that follows reaches the service only
 * if pressCounts() accepts that time. Each surface has its own guard, and the buttons of the
 * full-screen ad share one.
 */
#include "platform/services/AdOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ww {

// Both the Close and the Skip button end here.
void AdOverlayControls::closeAd() {
    if (pressCounts(Surface::fullScreen)) service_->closeFullScreenAd();
}
void AdOverlayControls::clickAd() {
    if (pressCounts(Surface::fullScreen)) service_->clickFullScreenAd();
}
void AdOverlayControls::clickBanner() {
    if (pressCounts(Surface::banner)) service_->clickBanner();
}
void AdOverlayControls::clickMrec() {
    if (pressCounts(Surface::mrec)) service_->clickMrec();
}
void AdOverlayControls::pressFullScreen() { pressed(Surface::fullScreen); }
void AdOverlayControls::pressBanner() { pressed(Surface::banner); }
void AdOverlayControls::pressMrec() { pressed(Surface::mrec); }

// Only records the time; whether the press was late enough is decided at the click, in
// pressCounts().
void AdOverlayControls::pressed(Surface s) { guard(s).pressedAt = engine().realTime(); }

// Uses up the press, so one press answers at most one click. With an advert shown at 10.0, a press
// at 10.2 is refused and one at 10.5 counts, however late its release. Without a recorded press
// pressedAt is -1 and the test fails.
bool AdOverlayControls::pressCounts(Surface s) {
    Guard& g = guard(s);
    const bool counts = g.shownAt >= 0.0 && g.pressedAt >= g.shownAt + kInputGuardSeconds;
    g.pressedAt = -1.0;
    return counts;
}

void AdOverlayControls::showing(Surface s, bool shown) {
    Guard& g = guard(s);
    if (!shown) {
        // Clearing the press time as well keeps a press made on one advert from counting for the
        // next one on this surface.
        g = Guard{};
    } else if (g.shownAt < 0.0) {
        // Set only on the change from hidden to shown. sync() repeats this call while the advert
        // is up, and restarting the time on each call would keep refusing presses.
        g.shownAt = engine().realTime();
    }
}

// build() refers to these operations by their string names, so a rename has to be made in both
// places. The array is static because the returned span points into it.
std::span<const Operation> AdOverlayControls::operations() const {
    static constexpr Operation ops[] = {
        op<&AdOverlayControls::closeAd>("closeAd"),
        op<&AdOverlayControls::clickAd>("clickAd"),
        op<&AdOverlayControls::clickBanner>("clickBanner"),
        op<&AdOverlayControls::clickMrec>("clickMrec"),
        op<&AdOverlayControls::pressFullScreen>("pressFullScreen"),
        op<&AdOverlayControls::pressBanner>("pressBanner"),
        op<&AdOverlayControls::pressMrec>("pressMrec"),
    };
    return ops;
}

namespace {

constexpr glm::vec2 kTopLeft{0.0f, 0.0f};

// A button of the overlay, its press and click going to the controls, with
// a label over it. Placed (and its label sized) in window pixels by sync().
struct OverlayButton {
    const char* name;
    const char* labelName;
    const char* caption;
    glm::vec4 colour;
    glm::vec4 ink;
    // Names of operations in AdOverlayControls::operations(), not labels.
    const char* click;
    const char* press;
};

// Made with zero size at the top left; the real rectangle comes later from sync(), or from
// stretch() for the full-screen button. Both press and click must be wired, since a click without
// a recorded press is ignored.
uibuilder::LabelledButton overlayButton(Engine& e, SceneObject& parent, AdOverlayControls& controls,
                                        const OverlayButton& b) {
    uibuilder::ButtonLook look;
    look.colour = b.colour;
    look.labelSize = 24.0f;
    look.labelColour = b.ink;
    look.labelMargin = 0.0f;
    look.wrap = false;
    uibuilder::LabelledButton made = uibuilder::labelledButton(
        e, parent, b.name, b.labelName, b.caption, kTopLeft, glm::vec2(0.0f), glm::vec2(0.0f), look);
    uibuilder::onPress(made.object, controls, b.press);
    uibuilder::onClick(made.object, controls, b.click);
    return made;
}

glm::vec2 pixels(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// The position is measured from the window's top left corner, y down. The object must have a
// RectTransform.
void placeAt(SceneObject& o, glm::vec2 position, glm::vec2 size) {
    o.getComponent<RectTransform>()->place(kTopLeft, position, size);
}

}  // namespace

AdOverlay::AdOverlay(AdService& service) : service_(&service) {}

// Creates every object once and leaves the surfaces hidden; sync() calls it and then fills in
// sizes and visibility. Every Ref that intact() tests must be set here, or sync() would build
// again on each call.
void AdOverlay::build() {
    Engine& e = service_->engine();
    SceneObject& root = uibuilder::canvas(e, kRootName, kSortOrder);
    e.keepAcrossLoads(root);
    auto& canvas = *root.getComponent<Canvas>();
    canvas.matchWidthOrHeight = 0.0f;
    canvas_.reset(&canvas);
    auto& controls = root.addComponent<AdOverlayControls>(*service_);
    controls_.reset(&controls);

    const glm::vec4 white{1.0f}, ink{0.12f, 0.12f, 0.14f, 1.0f};
    const glm::vec4 paper{0.93f, 0.93f, 0.90f, 1.0f}, night{0.10f, 0.11f, 0.16f, 1.0f};
    const glm::vec4 key{0.95f, 0.95f, 0.95f, 1.0f}, dimKey{0.95f, 0.95f, 0.95f, 0.8f};

    // Children draw in creation order: strips first, the full-screen ad on top.
    SceneObject& band = uibuilder::element(e, root, "AdOverlay_BannerBand", kTopLeft, {}, {});
    uibuilder::image(band, {0.0f, 0.0f, 0.0f, 0.85f}, true);
    band_.reset(&band);

    const auto banner = overlayButton(e, root, controls,
                                      {"AdOverlay_Banner", "AdOverlay_BannerLabel", "Advertisement", paper,
                                       ink, "clickBanner", "pressBanner"});
    banner_.reset(&banner.object);
    bannerLabel_.reset(&banner.label);

    const auto mrec = overlayButton(
        e, root, controls,
        {"AdOverlay_Mrec", "AdOverlay_MrecLabel", "Advertisement", paper, ink, "clickMrec", "pressMrec"});
    mrec_.reset(&mrec.object);
    mrecLabel_.reset(&mrec.label);

    const auto full = overlayButton(e, root, controls,
                                    {"AdOverlay_FullScreen", "AdOverlay_Title", "Advertisement", night, white,
                                     "clickAd", "pressFullScreen"});
    full.object.getComponent<RectTransform>()->stretch();
    full.label.bold = true;
    fullScreen_.reset(&full.object);
    title_.reset(&full.label);
    // The countdown and the two buttons below are children of the full-screen object, so hiding
    // that one hides them too, and being created after its label they draw above it.
    SceneObject& countdownBox = uibuilder::element(e, full.object, "AdOverlay_Countdown", kTopLeft, {}, {});
    Text& countdown = uibuilder::textOn(countdownBox, "", 24.0f, TextAlign::middleCenter, white);
    countdown.wrap = false;
    countdown_.reset(&countdown);

    const auto close = overlayButton(
        e, full.object, controls,
        {"AdOverlay_Close", "AdOverlay_CloseLabel", "Close", key, ink, "closeAd", "pressFullScreen"});
    close_.reset(&close.object);
    closeLabel_.reset(&close.label);

    const auto skip = overlayButton(
        e, full.object, controls,
        {"AdOverlay_Skip", "AdOverlay_SkipLabel", "\u00D7", dimKey, ink, "closeAd", "pressFullScreen"});
    skip_.reset(&skip.object);
    skipLabel_.reset(&skip.label);

    // Close and Skip are not listed: their hidden parent keeps them off the screen until
    // placeFullScreen() sets each one.
    for (SceneObject* o : {&band, &banner.object, &mrec.object, &full.object}) o->setActive(false);
}

// An object already marked for destruction counts as gone, even though its Ref may still resolve.
Canvas* AdOverlay::canvas() const {
    Canvas* c = canvas_.get();
    return c && !c->object().destroyRequested() ? c : nullptr;
}

// The parts are tested one by one because a child can be destroyed while the canvas lives on. One
// missing part is enough to have the whole overlay rebuilt.
bool AdOverlay::intact() const {
    if (!canvas()) return false;
    for (const Ref<SceneObject>* o : {&band_, &banner_, &mrec_, &fullScreen_, &close_, &skip_})
        if (!*o || (*o)->destroyRequested()) return false;
    if (!controls_) return false;
    for (const Ref<Text>* t : {&bannerLabel_, &mrecLabel_, &title_, &countdown_, &closeLabel_, &skipLabel_})
        if (!*t || (*t)->object().destroyRequested()) return false;
    return true;
}

void AdOverlay::sync(bool mayBuild) {
    const std::optional<FullScreenAdState>& ad = service_->fullScreenAd();
    const std::optional<AdStripState> banner = service_->bannerOnScreen();
    const std::optional<AdStripState> mrec = service_->mrecOnScreen();
    // Built on first need, and again if something destroyed it.
    if (!intact()) {
        // With nothing to show, or when building is not allowed, broken or missing parts are left
        // as they are.
        if (!mayBuild || (!ad && !banner && !mrec)) return;
        // Some part is gone but the canvas is still there: remove it first, so that two overlays
        // with the same object names do not stay side by side.
        if (Canvas* stale = canvas()) service_->engine().destroy(stale->object());
        build();
    }

    // At least one pixel each way, so the reference resolution does not become zero when the
    // window reports no size.
    const glm::vec2 window = glm::max(service_->engine().input().windowSize(), glm::vec2(1.0f));
    // Every canvas grows by the interface size; this one is laid out in
    // window pixels, which that would push off the screen.
    canvas_->referenceResolution = window * Canvas::interfaceScale();
    // Hidden surfaces are reported as well, since that is what clears their guards.
    controls_->showing(AdOverlayControls::Surface::fullScreen, ad.has_value());
    controls_->showing(AdOverlayControls::Surface::banner, banner.has_value());
    controls_->showing(AdOverlayControls::Surface::mrec, mrec.has_value());
    placeStrips(banner, mrec, window);
    fullScreen_->setActive(ad.has_value());
    if (ad) placeFullScreen(*ad, window);
}

void AdOverlay::placeStrips(const std::optional<AdStripState>& banner,
                            const std::optional<AdStripState>& mrec, glm::vec2 window) {
    banner_->setActive(banner.has_value());
    // The band fills the space beside a top or bottom banner. A banner 728 wide in a window of
    // 1280 gets one, at the banner's own y and height; in a window of 728 the banner already spans
    // the width and gets none.
    const bool wantBand =
        banner && service_->bannerBackground() &&
        (banner->position == AdType::bannerBottom || banner->position == AdType::bannerTop) &&
        banner->rect.width < static_cast<int>(window.x);
    band_->setActive(wantBand);
    if (banner) {
        const AdRect& r = banner->rect;
        placeAt(*banner_, pixels(r.x, r.y), pixels(r.width, r.height));
        if (wantBand) placeAt(*band_, pixels(0, r.y), {window.x, static_cast<float>(r.height)});
        const bool standing = r.height > r.width;  // side banners: too narrow for the word
        bannerLabel_->setText(standing ? "Ad" : "Advertisement");
        // 45% of the shorter side, but at least 8: a 320x50 strip gets 22.5.
        bannerLabel_->fontSize = std::max(8.0f, std::min(r.width, r.height) * 0.45f);
    }

    mrec_->setActive(mrec.has_value());
    if (mrec) {
        const AdRect& r = mrec->rect;
        placeAt(*mrec_, pixels(r.x, r.y), pixels(r.width, r.height));
        mrecLabel_->fontSize = 28.0f;
    }
}

// Everything is a multiple of a tenth of the window's shorter side. At 1280x720 unit is 72 and
// margin 28.8, so the Close button is 180 wide, starts at x = 1071.2 and ends at 1251.2, one
// margin from the right edge.
void AdOverlay::placeFullScreen(const FullScreenAdState& ad, glm::vec2 window) {
    const float unit = std::min(window.x, window.y) / 10.0f;  // sizes follow the window
    const float margin = unit * 0.4f;
    title_->fontSize = unit * 0.8f;
    countdown_->fontSize = unit * 0.6f;
    closeLabel_->fontSize = unit * 0.45f;
    skipLabel_->fontSize = unit * 0.8f;

    // Countdown and close button share the top-right corner: one replaces the other.
    countdown_->setEnabled(!ad.closeAvailable);
    // Rounding up shows 3 for 2.1 seconds left, and 0 only when no time remains.
    countdown_->setText(std::to_string(static_cast<long>(std::ceil(ad.secondsLeft))));
    RectTransform& countdownRect = *countdown_->object().getComponent<RectTransform>();
    // One unit wide, with the same right edge as the Close button.
    countdownRect.place(kTopLeft, {window.x - margin - unit, margin}, {unit, unit});

    close_->setActive(ad.closeAvailable);
    placeAt(*close_, {window.x - margin - unit * 2.5f, margin}, {unit * 2.5f, unit});
    skip_->setActive(ad.skipAvailable);
    // Skip sits in the opposite corner, top left, so it can show together with the countdown.
    placeAt(*skip_, {margin, margin}, {unit, unit});
}

// Does nothing until a canvas exists, or if there is no UISystem.
void AdOverlay::routeInput() {
    Canvas* c = canvas();
    if (!c) return;
    if (UISystem* ui = UISystem::find()) ui->routeOnly(*c);
}

}  // namespace ww
