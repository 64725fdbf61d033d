#include "platform/services/AdOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ww {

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

void AdOverlayControls::pressed(Surface s) { guard(s).pressedAt = engine().realTime(); }

bool AdOverlayControls::pressCounts(Surface s) {
    Guard& g = guard(s);
    const bool counts = g.shownAt >= 0.0 && g.pressedAt >= g.shownAt + kInputGuardSeconds;
    g.pressedAt = -1.0;
    return counts;
}

void AdOverlayControls::showing(Surface s, bool shown) {
    Guard& g = guard(s);
    if (!shown) {
        g = Guard{};
    } else if (g.shownAt < 0.0) {
        g.shownAt = engine().realTime();
    }
}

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

SceneObject& uiChild(Engine& engine, SceneObject& parent, const char* name) {
    SceneObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>().setPivot(kTopLeft);
    return o;
}

Image& imageOn(SceneObject& o, glm::vec4 colour) {
    auto& image = o.addComponent<Image>();
    image.color = colour;
    return image;
}

Text& label(Engine& engine, SceneObject& parent, const char* name, std::string text, glm::vec4 colour) {
    SceneObject& o = uiChild(engine, parent, name);
    o.getComponent<RectTransform>()->stretch();
    auto& t = o.addComponent<Text>();
    t.setText(std::move(text));
    t.color = colour;
    t.alignment = TextAlign::middleCenter;
    t.wrap = false;
    t.raycastTarget = false;  // clicks go to the ad or button beneath
    return t;
}

Button& buttonOn(SceneObject& o, AdOverlayControls& controls, const char* operation, const char* press) {
    auto& b = o.addComponent<Button>();
    b.onPress.push_back(UIBinding::to(controls, press));
    b.onClick.push_back(UIBinding::to(controls, operation));
    return b;
}

glm::vec2 pixels(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

void placeAt(SceneObject& o, glm::vec2 position, glm::vec2 size) {
    o.getComponent<RectTransform>()->place(kTopLeft, position, size);
}

}  // namespace

AdOverlay::AdOverlay(AdService& service) : service_(&service) {}

void AdOverlay::build() {
    Engine& e = service_->engine();
    SceneObject& root = e.createObject(kRootName);
    e.keepAcrossLoads(root);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.matchWidthOrHeight = 0.0f;
    canvas_.reset(&canvas);
    auto& controls = root.addComponent<AdOverlayControls>(*service_);
    controls_.reset(&controls);

    const glm::vec4 white{1.0f}, ink{0.12f, 0.12f, 0.14f, 1.0f};

    // Children draw in creation order: strips first, the full-screen ad on top.
    SceneObject& band = uiChild(e, root, "AdOverlay_BannerBand");
    imageOn(band, {0.0f, 0.0f, 0.0f, 0.85f});
    band_.reset(&band);

    SceneObject& banner = uiChild(e, root, "AdOverlay_Banner");
    imageOn(banner, {0.93f, 0.93f, 0.90f, 1.0f});
    buttonOn(banner, controls, "clickBanner", "pressBanner");
    bannerLabel_.reset(&label(e, banner, "AdOverlay_BannerLabel", "Advertisement", ink));
    banner_.reset(&banner);

    SceneObject& mrec = uiChild(e, root, "AdOverlay_Mrec");
    imageOn(mrec, {0.93f, 0.93f, 0.90f, 1.0f});
    buttonOn(mrec, controls, "clickMrec", "pressMrec");
    mrecLabel_.reset(&label(e, mrec, "AdOverlay_MrecLabel", "Advertisement", ink));
    mrec_.reset(&mrec);

    SceneObject& full = uiChild(e, root, "AdOverlay_FullScreen");
    full.getComponent<RectTransform>()->stretch();
    imageOn(full, {0.10f, 0.11f, 0.16f, 1.0f});
    buttonOn(full, controls, "clickAd", "pressFullScreen");
    title_.reset(&label(e, full, "AdOverlay_Title", "Advertisement", white));
    title_->bold = true;
    countdown_.reset(&label(e, full, "AdOverlay_Countdown", "", white));

    SceneObject& close = uiChild(e, full, "AdOverlay_Close");
    imageOn(close, {0.95f, 0.95f, 0.95f, 1.0f});
    buttonOn(close, controls, "closeAd", "pressFullScreen");
    closeLabel_.reset(&label(e, close, "AdOverlay_CloseLabel", "Close", ink));
    close_.reset(&close);

    SceneObject& skip = uiChild(e, full, "AdOverlay_Skip");
    imageOn(skip, {0.95f, 0.95f, 0.95f, 0.8f});
    buttonOn(skip, controls, "closeAd", "pressFullScreen");
    skipLabel_.reset(&label(e, skip, "AdOverlay_SkipLabel", "\u00D7", ink));
    skip_.reset(&skip);
    fullScreen_.reset(&full);

    for (SceneObject* o : {&band, &banner, &mrec, &full}) o->setActive(false);
}

