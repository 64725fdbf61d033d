/*
 * Holds delayed calls and suspended routines, and lets run() fire those that are due, calls before
 * routines. Each routine entry sits on the heap, so pointers to it survive when a routine starts
 * another one. Stopping only marks an entry. sweep() destroys it later, and the other methods hold
 * the sweep back while depth_ shows that a routine is executing or run() is walking its list.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"

#include <algorithm>

namespace ww {

double routineClockNow() { return Engine::exists() ? Engine::current().gameTime() : 0.0; }

void Scheduler::callLater(Component& target, std::string name, double due, const OpArg& arg) {
    calls_.push_back({Ref<Component>(target), std::move(name), due, arg, nextOrder_++});
}

void Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    routines_.push_back(std::make_unique<Entry>(Entry{h, Ref<Component>(owner), &owner}));
    Entry* e = routines_.back().get();
    resume(*e);
    if (depth_ == 0) sweep();
}

void Scheduler::resume(Entry& e) {
    e.running = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
}

// Compares addresses only and does not dereference the owner. A routine may stop itself here: it
// is marked, runs on to its next wait and is destroyed by a later sweep.
void Scheduler::stopRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->ownerKey == &owner) e->cancelled = true;
    if (depth_ == 0) sweep();
}

void Scheduler::sweep() {
    std::erase_if(routines_, [](const std::unique_ptr<Entry>& e) {
        // A coroutine must not be destroyed while it executes.
        if (e->running) return false;
        if (e->cancelled || e->handle.done() || !e->owner) {
            e->handle.destroy();
            return true;
        }
        return false;
    });
}

std::size_t Scheduler::liveRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) {
        return !e->cancelled && !e->handle.done() && e->owner;
    }));
}

void Scheduler::run(double now) {
    // Delayed calls, earliest first; those scheduled while running wait for
    // the next frame even with a delay of zero.
    std::vector<Call> due;
    std::vector<Call> later;
    for (auto& c : calls_) (c.due <= now + kEpsilon ? due : later).push_back(std::move(c));
    calls_ = std::move(later);
    // std::sort is not stable, so the queue order settles ties: two calls due at 1.0 run in the
    // order they were queued.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : due)
        if (Component* target = c.target.get()) target->invoke(c.name, c.arg);

    // Routines: only those waiting when this phase began; one that waits
    // again now resumes in a later frame.
    std::vector<Entry*> ready;
    for (auto& e : routines_) {
        if (e->cancelled || e->handle.done() || !e->owner) continue;
        const auto& p = e->handle.promise();
        if (p.waitsFrame || p.wakeAt <= now + kEpsilon) ready.push_back(e.get());
    }
    ++depth_;
    for (Entry* e : ready) {
        // An earlier routine in this pass may have stopped this one or ended its owner. The entry
        // still exists, because depth_ blocks the sweep.
        if (e->cancelled || !e->owner) continue;
        // The flag alone makes an entry ready, so it is cleared before the routine runs and can
        // wait anew.
        e->handle.promise().waitsFrame = false;
        resume(*e);
    }
    --depth_;
    sweep();
}

void Scheduler::dropCallsOfDeadTargets() {
    std::erase_if(calls_, [](const Call& c) { return !c.target; });
}

void Scheduler::clear() {
    calls_.clear();
    for (auto& e : routines_) e->cancelled = true;
    if (depth_ == 0) sweep();
}

}  // namespace ww
