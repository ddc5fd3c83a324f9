#include "gameplay/ReplayGame.h"

#include "audio/AudioManager2.h"
#include "engine/ui/Graphic.h"
#include "gameplay/GameController.h"
#include "gameplay/MatchAds.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
void EndOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(0.5f);
}
}  // namespace

void ReplayGame::OnEnable() {
  if (countDown_) StopCoroutine(countDown_);
  countDown_ = StartCoroutine(CountDown());
}

void ReplayGame::OnDisable() {
  if (countDown_) StopCoroutine(countDown_);
  countDown_.reset();
}

Task ReplayGame::CountDown() {
  for (int left = kSeconds; left > 0; --left) {
    if (txtCountDown) txtCountDown->text = std::to_string(left);
    co_await WaitForSecondsRealtime(1);
  }
  if (txtCountDown) txtCountDown->text = "0";
  countDown_.reset();
  OnCountDownEnd(true);
}

void ReplayGame::OnCountDownEnd(bool) {
  ShowAdsRewardToRevival();
  gameObject().SetActive(false);
}

void ReplayGame::ShowAdsRewardToRevival() {
  Handle<GameController> gc(GameController::THIS);
  auto lost = [gc] {
    if (gc) gc->gameOver();
    EndOverlay();
  };
  MatchAds::ShowRewardedInterstitialAd(
      [gc] {
        if (gc) gc->Revival();
        EndOverlay();
        if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
      },
      lost, lost);
}

void ReplayGame::Skip() {
  if (countDown_) StopCoroutine(countDown_);
  countDown_.reset();
  gameObject().SetActive(false);
  if (GameController* gc = GameController::THIS) gc->gameOver();
}

}  // namespace nf
