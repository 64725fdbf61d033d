#pragma once
// Scene references: the fields of a component that its scene must set, as an
// editor's inspector would. A component class lists the ones it needs once,
// beside its named operations:
//
//   std::span<const ww::SceneRef> references() const override {
//       static constexpr ww::SceneRef refs[] = {
//           ww::sceneRef<&manageTask::levelHandlerScript>("levelHandlerScript"),
//       };
//       return refs;
//   }
//
// The engine checks the list once, when the component is created (see
// Component.h): each field left empty is a scene-data fault, logged once as
// "<class> on '<object>': <field> is not set in the scene". The code then
// uses the field without logging again; a step that needs a missing
// reference is skipped quietly, so a run never stops on scene data.
//
// Supported fields: Ref<T>, std::shared_ptr<T>, T*, and a std::vector of any
// of these (each element is checked and reported as "field[i]").

#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ww {

class Component;
class SceneObject;

struct SceneRef {
    std::string_view name;
    // Appends the names of the empty ones (the field, or "field[i]") to `out`.
    void (*missing)(const Component&, std::string_view name, std::vector<std::string>& out);
};

namespace detail {

template <class M>
struct FieldTraits;

template <class C, class F>
struct FieldTraits<F C::*> {
    using Class = C;
    using Field = F;
};

template <class F>
bool referenceSet(const F& field) {
    if constexpr (std::is_pointer_v<F>)
        return field != nullptr;
    else
        return static_cast<bool>(field);
}

template <class F>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <auto Field>
void missingIn(const Component& target, std::string_view name, std::vector<std::string>& out) {
    using Traits = FieldTraits<decltype(Field)>;
    const auto& field = static_cast<const typename Traits::Class&>(target).*Field;
    if constexpr (IsVector<typename Traits::Field>::value) {
        for (std::size_t i = 0; i < field.size(); ++i)
            if (!referenceSet(field[i])) out.push_back(std::string(name) + "[" + std::to_string(i) + "]");
    } else {
        if (!referenceSet(field)) out.emplace_back(name);
    }
}

}  // namespace detail

template <auto Field>
constexpr SceneRef sceneRef(std::string_view name) {
    return {name, &detail::missingIn<Field>};
}

// The names of the declared references `c` has left empty, in declaration
// order. Reads only; the engine's check at creation logs them.
std::vector<std::string> missingReferences(const Component& c);

// Shows or hides an object that the scene may leave unset, quietly: an
// unset one has been reported at creation if it is required, and is simply
// absent if it is not.
void setActiveIfSet(const Ref<SceneObject>& object, bool active);

// Element `index` of a list the scene fills, or nullptr. An index outside
// the list is a fault of the caller's data and is logged naming the class,
// the object and the field; an empty element was reported at creation.
SceneObject* element(const std::vector<Ref<SceneObject>>& list, int index, const Component& owner,
                     std::string_view field);

}  // namespace ww
