/*
 * Shows one caption at a time and takes it down once its cue is over. show() restarts the clock
 * and replaces text and source together, so the frame check judges the newest cue only.
 */
#include "ui/CaptionDisplay.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/PlayerOptions.h"

void CaptionDisplay::onCreate() { hide(); }

CaptionDisplay* CaptionDisplay::find() {
    return ww::Engine::exists() ? ww::Engine::current().findFirst<CaptionDisplay>() : nullptr;
}

void CaptionDisplay::show(std::string text, ww::AudioSource* source) {
    // Read on every call, so switching captions on or off counts from the next cue.
    if (!PlayerOptions::current().captions) return;
    text_ = std::move(text);
    source_ = source;
    shownFor_ = 0.0;
    showing_ = true;
    if (captionText) captionText->setText(text_);
    if (captionBox) captionBox->setActive(true);
}

// Real time: a caption that comes with the pause must still go.
void CaptionDisplay::everyFrame() {
    if (!showing_) return;
    shownFor_ += engine().unscaledDeltaTime();
    const bool sounding = source_ && source_->isPlaying();
    // Both conditions must hold: a 0.4 s blip keeps its caption for 1.5 s, a 3 s jingle until it
    // stops.
    if (shownFor_ >= kMinimumSeconds && !sounding) hide();
}

void CaptionDisplay::hide() {
    showing_ = false;
    source_ = nullptr;
    if (captionBox) captionBox->setActive(false);
}
