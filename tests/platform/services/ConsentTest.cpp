#include "platform/services/Consent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bits of a base64url text, most significant first, as the TC string format reads them.
std::vector<bool> bitsOf(const std::string& text) {
    // A character's position is its six-bit value: 'C' is at 2 and gives 000010.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<bool> bits;
    for (char c : text) {
        const auto v = alphabet.find(c);
        // The check does not stop the loop. For a stray character npos adds six set bits, and the
        // test is already marked as failed.
        EXPECT_NE(v, std::string::npos) << "not base64url: " << c;
        for (int i = 5; i >= 0; --i) bits.push_back(((v >> i) & 1u) != 0);
    }
    return bits;
}

// Shifts the bits in from the left end, so 000010 read with width 6 gives 2. Reading past the end
// of a short string throws from at() instead of returning a wrong number.
std::uint64_t field(const std::vector<bool>& bits, std::size_t offset, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 1) | (bits.at(offset + i) ? 1u : 0u);
    return v;
}

TEST(IabConsentString, CoreSegmentCarriesVersionTimesLanguageAndPurposes) {
    const long long when = 17'000'000'000LL;  // deciseconds, mid-2023
    for (bool personalised : {true, false}) {
        const std::string tc = ww::makeIabConsentString(personalised, when);
        const std::vector<bool> bits = bitsOf(tc);
        EXPECT_EQ(tc.front(), 'C') << "version 2 strings start with C";
        EXPECT_EQ(field(bits, 0, 6), 2u);
        EXPECT_EQ(field(bits, 6, 36), static_cast<std::uint64_t>(when));   // created
        EXPECT_EQ(field(bits, 42, 36), static_cast<std::uint64_t>(when));  // last updated
        EXPECT_EQ(field(bits, 108, 6), 4u);                                // 'E'
        EXPECT_EQ(field(bits, 114, 6), 13u);                               // 'N'
        EXPECT_EQ(field(bits, 152, 24), personalised ? 0xFFC000u : 0u) << "purposes 1-10";
        EXPECT_EQ(bits.size() % 8, 0u) << "whole bytes";
    }
}

// Without the clamp, -5 would wrap round to a huge unsigned time in the 36-bit field.
TEST(IabConsentString, NegativeTimeIsHeldAtZero) {
    EXPECT_EQ(field(bitsOf(ww::makeIabConsentString(true, -5)), 6, 36), 0u);
}

TEST(ConsentRecord, AnswersForVendorsAndPersonalisation) {
    using ww::ConsentStatus;
    using ww::ConsentZone;
    struct Case {
        ConsentZone zone;
        ConsentStatus status;
        bool personalised;
    };
    for (const Case& c : {Case{ConsentZone::none, ConsentStatus::unknown, true},
                          Case{ConsentZone::gdpr, ConsentStatus::unknown, false},
                          Case{ConsentZone::gdpr, ConsentStatus::nonPersonalized, false},
                          Case{ConsentZone::gdpr, ConsentStatus::partlyPersonalized, true},
                          Case{ConsentZone::ccpa, ConsentStatus::personalized, true},
                          Case{ConsentZone::unknown, ConsentStatus::unknown, false}}) {
        const ww::ConsentRecord r(c.status, c.zone, ww::ConsentAuthorizationStatus::notDetermined, "", {});
        EXPECT_EQ(r.allowsPersonalizedAds(), c.personalised)
            << to_string(c.zone) << " " << to_string(c.status);
    }
    const ww::ConsentRecord accepted(ConsentStatus::personalized, ConsentZone::gdpr,
                                     ww::ConsentAuthorizationStatus::authorized, "CP", {"com.partner.ads"});
    EXPECT_TRUE(accepted.hasConsentForVendor("com.partner.ads"));
    EXPECT_FALSE(accepted.hasConsentForVendor("com.other.ads"));
    EXPECT_FALSE(ww::ConsentRecord().hasConsentForVendor("com.partner.ads"));
}

TEST(ConsentEnums, PrintAsTheSdkNamesThem) {
    std::ostringstream out;
    out << ww::ConsentStatus::personalized << " " << ww::ConsentStatus::nonPersonalized << " "
        << ww::ConsentZone::gdpr << " " << ww::ConsentZone::none << " "
        << ww::ConsentAuthorizationStatus::notDetermined;
    EXPECT_EQ(out.str(), "PERSONALIZED NON_PERSONALIZED GDPR NONE NOT_DETERMINED");
}

}  // namespace
