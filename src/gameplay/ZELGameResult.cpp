/*
 * Presents the end of a match: a banner, a rating prompt and a result text revealed line by line.
 * OnEnable starts the coroutine, which first reads the scores from the match and the song from the
 * level controller, then adds a line about every second with a sound. isShown and running_ keep a
 * repeated enable from starting it again.
 */
#include "gameplay/ZELGameResult.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "engine/ui/Graphic.h"
#include "foundation/AudioKeys.h"
#include "foundation/GameStatic.h"
#include "foundation/Song.h"
#include "foundation/StringUtils.h"
#include "gameplay/GameController.h"
#include "gameplay/GameUI.h"
#include "level/LevelController.h"
#include "services/BannerAds.h"
#include "services/RatePopup.h"
#include "ui/TimeCountDown.h"

namespace nf {

namespace {
void Confirm() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", AudioKeys::SfxFolder, 0);
}
const char* DifficultyName(LevelController::DifficultMode d) {
  switch (d) {
    case LevelController::DifficultMode::easy: return "easy";
    case LevelController::DifficultMode::hard: return "hard";
    default: return "normal";
  }
}
}  // namespace

int ZELGameResult::TopPercent(float accuracy, float perfectPercent) {
  // The better the play, the smaller the number: accuracy 95 with 80 percent perfect gives 25. Two
  // values of 100 give 0, raised to 1, while 50 and 20 give 130, lowered to 99.
  double v = std::trunc(200.0 - accuracy - perfectPercent);
  // NaN would pass through clamp and make the integer cast undefined.
  if (!std::isfinite(v)) v = 99;
  return static_cast<int>(std::clamp(v, 1.0, 99.0));
}

void ZELGameResult::Start() {
  LevelController* lc = LevelController::ins;
  SongPtr song = lc ? lc->GetCurrentSong() : nullptr;
  if (BannerAds* slot = banner.get()) {
    if (song) {
      std::vector<SongPtr> week = lc->GetWeekSong(song->week);
      // The id comes from the week's first song, so all songs of a week share it; it is set before
      // the banner object is activated.
      if (!week.empty() && week.front()) slot->id = "result-" + week.front()->singer;
    }
    slot->gameObject().SetActive(true);
  }
  // The game's own review prompt, in place of a platform's.
  if (RatePopup* rate = ratePopup.get()) rate->RandomShow();
}

void ZELGameResult::OnEnable() {
  if (isShown || running_) return;
  running_ = true;
  StartCoroutine(ShowResultTextTask());
}

void ZELGameResult::SetText(std::string t) {
  text = std::move(t);
  if (txtResult) txtResult->text = text;
}

Task ZELGameResult::ShowResultTextTask() {
  GameController* gc = GameController::THIS;
  LevelController* lc = LevelController::ins;
  SongPtr song = lc ? lc->GetCurrentSong() : nullptr;
  int s = gc ? gc->score() : 0;
  // The best is kept under the event's prefix in event mode.
  std::string key = (lc ? lc->eventId : "") + (song ? song->id : "");
  // A custom song shows its own score as the best. Otherwise the larger value is taken, so a new
  // record shows even if it is not stored yet.
  int best = lc && lc->IsCustomSong() ? s : std::max(GameStatic::getHighScore(key), s);
  float a = gc ? gc->GetAccuracy() : 100;
  int topPercent = TopPercent(a, gc ? gc->GetPerfectPercent() : 0);
  LevelController::ShownSong shown = lc ? lc->CurrentSongShown() : LevelController::ShownSong{};
  std::string txtInfo = (shown.singer.empty() ? "" : shown.singer + " - ") + shown.name + " - " +
                        DifficultyName(lc ? lc->gameDifficultMode : LevelController::DifficultMode::normal);
  std::string txtScore = "\nScore:" + StringUtils::getNumberDot(s) +
                         " - <color=#FBEF73>High score: " + StringUtils::getNumberDot(best) + "</color>";
  // The labels do not follow the counters' names: coolCount is shown as Bad, and badCount under
  // the label after it.
  std::string txtPerform = "\n<color=#43FFED>Sick:" + std::to_string(gc ? gc->perfectCount() : 0) +
                           "</color> - <color=#44FF46>Good:" + std::to_string(gc ? gc->goodCount() : 0) +
                           "</color> - Bad:" + std::to_string(gc ? gc->coolCount() : 0) +
                           " - <color=#B3B3B3>Shit:" + std::to_string(gc ? gc->badCount() : 0) +
                           "</color> - <color=#FF5F5F>Misses:" + std::to_string(gc ? gc->missCount() : 0) +
                           "</color> - Accuracy:" + GameUI::FloatText(a) + "%";
  std::string txtTop = "\n<color=#4BCEFF>Top " + std::to_string(topPercent) + "% player</color>";

  // The lines are already built, so the waits below do not read the match again.
  SetText("");
  // Counts up for 1.5 seconds alongside the text, so it is still running when the first line
  // appears.
  if (NumberRunning* counter = scoreCounter.get()) counter->startRun(0, s, 1.5f);
  co_await WaitForSeconds(1);
  Confirm();
  SetText(txtInfo);
  co_await WaitForSeconds(1);
  Confirm();
  SetText(text + txtScore);
  co_await WaitForSeconds(1);
  Confirm();
  SetText(text + txtPerform);
  co_await WaitForSeconds(1);
  // A weak rank is left out: 90 is shown, 91 is not. Without a match, accuracy 100 and perfect 0
  // give 99, so the line is skipped.
  if (topPercent <= 90) {
    Confirm();
    SetText(text + txtTop);
    co_await WaitForSeconds(1);
  }
  // Set only after the last line; until then running_ is what blocks a second start.
  isShown = true;
  running_ = false;
}

}  // namespace nf
