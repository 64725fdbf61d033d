#pragma once
// The persistent key-value store of 32-bit integers and floats.
//
// Every read passes the default returned when the key was never written, or
// was written with the other type. A write is visible to every later read and
// has reached the disk when the call returns (file store), or, inside a
// batch, when the batch ends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ww {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual float getFloat(std::string_view key, float fallback) const = 0;
    virtual void setFloat(std::string_view key, float value) = 0;

    // Writes made between beginBatch() and its endBatch() reach the disk
    // together, in one transaction, when the outermost batch ends: all of
    // them or none, whatever stops the game. Reads see each write at once.
    // Batches nest. Prefer PreferenceBatch, which cannot forget the end.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

// The store the running game uses; installed by the application (or a test
// fixture) before any scene loads. With none installed an in-memory store is
// created on first use, so nothing ever dereferences an empty store.
class Prefs {
public:
    static PreferenceStore& store();
    // Replaces (and destroys) the store in use; null leaves none installed.
    static void install(std::unique_ptr<PreferenceStore> store);
    // Takes the store in use back out (null when none was); the next call
    // then starts a fresh in-memory store.
    static std::unique_ptr<PreferenceStore> uninstall();

    static std::int32_t getInt(std::string_view key, std::int32_t fallback) {
        return store().getInt(key, fallback);
    }
    static void setInt(std::string_view key, std::int32_t value) { store().setInt(key, value); }
    static float getFloat(std::string_view key, float fallback) { return store().getFloat(key, fallback); }
    static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
};

}  // namespace ww
