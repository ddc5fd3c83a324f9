// Things a canvas draws: coloured and textured rectangles, and text.
//
// Sections: UiDrawContext · Graphic · Image · Text.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"  // TextAnchor
#include "engine/tween/Tween.h"

namespace nf {

class RenderContext;
struct Sprite;
class RectTransform;

/// What a graphic needs to draw itself: the target and the alpha of the
/// canvas groups above it.
struct UiDrawContext {
  RenderContext& render;
  float alpha = 1;
};

// ---------------------------------------------------------------------------
/// Base of drawn interface elements. Colour tweens (Tweens::Color/Fade) work
/// on any graphic.
class Graphic : public Component, public IColorTarget {
 public:
  Color color = Color::white();
  /// Takes touches (and so hides them from what lies under it).
  bool raycastTarget = true;

  /// Multiplies the colour when drawn without changing it; controls use it
  /// for their pressed and disabled looks.
  Color stateTint = Color::white();

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  RectTransform& rectTransform() const;
  /// The colour drawn: `color` times the tint and the canvas groups' alpha.
  Color DrawColor(float groupAlpha) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * groupAlpha};
  }
  /// True when a screen point falls on this graphic (before masks and groups).
  virtual bool HitTest(Vec2 screen) const;
  virtual void Draw(UiDrawContext& context) = 0;

 protected:
  void Awake() override;
};

// ---------------------------------------------------------------------------
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  /// Null draws a plain rectangle of `color`.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  /// 0..1 of the picture shown (Filled only).
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Fits the sprite inside the rectangle without stretching it.
  bool preserveAspect = false;

  void Draw(UiDrawContext& context) override;
  /// Sets the rectangle to the sprite's pixel size.
  void SetNativeSize();
  /// Where the picture lands on screen (preserveAspect applied).
  Rect DrawRect() const;
};

// ---------------------------------------------------------------------------
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text();

  /// UTF-8; `<color=#RRGGBB>` spans when richText is on.
  std::string text;
  std::shared_ptr<Font> font;
  /// Glyph height in canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;
  bool richText = true;
  /// Shrinks (or grows) the font between the two sizes to fit the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  void SetText(std::string value) { text = std::move(value); }
  /// Natural size of the text in canvas units: width on one line per
  /// paragraph, height when wrapped at the current width.
  float preferredWidth() const;
  float preferredHeight() const;
  /// The font size used when drawn (best fit applied), in canvas units.
  int EffectiveFontSize() const;

  void Draw(UiDrawContext& context) override;

 private:
  TextSettings SettingsAt(int pixelSize, float wrapPixels) const;
};

}  // namespace nf
