#pragma once
// The player-editable settings file (`--settings FILE`, TOML). Every key has a
// built-in default, so the file lists only what it changes. A file is taken
// whole or not at all: one bad value, unknown key or syntax error refuses it
// with a message naming the file, line, column and key, because a typo that
// silently fell back to a default would be worse than no file.
//
// Keys:
//   [ads]    app_key               48 lower-case hexadecimal digits
//            fill                  "always", "never" or N (every Nth request fills)
//            load_delay            seconds, 0 to 60
//            video_seconds         seconds, more than 0 and at most 600
//            interstitial_seconds  seconds, more than 0 and at most 600
//   [web]    privacy_policy, store_page, more_games    http or https addresses
//   [vendor] name (text), bundle (reverse-DNS identifier), policy_url (http/https)
//   [window] width, height (pixels, 320 to 7680), fullscreen (true/false)
//   [graphics] quality         "auto", "low" or "high" (see Graphics)
//            resolution        "auto" or 50 to 100 (per cent; see Graphics)
//   [controls] ACTION = ["KEY", ...]   an action of ActionMap and 1 to 4 key or
//            gamepad-button names (InputControl); a key that would work two
//            actions at the same time is refused
//   [accessibility] timer ("normal", "relaxed", "off"), ui_scale (100, 125,
//            150), captions (true/false)

#include "platform/input/InputControl.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ww {

// How the local advertising stand-in answers load requests.
struct AdFill {
    enum class Mode { always, never, everyNth };

    Mode mode = Mode::always;
    int every = 1;  // for everyNth: the request number that fills, and its multiples

    // Whether the `requestNumber`-th load request (counted from 1) gets an ad.
    bool fills(std::int64_t requestNumber) const;

    bool operator==(const AdFill&) const = default;
};

struct SettingsResult;

struct Settings {
    struct Ads {
        std::string appKey;
        AdFill fill;
        double loadDelay = 1.5;            // seconds from a load request to "loaded"
        double videoSeconds = 5.0;         // length of a rewarded or non-skippable video
        double interstitialSeconds = 3.0;  // countdown before an interstitial can be closed
        bool operator==(const Ads&) const = default;
    };
    struct Web {
        std::string privacyPolicy;  // shown by the consent scene and the main menu
        std::string storePage;      // this game's page in the store (rate us)
        std::string moreGames;      // the maker's games in the store
        bool operator==(const Web&) const = default;
    };
    // The demonstration vendor that the consent service registers.
    struct Vendor {
        std::string name;
        std::string bundle;
        std::string policyUrl;
        bool operator==(const Vendor&) const = default;
    };
    struct Window {
        int width = 1280;  // pixels
        int height = 720;  // pixels
        bool fullscreen = false;
        bool operator==(const Window&) const = default;
    };

    // How the renderer trades looks for speed. "low": one 2x2-filtered
    // shadow lookup, bilinear texture filtering, no anti-aliasing. "high":
    // soft filtered shadows, 4x multisampling, trilinear textures and
    // sRGB-correct light. "auto" picks low on a software rasteriser and high
    // on a graphics card; the log says which.
    //
    // The 3D scene's resolution, per cent of the window's width and height:
    // below 100 it is drawn smaller and stretched to the window, the UI
    // still sharp on top. "auto" follows the frame time at low quality on a
    // software rasteriser (down to 50 while frames run late, back up once
    // there is room; the log says when it changes) and is 100 otherwise.
    struct Graphics {
        enum class Quality { automatic, low, high };
        static constexpr int kAutoResolution = 0;
        Quality quality = Quality::automatic;
        int resolution = kAutoResolution;  // or 50..100
        bool operator==(const Graphics&) const = default;
    };

    // Options for players who need them; the defaults play by the rules.
    struct Accessibility {
        enum class Timer { normal, relaxed, off };
        Timer timer = Timer::normal;  // relaxed: every time limit x 1.5; off: no countdown
        int uiScale = 100;            // per cent: 100, 125 or 150
        bool captions = false;        // a caption for each sound cue that carries meaning
        bool operator==(const Accessibility&) const = default;
    };
    // Bindings the file gives, action name and controls (one entry per
    // action); every other action keeps its built-in controls.
    using Controls = std::vector<std::pair<std::string, std::vector<InputControl>>>;

    Ads ads;
    Web web;
    Vendor vendor;
    Window window;
    Graphics graphics;
    Controls controls;
    Accessibility accessibility;

    bool operator==(const Settings&) const = default;

    // The built-in values used for every key a file leaves out.
    static Settings defaults();

    // The settings the running game uses: the defaults until the application
    // installs the ones it loaded.
    static const Settings& active();
    static void setActive(Settings settings);

    // Reads and checks the settings file at `path`. A missing or unreadable
    // file is refused like a bad one.
    static SettingsResult load(const std::filesystem::path& path);

    // Checks settings given as TOML text; `fileName` only labels messages.
    static SettingsResult parse(std::string_view text, std::string_view fileName);
};

// Either accepted settings, or the reason the file was refused, in the form
// "FILE:LINE:COLUMN: [table] key must be ..." (LINE and COLUMN are left out
// when the fault has no place in the file, such as a missing file).
struct SettingsResult {
    std::optional<Settings> settings;
    std::string error;

    bool ok() const { return settings.has_value(); }
};

}  // namespace ww
