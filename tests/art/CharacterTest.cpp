/*
 * Builds the mechanic for each gender and measures the result: joint names and parents, stance,
 * triangle count, face winding, materials and clothing UVs, then the outfit textures and cap
 * colours that dress it. The free helpers flatten the object tree below a root into a list, and
 * the name lookups, bounds and triangle counts are taken from that list. The parameterised fixture
 * gives each test its own engine, material set and rig, so a test may re-dress its mechanic
 * without touching another. Tests that read the log clear it first, because the log is shared by
 * the whole process.
 */
#include "art/Character.h"

#include "art/CharacterMeshes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using art::Gender;

// Walks depth first with the parent ahead of its children, so the first entry is the object the
// walk began at.
void collect(ww::SceneObject& o, std::vector<ww::SceneObject*>& out) {
    out.push_back(&o);
    for (ww::Transform* c : o.transform().children()) collect(c->object(), out);
}

std::vector<ww::SceneObject*> rigOf(ww::SceneObject& root) {
    std::vector<ww::SceneObject*> all;
    collect(root, all);
    return all;
}

std::vector<ww::SceneObject*> named(ww::SceneObject& root, std::string_view name) {
    std::vector<ww::SceneObject*> out;
    for (ww::SceneObject* o : rigOf(root))
        if (o->name() == name) out.push_back(o);
    return out;
}

// Null when nothing carries the name; when several objects share it, the first in tree order wins.
// The search stays below `root`, so two mechanics in one engine don't get mixed up.
ww::SceneObject* part(ww::SceneObject& root, std::string_view name) {
    auto found = named(root, name);
    return found.empty() ? nullptr : found.front();
}

// World-space bounds of every vertex drawn under `root`.
struct Bounds {
    // Starts inside out, with min above max, so the first vertex sets both corners. If no vertex
    // is accepted the box stays inverted.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{-std::numeric_limits<float>::max()};
};

