/*
 * Works out where images and text land on the screen and hands them to the renderer. Both Draw
 * methods take the rectangle from the RectTransform and the final colour from DrawColor, and
 * return early when nothing would show. Image then draws a whole picture, a strip cut from one
 * side or a triangle fan, while Text converts its font size to pixels and places the block by a
 * pivot. Measuring and drawing text both go through SettingsAt, so they follow the same wrapping
 * and spacing rules.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace nf {
namespace {

// Point where a ray from the centre of `r` at `degrees` leaves the rectangle.
Vec2 EdgePoint(Rect r, float degrees) {
  float a = degrees * Deg2Rad;
  float dx = std::cos(a), dy = std::sin(a);
  float hw = r.width / 2, hh = r.height / 2;
  // Distance along the ray to the vertical sides, then to the horizontal ones; the nearer is where
  // it leaves. A ray almost parallel to a pair of sides gets a huge distance instead of a division
  // by zero. For a 200 by 100 rectangle at 45 degrees the distances are about 141 and 71, so the
  // ray leaves through the top at (150, 100).
  float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {r.x + hw + dx * t, r.y + hh + dy * t};
}

}  // namespace

// ---------------------------------------------------------------------------
void Graphic::Awake() { RectOf(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectOf(gameObject()); }

// Tests the whole rectangle, so the margins that preserveAspect leaves around a picture take
// touches too.
bool Graphic::HitTest(Vec2 screen) const { return rectTransform().ScreenRect().Contains(screen); }

// ---------------------------------------------------------------------------
Rect Image::DrawRect() const {
  Rect r = rectTransform().ScreenRect();
  // Empty sizes return early because the aspect ratios below divide by the heights and by the
  // sprite's aspect.
  if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  float spriteAspect = sprite->rect.width / sprite->rect.height;
  Vec2 p = rectTransform().pivot;
  // The rectangle is wider than the sprite, so height limits the size and the pivot shares out the
  // spare width. A square sprite in a 200 by 100 rectangle is drawn 100 wide, starting 50 in when
  // the pivot is 0.5.
  if (r.width / r.height > spriteAspect) {
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * p.x, r.y, w, r.height};
  }
  float h = r.width / spriteAspect;
  return {r.x, r.y + (r.height - h) * p.y, r.width, h};
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, sprite->rect.width);
  rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, sprite->rect.height);
}

void Image::Draw(UiDrawContext& context) {
  Color c = DrawColor(context.alpha);
  if (c.a <= 0) return;
  Rect dest = DrawRect();
  if (dest.width <= 0 || dest.height <= 0) return;
  RenderContext& rc = context.render;
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  Rect src = tex ? sprite->rect : Rect{};
  // fillAmount counts only for Filled images; a Simple one is always whole.
  float amount = type == Type::Filled ? Clamp01(fillAmount) : 1.0f;
  if (amount <= 0) return;

  if (amount >= 1 || fillMethod != FillMethod::Radial360) {
    // Whole, or a strip cut from one side: the same share of picture and rectangle.
    if (amount < 1) {
      if (fillMethod == FillMethod::Horizontal) {
        // Picture and rectangle lose the same share, so the rest is not stretched. At 0.25 a 200
        // wide rectangle loses 150; with origin Right the left edge also moves by 150, keeping the
        // right-hand 50.
        float cut = dest.width * (1 - amount), scut = src.width * (1 - amount);
        if (fillOrigin == Right) {
          dest.x += cut;
          src.x += scut;
        }
        dest.width -= cut;
        src.width -= scut;
      } else {
        float cut = dest.height * (1 - amount), scut = src.height * (1 - amount);
        if (fillOrigin == Top) {
          dest.y += cut;
          src.y += scut;
        }
        dest.height -= cut;
        src.height -= scut;
      }
    }
    // A whole picture turns with its own object (a spinning record, a wobble).
    float angle = amount >= 1 ? transform().rotation() : 0.f;
    if (tex)
      rc.DrawTexture(*tex, src, dest, c, angle);
    else
      rc.FillRect(dest, c);
    return;
  }

  // Radial: a fan from the centre, its rim on the rectangle's edge. With the
  // corners among the rim points every rim segment is straight, so the fan is exact.
  static constexpr float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float sweep = amount * 360;
  float dir = fillClockwise ? -1.0f : 1.0f;
  std::vector<float> steps{0, sweep};
  float cw = dest.width / 2, ch = dest.height / 2;
  float corner = std::atan2(ch, cw) / Deg2Rad;
  for (float cornerAngle : {corner, 180 - corner, 180 + corner, 360 - corner}) {
    // Offset of this corner along the sweep, from the start.
    float off = std::fmod((cornerAngle - start) * dir + 720.0f, 360.0f);
    if (off > 0 && off < sweep) steps.push_back(off);
  }
  // The corners were appended after both ends of the sweep, and the fan needs its rim points in
  // order.
  std::sort(steps.begin(), steps.end());
  Vec2 centre{dest.x + cw, dest.y + ch};
  auto uvOf = [&](Vec2 p) -> Vec2 {
    if (!tex) return {};
    float fx = (p.x - dest.x) / dest.width, fy = (p.y - dest.y) / dest.height;
    // Maps the point's place in dest to the same place in the sprite's source rectangle, then
    // divides by the texture size to get 0..1 coordinates.
    return {(src.x + fx * src.width) / tex->width(), (src.y + fy * src.height) / tex->height()};
  };
  std::vector<Vertex> verts;
  verts.push_back({centre, c, uvOf(centre)});
  for (float s : steps) {
    Vec2 p = EdgePoint(dest, start + dir * s);
    verts.push_back({p, c, uvOf(p)});
  }
  std::vector<int> idx;
  // Each triangle joins the centre, vertex 0, to two neighbouring rim points, so four rim points
  // give three triangles.
  for (size_t i = 1; i + 1 < verts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  rc.DrawGeometry(tex, verts, idx);
}

// ---------------------------------------------------------------------------
Text::Text() = default;

TextSettings Text::SettingsAt(int pixelSize, float wrapPixels) const {
  TextSettings s;
  s.size = std::max(1, pixelSize);
  s.color = color;
  switch (alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: s.align = TextAlign::Left; break;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: s.align = TextAlign::Center; break;
    default: s.align = TextAlign::Right; break;
  }
  // Overflow and a zero width both give 0; preferredWidth passes 0 to measure unwrapped lines.
  s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(0.0f, wrapPixels) : 0;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  return s;
}

int Text::EffectiveFontSize() const {
  if (!resizeTextForBestFit || text.empty()) return fontSize;
  Font& f = font ? *font : *Font::Default();
  Vec2 box = rectTransform().size();
  // Keeps lo at 1 or more and hi no lower than lo, even when the minimum is set above the maximum:
  // 50 and 40 both become 40.
  int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
  auto fits = [&](int size) {
    Vec2 m = f.Measure(text, SettingsAt(size, box.x));
    // Half a unit of slack keeps a tiny overshoot in the measured size from forcing a smaller
    // font.
    return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
  };
  // Most labels fit at their largest size: one measure (the first at a size
  // loads its glyphs, the slow part) instead of a search.
  if (fits(hi)) return hi;
  // The largest size has just failed, so the search leaves it out. If lo and hi were equal, the
  // loop is skipped and lo is returned.
  --hi;
  // Largest size whose block fits the rectangle; the smallest when none does.
  int best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

float Text::preferredWidth() const {
  Font& f = font ? *font : *Font::Default();
  return f.Measure(text, SettingsAt(fontSize, 0)).x;
}

float Text::preferredHeight() const {
  Font& f = font ? *font : *Font::Default();
  return f.Measure(text, SettingsAt(fontSize, rectTransform().size().x)).y;
}

void Text::Draw(UiDrawContext& context) {
  if (text.empty()) return;
  Color c = DrawColor(context.alpha);
  if (c.a <= 0) return;
  RectTransform::Frame frame = rectTransform().ComputeFrame();
  // The absolute value keeps the pixel size positive under a mirrored, negative scale. A size of
  // 14 at scale 1.5 becomes 21 pixels; a result that rounds to 0 is not drawn.
  float scale = std::fabs(frame.scale.y);
  int px = static_cast<int>(std::lround(EffectiveFontSize() * scale));
  if (px < 1) return;
  Rect r = rectTransform().ScreenRect();
  TextSettings s = SettingsAt(px, r.width);
  s.color = c;
  int col = 0, row = 0;  // 0 left/top, 1 middle, 2 right/bottom
  switch (alignment) {
    case TextAnchor::UpperLeft: break;
    case TextAnchor::UpperCenter: col = 1; break;
    case TextAnchor::UpperRight: col = 2; break;
    case TextAnchor::MiddleLeft: row = 1; break;
    case TextAnchor::MiddleCenter: row = 1, col = 1; break;
    case TextAnchor::MiddleRight: row = 1, col = 2; break;
    case TextAnchor::LowerLeft: row = 2; break;
    case TextAnchor::LowerCenter: row = 2, col = 1; break;
    case TextAnchor::LowerRight: row = 2, col = 2; break;
  }
  // One pivot picks both the point in the rectangle and the matching point of the text block. Y
  // grows upwards, hence the 1 minus: LowerRight gives (1, 0), the bottom right corner of each.
  Vec2 pivot{col * 0.5f, 1 - row * 0.5f};
  Vec2 at{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  (font ? *font : *Font::Default()).Draw(context.render, text, s, at, pivot);
}

}  // namespace nf
