// Shared set-up for the interface tests: a headless engine with a canvas,
// helpers to build elements, tap them and read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/TestEngine.h"

namespace nf::test {

class UiTest : public EngineTest {
 public:
  /// A screen-space canvas scaled from the game's portrait reference size.
  static Canvas* MakeCanvas(int sortingOrder = 0, float match = 0, const char* name = "Canvas") {
    SceneObject* o = SceneObject::Create(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {640, 1137.7778f};
    scaler->matchWidthOrHeight = match;
    return canvas;
  }

  /// A coloured rectangle: anchors both at `anchor`, pivot there too.
  static Image* Box(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color c = Color::white()) {
    SceneObject* o = CreateUiObject(name, parent);
    RectTransform& rt = RectOf(*o);
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    auto* img = o->AddComponent<Image>();
    img->color = c;
    return img;
  }

  /// A rectangle over the whole of its parent.
  static Image* Cover(const char* name, SceneObject* parent, Color c = Color::white()) {
    SceneObject* o = CreateUiObject(name, parent);
    RectOf(*o).Stretch();
    auto* img = o->AddComponent<Image>();
    img->color = c;
    return img;
  }

  static Vec2 Centre(const Component& c) {
    Rect r = RectOf(c.gameObject()).ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  /// Finger 0 goes down at `down`, moves through `path`, lifts at the last
  /// point (or where it went down); the frames run until it is done.
  void Gesture(Vec2 down, std::vector<Vec2> path = {}) {
    ScriptedInput s(ScriptedInput::Timing::Frame);
    s.Down(0, 0, down);
    int f = 1;
    for (Vec2 p : path) s.Move(f++, 0, p);
    s.Up(f, 0, path.empty() ? down : path.back());
    ScriptedInput::Play(std::move(s));
    Step(f + 3);
  }
  void Tap(Vec2 at) { Gesture(at); }

  // The last frame read back; (x, y) from the bottom-left like Screen.
  struct Frame {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    bool ok = Renderer::Capture(rgba, w, h);
    Color At(float fx, float fy) const {
      int x = static_cast<int>(fx), y = static_cast<int>(fy);
      if (x < 0 || y < 0 || x >= w || y >= h) return Color::clear();
      const std::uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
  };
};

inline bool Near(Color a, Color b, float tol = 0.03f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline void ExpectRectNear(Rect got, Rect want, const std::string& where, float tol = 0.5f) {
  EXPECT_NEAR(got.x, want.x, tol) << where;
  EXPECT_NEAR(got.y, want.y, tol) << where;
  EXPECT_NEAR(got.width, want.width, tol) << where;
  EXPECT_NEAR(got.height, want.height, tol) << where;
}

}  // namespace nf::test
