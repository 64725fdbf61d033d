#pragma once
// Captions for the sound cues that carry meaning, for players who cannot
// hear them: one short line in a box placed clear of the action (over the
// bottom edge of the screen, between the on-screen controls). Shown only
// while the player has captions on (PlayerOptions); a caption stays as long
// as its cue sounds, and at least kMinimumSeconds so it can be read. A newer
// cue replaces the caption at once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ww {
class AudioSource;
class SceneObject;
class Text;
}  // namespace ww

// The caption of the refusal a shop gives with its button click.
inline constexpr const char* kNotEnoughCoinsCaption = "[Refused: not enough coins]";

class CaptionDisplay : public ww::Component {
public:
    static constexpr double kMinimumSeconds = 1.5;  // real seconds

    ww::Ref<ww::SceneObject> captionBox;  // shown while a caption is up
    ww::Ref<ww::Text> captionText;

    // The caption for a cue sounding from `source` (null: a cue without a
    // sound of its own, held kMinimumSeconds).
    void show(std::string text, ww::AudioSource* source);
    bool showing() const { return showing_; }
    const std::string& caption() const { return text_; }

    // The caption display of the loaded scene, if it has one.
    static CaptionDisplay* find();

protected:
    void onCreate() override;
    void everyFrame() override;

private:
    void hide();

    ww::Ref<ww::AudioSource> source_;
    std::string text_;
    double shownFor_ = 0.0;
    bool showing_ = false;
};
