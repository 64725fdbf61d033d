/*
 * Keeps the registered canvases and lays each out by walking its object tree; the same walk serves
 * both hit tests and drawing, so the two agree on every rect. A routing pass ends captures whose
 * pointer is gone, passes presses, drags and lifts to handlers, refreshes the hovered control and
 * then runs the followers, in that order. Handler calls run game code that can change the UI, so
 * objects are kept as Ref and checked again before use.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerGate.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIStyle.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace ww {
namespace {

// Walks one canvas's subtree in draw order, laying rects out on the way down.
void walk(const SceneObject& object, const UISpace& parentSpace, bool isRoot,
          const UISystem::GraphicVisitor& visit) {
    // An inactive or doomed object takes its whole subtree with it, so nothing below it is drawn
    // or hit.
    if (!object.activeSelf() || object.destroyRequested()) return;
    UISpace space = parentSpace;
    UIRect rect = parentSpace.rect;
    // The root already has the canvas space, so a RectTransform on it is not applied. A child
    // without one hands its parent's space on to its own children unchanged.
    const RectTransform* rt = isRoot ? nullptr : object.getComponent<RectTransform>();
    if (rt) {
        rect = rt->rectIn(parentSpace);
        space = rt->childSpace(parentSpace);
    }
    for (Graphic* g : object.getComponents<Graphic>()) {
        if (!g->enabled()) continue;
        if (!rt && !isRoot) {
            // Remembers objects by address so that the error is logged once, not on every frame
            // and hit test.
            static std::set<const SceneObject*> reported;
            if (reported.insert(&object).second)
                Log::error("Scene data: UI object '", object.name(), "' has a ", g->className(),
                           " but no RectTransform; it is not drawn");
            continue;
        }
        visit(*g, rect, space.scale);
    }
    for (Transform* child : object.transform().children()) {
        const SceneObject& c = child->object();
        // A nested canvas is registered and walked from its own root; descending here would visit
        // its graphics twice.
        if (c.getComponent<Canvas>()) continue;  // a canvas of its own
        walk(c, space, false, visit);
    }
}

// How a control's graphic shows its state (UIStyle.h).
struct ControlLook {
    ControlState state = ControlState::normal;
    bool selected = false;
};

void collectLooks(const SceneObject& object, bool isRoot,
                  std::unordered_map<const Graphic*, ControlLook>& looks) {
    if (!object.activeSelf() || object.destroyRequested()) return;
    if (!isRoot && object.getComponent<Canvas>()) return;
    // A later entry overwrites an earlier one for the same graphic: sliders win over buttons on
    // the same object, and children win over their parents.
    for (const Button* b : object.getComponents<Button>())
        if (b->enabled() && b->showsState)
            if (const Graphic* g = b->tintTarget()) looks[g] = {b->state(), b->selected};
    for (const Slider* s : object.getComponents<Slider>())
        if (s->enabled() && s->handleRect)
            if (const Graphic* g = s->handleRect->object().getComponent<Graphic>())
                looks[g] = {s->state(), false};
    for (Transform* child : object.transform().children()) collectLooks(child->object(), false, looks);
}

// The image drawn larger in the outline's colour, in its sprite's shape.
void emitOutline(UIDrawList& list, const Graphic& g, const UIRect& rect, float scale,
                 const UIOutline& outline) {
    // Only images get an outline; other graphics show their state by tint alone.
    const auto* image = dynamic_cast<const Image*>(&g);
    if (!image) return;
    // Style widths are in reference pixels, so they are scaled like the rect: width 3 at scale 2
    // moves each edge out by 6, making the quad 12 wider and 12 taller.
    const glm::vec2 grow(outline.width * scale);
    UIQuad q;
    q.min = rect.min - grow;
    q.max = rect.max + grow;
    if (const SpritePtr& sprite = image->sprite) {
        q.uvMin = sprite->uvMin;
        q.uvMax = sprite->uvMax;
        q.texture = sprite->texture.get();
        q.shapeOnly = true;
    }
    q.color = outline.color;
    list.quads.push_back(q);
}

// A null control matches neither cast and is ignored, which lets updateHover pass null for
// "nothing hovered".
void setHovered(Component* control, bool hovered) {
    if (auto* b = dynamic_cast<Button*>(control)) b->hovered = hovered;
    if (auto* s = dynamic_cast<Slider*>(control)) s->hovered = hovered;
}

// The canvas object's own gate still counts, because the gate is checked before the loop stops
// there.
bool insideClosingDialog(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parentObject()) {
        if (const PointerGate* gate = o->getComponent<PointerGate>();
            gate && gate->enabled() && gate->closing())
            return true;
        if (o->getComponent<Canvas>()) break;
    }
    return false;
}

bool hasArea(const UIRect& r) { return r.max.x > r.min.x && r.max.y > r.min.y; }

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(&engine) {}

UISystem* UISystem::find() { return Engine::exists() ? Engine::current().findService<UISystem>() : nullptr; }

void UISystem::addCanvas(Canvas& canvas) {
    // Removing first keeps a single entry per canvas and moves a canvas that is added again to the
    // end, which puts it above others of equal sortOrder.
    removeCanvas(canvas);
    canvases_.emplace_back(canvas);
}

void UISystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void UISystem::addFollower(InputFollower& follower) {
    removeFollower(follower);
    followers_.emplace_back(follower);
}

void UISystem::removeFollower(InputFollower& follower) {
    std::erase_if(followers_, [&](const Ref<InputFollower>& f) { return !f || f.get() == &follower; });
}

std::vector<Canvas*> UISystem::canvasesInOrder() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_)
        if (Canvas* canvas = c.get(); canvas && canvas->isActiveAndEnabled()) out.push_back(canvas);
    // The sort must be stable so that equal sortOrder keeps the registration order. Canvases A(0),
    // B(0), C(-1) come out as C, A, B, and raycast tries B first.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UISystem::forEachGraphic(const Canvas& canvas, glm::vec2 windowSize, const GraphicVisitor& visit) const {
    walk(canvas.object(), RectTransform::canvasSpace(canvas, windowSize), true, visit);
}

Graphic* UISystem::raycastIn(const Canvas& canvas, glm::vec2 point, glm::vec2 windowSize) const {
    Graphic* top = nullptr;
    forEachGraphic(canvas, windowSize, [&](Graphic& g, const UIRect& r, float) {
        // Later in draw order is on top.
        if (g.raycastTarget && r.contains(point) && !insideClosingDialog(g.object())) top = &g;
    });
    return top;
}

Graphic* UISystem::raycast(glm::vec2 point) const {
    const glm::vec2 window = engine_->input().windowSize();
    const std::vector<Canvas*> order = canvasesInOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Graphic* g = raycastIn(**it, point, window)) return g;
    return nullptr;
}

// An inactive handler is passed over and the search goes on upwards. When one object has several
// active handlers, the first in component order is taken.
PointerHandler* UISystem::handlerFor(Graphic& hit) {
    for (const SceneObject* o = &hit.object(); o; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled()) return h;
        }
        if (o->getComponent<Canvas>()) break;  // handlers do not reach across canvases
    }
    return nullptr;
}

// Ended captures are skipped, so an id that presses again in the same frame finds its new capture,
// not the old one. The result points into captures_ and must not be kept across a change to that
// list.
UISystem::Capture* UISystem::captureOf(int pointerId) {
    for (Capture& c : captures_)
        if (c.pointerId == pointerId && !c.ended) return &c;
    return nullptr;
}

const UISystem::Capture* UISystem::captureOf(int pointerId) const {
    return const_cast<UISystem*>(this)->captureOf(pointerId);
}

bool UISystem::isCaptured(int pointerId) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [&](const Capture& c) { return c.pointerId == pointerId; });
}

bool UISystem::pointerOverUI(int pointerId) const {
    const Input& in = engine_->input();
    // A mouse that has no pointer entry can still hover, so its position is then read directly.
    if (const Pointer* p = in.pointer(pointerId)) return raycast(p->position) != nullptr;
    if (pointerId == Input::kMousePointer) return raycast(in.mousePosition()) != nullptr;
    return false;
}

void UISystem::afterInput() { route(nullptr); }

bool UISystem::routeOnly(const Canvas& canvas) {
    if (routedFrame_ == engine_->frameCount()) return false;
    route(&canvas);
    return true;
}

void UISystem::endCapture(Capture& c, glm::vec2 position, bool mayBeOver) {
    // Marked before any handler code runs, so a lookup made from inside pointerUp no longer finds
    // this capture. It is marked even when the handler is already gone.
    c.ended = true;
    PointerHandler* h = c.handler.get();
    if (!h) return;
    PointerEvent e;
    e.pointerId = c.pointerId;
    e.position = position;
    e.delta = position - c.lastPosition;
    e.pressPosition = c.pressPosition;
    if (mayBeOver) {
        Graphic* hit = raycast(position);
        // Compares handlers, not graphics: pressing a button's label and lifting on its background
        // still counts as over the same control.
        e.overHandler = hit && handlerFor(*hit) == h;
    }
    h->pointerUp(e);
}

void UISystem::pointerWentDown(const Pointer& p, const Canvas* only) {
    Graphic* hit = nullptr;
    if (only) {
        if (only->isActiveAndEnabled()) hit = raycastIn(*only, p.position, engine_->input().windowSize());
    } else {
        hit = raycast(p.position);
    }
    if (!hit) return;
    Capture c;
    c.pointerId = p.id;
    c.pressPosition = c.lastPosition = p.position;
    c.canvas.reset(hit->object().getComponentInParent<Canvas>());
    PointerHandler* h = handlerFor(*hit);
    c.handler.reset(h);
    // Recorded before pointerDown runs, and even without a handler, so that isCaptured already
    // reports the pointer as belonging to the UI.
    captures_.push_back(c);
    if (!h) return;
    PointerEvent e;
    e.pointerId = p.id;
    e.position = e.pressPosition = p.position;
    h->pointerDown(e);
}

void UISystem::route(const Canvas* only) {
    // Set before any handler runs, so a routeOnly call made from one of them returns false instead
    // of routing again. Captures that ended in the previous pass are dropped only now.
    routedFrame_ = engine_->frameCount();
    std::erase_if(captures_, [](const Capture& c) { return c.ended; });
    auto mine = [&](const Capture& c) { return !only || c.canvas.get() == only; };
    // Handlers run game code that may press, hide or destroy things: work on
    // a copy of the pointers and look captures up again after every call.
    const std::vector<Pointer> pointers = engine_->input().pointers();

    // Pointers that vanished without a lift (focus lost, or lifted while the
    // scene was frozen behind a modal overlay) end where they were last seen.
    for (std::size_t i = 0; i < captures_.size(); ++i) {
        const int id = captures_[i].pointerId;
        const bool present =
            std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == id; });
        if (!present && !captures_[i].ended && mine(captures_[i]))
            endCapture(captures_[i], captures_[i].lastPosition, false);
    }

    for (const Pointer& p : pointers) {
        // The drag branch is skipped on the frame of the press, but the lift check below is not: a
        // tap that starts and ends within one frame gets pointerDown and then pointerUp.
        if (p.wentDown) {
            // The same id pressing again means its earlier press is over,
            // even if that one belongs to UI frozen behind an overlay.
            if (Capture* old = captureOf(p.id)) endCapture(*old, old->lastPosition, false);
            pointerWentDown(p, only);
        } else if (Capture* c = captureOf(p.id); c && mine(*c) && p.down && p.delta != glm::vec2(0.0f)) {
            PointerHandler* h = c->handler.get();
            auto* owner = dynamic_cast<Component*>(h);
            // The delta is measured from the last position this capture recorded, not taken from
            // p.delta, so movement during frames that did not route it is included: last at 100,
            // now at 130, gives 30 even if this frame moved only 5.
            PointerEvent e{p.id, p.position, p.position - c->lastPosition, c->pressPosition, false};
            // Stored before the call, since the handler may change captures_ and leave c dangling.
            // It is stored for an inactive handler too, so re-enabling it causes no jump; such a
            // handler misses drags but still gets pointerUp.
            c->lastPosition = p.position;
            if (h && owner && owner->isActiveAndEnabled()) h->pointerDrag(e);
        }
        if (p.wentUp) {
            if (Capture* c = captureOf(p.id); c && mine(*c)) endCapture(*c, p.position, true);
        }
    }

    // Runs after the presses and lifts because their handlers may have hidden or moved controls.
    updateHover(only);

    // Iterates over a copy because followInput may add or remove followers; the checks below skip
    // those that have gone or been disabled meanwhile.
    for (const Ref<InputFollower>& f : std::vector<Ref<InputFollower>>(followers_)) {
        InputFollower* follower = f.get();
        auto* owner = dynamic_cast<Component*>(follower);
        if (!follower || !owner || !owner->isActiveAndEnabled()) continue;
        if (only && owner->object().getComponentInParent<Canvas>() != only) continue;
        follower->followInput(engine_->input());
    }
}

Component* UISystem::controlUnderMouse(const Canvas* only) const {
    const Input& in = engine_->input();
    if (!in.mouseHovering()) return nullptr;
    // Holding the mouse down clears the hover, which returns on the first pass after the lift if
    // the mouse is still over a control.
    if (const Pointer* mouse = in.pointer(Input::kMousePointer); mouse && mouse->down) return nullptr;
    Graphic* hit = nullptr;
    if (!only)
        hit = raycast(in.mousePosition());
    else if (only->isActiveAndEnabled())
        hit = raycastIn(*only, in.mousePosition(), in.windowSize());
    return hit ? dynamic_cast<Component*>(handlerFor(*hit)) : nullptr;
}

void UISystem::updateHover(const Canvas* only) {
    // With a single canvas given, controls elsewhere cannot be found, so a hover left on the
    // frozen scene is cleared here.
    Component* now = controlUnderMouse(only);
    if (now == hovered_.get()) return;
    setHovered(hovered_.get(), false);
    hovered_.reset(now);
    setHovered(now, true);
}

UIDrawList UISystem::buildDrawList(glm::vec2 windowSize) const {
    UIDrawList list;
    const std::vector<Canvas*> order = canvasesInOrder();
    // Controls show their state on target graphics, which may sit anywhere
    // in the tree: collect the looks before drawing.
    std::unordered_map<const Graphic*, ControlLook> looks;
    for (Canvas* canvas : order) collectLooks(canvas->object(), true, looks);
    const UIStyle& style = UIStyle::standard();
    for (Canvas* canvas : order) {
        forEachGraphic(*canvas, windowSize, [&](Graphic& g, const UIRect& r, float scale) {
            // A rect with no width or height emits nothing, not even the outline that growing it
            // would make visible.
            if (!hasArea(r)) return;
            auto it = looks.find(&g);
            if (it == looks.end()) {
                g.emit(list, r, scale, glm::vec4(1.0f));
                return;
            }
            // Outlines go into the list before the graphic, so the graphic covers their middle.
            // For a hovered, selected image at scale 2, the pale quad grows by (5 + 3) * 2 = 16,
            // the white one by 10, and the image follows with the hovered tint.
            for (const UIOutline& o : style.outlines(it->second.state, it->second.selected))
                emitOutline(list, g, r, scale, o);
            g.emit(list, r, scale, style.tint(it->second.state));
        });
    }
    return list;
}

}  // namespace ww
