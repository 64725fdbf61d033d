#include "scenes/SplashScene.h"

#include "menus/SplashScript.h"
#include "platform/anim/Animation.h"
#include "platform/anim/PropertyClip.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

constexpr glm::vec4 kBackground{0.08f, 0.10f, 0.14f, 1.0f};
constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.12f, 1.0f};

// The title fades in over the first second and stays.
std::shared_ptr<ww::PropertyClip> fadeInClip() {
    auto clip = std::make_shared<ww::PropertyClip>("SplashFadeIn", 1.0f, false);
    clip->addAlphaKey("", 0.0f, 0.0f);
    clip->addAlphaKey("", 1.0f, 1.0f);
    return clip;
}

}  // namespace

void buildSplashScene(ww::Scene& scene) {
    ww::Engine& e = scene.engine();
    auto& splash = scene.create("Splash");
    splash.addComponent<SplashScript>();
    splash.addComponent<ww::Camera>().clearColor = kBackground;

    auto& canvas = ui::canvas(e, "SplashCanvas");
    auto& card = ui::fill(e, canvas, "Card");
    ui::image(card, kBackground);
    auto& title = ui::fill(e, card, "Title");
    ui::text(e, title, "Name", "WRENCHWORKS", 96.0f, ww::TextAlign::middleCenter, kAccent).bold = true;
    auto& tagline = ui::element(e, card, "Tagline", {0.5f, 0.5f}, {0.0f, 90.0f}, {900.0f, 60.0f});
    ui::text(e, tagline, "Text", "Fix it. Paint it. Drive it.", 32.0f, ww::TextAlign::middleCenter);

    auto& anim = title.addComponent<ww::Animation>();
    anim.addClip(fadeInClip());
    anim.playAutomatically = true;
}

}  // namespace scenes
