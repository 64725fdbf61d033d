/*
 * Builds three ready-made interface pieces: the caption line, the note about a web page that did
 * not open, and the saved-game bar with its quit question. Each adds a controlling component to
 * the canvas, creates the visible boxes beneath it, hands the component references to those boxes
 * and their texts, and leaves the boxes hidden. Because the component sits on the canvas and not
 * on a box, hiding a box leaves the component's own object active to show it again.
 */
#include "scenes/UiBuild.h"

#include "art/Palette.h"
#include "platform/core/Engine.h"
#include "platform/services/WebPageNotice.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Image.h"
#include "platform/ui/NoticeBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <vector>
#include "art/UiSprites.h"
#include "ui/CaptionDisplay.h"

namespace scenes::ui {

// The text is a child of the box, so switching the box on or off takes the dark backing and the
// words together. Both start empty and hidden until the display has a caption.
void captions(ww::Engine& e, ww::SceneObject& canvas, glm::vec2 anchor, glm::vec2 position) {
    auto& display = canvas.addComponent<CaptionDisplay>();
    ww::SceneObject& box = element(e, canvas, "Caption", anchor, position, {560.0f, 44.0f});
    image(box, {0.0f, 0.0f, 0.0f, 0.78f});
    display.captionBox = &box;
    display.captionText = &text(e, box, "Text", "", 22.0f);
    box.setActive(false);
}

ww::SceneObject& webPageNotice(ww::Engine& e, ww::SceneObject& canvas) {
    ww::SceneObject& note =
        element(e, canvas, "WebPageNotice", {0.5f, 0.0f}, {0.0f, 190.0f}, {860.0f, 130.0f});
    note.getComponent<ww::RectTransform>()->shrinkToFit = true;  // a long address at a large interface size
    image(note, art::uiSprites().alertBar);
    // The body is centred and smaller than the note, leaving a margin of (860 - 780) / 2 = 40 at
    // each side and (130 - 104) / 2 = 13 above and below.
    ww::SceneObject& body = element(e, note, "Body", {0.5f, 0.5f}, glm::vec2(0.0f), {780.0f, 104.0f});
    auto& notice = canvas.addComponent<ww::WebPageNotice>();
    notice.note = &note;
    notice.text = &text(e, body, "Text", "", 22.0f);
    note.setActive(false);
    return note;
}

namespace {

// The answer buttons of the quit question; each also answers to its keys.
ww::SceneObject& answer(ww::Engine& e, ww::SceneObject& card, ww::NoticeBar& notices, const char* name,
                        const char* label, float x, glm::vec4 colour, const char* operation,
                        std::vector<ww::Key> keys) {
    // The anchor is the card's bottom centre and y runs down, so -28 lifts the button 28 off the
    // lower edge. With x at -150 and 150 and a width of 240, the two answers span -270 to -30 and
    // 30 to 270.
    ww::SceneObject& b = button(e, card, name, label, {0.5f, 1.0f}, {x, -28.0f}, {240.0f, 64.0f},
                                art::uiSprites().pillButton, colour);
    // The operation travels as a plain string, so the compiler cannot catch a name the notice bar
    // does not know.
    onClick(b, notices, operation);
    b.addComponent<ww::ButtonShortcut>().keys = std::move(keys);
    return b;
}

}  // namespace

void savedGameNotices(ww::Engine& e, glm::vec2 anchor, glm::vec2 position) {
    // Its own canvas, over every panel, dialog and loading screen of the scene.
    ww::SceneObject& c = canvas(e, "NoticeCanvas", 1000);
    // One component drives both the bar and the quit question.
    auto& notices = c.addComponent<ww::NoticeBar>();

    // Only its button takes pointers: the controls under the bar stay usable.
    ww::SceneObject& bar = element(e, c, "SavedGameNotice", anchor, position, {900.0f, 84.0f});
    bar.getComponent<ww::RectTransform>()->shrinkToFit = true;  // inside the window at a large interface size
    image(bar, {0.45f, 0.05f, 0.04f, 0.92f});
    // The text runs from 8 to 768 across the 900-wide bar. The button ends 12 short of the right
    // edge and so starts at 776; widening either one uses up the gap of 8.
    ww::SceneObject& body = element(e, bar, "Body", {0.0f, 0.5f}, {8.0f, 0.0f}, {760.0f, 80.0f});
    notices.barText = &text(e, body, "Text", "", 17.0f, ww::TextAlign::middleLeft);
    ww::SceneObject& ok = button(e, bar, "DismissButton", "Dismiss", {1.0f, 0.5f}, {-12.0f, 0.0f},
                                 {112.0f, 48.0f}, art::uiSprites().pillButton, art::palette::steelBlue);
    onClick(ok, notices, "dismiss");
    ok.addComponent<ww::ButtonShortcut>().action = "dismiss_notices";
    notices.bar = &bar;
    bar.setActive(false);

    // Takes every pointer while it is up, so nothing under it is clicked by mistake.
    ww::SceneObject& dialog = fill(e, c, "QuitQuestion");
    image(dialog, {0.0f, 0.0f, 0.0f, 0.6f}, true);
    ww::SceneObject& card = element(e, dialog, "Card", {0.5f, 0.5f}, glm::vec2(0.0f), {820.0f, 290.0f});
    card.getComponent<ww::RectTransform>()->shrinkToFit = true;
    image(card, art::uiSprites().panel, art::palette::white);
    ww::SceneObject& question = element(e, card, "Body", {0.5f, 0.0f}, {0.0f, 24.0f}, {760.0f, 200.0f});
    notices.dialogText = &text(e, question, "Text", "", 22.0f, ww::TextAlign::upperCenter);
    answer(e, card, notices, "QuitQuestionQuit", "Quit (Q)", -150.0f, art::palette::paintRed, "quitGame",
           {ww::Key::Q});
    answer(e, card, notices, "PlayOnButton", "Play on (Esc)", 150.0f, art::palette::steelBlue, "playOn",
           {ww::Key::Escape});
    // The card, question and answers all hang under this object, so it alone is switched to show
    // or hide them.
    notices.dialog = &dialog;
    dialog.setActive(false);
}

}  // namespace scenes::ui
