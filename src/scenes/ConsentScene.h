#pragma once

namespace ww {
class Scene;
}

namespace scenes {

inline constexpr const char* kConsentScene = "ConsentScene";

// The consent card: what the advertising stand-in does and what is kept on
// this computer, with Accept, Decline and Privacy policy.
void buildConsentScene(ww::Scene& scene);

}  // namespace scenes
