// Shows the judgement of a touch: one of four labels, and beside it a text
// (the perfect streak) that pops to full size, stays and fades out. The same
// labels and text are reused for every judgement; a new one restarts it.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class TextMesh;

class TextScoreBonusEffect : public Component {
 public:
  enum class JudgeType : int { PERFECT = 0, GOOD = 1, COOL = 2, BAD = 3 };

  Color colorEffectBad = Color::white();
  Color colorEffectCool = Color::white();
  Color colorEffectGood = Color::white();
  Color colorEffectPerfect = Color::white();
  Handle<SceneObject> gTextBad;
  Handle<SceneObject> gTextCool;
  Handle<SceneObject> gTextGood;
  Handle<SceneObject> gTextPerfect;
  Handle<TextMesh> mainText;

  void PlayEffectByState(JudgeType state, const std::string& text);
  void PlayTextEffect(SceneObject* label, const std::string& text, Color colour);

  /// The id of the effect's sequence (the tweens of `mainText`).
  std::string TweenId() const;
};

using JudgeType = TextScoreBonusEffect::JudgeType;

}  // namespace nf
