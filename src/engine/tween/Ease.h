// Ease curves: map a 0..1 progress to an eased 0..1 value (Back and Elastic
// overshoot outside that range on purpose).
#pragma once
#include <string_view>

namespace nf {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The eased value of progress `t` (clamped to 0..1); 0 maps to 0 and 1 to 1.
float EaseValue(Ease ease, float t);
/// "OutQuad" -> Ease::OutQuad; unknown names give Linear and false in `ok`.
Ease EaseFromName(std::string_view name, bool* ok = nullptr);
std::string_view EaseName(Ease ease);

}  // namespace nf
