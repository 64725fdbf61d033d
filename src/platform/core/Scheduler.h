#pragma once
// Delayed calls by name and routine waits, both counted in game time.

#include "platform/core/Operation.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace ww {

class Component;

class Scheduler {
public:
    // Game times closer than this count as equal, so that summed frame deltas
    // (30 x 1/60) still reach a wait of 0.5 s in the frame they should.
    static constexpr double kEpsilon = 1e-9;

    void callLater(Component& target, std::string name, double dueTime, const OpArg& arg);
    void start(Component& owner, Routine routine);
    // Ends the routines of `owner` (all components of an object, on
    // deactivation or destruction).
    void stopRoutines(const Component& owner);
    // Runs due delayed calls, then resumes due routines.
    void run(double now);
    void clear();
    // Forgets delayed calls whose component is gone (a scene ended).
    void dropCallsOfDeadTargets();

    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t liveRoutines() const;

private:
    struct Call {
        Ref<Component> target;
        std::string name;
        double due;
        OpArg arg;
        std::uint64_t order;
    };
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;
        bool cancelled = false;
        bool running = false;
    };
    void resume(Entry& e);
    void sweep();

    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Entry>> routines_;
    std::uint64_t nextOrder_ = 0;
    int depth_ = 0;
};

}  // namespace ww
