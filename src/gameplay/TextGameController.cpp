/*
 * Runs a spelling game from a weighted word draw to its closing. Play draws the word and its time
 * limit, starts the count-down, then fills the slots and the shuffled buttons. Taps reach
 * PressLetter, which compares them with the letter at letterIndex. A finished word, a wrong letter
 * and a time-out all go through Close, and open_ makes later taps and time-outs do nothing.
 */
#include "gameplay/TextGameController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameController.h"
#include "ui/TimeCountDown.h"

namespace nf {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void TextGameController::Start() {
  ins = this;
  // Becomes a sibling of the match object, then resets its own scale to 1.
  if (GameController* gc = GameController::THIS)
    if (Transform* parent = gc->transform().parent()) transform().SetParent(parent, false);
  transform().localScale = {1, 1, 1};
}

void TextGameController::OnDestroy() {
  // Cleared only when it still points here, so a newer instance stays registered.
  if (ins == this) ins = nullptr;
}

SceneObject* TextGameController::panel() const {
  Transform* t = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

std::string TextGameController::RandomText(float maxTime) {
  std::vector<const TextGameTextList*> rows;
  float total = 0;
  for (const TextGameTextList& row : dataConfig)
    if (row.time <= maxTime) {
      rows.push_back(&row);
      total += row.percent;
    }
  // Each row owns a stretch of the total as long as its weight. With weights 30 and 70 and a draw
  // of 45, the first row is passed, 15 remains, and 15 < 70 picks the second.
  float r = Random::Range(0.0f, total);
  for (const TextGameTextList* row : rows) {
    if (r < row->percent) {
      // A row without words cannot give one; it falls through to the fallback.
      if (row->listText.empty()) break;
      // The fraction is dropped: 12.9 gives 12 seconds.
      timeLimit = static_cast<int>(row->time);
      return row->listText[static_cast<size_t>(Random::Range(0, static_cast<int>(row->listText.size())))];
    }
    r -= row->percent;
  }
  timeLimit = kFallbackTime;
  return kFallbackWord;
}

void TextGameController::Play(int maxTime) {
  // Must come before StartRun, because it also sets timeLimit.
  currentText = RandomText(static_cast<float>(maxTime));
  if (SceneObject* p = panel()) p->SetActive(true);
  open_ = true;
  letterIndex = 0;
  if (timeCountDown) {
    // The callback holds a handle, so a count-down that outlives this object calls nothing.
    Handle<TextGameController> self(this);
    timeCountDown->StartRun(
        timeLimit,
        [self](bool ended) {
          if (self) self->OnTimeOut(ended);
        },
        [](int) {});
  }
  // Spaces take no slot: "AB CD" is played as "ABCD".
  std::erase(currentText, ' ');
  // Cutting the word to the slot count keeps every letter's index valid in missingTextList.
  if (currentText.size() > missingTextList.size()) currentText.resize(missingTextList.size());

  // Clears the last game's state: slots and buttons are hidden and covers put back, so a shorter
  // word leaves no old letters showing.
  for (size_t i = 0; i < missingTextList.size(); ++i) {
    if (ImageAnimate* slot = missingTextList[i].get()) {
      slot->gameObject().SetActive(false);
      if (slot->transform().childCount() > 0) slot->transform().GetChild(0)->gameObject().SetActive(true);
    }
    if (i < textList.size() && textList[i]) ButtonObject(*textList[i])->SetActive(false);
  }
  for (size_t i = 0; i < currentText.size(); ++i) {
    ImageAnimate* slot = missingTextList[i].get();
    if (!slot) continue;
    std::string key = currentText[i] == '?' ? std::string("1QUESTION") : std::string(1, currentText[i]);
    slot->gameObject().SetActive(true);
    slot->spriteList.clear();
    for (const auto& s : missingAlphaBet)
      if (s && StartsWith(s->name, key)) slot->spriteList.push_back(s);
    if (!slot->spriteList.empty())
      if (auto* rect = slot->GetComponent<RectTransform>()) {
        const Rect& f = slot->spriteList.front()->rect;
        // Keeps the slot's height and fits its width to the first frame: a 50 by 100 picture in a
        // slot 120 high becomes 60 wide.
        if (f.height > 0) rect->sizeDelta.x = f.width * rect->sizeDelta.y / f.height;
      }
    if (i < textList.size() && textList[i]) ButtonObject(*textList[i])->SetActive(true);
  }
  std::string letters = currentText, shuffled;
  // Draws letters without putting them back, so each one of the word, repeats included, lands on
  // one button.
  while (!letters.empty()) {
    auto at = static_cast<size_t>(Random::Range(0, static_cast<int>(letters.size())));
    shuffled += letters[at];
    letters.erase(at, 1);
  }
  for (size_t i = 0; i < shuffled.size() && i < textList.size(); ++i) {
    Text* button = textList[i].get();
    if (!button) continue;
    button->text = std::string(1, shuffled[i]);
    // Directs the touch target's message to this object, which takes it in OnTapSpriteDown.
    if (auto* tap = button->GetComponent<OnTapSprite>()) tap->messageObject = &gameObject();
  }
}

SceneObject* TextGameController::ButtonObject(Text& label) const {
  Transform* parent = label.transform().parent();
  // For an interface button the whole button is toggled, not just its label.
  if (parent && parent->gameObject().GetComponent<Button>()) return &parent->gameObject();
  return &label.gameObject();
}

void TextGameController::OnTapSpriteDown(OnTapSprite& sprite) {
  if (auto* button = sprite.GetComponent<Text>()) PressLetter(*button);
}

void TextGameController::PressLetter(Text& button) {
  if (!open_ || letterIndex >= static_cast<int>(currentText.size())) return;
  std::string expected(1, currentText[static_cast<size_t>(letterIndex)]);
  const std::string& tapped = button.text;
  Log::Info(" " + expected + " == " + tapped);
  // Letters are compared by value, so in "HAHA" either H button serves for the first H.
  if (expected == tapped) {
    ImageAnimate* slot = missingTextList[static_cast<size_t>(letterIndex)].get();
    if (slot && slot->transform().childCount() > 0) slot->transform().GetChild(0)->gameObject().SetActive(false);
    ++letterIndex;
    if (AudioManager2* am = AudioManager2::Instance()) am->PlaySFX("clickText", "", -1);
    // A used button disappears, so it cannot be tapped for a later letter.
    ButtonObject(button)->SetActive(false);
    onTrueText();
    if (letterIndex == static_cast<int>(currentText.size())) {
      // Here onClose comes before onCompleteText; for a wrong letter or a time-out, onClose comes
      // last.
      Close();
      onCompleteText();
    }
  } else {
    onWrongText();
    Close();
  }
}

void TextGameController::OnTimeOut(bool) {
  if (!open_) return;  // the game already ended
  onOutOfTime();
  Close();
}

void TextGameController::Close() {
  if (SceneObject* p = panel()) p->SetActive(false);
  // Cleared before Stop, so a time-out raised while stopping would be ignored by OnTimeOut.
  open_ = false;
  if (timeCountDown) timeCountDown->Stop();
  onClose();
}

}  // namespace nf
