/*
 * Holds preferences in an ordered map of int-or-float variants. The typed getters and setters
 * share two templates, whose value type is deduced from the argument and selects the variant
 * alternative.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

namespace ww {
namespace {

// No conversion between types: after setInt("k", 3), getFloat("k", 1.5f) returns 1.5.
template <class T, class Map>
T lookup(const Map& values, std::string_view key, T fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

template <class T, class Map>
void store(Map& values, std::string_view key, T value) {
    // Searching first means a key string is built only for a new key.
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), value);
    else
        it->second = value;
}

}  // namespace

// The pointer survives inserts of other keys, as map nodes do not move.
const MemoryPreferenceStore::Value* MemoryPreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t MemoryPreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    return lookup(values_, key, fallback);
}

void MemoryPreferenceStore::setInt(std::string_view key, std::int32_t value) { store(values_, key, value); }

float MemoryPreferenceStore::getFloat(std::string_view key, float fallback) const {
    return lookup(values_, key, fallback);
}

void MemoryPreferenceStore::setFloat(std::string_view key, float value) { store(values_, key, value); }

}  // namespace ww
