#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A component of N bytes of payload that knows what it should hold.
template <std::size_t N>
struct Payload : ww::Component {
    explicit Payload(unsigned char seed) : seed(seed) { std::memset(bytes, seed, N); }
    bool intact() const {
        for (unsigned char b : bytes)
            if (b != seed) return false;
        return true;
    }
    unsigned char seed;
    unsigned char bytes[N];
};

struct alignas(64) Aligned : ww::Component {
    double lane[8] = {};
};

// Components of many sizes, freed and made again in a mixed order, never
// share storage and keep their alignment.
TEST(ComponentPoolTest, ComponentsOfEverySizeKeepTheirOwnStorage) {
    ww::Engine engine;
    std::vector<ww::SceneObject*> objects;
    auto fill = [&](unsigned char seed) {
        auto& o = engine.createObject("o");
        o.addComponent<Payload<1>>(seed);
        o.addComponent<Payload<40>>(seed);
        o.addComponent<Payload<200>>(seed);
        o.addComponent<Payload<460>>(seed);   // the last pooled sizes
        o.addComponent<Payload<2000>>(seed);  // beyond the pool
        o.addComponent<Aligned>();
        objects.push_back(&o);
    };
    for (int i = 0; i < 300; ++i) fill(static_cast<unsigned char>(i));
    for (std::size_t i = 0; i < objects.size(); i += 2) engine.destroy(*objects[i]);
    engine.frame(0.0);  // destruction happens at the end of the frame
    for (int i = 0; i < 300; ++i) fill(static_cast<unsigned char>(i + 7));

    std::size_t checked = 0;
    for (const ww::Component* c : engine.findAll<ww::Component>(true)) {
        bool intact = true;
        if (auto* p = dynamic_cast<const Payload<1>*>(c)) intact = p->intact();
        if (auto* p = dynamic_cast<const Payload<40>*>(c)) intact = p->intact();
        if (auto* p = dynamic_cast<const Payload<200>*>(c)) intact = p->intact();
        if (auto* p = dynamic_cast<const Payload<460>*>(c)) intact = p->intact();
        if (auto* p = dynamic_cast<const Payload<2000>*>(c)) intact = p->intact();
        EXPECT_TRUE(intact) << c->className();
        if (dynamic_cast<const Aligned*>(c)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 64, 0u);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 450u * 6u);
}

}  // namespace
