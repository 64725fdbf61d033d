#pragma once
// A camera renders the scene from its object's transform, looking along +z.
// Of the enabled cameras on active objects, the one with the highest
// `depth` renders (ties: the first created).

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace ww {

class Camera : public Component {
public:
    Camera();
    Camera(const Camera& other);

    // Vertical field of view in degrees, for a landscape window. In portrait
    // the renderer widens it so the horizontal view stays as wide.
    float fieldOfView = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 400.0f;
    glm::vec4 clearColor{0.55f, 0.7f, 0.85f, 1.0f};
    int depth = 0;

    // The camera that renders now, or nullptr.
    static Camera* main();

    // Projection and view for a viewport of `aspect` (width / height).
    glm::mat4 projection(float aspect) const;
    glm::mat4 view() const;
    float verticalFovFor(float aspect) const;

    // Creation order among components (copies are newer than their original).
    std::uint64_t serial() const { return serial_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t serial_;
};

}  // namespace ww
