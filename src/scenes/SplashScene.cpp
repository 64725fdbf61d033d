#include "scenes/SplashScene.h"

#include "art/AppIcon.h"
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

// The badge and the title fade in over the first second and stay.
std::shared_ptr<ww::PropertyClip> fadeInClip() {
    auto clip = std::make_shared<ww::PropertyClip>("SplashFadeIn", 1.0f, false);
    clip->addAlphaKey("", 0.0f, 0.0f);
    clip->addAlphaKey("", 1.0f, 1.0f);
    return clip;
}

// The desktop icon's badge, drawn once at a size that stays sharp on a
// large window (the canvas scales it from 180 reference pixels).
const ww::SpritePtr& badgeSprite() {
    static const ww::SpritePtr sprite = [] {
        auto s = std::make_shared<ww::Sprite>();
        s->name = "Badge";
        s->texture = art::appIconImage(384);
        return s;
    }();
    return sprite;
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
    auto& badge = ui::element(e, card, "Badge", {0.5f, 0.5f}, {0.0f, -175.0f}, {180.0f, 180.0f});
    ui::image(badge, badgeSprite());
    auto& title = ui::fill(e, card, "Title");
    ui::text(e, title, "Name", "WRENCHWORKS", 96.0f, ww::TextAlign::middleCenter, kAccent).bold = true;
    auto& tagline = ui::element(e, card, "Tagline", {0.5f, 0.5f}, {0.0f, 90.0f}, {900.0f, 60.0f});
    ui::text(e, tagline, "Text", "Fix it. Paint it. Drive it.", 32.0f, ww::TextAlign::middleCenter);

    for (ww::SceneObject* o : {&badge, &title}) {
        auto& anim = o->addComponent<ww::Animation>();
        anim.addClip(fadeInClip());
        anim.playAutomatically = true;
    }
}

}  // namespace scenes
