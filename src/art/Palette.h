#pragma once
// The game's colours, in one place so the garage, the cars and the yard
// read as one world. Components are 0..1, straight alpha; vertex colours and
// material colours multiply, so trims and signs use these directly.

#include <glm/glm.hpp>

namespace art::palette {

inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 black{0.02f, 0.02f, 0.025f, 1.0f};

// Car paints offered by the paint dialog, in order. Saturated and far apart
// in hue, so each reads plainly on the body under the garage light.
inline constexpr glm::vec4 paintRed{0.80f, 0.06f, 0.05f, 1.0f};
inline constexpr glm::vec4 paintBlue{0.06f, 0.24f, 0.85f, 1.0f};
inline constexpr glm::vec4 paintYellow{0.98f, 0.78f, 0.04f, 1.0f};
inline constexpr glm::vec4 paintGreen{0.07f, 0.62f, 0.18f, 1.0f};
inline constexpr glm::vec4 paintPurple{0.50f, 0.12f, 0.72f, 1.0f};

// The garage cars' body before painting: a pale silver that the clean and
// the stained texture both tint.
inline constexpr glm::vec4 bodyBase{0.86f, 0.87f, 0.89f, 1.0f};
inline constexpr glm::vec4 trim{0.10f, 0.10f, 0.11f, 1.0f};
inline constexpr glm::vec4 glass{0.10f, 0.14f, 0.19f, 1.0f};
inline constexpr glm::vec4 tyre{0.16f, 0.16f, 0.17f, 1.0f};
inline constexpr glm::vec4 chrome{0.82f, 0.84f, 0.87f, 1.0f};
inline constexpr glm::vec4 lensBroken{0.30f, 0.30f, 0.30f, 1.0f};
inline constexpr glm::vec4 lensRepaired{1.0f, 0.98f, 0.90f, 1.0f};
inline constexpr glm::vec3 lensGlow{1.6f, 1.5f, 1.2f};
inline constexpr glm::vec4 tailLight{0.75f, 0.05f, 0.05f, 1.0f};

// Garage.
inline constexpr glm::vec4 concrete{0.72f, 0.72f, 0.70f, 1.0f};
inline constexpr glm::vec4 wallPaint{0.80f, 0.82f, 0.84f, 1.0f};
inline constexpr glm::vec4 steelBlue{0.16f, 0.32f, 0.55f, 1.0f};
inline constexpr glm::vec4 safetyYellow{0.98f, 0.76f, 0.08f, 1.0f};
inline constexpr glm::vec4 toolRed{0.78f, 0.10f, 0.08f, 1.0f};
inline constexpr glm::vec4 darkSteel{0.28f, 0.30f, 0.33f, 1.0f};
inline constexpr glm::vec4 steel{0.62f, 0.64f, 0.67f, 1.0f};
inline constexpr glm::vec4 wood{0.62f, 0.44f, 0.26f, 1.0f};
inline constexpr glm::vec4 rubber{0.09f, 0.09f, 0.10f, 1.0f};
inline constexpr glm::vec4 drumBlue{0.10f, 0.30f, 0.62f, 1.0f};
inline constexpr glm::vec4 drumRed{0.70f, 0.12f, 0.10f, 1.0f};
inline constexpr glm::vec4 lampWarm{1.0f, 0.95f, 0.80f, 1.0f};
inline constexpr glm::vec4 signBlue{0.08f, 0.18f, 0.42f, 1.0f};
inline constexpr glm::vec4 signOrange{1.0f, 0.55f, 0.05f, 1.0f};

// Markers: bright and emissive so they are seen across the garage.
inline constexpr glm::vec4 markerGreen{0.20f, 1.0f, 0.35f, 1.0f};
inline constexpr glm::vec3 markerGlow{0.25f, 1.2f, 0.4f};
inline constexpr glm::vec4 pointerOrange{1.0f, 0.55f, 0.05f, 1.0f};
inline constexpr glm::vec3 pointerGlow{1.3f, 0.6f, 0.05f};

// Yard.
inline constexpr glm::vec4 grass{0.30f, 0.55f, 0.20f, 1.0f};
inline constexpr glm::vec4 asphalt{0.30f, 0.30f, 0.32f, 1.0f};
inline constexpr glm::vec4 kerbRed{0.80f, 0.12f, 0.10f, 1.0f};
inline constexpr glm::vec4 fence{0.55f, 0.57f, 0.60f, 1.0f};
inline constexpr glm::vec4 leaf{0.18f, 0.45f, 0.16f, 1.0f};
inline constexpr glm::vec4 bark{0.40f, 0.27f, 0.16f, 1.0f};
inline constexpr glm::vec4 gateRed{0.85f, 0.15f, 0.10f, 1.0f};
inline constexpr glm::vec4 parkingBlue{0.10f, 0.35f, 0.90f, 1.0f};

}  // namespace art::palette
