/*
 * Keeps a panel in its engine's registry while it is enabled, numbered by order of opening.
 */
#include "platform/ui/PanelFocus.h"

#include "platform/core/Registry.h"

namespace ww {

void PanelFocus::onEnable() {
    // Shared by every PanelFocus, so enabling a panel again moves it ahead of the others.
    static long opened = 0;
    openedOrder_ = ++opened;
    Registry<PanelFocus>::of(engine()).add(*this);
}

void PanelFocus::onDisable() { Registry<PanelFocus>::leave(engine(), *this); }

}  // namespace ww
