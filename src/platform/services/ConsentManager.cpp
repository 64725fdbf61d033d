/*
 * Runs the consent service: it keeps the player's answer, zone and vendors, checks form calls and
 * draws the form. Form methods and the on-screen buttons forward to the manager, which changes its
 * state and queues the listener's callback; modalFrame later runs that queue. The order needed is
 * an accepted information request, then load, then show, then an answer, after which the form must
 * be loaded again. Listeners are held through Ref, so a callback whose listener is gone is dropped
 * with a debug line. The canvas is built when a form first shows and is reused for later forms.
 */
#include "platform/services/ConsentManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <chrono>

namespace ww {

// The form ---------------------------------------------------------------

ConsentForm::Builder& ConsentForm::Builder::withListener(ConsentFormListener* listener) {
    listener_ = listener;
    return *this;
}

// Each call makes a separate form with the listener set at that moment, so one builder can produce
// several forms.
std::shared_ptr<ConsentForm> ConsentForm::Builder::build() const {
    Ref<ConsentFormListener> ref(listener_);
    // A non-null pointer that leaves the Ref empty means the listener is not a component. The form
    // is still built and works, but its callbacks are dropped.
    if (listener_ && !ref)
        Log::error(
            "Consent: the form listener is not a component and cannot be tracked; the form reports to "
            "nobody");
    return std::make_shared<ConsentForm>(Private{}, ref);
}

void ConsentForm::load() {
    if (ConsentManager* m = ConsentManager::getInstance()) m->formLoad(*this);
}

void ConsentForm::showAsActivity() { show(false); }
void ConsentForm::showAsDialog() { show(true); }

// Both ways of showing share the same checks and callbacks; the flag matters in syncView, where it
// picks the panel's layout.
void ConsentForm::show(bool dialog) {
    if (ConsentManager* m = ConsentManager::getInstance()) m->formShow(*this, dialog);
}

void ConsentForm::accept() { answer(true); }
void ConsentForm::decline() { answer(false); }

// Ignored unless this form is on screen. formAnswer clears showing_, so a second click or a
// repeated accept() cannot record another answer.
void ConsentForm::answer(bool personalised) {
    if (!showing_) return;
    if (ConsentManager* m = ConsentManager::getInstance()) m->formAnswer(*this, personalised);
}

// Looks up the form at click time because the view outlives a single form; the buttons are not
// tied to the one that was up when they were built.
void ConsentFormControls::accept() {
    if (ConsentManager* m = ConsentManager::getInstance())
        if (auto form = m->formOnScreen()) form->accept();
}

void ConsentFormControls::decline() {
    if (ConsentManager* m = ConsentManager::getInstance())
        if (auto form = m->formOnScreen()) form->decline();
}

// The names must match the operation strings buildView gives its buttons. The array is static so
// that the returned span stays valid after the call.
std::span<const Operation> ConsentFormControls::operations() const {
    static constexpr Operation ops[] = {
        op<&ConsentFormControls::accept>("accept"),
        op<&ConsentFormControls::decline>("decline"),
    };
    return ops;
}

// The service ------------------------------------------------------------

ConsentManager::ConsentManager(Engine& engine) : engine_(&engine) { engine.pushModal(this); }

// Undoes the constructor's pushModal, so the engine is not left with a pointer to a destroyed
// manager.
ConsentManager::~ConsentManager() { engine_->removeModal(this); }

ConsentManager* ConsentManager::getInstance() {
    if (!Engine::exists()) {
        Log::error("Consent: no engine is running; the consent service is unavailable");
        return nullptr;
    }
    return &Engine::current().service<ConsentManager>();
}

// The call returns false when its listener is gone, which modalFrame logs under this name.
void ConsentManager::post(std::string_view name, std::function<bool()> call) {
    queue_.push_back(Event{name, std::move(call)});
}

// The zone and record change before this returns, while the listener hears of it from a later
// modalFrame. A null listener still gets the update done.
void ConsentManager::requestConsentInfoUpdate(std::string_view appKey, ConsentInfoUpdateListener* listener) {
    Ref<ConsentInfoUpdateListener> ref(listener);
    if (!listener) Log::warn("Consent: consent information requested without a listener");
    if (listener && !ref)
        Log::error("Consent: the consent information listener is not a component and cannot be tracked");
    // A refused key leaves updated_, zone_ and record_ as they were, and the failure is reported
    // through the queue like a success.
    if (!AdService::isValidAppKey(appKey)) {
        const std::string reason = "the application key must be 48 lower-case hexadecimal digits (got " +
                                   std::to_string(appKey.size()) + " characters)";
        Log::error("Consent: consent information update refused: ", reason);
        const ConsentManagerError error{reason, ConsentManagerError::inconsistent};
        post("onFailedToUpdateConsentInfo", [ref, error] {
            if (!ref) return false;
            ref->onFailedToUpdateConsentInfo(error);
            return true;
        });
        return;
    }
    updated_ = true;
    zone_ = standInZone_;
    // Status and vendors come from the manager's own state; the authorization and the IAB string
    // are carried over from the previous record, so a repeated request does not lose an earlier
    // answer.
    record_ = ConsentRecord(status_, zone_, record_.authorizationStatus(), record_.iabConsentString(),
                            consentedBundles_);
    // The record as of now: a later answer does not change what this reports.
    const ConsentRecord record = record_;
    post("onConsentInfoUpdated", [ref, record] {
        if (!ref) return false;
        ref->onConsentInfoUpdated(record);
        return true;
    });
}

// With zone gdpr and status unknown this is true after an update; once the player declines, the
// status is nonPersonalized and it turns false. Declining therefore counts as answered.
bool ConsentManager::shouldShowConsentDialog() const {
    const bool regulated = zone_ == ConsentZone::gdpr || zone_ == ConsentZone::ccpa;
    return updated_ && regulated && status_ == ConsentStatus::unknown;
}

// The bundle is the key: registering it again replaces the entry in place. A vendor added after
// the player answered stays out of consentedBundles_ until the next answer.
bool ConsentManager::setCustomVendor(Vendor vendor) {
    if (vendor.name.empty() || vendor.bundle.empty()) {
        Log::error("Consent: custom vendor refused: it needs a name and a bundle id");
        return false;
    }
    auto it = std::find_if(vendors_.begin(), vendors_.end(),
                           [&](const Vendor& v) { return v.bundle == vendor.bundle; });
    if (it != vendors_.end()) {
        *it = std::move(vendor);
    } else {
        vendors_.push_back(std::move(vendor));
    }
    return true;
}

std::optional<Vendor> ConsentManager::getCustomVendor(std::string_view bundle) const {
    for (const Vendor& v : vendors_)
        if (v.bundle == bundle) return v;
    return std::nullopt;
}

void ConsentManager::postFormError(ConsentForm& form, std::string reason) {
    Log::warn("Consent: ", reason);
    const ConsentManagerError error{std::move(reason), ConsentManagerError::inconsistent};
    // The event takes its own Ref, so it does not depend on the form still existing when it runs.
    Ref<ConsentFormListener> ref = form.listener_;
    post("onConsentFormError", [ref, error] {
        if (!ref) return false;
        ref->onConsentFormError(error);
        return true;
    });
}

void ConsentManager::formLoad(ConsentForm& form) {
    if (!updated_) {
        postFormError(form, "the consent form cannot load before a consent information update");
        return;
    }
    // Repeated loads are ignored without a callback, so a load yields one onConsentFormLoaded
    // however often it is requested meanwhile.
    if (form.loaded_ || form.loading_) return;
    form.loading_ = true;
    // The form's lifetime is the caller's; the pending load must not keep it.
    std::weak_ptr<ConsentForm> weak = form.weak_from_this();
    post("onConsentFormLoaded", [weak] {
        auto f = weak.lock();
        if (!f) return true;  // the caller dropped the form: nobody to tell
        // The flags change before the listener is told, so it may call show from inside
        // onConsentFormLoaded. They also change when there is no listener.
        f->loading_ = false;
        f->loaded_ = true;
        if (!f->listener_) return false;
        f->listener_->onConsentFormLoaded();
        return true;
    });
}

void ConsentManager::formShow(ConsentForm& form, bool dialog) {
    if (!form.loaded_) {
        postFormError(form, "the consent form cannot show before it has loaded");
        return;
    }
    // loaded_ stays true while a form is up, so showing the same form twice ends here too, not in
    // the check above.
    if (showing_) {
        postFormError(form, "a consent form is already on screen");
        return;
    }
    form.showing_ = true;
    form.dialog_ = dialog;
    // Keeps the form alive while it is on screen even if the caller drops it. The form must be
    // owned by a shared_ptr, as build() arranges, or shared_from_this throws.
    showing_ = form.shared_from_this();
    Ref<ConsentFormListener> ref = form.listener_;
    post("onConsentFormOpened", [ref] {
        if (!ref) return false;
        ref->onConsentFormOpened();
        return true;
    });
    syncView();
}

void ConsentManager::formAnswer(ConsentForm& form, bool personalised) {
    status_ = personalised ? ConsentStatus::personalized : ConsentStatus::nonPersonalized;
    const auto authorization =
        personalised ? ConsentAuthorizationStatus::authorized : ConsentAuthorizationStatus::denied;
    std::string iab;
    // Under any other zone, ccpa included, the string stays empty.
    if (zone_ == ConsentZone::gdpr) {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        // Milliseconds divided by 100 give deciseconds: 1500 ms becomes 15.
        iab = makeIabConsentString(
            personalised, std::chrono::duration_cast<std::chrono::milliseconds>(since).count() / 100);
    }
    // A snapshot of the vendors registered now; declining leaves it empty.
    consentedBundles_.clear();
    if (personalised)
        for (const Vendor& v : vendors_) consentedBundles_.push_back(v.bundle);
    record_ = ConsentRecord(status_, zone_, authorization, std::move(iab), consentedBundles_);
    Log::info("Consent: the player chose ", status_);

    form.showing_ = false;
    form.loaded_ = false;  // a form is shown once; load again to ask again
    // This may release the manager's last hold on the form, which is still read below, so the
    // caller must hold a reference of its own.
    if (showing_.get() == &form) showing_.reset();
    const ConsentRecord record = record_;
    Ref<ConsentFormListener> ref = form.listener_;
    post("onConsentFormClosed", [ref, record] {
        if (!ref) return false;
        ref->onConsentFormClosed(record);
        return true;
    });
    syncView();
}

bool ConsentManager::viewIntact() const {
    // A destroyed object lingers until the end of the frame (or of the
    // engine's teardown): it counts as gone already.
    return canvas_ && !canvas_->object().destroyRequested() && dim_ && !dim_->destroyRequested() && panel_ &&
           !panel_->destroyRequested();
}

void ConsentManager::modalFrame(double /*realDelta*/) {
    if (showing_ && viewIntact())
        if (UISystem* ui = UISystem::find()) ui->routeOnly(*canvas_);
    // Swapping first lets callbacks post safely: a show() made from onConsentFormLoaded queues its
    // opened event in queue_, to run on the next modalFrame, while this loop walks an untouched
    // batch.
    std::vector<Event> batch;
    batch.swap(queue_);
    for (Event& e : batch)
        if (!e.call()) Log::debug("Consent: ", e.name, " dropped: its listener has been destroyed");
    // Restores the view if something destroyed it while a form is still up.
    syncView();
}

// The form on screen ---------------------------------------------------------

namespace {

// The anchor's x spreads the buttons: in the 760-wide dialog, 0.3 and 0.7 put the centres at 228
// and 532, leaving 84 between two buttons 220 wide.
void button(Engine& engine, SceneObject& parent, ConsentFormControls& controls, const char* name,
            const char* caption, const char* operation, glm::vec2 anchor, glm::vec4 colour, glm::vec4 ink) {
    uibuilder::ButtonLook look;
    look.colour = colour;
    look.labelSize = 26.0f;
    look.labelColour = ink;
    look.labelMargin = 0.0f;
    look.bold = true;
    SceneObject& o = uibuilder::labelledButton(engine, parent, name, std::string(name) + "Label", caption,
                                               anchor, {0.0f, -64.0f}, {220.0f, 64.0f}, look)
                         .object;
    o.getComponent<RectTransform>()->setPivot(glm::vec2(0.5f));  // centred on its anchor
    uibuilder::onClick(o, controls, operation);
}

}  // namespace

void ConsentManager::buildView() {
    Engine& e = *engine_;
    SceneObject& root = uibuilder::canvas(e, kRootName, kSortOrder);
    // A form may be open while scenes change, so its canvas must outlast a load.
    e.keepAcrossLoads(root);
    canvas_.reset(root.getComponent<Canvas>());
    auto& controls = root.addComponent<ConsentFormControls>();

    SceneObject& dim = uibuilder::fill(e, root, "ConsentForm_Dim");
    uibuilder::image(dim, {0.0f, 0.0f, 0.0f, 0.6f}, true);  // also stops pointers reaching below
    dim_.reset(&dim);

    SceneObject& panel = uibuilder::child(e, root, "ConsentForm_Panel");
    uibuilder::image(panel, {0.97f, 0.97f, 0.96f, 1.0f}, true);
    panel_.reset(&panel);
    const glm::vec4 ink{0.1f, 0.1f, 0.12f, 1.0f};

    SceneObject& title = uibuilder::child(e, panel, "ConsentForm_Title");
    title.getComponent<RectTransform>()->place({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 60.0f}, {-60.0f, 60.0f});
    uibuilder::textOn(title, "Your privacy", 36.0f, TextAlign::middleCenter, ink).bold = true;

    SceneObject& body = uibuilder::child(e, panel, "ConsentForm_Body");
    // Stretched anchors make the size relative to the panel: in the 760 × 460 dialog the body is
    // 680 × 240, leaving room for title and buttons.
    body.getComponent<RectTransform>()->place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 10.0f}, {-80.0f, -220.0f});
    uibuilder::textOn(body,
                      "We and our advertising partners use data from this device to show ads that suit you. "
                      "Accept to allow personalised ads, or decline to see ads that are not personalised.",
                      24.0f, TextAlign::middleCenter, ink);

    button(e, panel, controls, "ConsentForm_Accept", "Accept", "accept", {0.3f, 1.0f},
           {0.16f, 0.55f, 0.27f, 1.0f}, glm::vec4(1.0f));
    button(e, panel, controls, "ConsentForm_Decline", "Decline", "decline", {0.7f, 1.0f},
           {0.85f, 0.85f, 0.85f, 1.0f}, ink);
    root.setActive(false);
}

// Brings the view in line with showing_. Nothing is built until a form needs it, and an intact
// view is merely hidden between forms.
void ConsentManager::syncView() {
    if (!viewIntact()) {
        if (!showing_) return;
        // If just the dim or the panel was destroyed, the rest of the old canvas goes too, so that
        // two form canvases do not remain.
        if (canvas_ && !canvas_->object().destroyRequested()) engine_->destroy(canvas_->object());
        buildView();
    }
    canvas_->object().setActive(showing_ != nullptr);
    if (!showing_) return;
    RectTransform& panel = *panel_->getComponent<RectTransform>();
    // Set on each sync because a reused panel may still have the layout of the previous form.
    if (showing_->showsAsDialog()) {
        panel.place({0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 460.0f});
    } else {
        panel.stretch();
    }
}

}  // namespace ww
