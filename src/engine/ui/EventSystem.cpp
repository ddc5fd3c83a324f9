/*
 * Turns the frame's touches into press, click, drag and focus calls on interface components.
 * Update feeds each touch to Began, Moved or Lifted by its phase, and these share pointers_, one
 * entry per finger holding the press and drag handlers chosen when the touch began. Handlers run
 * in the middle of these methods and may change that map, so entries are looked up again or copied
 * around the calls. TextInput keeps a separate buffer of typed text that fills only between Begin
 * and End.
 */
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace nf {
namespace {

Handle<EventSystem>& Current() {
  static Handle<EventSystem> h;
  return h;
}

struct TextState {
  std::string typed;
  bool active = false;
};
TextState& Typing() {
  static TextState s;
  return s;
}

// Walks from the object up through its parents and returns the first live, enabled component that
// implements I; on one object, component order decides. The result is a Component so that it fits
// a Handle, and callers cast it back to the interface.
template <class I>
Component* FindHandler(SceneObject& from) {
  for (SceneObject* o = &from; o; o = o->parentObject())
    for (auto& c : o->components())
      if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
  return nullptr;
}

bool IsSelfOrAncestor(const SceneObject& ancestor, const SceneObject* o) {
  for (; o; o = o->parentObject())
    if (o == &ancestor) return true;
  return false;
}

// True when the topmost element under `p` belongs to `c`'s object.
bool Over(Component* c, Vec2 p) {
  // Only the front hit counts, so an element covering the pressed one makes this false, while a
  // child such as a label on a button still counts.
  auto hits = Canvas::RaycastAll(p);
  return !hits.empty() && IsSelfOrAncestor(c->gameObject(), &hits.front()->gameObject());
}

PointerEventData Data(int id, Vec2 p, Vec2 pressPosition, Vec2 delta, bool inside) {
  PointerEventData e;
  e.pointerId = id;
  e.position = p;
  e.pressPosition = pressPosition;
  e.delta = delta;
  e.inside = inside;
  return e;
}

}  // namespace

Component* FindPressHandler(SceneObject& from) { return FindHandler<IPointerPressHandler>(from); }
Component* FindDragHandler(SceneObject& from) { return FindHandler<IDragHandler>(from); }

// ---------------------------------------------------------------------------
void TextInput::Begin() {
  Typing().active = true;
  Typing().typed.clear();
  // Without SDL video only the flag and buffer change, and Typed still collects text.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::End() {
  Typing().active = false;
  Typing().typed.clear();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::active() { return Typing().active; }

// The swap leaves the shared buffer empty, so each piece of text is handed out once.
std::string TextInput::Take() {
  std::string out;
  out.swap(Typing().typed);
  return out;
}

void TextInput::Internal::Typed(const std::string& utf8) {
  if (Typing().active) Typing().typed += utf8;
}

void TextInput::Internal::Reset() { Typing() = {}; }

// ---------------------------------------------------------------------------
EventSystem* EventSystem::Ensure() {
  if (EventSystem* e = Current().get(); e && !e->IsDestroying()) return e;
  SceneObject* o = SceneObject::Create("EventSystem");
  Object::DontDestroyOnLoad(o);
  EventSystem* e = o->AddComponent<EventSystem>();
  Current().Reset(e);
  return e;
}

EventSystem* EventSystem::current() { return Current().get(); }

EventSystem::~EventSystem() {
  // Ensure may already have replaced a system that is being destroyed, so only the current one
  // clears the handle and ends text entry.
  if (Current().raw() == this) {
    Current().Reset();
    if (TextInput::active()) TextInput::End();
  }
}

void EventSystem::SetSelected(Component* c) {
  Component* old = selected_.get();
  if (old == c) return;
  // Stored before the callbacks, so OnDeselect and OnSelect already see the new selection. A null
  // component just clears the focus.
  selected_.Reset(c);
  if (auto* f = dynamic_cast<IFocusable*>(old)) f->OnDeselect();
  if (auto* f = dynamic_cast<IFocusable*>(c)) f->OnSelect();
}

void EventSystem::Update() {
  std::set<int> seen;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    seen.insert(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger id that begins again while still tracked has its old press canceled first, so
        // that element gets its up call but no click.
        if (pointers_.count(t.fingerId)) Lifted(t.fingerId, t.position, true);
        Began(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (pointers_.count(t.fingerId)) Moved(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (pointers_.count(t.fingerId)) Lifted(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
        break;
    }
  }
  // A finger that vanished without an end (input reset) is canceled.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    int id = (it++)->first;
    if (!seen.count(id)) Lifted(id, pointers_[id].last, true);
  }
}

void EventSystem::Began(int id, Vec2 p) {
  Pointer ptr;
  ptr.pressPosition = ptr.last = p;
  auto hits = Canvas::RaycastAll(p);
  Component* press = nullptr;
  if (!hits.empty()) {
    SceneObject& top = hits.front()->gameObject();
    // Both searches start at the same top graphic but may end on different objects: a button
    // inside a scrolling list takes the press while the list takes the drag.
    press = FindPressHandler(top);
    ptr.press.Reset(press);
    ptr.drag.Reset(FindDragHandler(top));
  }
  pointers_[id] = ptr;
  // Touching anything else takes the focus from a text field.
  SetSelected(dynamic_cast<IFocusable*>(press) ? press : nullptr);
  if (auto* h = dynamic_cast<IPointerPressHandler*>(press)) {
    h->OnPointerInside(Data(id, p, p, {}, true), true);
    h->OnPointerDown(Data(id, p, p, {}, true));
  }
}

void EventSystem::Moved(int id, Vec2 p) {
  auto found = pointers_.find(id);
  if (found == pointers_.end()) return;
  Pointer& ptr = found->second;
  Vec2 delta = p - ptr.last;
  ptr.last = p;
  // Measured from the press position, not the last one, so slow movement adds up. With the default
  // threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 pixels away.
  if (!ptr.dragging && ptr.drag && (p - ptr.pressPosition).Length() >= pixelDragThreshold) {
    ptr.dragging = true;
    Component* press = ptr.press.get();
    if (press && press != ptr.drag.get()) {
      // The drag wins: the pressed element lets go without a click.
      ptr.press.Reset();
      if (auto* h = dynamic_cast<IPointerPressHandler*>(press))
        h->OnPointerUp(Data(id, p, ptr.pressPosition, delta, false));
    }
    if (auto* d = dynamic_cast<IDragHandler*>(ptr.drag.get()))
      d->OnBeginDrag(Data(id, p, ptr.pressPosition, delta, true));
  }
  // Handlers may end this pointer (an object destroyed, the input reset).
  found = pointers_.find(id);
  if (found == pointers_.end()) return;
  // The move that starts a drag also reaches here, so OnBeginDrag is followed by OnDrag with the
  // same delta. A finger at rest sends nothing.
  if (found->second.dragging && delta != Vec2{})
    if (auto* d = dynamic_cast<IDragHandler*>(found->second.drag.get()))
      d->OnDrag(Data(id, p, found->second.pressPosition, delta, true));
  found = pointers_.find(id);
  if (found == pointers_.end()) return;
  if (Component* press = found->second.press.get()) {
    bool inside = Over(press, p);
    if (inside != found->second.inside) {
      found->second.inside = inside;
      if (auto* h = dynamic_cast<IPointerPressHandler*>(press))
        h->OnPointerInside(Data(id, p, found->second.pressPosition, delta, inside), inside);
    }
  }
}

void EventSystem::Lifted(int id, Vec2 p, bool canceled) {
  // Delivers the last movement first; if that crosses the threshold, a drag starts here and a
  // press on another element loses its click.
  if (!canceled) Moved(id, p);
  auto found = pointers_.find(id);
  if (found == pointers_.end()) return;
  // Copied and erased before any callback, so a handler that looks at this finger finds it already
  // released.
  Pointer ptr = found->second;
  pointers_.erase(found);
  if (Component* press = ptr.press.get()) {
    bool inside = !canceled && Over(press, p);
    auto* h = dynamic_cast<IPointerPressHandler*>(press);
    // OnPointerUp may destroy the pressed component, so the handle is tested again before the
    // click is sent.
    Handle<Component> keep(press);
    h->OnPointerUp(Data(id, p, ptr.pressPosition, {}, inside));
    if (inside && keep) h->OnPointerClick(Data(id, p, ptr.pressPosition, {}, true));
  }
  if (ptr.dragging)
    if (auto* d = dynamic_cast<IDragHandler*>(ptr.drag.get())) d->OnEndDrag(Data(id, p, ptr.pressPosition, {}, true));
}

}  // namespace nf
