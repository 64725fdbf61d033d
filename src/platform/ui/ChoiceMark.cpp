/*
 * Sets selected on each listed button by comparing its index with chosen(), or -1 when unset.
 */
#include "platform/ui/ChoiceMark.h"

#include "platform/ui/Button.h"

namespace ww {

void ChoiceMark::refresh() {
    const int index = chosen ? chosen() : -1;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (Button* b = choices[i].get()) b->selected = static_cast<int>(i) == index;
}

}  // namespace ww
