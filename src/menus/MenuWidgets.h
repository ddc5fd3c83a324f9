// Small builders shared by the menu screens: a portrait canvas, panels,
// labels and buttons in the menus' colours.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class Button;
class SelectMode;
class Text;
enum class TextAnchor;

struct MenuWidgets {
  /// Reference size of the menu canvases (portrait).
  static constexpr float kRefWidth = 1080, kRefHeight = 1920;

  static constexpr Color kBackground{0.07f, 0.05f, 0.13f, 1};
  static constexpr Color kPanel{0.14f, 0.11f, 0.26f, 1};
  static constexpr Color kAccent{0.98f, 0.69f, 0.37f, 1};  // FBAF5E
  static constexpr Color kGreen{0.18f, 0.66f, 0.36f, 1};
  static constexpr Color kBlue{0.22f, 0.45f, 0.86f, 1};
  static constexpr Color kGrey{0.36f, 0.34f, 0.44f, 1};
  static constexpr Color kRed{0.78f, 0.24f, 0.30f, 1};
  static constexpr Color kMuted{0.72f, 0.70f, 0.80f, 1};

  /// What every menu scene starts with: the camera and the touch handling.
  static void SceneBase();
  /// A full-screen canvas scaled from the portrait reference to the screen's
  /// shape, with a backdrop; returns its content panel (ScreenFrame), which
  /// keeps clear of notches and the advert banner.
  static SceneObject* Screen(const std::string& name, int order = 0, bool backdrop = true);
  static SceneObject* Panel(SceneObject* parent, const std::string& name, Color color, Vec2 anchor, Vec2 position,
                            Vec2 size);
  /// A panel over the whole screen that takes every touch, centred on the
  /// screen's column and reaching past the sides of the widest screen.
  static SceneObject* Cover(SceneObject* parent, const std::string& name, Color color);
  static Text* Label(SceneObject* parent, const std::string& name, const std::string& text, int fontSize,
                     TextAnchor alignment, Vec2 anchor, Vec2 position, Vec2 size, Color color = Color::white());
  /// A labelled button with the menus' press feedback (click sound, haptic).
  static Button* MakeButton(SceneObject* parent, const std::string& name, const std::string& label, Color color,
                            Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick);
  /// The three marks of a difficulty chooser ("modeEASY", "modeNORMAL",
  /// "modeHARD"), stacked in one place; the chooser shows one at a time.
  static void DifficultyMarks(SelectMode& mode, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                              int fontSize);
  /// A screen title across the top.
  static Text* Title(SceneObject* screen, const std::string& text);
};

}  // namespace nf
