// Touches, mouse and keys as the game reads them: one consistent snapshot per
// frame. Platforms (and scripted or injected input) feed raw events through
// Input::Internal; the engine begins a new input frame before polling events.
//
// Screen positions are pixels of the drawable, origin bottom-left, y up. The
// mouse's primary button acts as finger 0. Losing window focus cancels every
// touch and releases every key.
//
// Sections: types · Input · Input::Internal (engine and platform side).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace nf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger (or the mouse) as seen this frame.
struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  BackQuote,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// "Space", "F5", "A"... for logs and scripts; KeyCode::None for unknown names.
std::string_view KeyName(KeyCode key);
KeyCode KeyFromName(std::string_view name);

class Input {
 public:
  static int touchCount();
  /// Touches in the order their fingers went down; an index out of range
  /// gives a Canceled touch with finger id -1.
  static Touch GetTouch(int index);

  /// Held now / went down this frame / went up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Buttons: 0 primary, 1 secondary, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  /// The mouse wheel's turn this frame, in notches: y up (away from the
  /// player) positive, x right positive.
  static Vec2 mouseScrollDelta();
  /// The device's back action (Escape on desktop) was pressed this frame.
  static bool backPressed();
  /// Raised (on the main thread, while events are polled) with the path of a
  /// file dropped on the window.
  static Event<const std::string&>& fileDropped();

  /// Input made by the game itself (autoplay, scripted journeys, tests): a touch
  /// by its game-visible finger id, or a key, as if the player did it. Began
  /// starts the finger (a finger already down just moves), Moved moves it,
  /// Stationary keeps it, Ended and Canceled lift it. Takes effect at once.
  static void SimulateTouch(int fingerId, Vec2 position, TouchPhase phase);
  static void SimulateKey(KeyCode key, bool down);
  /// As if the file at `path` were dropped on the window.
  static void SimulateFileDrop(const std::string& path);

  struct Internal;
};

/// Feeding side. Events that arrive between two BeginFrame calls make up one
/// frame; a finger that goes down and up within one frame is still reported
/// as Began that frame and Ended the next, so no tap is lost.
struct Input::Internal {
  /// Ages last frame's state (Began/Moved -> Stationary, Ended/Canceled
  /// dropped, key edges cleared), then plays due scripted input.
  static void BeginFrame();
  /// Forgets everything (engine start and shutdown, tests).
  static void Reset();

  // Touches by the platform's own finger id (any 64-bit value); they are
  // given the smallest free small id, so the mouse alone is finger 0.
  static void FingerDown(std::int64_t deviceId, Vec2 position);
  static void FingerMove(std::int64_t deviceId, Vec2 position);
  static void FingerUp(std::int64_t deviceId, Vec2 position);

  static void MouseMove(Vec2 position);
  static void MouseButton(int button, bool down, Vec2 position);
  static void MouseWheel(Vec2 notches);
  static void Key(KeyCode key, bool down);
  /// The window lost focus: every touch is canceled, every key and button released.
  static void FocusLost();
  static void FileDropped(const std::string& path);

  /// What Input::SimulateTouch does (the public entry point).
  static void Inject(int fingerId, Vec2 position, TouchPhase phase);
  static void InjectKey(KeyCode key, bool down) { Key(key, down); }
};

}  // namespace nf
