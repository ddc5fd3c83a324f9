// The week panel of the mode-select screen: one story week a page (title,
// tracks, the singer bobbing on the beat, best score, lock), then one
// promotion page per week banner past the last local week. The week itself
// lives in LevelController::currentWeek.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class BannerAds;
class Text;
class HighScore;
class BPMTick;
class WeekSelectItem;

class WeekSelect : public Component {
 public:
  static inline WeekSelect* ins = nullptr;

  Handle<HighScore> highScore;
  std::vector<Handle<Text>> listTracks;
  Handle<Text> currentWeek;
  Handle<SceneObject> gNextWeek;
  Handle<SceneObject> gPrevWeek;
  Handle<SceneObject> gLockWeek;
  Handle<SceneObject> gStartGame;
  /// The promotion page, filled with the week's record; absent on a panel
  /// without promotions.
  Handle<BannerAds> bannerAds;
  Handle<SceneObject> tWeekItemHolder;
  Handle<BPMTick> bPMTick;
  Handle<WeekSelectItem> currentWeekItem;

  /// Shows LevelController::currentWeek; false when that week has no page.
  bool ShowWeek();
  void NextWeek();
  void PrevWeek();
  /// Week `w` has a page: songs, or a promotion entry past the local weeks.
  bool CanShow(int w) const;
  /// Template path of a week item, falling back to the default one.
  static std::string TemplatePath(const std::string& weekId);
  /// The week items of the packaged weeks (art, track labels and the week's
  /// singer), one per week id of the catalogue, and the default one.
  static void RegisterTemplates();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Page(int step);
  void RefreshArrows(int w);
  void DropWeekItem();
  ListenerId tickId_ = 0;
  bool ticking_ = false;
  int shownWeek_ = -1;
};

}  // namespace nf
