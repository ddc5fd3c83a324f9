/*
 * Turns one health number into a bar picture that glides to each new value. Reset, Increase,
 * Decrease and RefillFull change currentHealth and then call UpdateBar, which starts half-second
 * tweens on the fill and the slider and picks the faces. Draw runs separately as a renderer
 * overlay pass and reads the tweened values, so the picture lags the number behind it. FrameOf
 * gives Draw and DrawnRect the same geometry.
 */
#include "gameplay/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "foundation/GameConst.h"
#include "gameplay/Character.h"
#include "gameplay/FieldAboveBanner.h"
#include "gameplay/MapData.h"

namespace nf {
namespace {

// Remote values may be anything: keep products inside an int.
long long Saturate(double v) {
  // NaN passes through clamp unchanged, and casting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<int>::max());
  // Truncation goes towards zero: 2.9 gives 2 and -2.9 gives -2. The long long result lets callers
  // add it to a health value without overflow.
  return static_cast<long long>(std::clamp(std::trunc(v), lo, hi));
}

// Keeps the picture's proportions at the image's width.
void FitHeightToSprite(HealthBarImage& image) {
  // Without a usable picture the old size stays, and the division by width is skipped.
  if (!image.sprite || image.sprite->rect.width <= 0) return;
  image.size.y = image.size.x * image.sprite->rect.height / image.sprite->rect.width;
}

}  // namespace

void HealthBar::Awake() {
  myIcon.size = opIcon.size = {150, 150};
  // The pass captures this, so it must be removed before the component goes; overlay_ keeps its id
  // for that.
  overlay_ = Renderer::AddOverlayPass([this](RenderContext& c) { Draw(c); }, -10);
}

void HealthBar::OnDestroy() {
  // Below 0 means no pass is registered, which also makes a second call harmless.
  if (overlay_ >= 0) Renderer::RemoveOverlayPass(overlay_);
  overlay_ = -1;
}

void HealthBar::Reset(MapData* map, float healthRate) {
  map_.Reset(map);
  long long max = map && map->maxHealth > 0 ? map->maxHealth : GameConst::DefaultMaxHealth;
  // Only the whole part of the rate counts: 2.7 doubles the maximum, while 0.5 gives 0, which the
  // next step raises to 1.
  max = Saturate(static_cast<double>(max) * std::trunc(healthRate));
  // A maximum below 1 (a bad remote value or rate) would divide by zero below.
  maxHealth = static_cast<int>(std::max<long long>(1, max));
  currentHealth = maxHealth / 2;
  UpdateBar();
}

// Clamps while still in long long, so the narrowing to int cannot wrap.
void HealthBar::Set(long long health) { currentHealth = static_cast<int>(std::clamp<long long>(health, 0, maxHealth)); }

void HealthBar::Increase(int amount) {
  Set(currentHealth + Saturate(static_cast<double>(amount) * GameConst::HealthIncreaseStep));
  UpdateBar();
}

void HealthBar::Decrease(float amount) {
  Set(currentHealth - Saturate(static_cast<double>(amount) * GameConst::HealthDecreaseStep));
  // Raised on each call that leaves health at 0, not just the first. Listeners run before
  // UpdateBar, so a refill made by one of them is what the bar then shows.
  if (currentHealth <= 0) onDie.Invoke();
  UpdateBar();
}

void HealthBar::RefillFull() {
  currentHealth = maxHealth;
  UpdateBar();
}

void HealthBar::UpdateBar() {
  int max = std::max(1, maxHealth);
  // The opponent's share: with 25 of 100 health the fill heads for 0.75 and the slider for 0.25.
  float r = static_cast<float>(max - currentHealth) / static_cast<float>(max);
  // Both tweens below carry this as target; without the kill, older ones would go on writing the
  // same two values.
  Tweens::Kill(this);
  Tweens::To([this] { return fillImage.fillAmount; }, [this](float v) { fillImage.fillAmount = v; }, r, 0.5f)
      ->SetTarget(this);
  Tweens::To([this] { return iconSlider.value; }, [this](float v) { iconSlider.value = v; }, 1 - r, 0.5f)
      ->SetTarget(this);

  MapData* map = map_.get();
  Character* me = map ? map->myPlayer.get() : nullptr;
  Character* op = map ? map->opPlayer.get() : nullptr;
  // With a maximum of 100, the player's iconDie shows at 0 to 25, both normal icons at 26 to 74,
  // and the opponent's iconDie from 75 up.
  if (currentHealth > max / 4) {
    myIcon.sprite = me ? me->icon : nullptr;
    opIcon.sprite = op ? (currentHealth >= (max * 3) / 4 ? op->iconDie : op->icon) : nullptr;
  } else {
    myIcon.sprite = me ? me->iconDie : nullptr;
    opIcon.sprite = op ? op->icon : nullptr;
  }
  // Must follow the choice of sprite, since the two icons of a singer may differ in proportions.
  FitHeightToSprite(myIcon);
  FitHeightToSprite(opIcon);
  txtHealth = std::to_string(currentHealth);
}

namespace {
// The bar's own rectangle and the size unit of a screen of that height.
struct BarFrame {
  float unit, x, y, w, h;
};
BarFrame FrameOf(const HealthBar& bar, float width, float height) {
  float unit = height / 1080.0f;
  float w = width * bar.widthFraction, h = 22 * unit;
  // The bar moves up with the field while the banner shows.
  return {unit, width * bar.anchor.x - w / 2, height * bar.anchor.y - h / 2 + FieldAboveBanner::bottomInset(), w, h};
}
}  // namespace

Rect HealthBar::DrawnRect(float screenWidth, float screenHeight) const {
  BarFrame f = FrameOf(*this, screenWidth, screenHeight);
  // The 0.8 and the 4-unit pad match the face scale and border used in Draw; change them together.
  float face = std::max(myIcon.size.y, opIcon.size.y) * f.unit * 0.8f;
  float pad = 4 * f.unit;
  float top = std::max(f.y + f.h + pad, f.y + f.h / 2 + face / 2),
        bottom = std::min(f.y - pad, f.y + f.h / 2 - face / 2);
  return {f.x - pad, bottom, f.w + 2 * pad, top - bottom};
}

void HealthBar::Draw(RenderContext& c) {
  // The renderer calls the pass itself, so a hidden bar has to be checked for here.
  if (!gameObject().activeInHierarchy()) return;
  BarFrame f = FrameOf(*this, static_cast<float>(c.width()), static_cast<float>(c.height()));
  float unit = f.unit, w = f.w, h = f.h, x = f.x, y = f.y;
  c.FillRect({x - 4 * unit, y - 4 * unit, w + 8 * unit, h + 8 * unit}, {0.05f, 0.04f, 0.08f, 1});
  c.FillRect({x, y, w, h}, playerColor);
  // The opponent's share fills from the left.
  c.FillRect({x, y, w * Clamp01(fillImage.fillAmount), h}, opponentColor);
  // The slider runs opposite to the fill, so this lands on the edge between the two colours.
  float split = x + w * (1 - Clamp01(iconSlider.value));
  auto icon = [&](const HealthBarImage& img, float cx, bool mirror) {
    if (!img.sprite || !img.sprite->texture) return;
    float iw = img.size.x * unit * 0.8f, ih = img.size.y * unit * 0.8f;
    c.DrawTexture(*img.sprite->texture, img.sprite->rect, {cx - iw / 2, y + h / 2 - ih / 2, iw, ih}, Color::white(), 0,
                  {0.5f, 0.5f}, mirror);
  };
  icon(opIcon, split - 55 * unit, false);
  icon(myIcon, split + 55 * unit, true);
  TextSettings s;
  s.size = std::max(10, static_cast<int>(30 * unit));
  Font::Default()->Draw(c, txtHealth, s, {x + w + 16 * unit, y + h / 2}, {0, 0.5f});
  // The same singer on both sides: the player's face says which one is theirs.
  MapData* map = map_.get();
  if (map && Character::SameLook(map->myPlayer.get(), map->opPlayer.get()) && myIcon.sprite) {
    TextSettings tag;
    tag.size = std::max(10, static_cast<int>(24 * unit));
    tag.color = playerColor;
    // Faces are drawn at 0.8 of their size, so 0.4 of the width reaches from the centre to the
    // right edge.
    float right = split + 55 * unit + myIcon.size.x * unit * 0.4f;
    Font::Default()->Draw(c, "YOU", tag, {right + 6 * unit, y + h / 2 - myIcon.size.y * unit * 0.15f}, {0, 0.5f});
  }
}

}  // namespace nf
