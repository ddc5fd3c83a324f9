/*
 * Keeps one shared input state that raw events change at once and BeginFrame ages once per frame.
 * Platform fingers, the mouse's primary button and injected touches share one list, changed
 * through Begin, MoveTo and Lift; keys and buttons go through Press and Release. An end that
 * arrives in the same frame as its start is held back, so readers see the start in one frame and
 * the end in the next. BeginFrame has to run before the frame's events, because it drops ended
 * touches and clears edges before it replays deferred starts and scripted steps.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/input/ScriptedInput.h"

namespace nf {
namespace {

constexpr int kMouseButtons = 3;
constexpr std::int64_t kNoDevice = INT64_MIN;

// Platform fingers are looked up by deviceId and the mouse by its flag. Inject looks up by id, so
// it can also move or lift a touch that either of them started.
struct TouchRec {
  int id = 0;
  std::int64_t deviceId = kNoDevice;  // platform finger, or kNoDevice
  bool mouse = false;
  Vec2 position;
  Vec2 frameStart;  // position when this frame began, for the delta
  TouchPhase phase = TouchPhase::Began;
  bool endPending = false;  // went up in the frame it began: ends next frame
  TouchPhase pendingPhase = TouchPhase::Ended;
  Vec2 pendingPosition;
};

// down and up last until the next AgeEdge, while held spans the whole press. With upPending set
// the release has already come, but held stays true until the next frame shows it.
struct Edge {
  bool held = false, down = false, up = false, upPending = false;
};

struct DeferredInject {
  int fingerId;  // -1: the mouse
  Vec2 position;
};

struct InputState {
  std::vector<TouchRec> touches;
  std::array<Edge, static_cast<size_t>(KeyCode::Count)> keys{};
  std::array<Edge, kMouseButtons> buttons{};
  Vec2 mouse;
  Vec2 wheel;  // this frame's turn; the next frame starts at none
  std::vector<DeferredInject> deferredBegins;
};

InputState& S() {
  static InputState s;
  return s;
}

// A touch whose lift is pending is still listed but no longer live, so late moves and second lifts
// pass it by.
bool Live(const TouchRec& t) {
  return !t.endPending && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Smallest id not shown this frame: the mouse alone is finger 0, and a
// finger's id is never reused while its Ended touch is still visible.
int FreeId() {
  auto& ts = S().touches;
  // With ids 0 and 2 listed the search stops at 1.
  int id = 0;
  while (std::any_of(ts.begin(), ts.end(), [id](const TouchRec& t) { return t.id == id; })) ++id;
  return id;
}

// The pointer leads into the touch vector, so it holds only until a touch is added or removed.
TouchRec* Find(auto pred) {
  for (auto& t : S().touches)
    if (Live(t) && pred(t)) return &t;
  return nullptr;
}

TouchRec& Begin(int id, Vec2 p) {
  TouchRec t;
  t.id = id;
  t.position = t.frameStart = p;
  S().touches.push_back(t);
  return S().touches.back();
}

void MoveTo(TouchRec& t, Vec2 p) {
  t.position = p;
  // A touch that began this frame stays Began however far it moves, or its start would be missed.
  // Otherwise the frame's start decides: from (10, 10) to (14, 10) is Moved, and back to (10, 10)
  // in the same frame is Stationary again.
  if (t.phase != TouchPhase::Began) t.phase = p == t.frameStart ? TouchPhase::Stationary : TouchPhase::Moved;
}

void Lift(TouchRec& t, Vec2 p, TouchPhase phase) {
  if (t.phase == TouchPhase::Began) {
    // Phase and position stay as they are for this frame; BeginFrame puts the parked ones in
    // place.
    t.endPending = true;
    t.pendingPhase = phase;
    t.pendingPosition = p;
    return;
  }
  t.position = p;
  t.phase = phase;
}

void Press(Edge& e) {
  // Key repeat raises no second down. A press during a pending release calls that release off, so
  // down, up, down within one frame reads as one press that is still held.
  if (e.held && !e.upPending) return;
  e.upPending = false;
  e.held = true;
  e.down = true;
}

void Release(Edge& e) {
  if (!e.held || e.upPending) return;
  if (e.down) {
    e.upPending = true;  // keep it held for the frame it went down in
    return;
  }
  // A key held from an earlier frame goes up at once. If it is pressed again in the same frame, up
  // and down are both set.
  e.held = false;
  e.up = true;
}

void AgeEdge(Edge& e) {
  // Clearing comes first, as a pending release raises up for the frame now starting. A quick tap
  // thus shows down and held in one frame, up in the next, then nothing.
  e.down = e.up = false;
  if (e.upPending) {
    e.upPending = false;
    e.held = false;
    e.up = true;
  }
}

const Edge* KeyEdge(KeyCode key) {
  auto i = static_cast<size_t>(key);
  // The null for a key out of range makes the three getters answer false.
  return i < S().keys.size() ? &S().keys[i] : nullptr;
}

const Edge* ButtonEdge(int button) { return button >= 0 && button < kMouseButtons ? &S().buttons[button] : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  auto& ts = S().touches;
  if (index < 0 || index >= static_cast<int>(ts.size())) return Touch{-1, {}, {}, TouchPhase::Canceled};
  const TouchRec& t = ts[index];
  return Touch{t.id, t.position, t.position - t.frameStart, t.phase};
}

bool Input::GetKey(KeyCode key) { return KeyEdge(key) && KeyEdge(key)->held; }
bool Input::GetKeyDown(KeyCode key) { return KeyEdge(key) && KeyEdge(key)->down; }
bool Input::GetKeyUp(KeyCode key) { return KeyEdge(key) && KeyEdge(key)->up; }
bool Input::GetMouseButton(int b) { return ButtonEdge(b) && ButtonEdge(b)->held; }
bool Input::GetMouseButtonDown(int b) { return ButtonEdge(b) && ButtonEdge(b)->down; }
bool Input::GetMouseButtonUp(int b) { return ButtonEdge(b) && ButtonEdge(b)->up; }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::backPressed() { return GetKeyDown(KeyCode::Escape); }

// ---------------------------------------------------------------------------
void Input::Internal::BeginFrame() {
  InputState& s = S();
  // This must precede the loop below, which would turn ended touches Stationary and so revive
  // them.
  std::erase_if(s.touches, [](const TouchRec& t) {
    return !t.endPending && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
  });
  for (auto& t : s.touches) {
    if (t.endPending) {
      t.endPending = false;
      t.phase = t.pendingPhase;
      // A tap that went down at (10, 10) and up at (16, 10) shows its delta of 6 in the frame it
      // ends.
      t.frameStart = t.position;
      t.position = t.pendingPosition;
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.frameStart = t.position;
  }
  for (auto& k : s.keys) AgeEdge(k);
  for (auto& b : s.buttons) AgeEdge(b);
  s.wheel = {};

  // The list is moved out because Inject may add to it during the loop. A finger injected as down,
  // up and down in one frame is deferred twice: at the next BeginFrame its old touch has only just
  // turned Ended and still holds the id.
  auto begins = std::move(s.deferredBegins);
  s.deferredBegins.clear();
  for (auto& d : begins)
    if (d.fingerId < 0) {
      // This relies on the buttons having been aged above. If the button is up again by now, its
      // release has already passed and could not end a touch started here.
      if (S().buttons[0].held) Begin(FreeId(), d.position).mouse = true;
    } else {
      Inject(d.fingerId, d.position, TouchPhase::Began);
    }

  // Scripted steps come after the ageing, which would otherwise turn a scripted Began into
  // Stationary before the game saw it.
  ScriptedInput::Internal::Feed();
}

void Input::Internal::Reset() {
  // Listeners of fileDropped live outside this state and survive the reset.
  S() = InputState{};
  ScriptedInput::Stop();
}

void Input::Internal::FingerDown(std::int64_t deviceId, Vec2 p) {
  if (TouchRec* t = Find([&](const TouchRec& r) { return r.deviceId == deviceId; })) {
    MoveTo(*t, p);  // a repeated down for a finger we already track
    return;
  }
  // If the finger lifted earlier in this frame, its old touch is still listed, so the new one gets
  // another id: after finger 0 it may come back as 1.
  Begin(FreeId(), p).deviceId = deviceId;
}

void Input::Internal::FingerMove(std::int64_t deviceId, Vec2 p) {
  if (TouchRec* t = Find([&](const TouchRec& r) { return r.deviceId == deviceId; })) MoveTo(*t, p);
}

void Input::Internal::FingerUp(std::int64_t deviceId, Vec2 p) {
  if (TouchRec* t = Find([&](const TouchRec& r) { return r.deviceId == deviceId; })) Lift(*t, p, TouchPhase::Ended);
}

void Input::Internal::MouseMove(Vec2 p) {
  S().mouse = p;
  if (TouchRec* t = Find([](const TouchRec& r) { return r.mouse; })) MoveTo(*t, p);
}

void Input::Internal::MouseButton(int button, bool down, Vec2 p) {
  Edge* e = button >= 0 && button < kMouseButtons ? &S().buttons[button] : nullptr;
  if (!e) return;
  S().mouse = p;
  TouchRec* t = Find([](const TouchRec& r) { return r.mouse; });
  if (down) {
    Press(*e);
    // This is also true for a live mouse touch; only together with !t does it mean one that is
    // ending.
    bool lifting = std::any_of(S().touches.begin(), S().touches.end(), [](const TouchRec& r) { return r.mouse; });
    // A click right after a click: the new press waits a frame for the old
    // one's Ended to pass, so the mouse stays finger 0.
    if (button == 0 && !t && lifting)
      S().deferredBegins.push_back({-1, p});
    else if (button == 0 && !t)
      Begin(FreeId(), p).mouse = true;
  } else {
    Release(*e);
    if (button == 0 && t) Lift(*t, p, TouchPhase::Ended);
  }
}

void Input::Internal::MouseWheel(Vec2 notches) { S().wheel = S().wheel + notches; }

void Input::Internal::Key(KeyCode key, bool down) {
  auto i = static_cast<size_t>(key);
  // None is index 0 and would otherwise be held like a real key.
  if (key == KeyCode::None || i >= S().keys.size()) return;
  down ? Press(S().keys[i]) : Release(S().keys[i]);
}

Event<const std::string&>& Input::fileDropped() {
  static Event<const std::string&> event;
  return event;
}

void Input::Internal::FileDropped(const std::string& path) { fileDropped().Invoke(path); }

void Input::Internal::FocusLost() {
  // Lift and Release keep their one-frame delay here too: what began this frame is shown as begun
  // now and ends in the next.
  for (auto& t : S().touches)
    if (Live(t)) Lift(t, t.position, TouchPhase::Canceled);
  for (auto& k : S().keys) Release(k);
  for (auto& b : S().buttons) Release(b);
}

void Input::SimulateTouch(int fingerId, Vec2 position, TouchPhase phase) {
  Internal::Inject(fingerId, position, phase);
}
void Input::SimulateKey(KeyCode key, bool down) { Internal::Key(key, down); }
void Input::SimulateFileDrop(const std::string& path) { Internal::FileDropped(path); }

void Input::Internal::Inject(int fingerId, Vec2 p, TouchPhase phase) {
  InputState& s = S();
  TouchRec* t = Find([&](const TouchRec& r) { return r.id == fingerId; });
  switch (phase) {
    case TouchPhase::Began: {
      if (t) {
        MoveTo(*t, p);
        return;
      }
      bool idBusy =
          std::any_of(s.touches.begin(), s.touches.end(), [&](const TouchRec& r) { return r.id == fingerId; });
      if (idBusy) {
        // The same finger lifted this frame: it comes down again next frame,
        // so one frame never shows two touches with one id.
        s.deferredBegins.push_back({fingerId, p});
        return;
      }
      Begin(fingerId, p);
      return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (t) MoveTo(*t, p);
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (t) Lift(*t, phase == TouchPhase::Canceled ? t->position : p, phase);  // a cancel has no place of its own
      return;
  }
}

// ---------------------------------------------------------------------------
namespace {
// The position is the KeyCode value, so both lists must keep the same order: Space is 41 in each.
// A name left out would shift all later ones without a compile error.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None",       "A",        "B",      "C",        "D",         "E",          "F",           "G",
    "H",          "I",        "J",      "K",        "L",         "M",          "N",           "O",
    "P",          "Q",        "R",      "S",        "T",         "U",          "V",           "W",
    "X",          "Y",        "Z",      "Alpha0",   "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",     "Alpha6",   "Alpha7", "Alpha8",   "Alpha9",    "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "Space",    "Return", "Escape",   "Backspace", "Tab",        "Delete",      "Insert",
    "Home",       "End",      "PageUp", "PageDown", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt", "Minus",  "Equals",   "Comma",     "Period",     "Slash",       "BackQuote",
    "F1",         "F2",       "F3",     "F4",       "F5",        "F6",         "F7",          "F8",
    "F9",         "F10",      "F11",    "F12"};
}  // namespace

std::string_view KeyName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

KeyCode KeyFromName(std::string_view name) {
  // The match is exact, including case.
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

}  // namespace nf
