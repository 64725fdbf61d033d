#pragma once
// Non-owning references that read as empty once their target is gone.
//
// Every object a reference may point at (scene objects, transforms,
// components) derives from Referenceable, which owns a small shared handle.
// The handle outlives the target: the target's destructor clears it, so a
// Ref held by a component, a static or a listener registration can never
// call into a destroyed object (the idea of idEntityPtr or a b2BodyId).

#include <memory>
#include <type_traits>

namespace ww {

class Referenceable;

struct RefHandle {
    Referenceable* target = nullptr;
};

class Referenceable {
public:
    Referenceable() : handle_(std::make_shared<RefHandle>(RefHandle{this})) {}
    // A copy is a new object with a handle of its own.
    Referenceable(const Referenceable&) : Referenceable() {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): each keeps its own handle, even from itself
    Referenceable& operator=(const Referenceable&) { return *this; }
    virtual ~Referenceable() { handle_->target = nullptr; }

    const std::shared_ptr<RefHandle>& refHandle() const { return handle_; }

protected:
    // Every Ref to this object reads empty from now on, although the object
    // itself lives a little longer (destroyed objects are freed after all
    // onDestroy hooks of the frame have run).
    void invalidateRefs() { handle_->target = nullptr; }

private:
    std::shared_ptr<RefHandle> handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        if (!target) {
            handle_.reset();
            ptr_ = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<Referenceable, T>) {
            handle_ = target->refHandle();
        } else {
            // Interfaces (listeners) that are not Referenceable themselves:
            // the concrete object must be, and its handle is shared.
            auto* r = dynamic_cast<Referenceable*>(target);
            handle_ = r ? r->refHandle() : nullptr;
        }
        ptr_ = handle_ ? target : nullptr;
    }

    // The target, or nullptr once it has been destroyed.
    T* get() const { return handle_ && handle_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<RefHandle> handle_;
    T* ptr_ = nullptr;
};

}  // namespace ww
