#include "platform/services/Consent.h"

#include <algorithm>
#include <cstdint>

namespace ww {

std::string_view to_string(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::unknown:
            return "UNKNOWN";
        case ConsentStatus::nonPersonalized:
            return "NON_PERSONALIZED";
        case ConsentStatus::partlyPersonalized:
            return "PARTLY_PERSONALIZED";
        case ConsentStatus::personalized:
            return "PERSONALIZED";
    }
    return "UNKNOWN";
}

std::string_view to_string(ConsentZone zone) {
    switch (zone) {
        case ConsentZone::unknown:
            return "UNKNOWN";
        case ConsentZone::none:
            return "NONE";
        case ConsentZone::gdpr:
            return "GDPR";
        case ConsentZone::ccpa:
            return "CCPA";
    }
    return "UNKNOWN";
}

std::string_view to_string(ConsentAuthorizationStatus status) {
    switch (status) {
        case ConsentAuthorizationStatus::notDetermined:
            return "NOT_DETERMINED";
        case ConsentAuthorizationStatus::restricted:
            return "RESTRICTED";
        case ConsentAuthorizationStatus::denied:
            return "DENIED";
        case ConsentAuthorizationStatus::authorized:
            return "AUTHORIZED";
    }
    return "NOT_DETERMINED";
}

std::ostream& operator<<(std::ostream& out, ConsentStatus status) { return out << to_string(status); }
std::ostream& operator<<(std::ostream& out, ConsentZone zone) { return out << to_string(zone); }
std::ostream& operator<<(std::ostream& out, ConsentAuthorizationStatus status) {
    return out << to_string(status);
}

ConsentRecord::ConsentRecord(ConsentStatus status, ConsentZone zone, ConsentAuthorizationStatus authorization,
                             std::string iabConsentString, std::vector<std::string> consentedVendorBundles)
    : status_(status),
      zone_(zone),
      authorization_(authorization),
      iab_(std::move(iabConsentString)),
      vendors_(std::move(consentedVendorBundles)) {}

bool ConsentRecord::hasConsentForVendor(std::string_view bundle) const {
    return std::find(vendors_.begin(), vendors_.end(), bundle) != vendors_.end();
}

bool ConsentRecord::allowsPersonalizedAds() const {
    if (zone_ == ConsentZone::none) return true;
    return status_ == ConsentStatus::personalized || status_ == ConsentStatus::partlyPersonalized;
}

namespace {

class BitWriter {
public:
    void put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1u) != 0);
    }
    // Two letters, each 6 bits with A = 0, as the format stores language and country.
    void letters(char a, char b) {
        put(static_cast<std::uint64_t>(a - 'A'), 6);
        put(static_cast<std::uint64_t>(b - 'A'), 6);
    }
    std::string base64url() const {
        static constexpr char kAlphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        // Whole bytes first (the format is byte-aligned before encoding), then
        // 6-bit groups with the last one zero-filled; no '=' padding.
        std::vector<bool> padded = bits_;
        while (padded.size() % 8 != 0) padded.push_back(false);
        while (padded.size() % 6 != 0) padded.push_back(false);
        std::string out;
        for (std::size_t i = 0; i < padded.size(); i += 6) {
            int v = 0;
            for (std::size_t k = 0; k < 6; ++k) v = (v << 1) | (padded[i + k] ? 1 : 0);
            out.push_back(kAlphabet[v]);
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

}  // namespace

std::string makeIabConsentString(bool personalised, long long decisecondsSinceEpoch) {
    const auto when = static_cast<std::uint64_t>(std::max(0LL, decisecondsSinceEpoch));
    BitWriter w;
    w.put(2, 6);      // version
    w.put(when, 36);  // created
    w.put(when, 36);  // last updated
    w.put(0, 12);     // CMP id: the stand-in is no registered CMP
    w.put(1, 12);     // CMP version
    w.put(0, 6);      // consent screen
    w.letters('E', 'N');
    w.put(1, 12);                              // vendor list version
    w.put(4, 6);                               // policy version (TCF 2.2)
    w.put(0, 1);                               // service specific
    w.put(0, 1);                               // non-standard texts
    w.put(0, 12);                              // special feature opt-ins
    w.put(personalised ? 0xFFC000u : 0u, 24);  // purposes 1-10 consented, 11-24 not
    w.put(0, 24);                              // purposes under legitimate interest
    w.put(0, 1);                               // purpose one treatment
    w.letters('A', 'A');                       // publisher country unknown
    w.put(0, 16);                              // vendor consents: max vendor id 0
    w.put(0, 1);                               //   bit field encoding (empty)
    w.put(0, 16);                              // vendor legitimate interests: max vendor id 0
    w.put(0, 1);
    w.put(0, 12);  // no publisher restrictions
    return w.base64url();
}

}  // namespace ww
