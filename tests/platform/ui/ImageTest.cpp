/*
 * Checks the values an Image accepts and the quad it puts into the draw list. Fill amount and
 * alpha are held within 0 to 1 when set, and the draw list is built afterwards to see what reaches
 * the renderer. Fill settings count only for an image of the filled type.
 */
#include "platform/ui/Image.h"

#include "platform/core/Log.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

#include <limits>

namespace ww::test {
namespace {

using ImageTest = UITest;

TEST_F(ImageTest, FillAmountIsHeldWithinZeroToOne) {
    Image& bar = element("bar", {0.0f, 0.0f}, {200.0f, 20.0f}).addComponent<Image>();
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{0.3f, 0.3f},
                          {-0.5f, 0.0f},
                          {1.7f, 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f},
                          {0.0f, 0.0f}};
    for (const Case& c : cases) {
        bar.setFillAmount(c.set);
        EXPECT_EQ(bar.fillAmount(), c.expected) << "set " << c.set;
    }

    // Neither 0 nor 1, so a NaN that is refused, leaving the old value, can be told from one that
    // was clamped.
    bar.setFillAmount(0.4f);
    Log::clearRecent();
    bar.setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar.fillAmount(), 0.4f);
    EXPECT_TRUE(Log::contains("fill amount NaN"));
}

TEST_F(ImageTest, DrawsItsSpriteColourAndFill) {
    auto texture = std::make_shared<Texture>("atlas", 4, 4);
    // The sprite is a quarter of the atlas, so the quad must carry the sprite's own uv corners and
    // not 0 to 1.
    auto sprite = std::make_shared<Sprite>(Sprite{"star", texture, {0.5f, 0.0f}, {1.0f, 0.5f}});
    Image& image = element("timer", {10.0f, 20.0f}, {200.0f, 20.0f}).addComponent<Image>();
    image.sprite = sprite;
    image.color = {1.0f, 0.5f, 0.0f, 0.8f};
    image.type = Image::Type::filled;
    image.fillMethod = UIFill::radial360;
    image.fillOrigin = 2;
    image.setFillAmount(0.25f);

    const UIDrawList list = ui().buildDrawList({1280.0f, 720.0f});

    // An assert, because the lines below read the first quad and must not run on an empty list.
    ASSERT_EQ(list.quads.size(), 1u);
    const UIQuad& q = list.quads[0];
    EXPECT_EQ(q.min, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(q.max, glm::vec2(210.0f, 40.0f));
    EXPECT_EQ(q.texture, texture.get());
    EXPECT_EQ(q.uvMin, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(q.uvMax, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(q.color, image.color);
    EXPECT_EQ(q.fill, UIFill::radial360);
    EXPECT_EQ(q.fillOrigin, 2);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.25f);
}

TEST_F(ImageTest, SimpleImageIgnoresFillAndFadesThroughItsAlpha) {
    Image& image = element("overlay", {0.0f, 0.0f}, {1280.0f, 720.0f}).addComponent<Image>();
    image.setFillAmount(0.1f);  // not a filled image: draws whole
    // Sets the alpha through the Fadeable base, the way code that knows nothing of images would.
    // 1.5 is cut to 1, and 0.25 must then arrive in the quad's colour.
    Fadeable& fade = image;
    fade.setAlpha(1.5f);
    EXPECT_EQ(image.color.w, 1.0f);
    fade.setAlpha(0.25f);

    const UIDrawList list = ui().buildDrawList({1280.0f, 720.0f});

    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].fill, UIFill::none);
    EXPECT_EQ(list.quads[0].texture, nullptr);
    EXPECT_FLOAT_EQ(list.quads[0].color.w, 0.25f);
}

}  // namespace
}  // namespace ww::test
