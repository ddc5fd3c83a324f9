#include "gameplay/ReplayGame.h"

#include "audio/AudioManager2.h"
#include "gameplay/GameController.h"
#include "gameplay/MatchAds.h"

namespace nf {

void ReplayGame::Awake() {
  onAutoRun.Add(
      [] {
        // The score stays in the match and is handed over once, at its end.
        if (GameController* gc = GameController::THIS) gc->Revival();
        if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
      },
      this);
  onSkip.Add(
      [] {
        if (GameController* gc = GameController::THIS) gc->gameOver();
      },
      this);
}

bool ReplayGame::IsAdvertReady() const { return MatchAds::IsRewardedInterstitialAdReady(); }

void ReplayGame::ShowAdvert(Callback success, Callback fail, Callback skip) {
  MatchAds::ShowRewardedInterstitialAd(std::move(success), std::move(fail), std::move(skip));
}

}  // namespace nf