Canvas* AdOverlay::canvas() const {
    Canvas* c = canvas_.get();
    return c && !c->object().destroyRequested() ? c : nullptr;
}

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
        if (!mayBuild || (!ad && !banner && !mrec)) return;
        if (Canvas* stale = canvas()) service_->engine().destroy(stale->object());
        build();
    }

    const glm::vec2 window = glm::max(service_->engine().input().windowSize(), glm::vec2(1.0f));
    // Every canvas grows by the interface size; this one is laid out in
    // window pixels, which that would push off the screen.
    canvas_->referenceResolution = window * Canvas::interfaceScale();
    controls_->showing(AdOverlayControls::Surface::fullScreen, ad.has_value());
    controls_->showing(AdOverlayControls::Surface::banner, banner.has_value());
    controls_->showing(AdOverlayControls::Surface::mrec, mrec.has_value());

    banner_->setActive(banner.has_value());
    const bool wantBand = banner && service_->bannerBackground() &&
                          (banner->position == AdType::bannerBottom || banner->position == AdType::bannerTop) &&
                          banner->rect.width < static_cast<int>(window.x);
    band_->setActive(wantBand);
    if (banner) {
        const AdRect& r = banner->rect;
        placeAt(*banner_, pixels(r.x, r.y), pixels(r.width, r.height));
        if (wantBand) placeAt(*band_, pixels(0, r.y), {window.x, static_cast<float>(r.height)});
        const bool standing = r.height > r.width;  // side banners: too narrow for the word
        bannerLabel_->setText(standing ? "Ad" : "Advertisement");
        bannerLabel_->fontSize = std::max(8.0f, std::min(r.width, r.height) * 0.45f);
    }

    mrec_->setActive(mrec.has_value());
    if (mrec) {
        const AdRect& r = mrec->rect;
        placeAt(*mrec_, pixels(r.x, r.y), pixels(r.width, r.height));
        mrecLabel_->fontSize = 28.0f;
    }

    fullScreen_->setActive(ad.has_value());
    if (!ad) return;
    const float unit = std::min(window.x, window.y) / 10.0f;  // sizes follow the window
    const float margin = unit * 0.4f;
    title_->fontSize = unit * 0.8f;
    countdown_->fontSize = unit * 0.6f;
    closeLabel_->fontSize = unit * 0.45f;
    skipLabel_->fontSize = unit * 0.8f;

    // Countdown and close button share the top-right corner: one replaces the other.
    countdown_->setEnabled(!ad->closeAvailable);
    countdown_->setText(std::to_string(static_cast<long>(std::ceil(ad->secondsLeft))));
    RectTransform& countdownRect = *countdown_->object().getComponent<RectTransform>();
    countdownRect.place(kTopLeft, {window.x - margin - unit, margin}, {unit, unit});

    close_->setActive(ad->closeAvailable);
    placeAt(*close_, {window.x - margin - unit * 2.5f, margin}, {unit * 2.5f, unit});
    skip_->setActive(ad->skipAvailable);
    placeAt(*skip_, {margin, margin}, {unit, unit});
}

void AdOverlay::routeInput() {
    Canvas* c = canvas();
    if (!c) return;
    if (UISystem* ui = UISystem::find()) ui->routeOnly(*c);
}

}  // namespace ww
