#pragma once
// Base of the three delegate holders: each finds its one live instance on
// demand. Nothing in the game calls them; they exist for scene data that
// looks them up.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

template <class Self>
class DelegateHolder : public ww::Component {
public:
    // The stored instance, refreshed with the first active component of this
    // class (or a derived one) when it is empty or destroyed; empty when
    // there is none.
    static Self* Instance() {
        if (!instance && ww::Engine::exists()) instance = ww::Engine::current().findFirst<Self>();
        return instance.get();
    }

private:
    inline static ww::Ref<Self> instance;
};
