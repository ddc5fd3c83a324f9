/*
 * Runs the match's HUD and end screens: it switches prepared objects on and off, writes the score
 * line and passes button presses on to GameController and the adverts. The usual path is start
 * animation, count-down, play, then either the result screen or a revival offer that leads back
 * into the match or to game over. Count-down and leaving run as coroutines, so the controller is
 * looked up again after a wait. Objects and controllers may be absent, and most steps then simply
 * skip them.
 */
#include "gameplay/GameUI.h"

#include <charconv>
#include <cmath>

#include "audio/AudioManager2.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/AudioKeys.h"
#include "foundation/GameConst.h"
#include "foundation/Song.h"
#include "foundation/StringUtils.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOverController.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "level/LevelController.h"
#include "ui/CommonUtils.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
void PlaySfx(const std::string& name) {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(name, AudioKeys::SfxFolder, 0);
}
void StopMusic() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
}
// Fades out the loading cover, if one is up, over half a second.
void EndOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(0.5f);
}
}  // namespace

std::string GameUI::FloatText(float v) {
  char buf[32];
  // Without a format, to_chars gives the shortest text that reads back as the same float, whatever
  // the locale: 97.5 gives "97.5" and 100 gives "100".
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string GameUI::OneDecimal(float v) {
  // Rounds to tenths first, then drops a zero decimal: 1.25 becomes 13 tenths and prints "1.3",
  // while 2 becomes 20 tenths and prints "2". A finite float stays finite in double, so the
  // fallback serves infinity and NaN.
  double tenths = std::round(static_cast<double>(v) * 10);
  if (!std::isfinite(tenths)) return FloatText(v);
  char buf[48];
  auto r =
      std::to_chars(buf, buf + sizeof buf, tenths / 10, std::chars_format::fixed, std::fmod(tenths, 10) == 0 ? 0 : 1);
  return std::string(buf, r.ptr);
}

std::string GameUI::ScoreLine(const std::string& singer, const std::string& songName, float speedRate, int score,
                              int misses, float accuracy) {
  // A song with no singer (a player's own file without an artist tag) starts at its name.
  return (singer.empty() ? "" : singer + " | ") + songName + " | Speed:x" + OneDecimal(speedRate) +
         "\n Score:" + StringUtils::getNumberDot(score) + " | Misses:" + std::to_string(misses) +
         " | Accuracy:" + FloatText(accuracy) + "%";
}

void GameUI::Start() {
  GameController* gc = GameController::THIS;
  Show(gButtonSkipTutorial, gc && gc->choice.IsTutorial());
}

void GameUI::Update() {
  // While paused, the back key does the same as the Resume button.
  if (gPausePanel && gPausePanel->activeInHierarchy() && Input::backPressed())
    OnPauseScreenPlayButtonClick(gPausePanel);
}

void GameUI::UpdateScoreInfo() {
  // Counts calls, including those that return early below.
  ++scoreUpdates;
  GameController* gc = GameController::THIS;
  LevelController* lc = LevelController::ins;
  if (!gc || !lc) return;
  LevelController::ShownSong song = lc->CurrentSongShown();
  // The shown score is what the level controller already holds plus the running match's own. The
  // line is stored even when there is no text object to show it.
  lastScoreLine = ScoreLine(song.singer, song.name, gc->GetSpeedRate(), lc->currentScore + gc->score(), gc->missCount(),
                            gc->GetAccuracy());
  if (textInfo) textInfo->text = lastScoreLine;
}

void GameUI::StartGameCount() {
  ++countDowns;
  // A new count-down replaces one still running (a resume during a revival's count).
  if (countDown_) StopCoroutine(countDown_);
  countDown_ = StartCoroutine(CountDownTask());
}

void GameUI::ShowCountDownNumber(int n) {
  // n is one above the list index, so 4 shows the figure 3, 1 shows "GO!" and 0 hides them all.
  // The sounds run the other way: 4 plays intro1 and 0 plays intro5.
  for (size_t k = 0; k < listCountDown.size(); ++k) Show(listCountDown[k], n == static_cast<int>(k) + 1);
  PlaySfx("intro" + std::to_string(5 - n));
}

// After half a second it steps n through 4, 3, 2, 1, 0 at half-second intervals, so the whole
// count takes about 2.5 seconds. The step at 0 clears the last figure and plays the final sound.
Task GameUI::CountDownTask() {
  Show(gStartGameCountDown, true);
  int n = 4;
  co_await WaitForSeconds(0.5f);
  while (true) {
    ShowCountDownNumber(n);
    --n;
    if (n < 0) break;
    co_await WaitForSeconds(0.5f);
  }
  Show(gStartGameCountDown, false);
  // Forgets the finished coroutine, so the next StartGameCount does not try to stop it.
  countDown_.reset();
}

void GameUI::StartAnimation() {
  Show(gButtonSkip, true);
  for (SceneObject* o : listStartGame) Show(o, false);
  GameController* gc = GameController::THIS;
  if (gc && gc->tTapArea) gc->tTapArea->gameObject().SetActive(false);
  if (gc && gc->mapData && gc->mapData->videoPlayer) gc->mapData->videoPlayer->gameObject().SetActive(false);
}

void GameUI::EndAnimation() {
  Show(gButtonSkip, false);
  for (SceneObject* o : listStartGame) Show(o, true);
  GameController* gc = GameController::THIS;
  // Done only if the tap area is off, so a second call does not repeat the entrance.
  if (gc && gc->tTapArea && !gc->tTapArea->gameObject().activeSelf()) {
    Transform& tap = *gc->tTapArea;
    // Read before the tween moves the area, since this is the height it must come back to.
    float y = tap.localPosition.y;
    SceneObject* tapObj = &tap.gameObject();
    // The area is dropped to -10 first and activated when that is done, so it does not flash at
    // its final place before bouncing up.
    Tweens::LocalMoveY(tap, -10, 0)->SetTarget(tapObj)->OnComplete([tapObj] { tapObj->SetActive(true); });
    Tweens::LocalMoveY(tap, y, 0.5f)->SetEase(Ease::InOutBounce)->SetTarget(tapObj);
  }
  if (gc && gc->mapData && gc->mapData->videoPlayer) gc->mapData->videoPlayer->gameObject().SetActive(true);
  MatchAds::hideBannerView(false);
}

void GameUI::ShowResultScreen() {
  Show(gGameResult, true);
  Show(gButtonSkip, false);
  // The tutorial is over once its song is won; its skip button would float over the result.
  Show(gButtonSkipTutorial, false);
  for (SceneObject* o : listStartGame) Show(o, false);
  if (GameController* gc = GameController::THIS; gc && gc->tTapArea) gc->tTapArea->gameObject().SetActive(false);
  onResult.Invoke();
}

void GameUI::ReplaceStartGameObject(SceneObject* from, SceneObject* to) {
  // Iterates by reference, so the swap changes the list itself and keeps the position.
  for (SceneObject*& o : listStartGame)
    if (o == from) o = to;
}

void GameUI::ShowGameOverScreen(SceneObject* customGameOver) {
  GameOverController* over = gGameOver ? gGameOver->GetComponent<GameOverController>() : nullptr;
  if (customGameOver && over) {
    // ConfirmGameOver later sends its "Confirm" trigger to this animator, so the stage's own
    // animation gets it.
    over->animator = customGameOver->GetComponent<Animator>();
    customGameOver->SetActive(true);
  }
  // Game over can follow a refused or failed revival, so both offers are taken down first.
  Show(gReplayScreen, false);
  Show(gReplayAutoScreen, false);
  Show(gButtonSkip, false);
  Show(gGameOver, true);
  SceneObject* scoreObj = textInfo ? &textInfo->gameObject() : nullptr;
  for (SceneObject* o : listStartGame) {
    // The score line stays, also when it sits under one of these objects.
    bool keep = o && scoreObj && (o == scoreObj || scoreObj->transform().IsChildOf(&o->transform()));
    if (!keep) Show(o, false);
  }
  onGameOver.Invoke();
}

void GameUI::ShowReplayScreen() {
  // The skip button of the lose sequence must not run the decision again.
  Show(gButtonSkip, false);
  if (MatchAds::IsRewardedInterstitialAdReady() && GameConst::ReplayDialogType == 0) {
    Show(gReplayAutoScreen, true);
  } else {
    // Its buttons went dead with the last choice; each offer is a new choice.
    if (CanvasGroup* g = gReplayScreen ? gReplayScreen->GetComponent<CanvasGroup>() : nullptr) g->interactable = true;
    Show(gReplayScreen, true);
  }
  onReplayOffer.Invoke();
}

void GameUI::ShowAdsRewardToRevival() {
  Show(gReplayScreen, false);
  Show(gReplayAutoScreen, false);
  // The callbacks run after the advert, when the match may be gone; the handle covers that. The
  // first revives, the other two end in game over, and each clears the loading cover even without
  // a match.
  Handle<GameController> gc(GameController::THIS);
  MatchAds::ShowRewardedAd(
      [gc] {
        // The score stays in the match and is handed over once, at its end.
        if (gc) gc->Revival();
        EndOverlay();
        StopMusic();
      },
      [gc] {
        if (gc) gc->gameOver();
        EndOverlay();
      },
      [gc] {
        if (gc) gc->gameOver();
        EndOverlay();
      },
      true);
}

void GameUI::OnPauseButtonClick(SceneObject* pausePanel) {
  Show(pausePanel, true);
  if (GameController* gc = GameController::THIS) gc->PauseGame();
  MatchAds::showBannerView();
}

void GameUI::OnPauseScreenPlayButtonClick(SceneObject* pausePanel) {
  Show(pausePanel, false);
  Handle<GameController> gc(GameController::THIS);
  // The match stays paused until a callback resumes it: at once if nothing was shown, otherwise
  // through the last callback.
  MatchAds::ShowAdsAndLoading(
      true,
      [gc](bool shown) {
        if (!shown && gc) gc->ResumeGame();
      },
      [gc] {
        if (gc) gc->ResumeGame();
      });
  MatchAds::hideBannerView(false);
}

void GameUI::OnPauseScreenExitButtonClick() {
  if (GameController* gc = GameController::THIS) gc->GoToHome();
  if (LevelController::ins) LevelController::ins->ResetBoostEffect();
}

void GameUI::ConfirmGameOver() {
  // The music stops first, so the closing sound is heard alone.
  StopMusic();
  PlaySfx("gameOverEnd");
  GameOverController* over = gGameOver ? gGameOver->GetComponent<GameOverController>() : nullptr;
  if (over && over->animator) over->animator->SetTrigger("Confirm");
}

void GameUI::OnBtnReplayClick() {
  if (endTaskStarted_) return;  // a second press would replay twice
  // Shared with OnBtnHomeClick, so the first press of either button decides and the other is
  // ignored.
  endTaskStarted_ = true;
  StartCoroutine(ReplayTask());
}

void GameUI::OnBtnHomeClick() {
  if (endTaskStarted_) return;
  endTaskStarted_ = true;
  StartCoroutine(GoHomeTask());
}

Task GameUI::ReplayTask() {
  ConfirmGameOver();
  if (GameController* gc = GameController::THIS) gc->StartLoadNextLevel();
  co_await WaitForSeconds(1);
  // Fetched anew because the controller may have gone during the one-second wait.
  if (GameController* gc = GameController::THIS) gc->ReplayLevel();
}

Task GameUI::GoHomeTask() {
  ConfirmGameOver();
  co_await WaitForSeconds(1);
  if (GameController* gc = GameController::THIS) gc->GoToHome();
}

}  // namespace nf