Bounds worldBounds(ww::SceneObject& root,
                   const std::function<bool(const ww::SceneObject&)>& include = nullptr) {
    // An empty `include` accepts every object. A rejected object loses only its own mesh: its
    // children are separate entries in the flat list and are asked about on their own.
    Bounds b;
    for (ww::SceneObject* o : rigOf(root)) {
        const auto* r = o->getComponent<ww::MeshRenderer>();
        if (!r || !r->mesh || (include && !include(*o))) continue;
        for (const ww::Vertex& v : r->mesh->vertices) {
            const glm::vec3 p = o->transform().transformPoint(v.position);
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

// Counts a mesh once for each renderer that draws it, so a mesh shared by two limbs weighs twice,
// as it does when drawn.
std::size_t triangles(ww::SceneObject& root) {
    std::size_t n = 0;
    for (ww::SceneObject* o : rigOf(root))
        if (const auto* r = o->getComponent<ww::MeshRenderer>(); r && r->mesh) n += r->mesh->triangleCount();
    return n;
}

class MechanicRigTest : public ::testing::TestWithParam<Gender> {
protected:
    void SetUp() override { ww::Log::clearRecent(); }

    // The order of these members matters: `root` is built inside `engine` from `materials`, so
    // both must be initialised before it. All three are ready before SetUp runs, so SetUp also
    // drops any log lines written while building.
    ww::Engine engine;
    art::MechanicMaterials materials = art::makeMechanicMaterials(GetParam());
    ww::SceneObject& root = art::buildMechanic(engine, nullptr, GetParam(), materials);
};

TEST_P(MechanicRigTest, JointsAreNamedAndParentedAsDocumented) {
    for (const art::MechanicJoint& j : art::kMechanicJoints) {
        SCOPED_TRACE(std::string(j.name));
        const auto found = named(root, j.name);
        ASSERT_EQ(found.size(), 1u) << "the animator finds joints by name, so each must be unique";
        const ww::SceneObject* parent = found.front()->parentObject();
        ASSERT_NE(parent, nullptr);
        // An empty parent name marks a joint that hangs directly from the rig's root object.
        if (j.parent.empty())
            EXPECT_EQ(parent, &root);
        else
            EXPECT_EQ(parent->name(), j.parent);
    }
    for (const auto& j : art::kMechanicJoints) {
        // The two tool joints are left out of the identity check, so they may carry a resting
        // rotation. For the others the comparison is exact, and glm::quat takes w first, which
        // makes (1, 0, 0, 0) the identity.
        if (j.name == "RightHandTool" || j.name == "LeftHandTool") continue;
        EXPECT_EQ(part(root, j.name)->transform().localRotation(), glm::quat(1, 0, 0, 0))
            << j.name << ": clips write whole local rotations, so the rest pose must be the identity";
    }
}

TEST_P(MechanicRigTest, StandsOnItsFeetAboutOnePointEightTallFacingForward) {
    const Bounds all = worldBounds(root);
    EXPECT_NEAR(all.min.y, 0.0f, 0.01f);
    EXPECT_GT(all.max.y, 1.70f);
    EXPECT_LT(all.max.y, 1.90f);

    // Toes and the cap's brim point along +z.
    const Bounds feet = worldBounds(root, [](const ww::SceneObject& o) { return o.name() == "RightFoot"; });
    // The foot must reach more than twice as far forward of z = 0 as behind it: with a heel at
    // -0.08 the toe has to pass 0.16. A foot built back to front fails.
    EXPECT_GT(feet.max.z, 2.0f * -feet.min.z);
    const Bounds cap = worldBounds(root, [](const ww::SceneObject& o) { return o.name() == "Cap"; });
    EXPECT_GT(cap.max.z, -cap.min.z + 0.05f);
}

TEST_P(MechanicRigTest, StaysWithinTheTriangleBudget) {
    // The garage view test keeps the rest of the scene under 20000 of about 25k triangles, and
    // 3000 for the mechanic fits in what is left. The lower limit catches a rig that lost much of
    // its geometry.
    EXPECT_LE(triangles(root), 3000u);
    EXPECT_GT(triangles(root), 800u);
}

TEST_P(MechanicRigTest, FacesOfEveryPartAgreeWithTheirNormals) {
    for (ww::SceneObject* o : rigOf(root)) {
        const auto* r = o->getComponent<ww::MeshRenderer>();
        if (!r) continue;
        ASSERT_TRUE(r->mesh) << o->name();
        std::size_t agree = 0, total = 0;
        const ww::Mesh& m = *r->mesh;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const ww::Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            // The cross product gives the side the winding faces. Only the sign of its dot product
            // with the summed vertex normals is used, so neither vector needs unit length.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // A triangle collapsed to a line or point faces nowhere, so it counts neither for nor
            // against the part.
            if (glm::length(face) < 1e-10f) continue;
            ++total;
            if (glm::dot(face, a.normal + b.normal + c.normal) > 0.0f) ++agree;
        }
        // A few triangles may disagree, as can happen where smoothed normals meet a sharp fold: of
        // 200 triangles at least 194 must agree.
        EXPECT_GE(static_cast<double>(agree), 0.97 * total) << o->name() << " has faces turned inside out";
    }
}

TEST_P(MechanicRigTest, ClothingSharesTheOutfitMaterialSoOneTextureDressesAll) {
    const std::set<std::string_view> clothing(art::kClothingParts.begin(), art::kClothingParts.end());
    int clothes = 0;
    for (ww::SceneObject* o : rigOf(root)) {
        const auto* r = o->getComponent<ww::MeshRenderer>();
        if (!r) continue;
        const ww::Material* m = r->material.get();
        if (clothing.count(o->name())) {
            // Compares pointers, not looks: a separate material with equal settings would fail,
            // because changing the shared outfit material would not reach it.
            EXPECT_EQ(m, materials.outfit.get()) << o->name();
            ++clothes;
        } else {
            EXPECT_TRUE(m == materials.skin.get() || m == materials.hair.get() ||
                        m == materials.boots.get() || m == materials.cap.get())
                << o->name() << " draws with a material outside the set";
        }
    }
    // The loop can't notice a clothing part that was never built, so the count of those found has
    // to match the list.
    EXPECT_EQ(clothes, static_cast<int>(art::kClothingParts.size()));
    EXPECT_EQ(part(root, "Cap")->getComponent<ww::MeshRenderer>()->material, materials.cap);

    // dressMechanic gets only the material set, yet the finished parts must show outfit 2, which
    // works because their renderers point at the same outfit material.
    ASSERT_TRUE(art::dressMechanic(materials, 2));
    for (std::string_view name : art::kClothingParts)
        EXPECT_EQ(part(root, name)->getComponent<ww::MeshRenderer>()->material->mainTexture(),
                  materials.outfits[2]);
}

TEST_P(MechanicRigTest, ClothingUvsStayInsideTheirPartOfTheOutfit) {
    using art::mechanic::Region;
    // Names containing "Arm" belong to the sleeves, the three torso parts to the trunk, and
    // whatever is left to the legs. A new clothing part with another kind of name would be
    // measured against the legs.
    auto regionOf = [](std::string_view name) {
        if (name == "Hips" || name == "Spine" || name == "Chest") return Region::Trunk;
        return name.find("Arm") != std::string_view::npos ? Region::Sleeves : Region::Legs;
    };
    for (std::string_view name : art::kClothingParts) {
        const art::mechanic::RegionRect r = art::mechanic::regionRect(regionOf(name));
        const float size = art::mechanic::kOutfitTextureSize;
        // UVs are scaled to texels and kept two texels inside the region, so that filtering at an
        // edge doesn't blend in the neighbouring garment. A region with x0 = 0 and w = 128 allows
        // 2 to 126.
        for (const ww::Vertex& v : part(root, name)->getComponent<ww::MeshRenderer>()->mesh->vertices) {
            ASSERT_GE(v.uv.x * size, r.x0 + 2.0f) << name;
            ASSERT_LE(v.uv.x * size, r.x0 + r.w - 2.0f) << name;
            ASSERT_GE(v.uv.y * size, r.y0 + 2.0f) << name;
            ASSERT_LE(v.uv.y * size, r.y0 + r.h - 2.0f) << name;
        }
    }
}

// Runs each MechanicRigTest case once per gender and ends its name in Male or Female instead of an
// index.
INSTANTIATE_TEST_SUITE_P(BothGenders, MechanicRigTest, ::testing::Values(Gender::Male, Gender::Female),
                         [](const auto& info) { return info.param == Gender::Male ? "Male" : "Female"; });

TEST(MechanicRig, MaleAndFemaleHaveDistinctSilhouettes) {
    ww::Engine engine;
    ww::SceneObject& male =
        art::buildMechanic(engine, nullptr, Gender::Male, art::makeMechanicMaterials(Gender::Male));
    ww::SceneObject& female =
        art::buildMechanic(engine, nullptr, Gender::Female, art::makeMechanicMaterials(Gender::Female));
    // Both mechanics stand at the origin, so the world x of the right upper arm measures half the
    // shoulder width.
    auto shoulders = [](ww::SceneObject& r) { return part(r, "RightUpperArm")->transform().position().x; };
    EXPECT_GT(shoulders(male), shoulders(female) + 0.02f);
    // Her ponytail hangs well behind the head; his short hair stays close to it.
    auto hairBehind = [](ww::SceneObject& r) {
        // The mechanic faces +z, so negating the smallest z turns the reach behind the head into a
        // positive distance.
        return -worldBounds(r, [](const ww::SceneObject& o) { return o.name() == "Hair"; }).min.z;
    };
    EXPECT_GT(hairBehind(female), hairBehind(male) + 0.08f);
    EXPECT_GT(worldBounds(male).max.y, worldBounds(female).max.y);
}

TEST(MechanicRig, MissingMaterialsAreReplacedWithALogLine) {
    ww::Log::clearRecent();
    ww::Engine engine;
    // A default material set holds null pointers, so each renderer's material has to come from the
    // builder's own replacements.
    ww::SceneObject& root = art::buildMechanic(engine, nullptr, Gender::Female, art::MechanicMaterials{});
    for (ww::SceneObject* o : rigOf(root)) {
        if (const auto* r = o->getComponent<ww::MeshRenderer>()) {
            EXPECT_TRUE(r->material) << o->name();
        }
    }
    EXPECT_TRUE(ww::Log::contains("lack the outfit material"));
    EXPECT_TRUE(ww::Log::contains("lack the cap material"));
}

// ---- outfits ----

glm::vec3 meanColour(const ww::Texture& t) {
    // Adds up the colour channels without alpha, then scales to 0..1. A 256 by 256 texture filled
    // with red 128 gives 128 / 255, about 0.5. The texture must have at least one pixel.
    glm::dvec3 sum(0.0);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) sum += glm::dvec3(glm::vec3(t.pixel(x, y)));
    return glm::vec3(sum / (255.0 * t.width * t.height));
}

TEST(MechanicOutfits, FourDistinctDeterministicTexturesPerGender) {
    std::vector<ww::TexturePtr> all;
    for (Gender g : {Gender::Male, Gender::Female}) {
        const art::MechanicMaterials m = art::makeMechanicMaterials(g);
        for (int i = 0; i < art::kOutfitCount; ++i) {
            const ww::TexturePtr& t = m.outfits[static_cast<std::size_t>(i)];
            ASSERT_TRUE(t);
            EXPECT_EQ(t->width, 256);
            EXPECT_EQ(t->height, 256);
            // Building the same outfit again must give identical bytes, not merely a similar
            // picture.
            EXPECT_EQ(t->rgba, art::makeOutfitTexture(g, i)->rgba)
                << "outfit " << i << " is not reproducible";
            all.push_back(t);
        }
        EXPECT_EQ(m.outfit->mainTexture(), m.outfits[0]) << "a fresh set wears outfit 0";
    }
    // Compares each pair once, across genders as well: four outfits for each of two genders make
    // 28 pairs. A distance of 0.04 equals about 10 of 255 levels in a single channel.
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            EXPECT_GT(glm::distance(meanColour(*all[a]), meanColour(*all[b])), 0.04f)
                << all[a]->name << " and " << all[b]->name << " look alike";
}

TEST(MechanicOutfits, UnknownOutfitTextureFallsBackToOutfitZero) {
    ww::Log::clearRecent();
    EXPECT_EQ(art::makeOutfitTexture(Gender::Male, 9)->rgba, art::makeOutfitTexture(Gender::Male, 0)->rgba);
    EXPECT_TRUE(ww::Log::contains("outfit 9 does not exist"));
}

TEST(MechanicOutfits, CapColourFollowsTheOutfit) {
    // Outfit 7 lies outside the range and gets the same red as outfit 3, unlike the textures,
    // where an unknown number falls back to outfit 0.
    const struct {
        int outfit;
        glm::vec4 colour;
    } cases[] = {
        {0, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}, {2, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {3, {1, 0, 0, 1}}, {7, {1, 0, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(art::capColor(c.outfit), c.colour) << "outfit " << c.outfit;

    const art::MechanicMaterials m = art::makeMechanicMaterials(Gender::Male);
    EXPECT_EQ(m.cap->color(), art::capColor(0));
    // The set is const, but its pointers lead to materials that can change, so each pass
    // re-dresses the same cap and outfit.
    for (int outfit = 0; outfit < art::kOutfitCount; ++outfit) {
        ASSERT_TRUE(art::dressMechanic(m, outfit));
        EXPECT_EQ(m.cap->color(), art::capColor(outfit));
        EXPECT_EQ(m.outfit->mainTexture(), m.outfits[static_cast<std::size_t>(outfit)]);
    }
}

TEST(MechanicOutfits, DressingInAnUnknownOutfitChangesNothing) {
    ww::Log::clearRecent();
    const art::MechanicMaterials m = art::makeMechanicMaterials(Gender::Female);
    // Puts on outfit 1 first, so that a silent fallback to outfit 0 would show up as a change. The
    // bad values sit just outside the valid 0 to 3.
    ASSERT_TRUE(art::dressMechanic(m, 1));
    for (int bad : {-1, 4}) {
        EXPECT_FALSE(art::dressMechanic(m, bad));
        EXPECT_EQ(m.outfit->mainTexture(), m.outfits[1]);
        EXPECT_EQ(m.cap->color(), art::capColor(1));
    }
    EXPECT_TRUE(ww::Log::contains("outfit 4 does not exist"));
    // Outfit 0 is a valid number, but an empty set has nothing to dress, so the call must report
    // failure.
    EXPECT_FALSE(art::dressMechanic(art::MechanicMaterials{}, 0));
}

}  // namespace
