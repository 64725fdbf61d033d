#pragma once
// Groups the writes one event makes to several keys (a level's unlock and its
// payment, a purchase and its price) so that they reach the disk together or
// not at all:
//
//   {
//       ww::PreferenceBatch batch;
//       ww::Prefs::setInt("LevelsUnlocked", n + 1);
//       ww::Prefs::setInt("TotalCoins", total);
//   }   // one commit here
//
// It holds the store installed when it was made; do not install another
// store while one lives.

#include "platform/prefs/PreferenceStore.h"

namespace ww {

class PreferenceBatch {
public:
    PreferenceBatch() : store_(Prefs::store()) { store_.beginBatch(); }
    ~PreferenceBatch() { store_.endBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& store_;
};

}  // namespace ww
