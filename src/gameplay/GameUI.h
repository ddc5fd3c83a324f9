// The match HUD: the score line, the count-down before play, the objects
// shown while notes fall, the pause panel's buttons and the switch between
// the result, game-over and revival screens, and the back key on the pause
// panel (it resumes). The match controller calls it
// at each turn; its buttons call back into the match controller.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class Text;

class GameUI : public Component {
 public:
  SceneObject* gStartGameCountDown = nullptr;
  /// Element k stands for the figure k+1.
  std::vector<SceneObject*> listCountDown;
  SceneObject* gReplayScreen = nullptr;
  SceneObject* gReplayAutoScreen = nullptr;
  Text* textInfo = nullptr;
  SceneObject* gButtonSkip = nullptr;
  SceneObject* gButtonSkipTutorial = nullptr;
  std::vector<SceneObject*> listStartGame;
  /// Puts `to` where `from` stands in listStartGame (a stage's own health bar
  /// replacing the default), so the count-down shows only `to`.
  void ReplaceStartGameObject(SceneObject* from, SceneObject* to);
  SceneObject* gGameResult = nullptr;
  SceneObject* gGameOver = nullptr;
  /// The pause panel; the back key resumes from it.
  SceneObject* gPausePanel = nullptr;

  /// The score line for these values (the text UpdateScoreInfo shows).
  static std::string ScoreLine(const std::string& singer, const std::string& songName, float speedRate, int score,
                               int misses, float accuracy);
  /// A real number in its shortest round-trip text ("58.33", "100").
  static std::string FloatText(float v);
  /// At most one decimal, none when it is 0 ("1.5", "2").
  static std::string OneDecimal(float v);

  virtual void UpdateScoreInfo();
  virtual void StartGameCount();
  virtual void StartAnimation();
  virtual void EndAnimation();
  virtual void ShowResultScreen();
  /// `customGameOver`: the stage's own game-over animation (may be null).
  virtual void ShowGameOverScreen(SceneObject* customGameOver = nullptr);
  virtual void ShowReplayScreen();
  /// The revive button of the manual revival screen.
  void ShowAdsRewardToRevival();
  void OnPauseButtonClick(SceneObject* pausePanel);
  void OnPauseScreenPlayButtonClick(SceneObject* pausePanel);
  void OnPauseScreenExitButtonClick();
  void OnBtnReplayClick();
  void OnBtnHomeClick();
  void ShowCountDownNumber(int n);

  /// Raised as the screens show (headless runs and tests watch them).
  Event<> onResult;
  Event<> onGameOver;
  Event<> onReplayOffer;
  int scoreUpdates = 0;
  int countDowns = 0;
  std::string lastScoreLine;

 protected:
  void Start() override;
  void Update() override;

 private:
  Task CountDownTask();
  Task ReplayTask();
  Task GoHomeTask();
  void ConfirmGameOver();
  TaskHandle countDown_;
  bool endTaskStarted_ = false;
};

}  // namespace nf
