#pragma once
// On a dialog's root: from the moment one of its closing clips starts, the
// dialog (its shade included) takes no more pointers, so what lies behind it
// answers a tap at once rather than when the dialog is hidden a moment
// later. It takes them again each time it is shown.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace ww {

class Animation;

class PointerGate : public Component {
public:
    // Whose clips close the dialog; empty: the Animation on this object.
    Ref<Animation> animation;
    std::vector<std::string> closingClips;

    // A closing clip has started since the dialog was last shown.
    bool closing() const;

protected:
    void onEnable() override;

private:
    Animation* watched() const;

    unsigned shownAt_ = 0;  // the animation's generation when it was last shown
};

}  // namespace ww
