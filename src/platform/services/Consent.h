#pragma once
// Values of the local consent service stand-in: the consent record it
// reports, its status and zone, the error it hands to listeners, and the
// custom vendors a game registers with it.
//
// Each enum has a to_string giving the upper-case name a mediation SDK
// prints ("PERSONALIZED", "GDPR", ...), and an operator<< with the same text
// so log lines can be written as Log::info("getConsentZone: ", zone).

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// What the player agreed to.
enum class ConsentStatus {
    unknown,             // not asked yet (or asked and not answered)
    nonPersonalized,     // declined: only non-personalised ads
    partlyPersonalized,  // some purposes or vendors allowed
    personalized,        // accepted: personalised ads allowed
};

// Which privacy regulation applies to the player.
enum class ConsentZone {
    unknown,  // no consent information has been received yet
    none,     // no regulation asks for consent
    gdpr,     // European Economic Area and the UK
    ccpa,     // California
};

// The operating system's tracking authorisation, as an iOS-style device
// reports it. A desktop has no such prompt; the stand-in derives it from the
// player's answer in the consent form.
enum class ConsentAuthorizationStatus { notDetermined, restricted, denied, authorized };

std::string_view to_string(ConsentStatus status);
std::string_view to_string(ConsentZone zone);
std::string_view to_string(ConsentAuthorizationStatus status);
std::ostream& operator<<(std::ostream& out, ConsentStatus status);
std::ostream& operator<<(std::ostream& out, ConsentZone zone);
std::ostream& operator<<(std::ostream& out, ConsentAuthorizationStatus status);

// Why a consent request or a consent form failed.
struct ConsentManagerError {
    // Codes as the consent SDK numbers them.
    enum Code : int {
        unknown = 0,
        internal = 1,      // SDK-side fault (bridge, encoding, decoding)
        networking = 2,    // HTTP errors, request or response not parsed
        inconsistent = 3,  // the SDK was used the wrong way (bad app key, form not loaded)
    };

    std::string reason;  // human-readable, for the log
    int code = unknown;  // one of Code; listeners must tolerate other values
};

// An advertising partner outside the IAB vendor list, registered by the game
// so that the consent form asks for it and the record can be queried for it.
struct Vendor {
    std::string name;       // shown to the player
    std::string bundle;     // unique reverse-DNS identifier, the key for read-back
    std::string policyUrl;  // the vendor's privacy policy (http or https)
    std::vector<int> purposeIds;
    std::vector<int> featureIds;
    std::vector<int> legitimateInterestPurposeIds;

    bool operator==(const Vendor&) const = default;
};

// The player's consent as the consent service last reported it. A plain value:
// copies do not change when the player later answers again.
class ConsentRecord {
public:
    ConsentRecord() = default;
    ConsentRecord(ConsentStatus status, ConsentZone zone, ConsentAuthorizationStatus authorization,
                  std::string iabConsentString, std::vector<std::string> consentedVendorBundles);

    ConsentStatus status() const { return status_; }
    ConsentZone zone() const { return zone_; }
    ConsentAuthorizationStatus authorizationStatus() const { return authorization_; }
    // The IAB TCF v2 "TC string" (base64url core segment) for the GDPR zone
    // once the player has answered; empty otherwise.
    const std::string& iabConsentString() const { return iab_; }
    // Whether the player consented to the custom vendor with this bundle id.
    // False for vendors that were not registered when the player answered.
    bool hasConsentForVendor(std::string_view bundle) const;
    // Whether personalised ads may be served under this record: outside a
    // regulated zone always, inside only after the player accepted.
    bool allowsPersonalizedAds() const;

    bool operator==(const ConsentRecord&) const = default;

private:
    ConsentStatus status_ = ConsentStatus::unknown;
    ConsentZone zone_ = ConsentZone::unknown;
    ConsentAuthorizationStatus authorization_ = ConsentAuthorizationStatus::notDetermined;
    std::string iab_;
    std::vector<std::string> vendors_;
};

// Builds the TCF v2 core segment for an answer given at `decisecondsSinceEpoch`
// (the format's time unit): consent to purposes 1-10 when `personalised`, to
// none otherwise; no IAB vendors (the stand-in's partners are custom vendors).
std::string makeIabConsentString(bool personalised, long long decisecondsSinceEpoch);

}  // namespace ww
