/*
 * Numbers panels from 1 in the order they are enabled.
 */
#include "platform/ui/PanelFocus.h"

namespace ww {

void PanelFocus::onEnable() {
    static long opened = 0;
    openedOrder_ = ++opened;
}

}  // namespace ww
