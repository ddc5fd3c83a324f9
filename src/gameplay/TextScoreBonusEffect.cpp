/*
 * Shows one judgement at a time. The state picks a label and a colour, then PlayTextEffect swaps
 * the labels and restarts a single tween sequence on the shared text. The sequence lasts one
 * second: 0.1 to grow, 0.5 to hold and 0.4 to fade, after which the label is hidden.
 */
#include "gameplay/TextScoreBonusEffect.h"

#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"

namespace nf {

std::string TextScoreBonusEffect::TweenId() const {
  TextMesh* t = mainText.get();
  return "judge-text-" + std::to_string(t ? t->GetInstanceID() : GetInstanceID());
}

void TextScoreBonusEffect::PlayEffectByState(JudgeType state, const std::string& text) {
  switch (state) {
    case JudgeType::PERFECT: PlayTextEffect(gTextPerfect.get(), text, colorEffectPerfect); break;
    case JudgeType::GOOD: PlayTextEffect(gTextGood.get(), text, colorEffectGood); break;
    case JudgeType::COOL: PlayTextEffect(gTextCool.get(), text, colorEffectCool); break;
    case JudgeType::BAD: PlayTextEffect(gTextBad.get(), text, colorEffectBad); break;
    default: break;
  }
}

void TextScoreBonusEffect::PlayTextEffect(SceneObject* label, const std::string& text, Color colour) {
  for (auto* h : {&gTextBad, &gTextCool, &gTextGood, &gTextPerfect})
    if (SceneObject* o = h->get()) o->SetActive(false);
  if (label) label->SetActive(true);

  TextMesh* t = mainText.get();
  if (!t) return;
  t->text = text;
  // Also brings back the alpha that the last fade lowered.
  t->color = colour;
  std::string id = TweenId();
  // The old sequence must go first, or two would write the scale and alpha of the same text.
  Tweens::Kill(id);
  Tweens::Kill(t);
  t->transform().localScale = {0.5f, 0.5f, 1};

  Handle<SceneObject> shown(label);
  // The tween callbacks use handles, because the text or label may be destroyed while the sequence
  // runs.
  Handle<TextMesh> target(t);
  auto seq = Tweens::Sequence();
  seq->Append(Tweens::Scale(t->transform(), Vec3{1, 1, 1}, 0.1f));
  seq->AppendInterval(0.5f);
  seq->Append(Tweens::To([target] { return target ? target->color.a : 0.f; },
                         [target](float a) {
                           if (TextMesh* m = target.get()) m->color.a = a;
                         },
                         0.f, 0.4f)
                  ->SetTarget(t));
  seq->SetId(id);
  seq->SetTarget(t);
  seq->OnComplete([shown] {
    if (SceneObject* o = shown.get()) o->SetActive(false);
  });
}

}  // namespace nf
