// The tug of war between the two singers: one health value, raised by the
// player's hits, lowered by misses and by damaging opponent notes. At 0 the
// bar raises onDie. The bar draws itself over the match (fill, the two
// singers' faces on a slider, and the number).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class MapData;
struct Sprite;

/// A picture with a fill amount (0..1) and a size in screen pixels.
struct HealthBarImage {
  std::shared_ptr<Sprite> sprite;
  float fillAmount = 1;
  Vec2 size{0, 0};
};

/// A 0..1 slider value.
struct HealthBarSlider {
  float value = 0;
};

class HealthBar : public Component {
 public:
  int currentHealth = 30;
  int maxHealth = 30;
  HealthBarImage fillImage;
  HealthBarSlider iconSlider;
  HealthBarImage myIcon;
  HealthBarImage opIcon;
  std::string txtHealth;
  Event<> onDie;

  /// Screen placement: centre of the bar as a fraction of the screen, and
  /// its size as a fraction of the screen's width (height in pixels per 1080).
  Vec2 anchor{0.5f, 0.125f};  // high enough for the singers' icons below the bar
  float widthFraction = 0.6f;
  Color playerColor{0.40f, 0.90f, 0.35f, 1};
  Color opponentColor{0.90f, 0.25f, 0.30f, 1};

  /// New maximum and half health for the stage (its own maximum when above
  /// 0), times the match's health boost (whole times only).
  void Reset(MapData* map, float healthRate = 1.0f);
  void Increase(int amount);
  /// Takes amount x the decrease step (truncated); a negative amount heals.
  void Decrease(float amount);
  void RefillFull();
  void UpdateBar();
  /// Where the bar and the singers' faces are drawn on a screen of that many
  /// pixels (origin bottom-left).
  Rect DrawnRect(float screenWidth, float screenHeight) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Set(long long health);
  void Draw(class RenderContext& context);

  Handle<MapData> map_;
  int overlay_ = -1;
};

}  // namespace nf
