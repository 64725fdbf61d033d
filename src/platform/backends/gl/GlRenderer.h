#pragma once
// The OpenGL 3.3 renderer of the game window, installed as the engine's
// FramePresenter. Free of GL and SDL headers: the app includes it.
//
// Each frame it draws, from Camera::main():
//   - every enabled MeshRenderer on an active object, at its object's world
//     transform, with its material: colour × main texture × vertex colour;
//     lit by one sun with a shadow map (2x2 percentage-closer filtered),
//     hemispheric ambient, a highlight from `glossiness`, plus `emission`;
//     `unlit` materials skip the lighting; `transparent` ones are blended
//     after every opaque object, farthest first; single-sided materials cull
//     back faces (the front face is the one Mesh.h defines);
//   - a light distance fog towards the camera's clear colour, which also
//     fills the sky;
//   - then the UI draw list (window pixels, painter's order) on top.
// Without a camera it clears to dark grey and draws only the UI.
//
// Two qualities (setQuality): low, the default, is built for a software
// rasteriser: the 2x2 shadow filter above, bilinear textures from one mip
// level, no anti-aliasing. High adds soft shadow edges (nine filtered
// lookups), 4x multisampling of the 3D scene, trilinear and anisotropic
// textures, and lighting in linear light with sRGB output.
//
// Built to stay fast on a software rasteriser (Mesa's llvmpipe): shader
// variants per material kind, so nothing unused runs per pixel; ambient,
// sun diffuse, fog and the highlight of matte materials are lit per vertex
// (exact on flat faces; glossiness above 0.5 gets a per-pixel highlight);
// objects outside the view are culled and opaque ones drawn front to back;
// the shadow map of casters that did not move is reused, and so is the whole
// 3D picture of a scene in which nothing changed since the last frame. While
// the camera stands still but something moves (the mechanic at work), the
// picture of everything else is kept, and a frame draws only what changed
// and the ground a moving shadow can cross (setKeepStillObjects).
//
// Lighting comes from the scene's SceneLighting component
// (render/RenderSettings.h), else from defaultSettings().
//
// GPU copies of meshes, textures and font atlases are made on first use and
// freed once their source is gone; a texture whose `revision` changes is
// uploaded again, so changing a shared material's texture shows on every
// object that uses it in the next frame. Broken data (indices beyond the
// vertices, a texture whose pixels do not match its size) is logged once and
// skipped or drawn white. GL errors are checked once a frame (in every
// build: it costs next to nothing); each distinct one is logged once.

#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ResolutionGovernor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ww {

class SdlWindow;
struct UIDrawList;

// What the last frame drew, for tests and benchmarks.
struct GlFrameStats {
    bool cameraFound = false;
    int drawCalls = 0;         // 3D draws in the camera view (opaque + transparent)
    int triangles = 0;         // triangles of those draws
    int culled = 0;            // renderers outside the view
    int shadowDrawCalls = 0;   // draws into the shadow maps: 0 while no caster moved
    int uiQuads = 0;           // UI quads drawn (empty or invisible ones skipped)
    int uiBatches = 0;         // UI draw calls; consecutive quads sharing a texture share one
    bool sceneReused = false;  // the 3D picture is the last one, unchanged (the counts above are its)
    bool stillKept = false;    // the unchanged objects came from the kept picture; only changes were drawn
    int gpuTextures = 0;       // textures the GPU holds for images and meshes after this frame (fonts apart)
    int gpuMeshes = 0;         // meshes the GPU holds after this frame
};

enum class RenderQuality { low, high };

class GlRenderer : public FramePresenter {
public:
    // Fills `list` with this frame's UI; called once per frame after the 3D pass.
    using UiSource = std::function<void(Engine&, UIDrawList&)>;

    // `window`'s GL context must be current (as SdlWindow::create leaves it)
    // and the window must outlive the renderer. Shader failures are logged;
    // ok() then reads false and frames are only cleared.
    explicit GlRenderer(SdlWindow& window);
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    bool ok() const;

    // FramePresenter: render(engine), then swap the window's buffers.
    void present(Engine& engine) override;
    // Draws the frame into the back buffer without showing it. A screenshot
    // must be taken between this and the swap.
    void render(Engine& engine);

    void setUiSource(UiSource source);

    void setQuality(RenderQuality quality);
    RenderQuality quality() const;
    // An object counts as standing still (its shadow kept in the still
    // casters' map, its picture kept) once its mesh and pose have not changed
    // for this many frames.
    static constexpr int kStillAfterFrames = 12;
    // On (the default): keep the picture of unchanged objects between frames
    // as described above. Off: frames draw every object, the same pixels at
    // the full cost (a benchmark's or a test's reference), and leave what is
    // kept for when it is on again.
    void setKeepStillObjects(bool keep);
    // Whether a GL_RENDERER string names a software rasteriser (llvmpipe,
    // softpipe, SwiftShader, Microsoft's GDI renderer): where "auto" quality
    // is low.
    static bool softwareRasteriser(const std::string& glRendererName);

    // The 3D scene's resolution, per cent of the window's width and height
    // (50..100): below 100 it is drawn small and stretched to the window
    // once, with the UI drawn on top at full resolution. Fixed here, or
    // following the frame times (setAutoResolution).
    void setSceneResolution(int percent);
    int sceneResolution() const;
    // On: each present() measures the frame's busy time (from the last swap
    // to the frame drawn, the wait for the display left out) and the scene's
    // resolution follows it between the steps that pay on a software
    // rasteriser (ResolutionGovernor); the log says when it changes. Meant
    // for low quality on a software rasteriser, where a frame's cost is its
    // pixels. Off: the resolution stays where it is.
    void setAutoResolution(bool on);
    // The steps auto resolution takes, from 100 % down, with what each
    // costs relative to the whole picture, as measured (GameplayGarageFrame
    // at each scale, the benchmarks page).
    static const std::vector<ResolutionGovernor::Step>& resolutionSteps();

    // Lighting for scenes without a SceneLighting component.
    RenderSettings& defaultSettings();

    // The back buffer as drawn by the last render(), in drawable pixels:
    // rows top to bottom, RGBA8 with alpha 255. Valid only before the swap
    // (present() swaps; the app's --screenshot renders its last frame once
    // more with render() and then saves it).
    std::vector<std::uint8_t> readPixels(int& width, int& height);
    // readPixels() written as a PNG at `pngPath`. False, with a log line
    // naming the path and the reason, when the file cannot be written.
    bool screenshot(const std::string& pngPath);

    const GlFrameStats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ww
