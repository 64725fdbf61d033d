/*
 * Mirrors the coin count into its label and keeps the first instance registered.
 */
#include "state/ManagerScript.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

#include <string>

void ManagerScript::setCoins(std::int32_t value) {
    coins = value;
    if (CoinsTxt) CoinsTxt->setText(std::to_string(value));
}

void ManagerScript::onCreate() {
    if (instance_) {
        engine().destroy(object());
        // Without this return the duplicate would take over instance_.
        return;
    }
    instance_ = this;
    engine().keepAcrossLoads(object());
}
