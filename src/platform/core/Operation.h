#pragma once
// Named operations: the names through which delayed calls, animation events
// and UI bindings reach a component, as scene data does in an editor.
//
// A component class lists its operations once:
//
//   std::span<const ww::Operation> operations() const override {
//       static constexpr ww::Operation ops[] = {
//           ww::op<&manageTask::hideBar>("hideBar"),
//       };
//       return ops;
//   }
//
// Supported signatures: void(), void(int), void(float), void(bool),
// void(SceneObject&). An unknown name or an argument of the wrong kind is a
// scene-data fault: logged once with the class and the name, never a crash.

#include <span>
#include <string_view>
#include <type_traits>

namespace ww {

class Component;
class SceneObject;

// The argument a binding carries: what an editor would set on the binding.
struct OpArg {
    enum class Kind { none, integer, real, boolean, object };
    Kind kind = Kind::none;
    int i = 0;
    float f = 0.0f;
    bool b = false;
    SceneObject* object = nullptr;

    static OpArg none() { return {}; }
    static OpArg integer(int v) { return {Kind::integer, v, 0.0f, false, nullptr}; }
    static OpArg real(float v) { return {Kind::real, 0, v, false, nullptr}; }
    static OpArg boolean(bool v) { return {Kind::boolean, 0, 0.0f, v, nullptr}; }
    static OpArg of(SceneObject& o) { return {Kind::object, 0, 0.0f, false, &o}; }
};

struct Operation {
    std::string_view name;
    OpArg::Kind expects;
    void (*call)(Component&, const OpArg&);
};

namespace detail {

template <class M>
struct MemberTraits;

template <class C>
struct MemberTraits<void (C::*)()> {
    using Class = C;
    static constexpr OpArg::Kind kind = OpArg::Kind::none;
};
template <class C>
struct MemberTraits<void (C::*)(int)> {
    using Class = C;
    static constexpr OpArg::Kind kind = OpArg::Kind::integer;
};
template <class C>
struct MemberTraits<void (C::*)(float)> {
    using Class = C;
    static constexpr OpArg::Kind kind = OpArg::Kind::real;
};
template <class C>
struct MemberTraits<void (C::*)(bool)> {
    using Class = C;
    static constexpr OpArg::Kind kind = OpArg::Kind::boolean;
};
template <class C>
struct MemberTraits<void (C::*)(SceneObject&)> {
    using Class = C;
    static constexpr OpArg::Kind kind = OpArg::Kind::object;
};

template <auto Method>
void invokeMember(Component& target, const OpArg& arg) {
    using Traits = MemberTraits<decltype(Method)>;
    auto& self = static_cast<typename Traits::Class&>(target);
    if constexpr (Traits::kind == OpArg::Kind::none) {
        (self.*Method)();
    } else if constexpr (Traits::kind == OpArg::Kind::integer) {
        (self.*Method)(arg.i);
    } else if constexpr (Traits::kind == OpArg::Kind::real) {
        (self.*Method)(arg.f);
    } else if constexpr (Traits::kind == OpArg::Kind::boolean) {
        (self.*Method)(arg.b);
    } else {
        (self.*Method)(*arg.object);
    }
}

}  // namespace detail

template <auto Method>
constexpr Operation op(std::string_view name) {
    return {name, detail::MemberTraits<decltype(Method)>::kind, &detail::invokeMember<Method>};
}

}  // namespace ww
