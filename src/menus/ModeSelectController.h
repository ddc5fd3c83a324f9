// The mode-select screen ("ModeSelect2"): story weeks, free play, a week
// tried for a rewarded advert, events and the way home, with the difficulty
// chooser whose choice the next match plays.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "menus/SceneController.h"

namespace nf {

class SelectMode;

class ModeSelectController : public SceneController {
 public:
  Handle<SelectMode> selectMode;
  Handle<SceneObject> weekSelect;
  Handle<SceneObject> gCharacterButton;
  /// A start is under way: further starts are ignored until it ends or fails.
  bool isStarting = false;

  void OnClickStoryMode();
  void OnClickStartStoryMode();
  void OnClickFreePlay();
  void OnClickTryWeekWithAds();
  void OnClickEvent(const std::string& sceneName);
  void OnClickHome();
  static void BuildScene();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnTryWeekAdsSuccess();
  /// The first song of the current week, or none (a week with no songs).
  SongPtr FirstSongOfWeek() const;
  void StartWeek(const SongPtr& first, bool tryWeek);
};

}  // namespace nf
