/*
 * Stores each outfit flag as its own integer preference, under a key made of a prefix and the
 * outfit number. The two prefixes keep both sets apart, and a flag never written reads as 0.
 */
#include "state/MyPlayerPrefs.h"

#include "platform/prefs/PreferenceStore.h"

void MyPlayerPrefs::SetCharacterUnlocked(std::int32_t characterNo, std::int32_t val) {
    ww::Prefs::setInt(key(charcterUnlocked, characterNo), val);
}

std::int32_t MyPlayerPrefs::GetCharacterUnlocked(std::int32_t characterNo) {
    return ww::Prefs::getInt(key(charcterUnlocked, characterNo), 0);
}

void MyPlayerPrefs::SetCharacterUnlockedfemale(std::int32_t characterNofemale, std::int32_t valfemale) {
    ww::Prefs::setInt(key(charcterUnlockedfemale, characterNofemale), valfemale);
}

std::int32_t MyPlayerPrefs::GetCharacterUnlockedfemale(std::int32_t characterNofemale) {
    return ww::Prefs::getInt(key(charcterUnlockedfemale, characterNofemale), 0);
}
