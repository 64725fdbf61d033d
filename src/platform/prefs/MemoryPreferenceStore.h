#pragma once
// A preference store that lives in memory only: what tests, headless runs and
// a game whose save folder cannot be written use. Values last as long as the
// object.

#include "platform/prefs/PreferenceStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ww {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    // A key holds one value of one type: writing it with the other type
    // replaces the old value, and reading it as the old type then returns the
    // default.
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    float getFloat(std::string_view key, float fallback) const override;
    void setFloat(std::string_view key, float value) override;

    using Value = std::variant<std::int32_t, float>;
    // std::less<> lets lookups take the string_view without building a string.
    using Values = std::map<std::string, Value, std::less<>>;
    // The value held under `key` with its type; null when there is none.
    const Value* find(std::string_view key) const;
    const Values& values() const { return values_; }

private:
    Values values_;
};

}  // namespace ww
