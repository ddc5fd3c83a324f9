// Routes touches (finger 0 is the mouse) to interface elements.
//
// Each frame, for every touch: on Began the topmost graphic under the finger
// is found (Canvas::RaycastAll) and, walking up from it, the nearest press
// handler and the nearest drag handler. Press handlers get down/up and a
// click when the finger lifts over them. Once the finger moves past the drag
// threshold the drag handler takes over; a press on a different element is
// then released without a click (a scroll never clicks the row it started on).
//
// Sections: PointerEventData · handler interfaces · UIEvent · TextInput · EventSystem.
#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class Graphic;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;  // since the last event of this pointer
  /// The press is still over the element it began on.
  bool inside = true;
};

/// Down, up and click. Implemented by buttons and other pressable controls.
class IPointerPressHandler {
 public:
  virtual ~IPointerPressHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  /// The finger moved onto or off the element while pressing it.
  virtual void OnPointerInside(const PointerEventData&, bool /*inside*/) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

/// Elements that take the keyboard focus (input fields).
class IFocusable {
 public:
  virtual ~IFocusable() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

/// A listener list in two tiers, like the scene's configured listeners and
/// those that code adds: RemoveAllListeners drops only the code-added ones.
template <class... Args>
class UIEvent : public Event<Args...> {
 public:
  ListenerId AddListener(typename Event<Args...>::Handler h, const void* owner = nullptr) {
    return this->Add(std::move(h), owner);
  }
  void RemoveListener(ListenerId id) { this->Remove(id); }
  void RemoveAllListeners() { this->Clear(); }
  /// Listeners that stay through RemoveAllListeners; they run first.
  Event<Args...> persistent;
  void Invoke(Args... args) {
    persistent.Invoke(args...);
    Event<Args...>::Invoke(args...);
  }
  void operator()(Args... args) { Invoke(args...); }
};

/// Typed text from the platform (SDL text input) for the focused field.
class TextInput {
 public:
  /// Starts or stops the platform's text entry (the on-screen keyboard on phones).
  static void Begin();
  static void End();
  static bool active();
  /// Text typed since the last Take, emptied by it.
  static std::string Take();

  struct Internal {
    /// The platform's text events (UTF-8).
    static void Typed(const std::string& utf8);
    static void Reset();
  };
};

class EventSystem : public Component {
 public:
  /// The running event system, made (and kept across scenes) on first need.
  static EventSystem* Ensure();
  static EventSystem* current();

  /// Movement in pixels before a press turns into a drag.
  float pixelDragThreshold = 10;

  /// The focused element (an input field), or null.
  Component* currentSelected() const { return selected_.get(); }
  void SetSelected(Component* c);
  /// True while the given finger is pressing or dragging something.
  bool IsPointerBusy(int pointerId) const { return pointers_.count(pointerId) != 0; }

  ~EventSystem() override;

 protected:
  void Update() override;

 private:
  struct Pointer {
    Handle<Component> press;
    Handle<Component> drag;
    Vec2 pressPosition, last;
    bool dragging = false;
    bool inside = true;
  };
  void Began(int id, Vec2 p);
  void Moved(int id, Vec2 p);
  void Lifted(int id, Vec2 p, bool canceled);
  std::map<int, Pointer> pointers_;
  Handle<Component> selected_;
};

/// Interface elements on this object and its ancestors that handle a press
/// or a drag, nearest first; only those active, enabled and (for presses)
/// inside interactable groups count.
Component* FindPressHandler(SceneObject& from);
Component* FindDragHandler(SceneObject& from);

}  // namespace nf
