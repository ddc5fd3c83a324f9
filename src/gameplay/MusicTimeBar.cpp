/*
 * Shows playback progress by polling the match's music clock on each update, keeping no progress
 * of its own between frames. Start puts the widgets in their resting state, Update rewrites them
 * from the clock's position and length, and a skip click writes a new position back to the same
 * clock.
 */
#include "gameplay/MusicTimeBar.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/MusicPlayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "ui/CommonUtils.h"

namespace nf {
namespace {

// Null unless a match is playing and its clock has a player, so Update can use both without
// further checks.
MusicController* PlayingClock() {
  GameController* gc = GameController::THIS;
  if (!gc || !gc->isPlaying() || !gc->musicController || !gc->musicController->musicPlayer) return nullptr;
  return gc->musicController.get();
}

bool InDeveloperMode() { return Engine::Instance() && Engine::Instance()->config().dev; }

}  // namespace

int MusicTimeBar::SecondsLeft(float played, float length) {
  // With 0.2 s left this shows 1. A position past the end or a non-finite difference gives 0, and
  // the cap keeps the cast within int range.
  double left = std::ceil(static_cast<double>(length) - played);
  return std::isfinite(left) && left > 0 ? static_cast<int>(std::min(left, 1e9)) : 0;
}

std::string MusicTimeBar::ElapsedText(float played) {
  double tenths = std::trunc(static_cast<double>(played) * 10);
  if (!std::isfinite(tenths)) tenths = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", tenths / 10);
  std::string s = buf;
  // A whole second loses its decimal: 12.04 truncates to 120 tenths, prints as "12.0" and ends as
  // "12".
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

void MusicTimeBar::Start() {
  if (sliderTime) sliderTime->SetValueWithoutNotify(0);
  if (txtTimeLeft) txtTimeLeft->text = "00:00";
  if (txtTime) txtTime->gameObject().SetActive(InDeveloperMode());
  if (buttonSkipTime) buttonSkipTime->gameObject().SetActive(false);
}

void MusicTimeBar::Update() {
  MusicController* clock = PlayingClock();
  if (!clock) return;
  float t = clock->GetCurrentTimePlay();
  float length = clock->musicPlayer->GetLength();
  if (txtTimeLeft) txtTimeLeft->text = CommonUtils::FormatClock(SecondsLeft(t, length));
  if (txtTime) txtTime->text = ElapsedText(t);
  if (sliderTime && length > 0) sliderTime->SetValueWithoutNotify(t / length);
}

void MusicTimeBar::OnBtnSkipTimeClick() {
  GameController* gc = GameController::THIS;
  if (!gc || !gc->musicController) return;
  gc->musicController->SetTimePlayMusic(gc->musicController->GetCurrentTimePlay() + timeSkip);
}

}  // namespace nf
