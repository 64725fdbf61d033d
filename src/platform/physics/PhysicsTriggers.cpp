// Trigger enters and exits, from the contact manifolds of the step just
// taken: ghost objects' overlaps are AABB-only and fire early, while a
// manifold point at a negative distance is a true overlap, sees kinematic
// bodies too, and stays while a body sleeps inside.

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <iterator>

namespace ww {

using namespace physics_detail;

void PhysicsWorld::Impl::collectTriggerEvents() {
    SlotPairs now = currentOverlaps();
    SlotPairs left, entered;
    std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(left));
    std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(),
                        std::back_inserter(entered));
    overlaps = std::move(now);
    if (left.empty() && entered.empty()) return;

    auto exits = toEvents(left);
    auto enters = toEvents(entered);
    deliver(exits, false);
    deliver(enters, true);
}

// (trigger slot id, member slot id) for every collider on a rigid body that
// overlaps a trigger now, sorted and unique.
PhysicsWorld::Impl::SlotPairs PhysicsWorld::Impl::currentOverlaps() const {
    SlotPairs now;
    const auto isTrigger = [](const btCollisionObject* o) {
        return o->getUserIndex() == kColliderSlot &&
               static_cast<const ColliderSlot*>(o->getUserPointer())->trigger;
    };
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool otherIsBody0 = !isTrigger(a);
        if (otherIsBody0 && !isTrigger(b)) continue;
        const auto* trigger = static_cast<const ColliderSlot*>((otherIsBody0 ? b : a)->getUserPointer());
        const btCollisionObject* other = otherIsBody0 ? a : b;
        // Only colliders on rigid bodies enter triggers.
        if (other->getUserIndex() != kBodySlot) continue;
        const auto* body = static_cast<const BodySlot*>(other->getUserPointer());
        if (body->id == trigger->ownerBodyId) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() >= 0.0f) continue;
            const ColliderSlot* member = body->memberAt(otherIsBody0 ? pt.m_index0 : pt.m_index1);
            if (member) now.emplace_back(trigger->id, member->id);
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    return now;
}

PhysicsWorld::Impl::ColliderEvents PhysicsWorld::Impl::toEvents(const SlotPairs& pairs) const {
    ColliderEvents events;
    for (const auto& [t, o] : pairs) {
        auto ti = colliderById.find(t);
        auto oi = colliderById.find(o);
        // A collider that stopped running left without a report.
        if (ti == colliderById.end() || oi == colliderById.end()) continue;
        events.emplace_back(Ref<Collider>(ti->second->collider), Ref<Collider>(oi->second->collider));
    }
    return events;
}

void PhysicsWorld::Impl::deliver(ColliderEvents& events, bool enter) {
    for (auto& [triggerRef, otherRef] : events) {
        // An earlier handler may have switched either side off, or destroyed it.
        Collider* trigger = triggerRef.get();
        Collider* other = otherRef.get();
        if (!trigger || !other || !Access::slot(*trigger) || !Access::slot(*other)) continue;
        SceneObject& object = trigger->object();
        for (std::size_t k = 0; k < object.components().size(); ++k) {
            if (!triggerRef || !otherRef || !Access::slot(*trigger) || !Access::slot(*other)) break;
            Component& c = *object.components()[k];
            if (!Lifecycle::runnable(c)) continue;
            if (enter) {
                Lifecycle::triggerEnter(c, *other);
            } else {
                Lifecycle::triggerExit(c, *other);
            }
        }
    }
}

}  // namespace ww
