#include "platform/prefs/MemoryPreferenceStore.h"

#include "platform/prefs/PreferenceStoreContract.h"

namespace ww::test {
namespace {

struct MemoryStoreKind {
    std::unique_ptr<PreferenceStore> open() { return std::make_unique<MemoryPreferenceStore>(); }
    // A memory store's values last as long as the object: "reopening" keeps it.
    void reopen(std::unique_ptr<PreferenceStore>&) {}
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, PreferenceStoreContract, MemoryStoreKind);

}  // namespace ww::test
