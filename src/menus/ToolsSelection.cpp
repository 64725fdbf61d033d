/*
 * Draws tool tiles as selectable or locked and handles buying from them. setbtns brings each tile
 * and its buy button into line with the stored flag; a purchase uses the same showOwned helper, so
 * the bought tile becomes usable at once. The base class checks the price and stores the sale.
 */
#include "menus/ToolsSelection.h"

#include "menus/mainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

ww::Button* tileButton(ww::SceneObject& tile, const char* owner) {
    auto* b = tile.getComponent<ww::Button>();
    if (!b) ww::Log::error(owner, ": tool tile '", tile.name(), "' has no Button");
    return b;
}

void setChildShown(ww::SceneObject& tile, std::size_t index, bool shown) {
    // A child that comes back null is skipped without a log line, unlike a missing Button.
    if (ww::SceneObject* c = tile.child(index)) c->setActive(shown);
}

}  // namespace

void ToolsSelection::showOwned(int k) {
    if (ww::SceneObject* tile = ww::element(Tools, k, *this, "Tools")) {
        setChildShown(*tile, 0, false);
        if (ww::Button* b = tileButton(*tile, owner())) b->interactable = true;
    }
    if (ww::SceneObject* buy = ww::element(buy_btn, k, *this, "buy_btn")) buy->setActive(false);
}

void ToolsSelection::setbtns() {
    for (int k = 0; k < static_cast<int>(Tools.size()); ++k) {
        const std::int32_t v = loggedFlag(k);
        // A flag other than 0 or 1 matches neither branch, so that tile keeps the look it already
        // has.
        if (v == 1) {
            ww::Log::info("unlocked");
            showOwned(k);
        } else if (v == 0) {
            ww::Log::info("if locked");
            if (ww::SceneObject* tile = ww::element(Tools, k, *this, "Tools")) {
                setChildShown(*tile, 1, true);
                if (ww::Button* b = tileButton(*tile, owner())) b->interactable = false;
            }
            if (ww::SceneObject* buy = ww::element(buy_btn, k, *this, "buy_btn")) buy->setActive(true);
        }
    }
}

void ToolsSelection::Buy_tool(int toolnum) {
    const std::optional<std::int32_t> price = affordablePrice(toolnum);
    if (!price) return;
    showOwned(toolnum);
    const std::int32_t total = charge(toolnum, *price);
    // The sale is already stored at this point, so a missing menu or coin text costs only the
    // display update.
    if (mainMenuHandler::mmh && mainMenuHandler::mmh->CoinsText)
        mainMenuHandler::mmh->CoinsText->setText(std::to_string(total));
    else
        ww::Log::error(owner(), ": no main-menu coin text to update");
}
