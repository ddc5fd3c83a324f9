// How far the song has played: a slider, the time left and, in developer
// mode, the elapsed seconds; a hidden button jumps the song forward. Reads
// the running match and does nothing while there is none.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Button;
class Slider;
class Text;

class MusicTimeBar : public Component {
 public:
  Handle<Slider> sliderTime;
  Handle<Text> txtTimeLeft;
  /// Elapsed seconds with one decimal; shown in developer mode only.
  Handle<Text> txtTime;
  Handle<Button> buttonSkipTime;
  float timeSkip = 10;

  void OnBtnSkipTimeClick();

  /// Remaining seconds as shown: the time left rounded up.
  static int SecondsLeft(float played, float length);
  /// Elapsed seconds truncated to one decimal: 12.37 -> "12.3".
  static std::string ElapsedText(float played);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace nf
