#pragma once
// The local consent service: a stand-in for a consent SDK that asks the
// player whether ads may be personalised, without any network.
//
//   ConsentManager* consent = ConsentManager::getInstance();
//   consent->requestConsentInfoUpdate(appKey, this);   // -> onConsentInfoUpdated
//   form = ConsentForm::Builder().withListener(this).build();
//   form->load();                                      // -> onConsentFormLoaded
//   form->showAsDialog();                              // -> onConsentFormOpened,
//                                                      //    onConsentFormClosed(record)
//
// Behaviour:
// - The zone the stand-in reports is standInZone() (GDPR unless set); the
//   status is the player's last answer in a form, UNKNOWN before. Answers
//   live as long as the engine (nothing is stored on disk).
// - Every callback is queued and delivered from modalFrame, the service's
//   step of the frame (the next frame after the call at the latest); never
//   from inside the call. Listeners must be Components (held by Ref): one that
//   has been destroyed when its callback is due is skipped with a debug line.
// - A form on screen suspends the game like a full-screen ad (ModalLayer):
//   nothing of the scene runs and input reaches only the form, whose
//   "Accept" and "Decline" buttons close it. showAsActivity covers the
//   window; showAsDialog is a panel over the dimmed game.

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/services/Consent.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class Canvas;
class ConsentManager;
class SceneObject;

class ConsentInfoUpdateListener {
public:
    virtual ~ConsentInfoUpdateListener() = default;
    virtual void onConsentInfoUpdated(ConsentRecord consent) = 0;
    // `error` is always set by this service; listeners of a real SDK must
    // also cope with none.
    virtual void onFailedToUpdateConsentInfo(std::optional<ConsentManagerError> error) = 0;
};

class ConsentFormListener {
public:
    virtual ~ConsentFormListener() = default;
    virtual void onConsentFormLoaded() = 0;
    virtual void onConsentFormError(ConsentManagerError error) = 0;
    virtual void onConsentFormOpened() = 0;
    // The player answered; `consent` is the new record.
    virtual void onConsentFormClosed(ConsentRecord consent) = 0;
};

// A consent form: built, loaded, then shown once. Handles are shared; the
// consent service keeps the one on screen alive until it closes.
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    class Builder {
    public:
        // Must be a Component; nullptr builds a form nobody hears from.
        Builder& withListener(ConsentFormListener* listener);
        std::shared_ptr<ConsentForm> build() const;

    private:
        ConsentFormListener* listener_ = nullptr;
    };

    // Prepares the form: onConsentFormLoaded, or onConsentFormError when no
    // consent information update has succeeded yet.
    void load();
    bool isLoaded() const { return loaded_; }
    bool isShowing() const { return showing_; }
    // Puts a loaded form on screen: onConsentFormOpened, or onConsentFormError
    // when it is not loaded or another form is showing.
    void showAsActivity();
    void showAsDialog();
    bool showsAsDialog() const { return dialog_; }

    // The player's answer (the form's buttons): closes the form and records
    // personalized (accept) or non-personalized (decline). Ignored while the
    // form is not showing.
    void accept();
    void decline();

private:
    friend class ConsentManager;
    struct Private {};

public:
    ConsentForm(Private, Ref<ConsentFormListener> listener) : listener_(std::move(listener)) {}

private:
    void show(bool dialog);
    void answer(bool personalised);

    Ref<ConsentFormListener> listener_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool dialog_ = false;
};

class ConsentManager final : public EngineService, public ModalLayer {
public:
    static constexpr int kSortOrder = 30100;  // above the ad overlay
    static constexpr const char* kRootName = "ConsentForm";

    explicit ConsentManager(Engine& engine);
    ~ConsentManager() override;

    // The running engine's consent service (the handle), or nullptr with an
    // error line when no engine runs.
    static ConsentManager* getInstance();

    // Asks for the player's consent information. A well-formed key (48
    // lower-case hex digits) gets onConsentInfoUpdated with the current
    // record; a malformed one onFailedToUpdateConsentInfo with code 3
    // (INCONSISTENT). The key is never logged.
    void requestConsentInfoUpdate(std::string_view appKey, ConsentInfoUpdateListener* listener);
    bool consentInfoUpdated() const { return updated_; }

    // True once an update placed the player in a zone that asks for consent
    // (GDPR, CCPA) and no answer has been given yet.
    bool shouldShowConsentDialog() const;
    ConsentZone getConsentZone() const { return updated_ ? zone_ : ConsentZone::unknown; }
    ConsentStatus getConsentStatus() const { return status_; }
    ConsentRecord getConsent() const { return record_; }

    // The zone updates report (the stand-in cannot locate the player).
    void setStandInZone(ConsentZone zone) { standInZone_ = zone; }
    ConsentZone standInZone() const { return standInZone_; }

    // Registers a partner outside the IAB list, replacing one with the same
    // bundle id. Refused (false, error line) without a name or bundle id.
    bool setCustomVendor(Vendor vendor);
    std::optional<Vendor> getCustomVendor(std::string_view bundle) const;
    const std::vector<Vendor>& customVendors() const { return vendors_; }

    // The form on screen, if any.
    std::shared_ptr<ConsentForm> formOnScreen() const { return showing_; }

    // ModalLayer: blocking while a form is on screen.
    bool blocking() const override { return showing_ != nullptr; }
    void modalFrame(double realDelta) override;

    Engine& engine() const { return *engine_; }

private:
    friend class ConsentForm;

    void post(std::string_view name, std::function<bool()> call);
    void formLoad(ConsentForm& form);
    void formShow(ConsentForm& form, bool dialog);
    void formAnswer(ConsentForm& form, bool personalised);
    void postFormError(ConsentForm& form, std::string reason);
    void syncView();
    void buildView();
    bool viewIntact() const;

    struct Event {
        std::string_view name;
        std::function<bool()> call;  // false: its listener was gone
    };

    Engine* engine_;
    bool updated_ = false;
    ConsentZone standInZone_ = ConsentZone::gdpr;
    ConsentZone zone_ = ConsentZone::unknown;
    ConsentStatus status_ = ConsentStatus::unknown;
    ConsentRecord record_;
    std::vector<std::string> consentedBundles_;  // vendors registered when the player accepted
    std::vector<Vendor> vendors_;
    std::vector<Event> queue_;
    std::shared_ptr<ConsentForm> showing_;

    Ref<Canvas> canvas_;
    Ref<SceneObject> dim_, panel_;
};

// The form's button target.
class ConsentFormControls : public Component {
public:
    void accept();
    void decline();
    std::span<const Operation> operations() const override;
};

}  // namespace ww
