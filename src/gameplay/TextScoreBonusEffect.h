// Shows the judgement of each touched player note, with the perfect streak.
#pragma once
#include <string>

#include "engine/core/Object.h"

namespace nf {

class TextScoreBonusEffect : public Component {
 public:
  enum class JudgeType : int { PERFECT = 0, GOOD = 1, COOL = 2, BAD = 3 };

  virtual void PlayEffectByState(JudgeType state, const std::string& text) {
    lastState = state;
    lastText = text;
    ++shown;
  }

  JudgeType lastState = JudgeType::BAD;
  std::string lastText;
  int shown = 0;
};

using JudgeType = TextScoreBonusEffect::JudgeType;

}  // namespace nf
