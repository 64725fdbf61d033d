#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

namespace ww {
namespace {

// Function-local so the slot exists before any static initialiser that might
// touch the preferences.
std::unique_ptr<PreferenceStore>& installed() {
    static std::unique_ptr<PreferenceStore> slot;
    return slot;
}

}  // namespace

PreferenceStore& Prefs::store() {
    auto& slot = installed();
    if (!slot) slot = std::make_unique<MemoryPreferenceStore>();
    return *slot;
}

void Prefs::install(std::unique_ptr<PreferenceStore> store) { installed() = std::move(store); }

std::unique_ptr<PreferenceStore> Prefs::uninstall() { return std::move(installed()); }

}  // namespace ww
