// One entry of an event's list (a week, or the rewards after a week), and
// the reward popup.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "foundation/EventData.h"

namespace nf {

class Text;

class WeekEventItem : public Component {
 public:
  enum class ItemType { week = 0, reward = 1 };

  ItemType type = ItemType::week;
  Handle<Text> txtName;
  Handle<Text> txtHardMode;
  Handle<SceneObject> gGlow;
  Handle<SceneObject> gFinished;
  Handle<SceneObject> gNext;
  std::vector<Handle<Text>> listTxtTrackName;
  Handle<SceneObject> tRewardHolder;
  /// Template path of one reward icon (an image and a label under it).
  std::string gPrefabRewardItem;
  EventWeekSetting weekSetting;
  std::vector<EventReward> rewardList;
  /// The rewards can be taken now (their week is done and not yet claimed).
  bool isReady = false;

  /// A week entry; a missing setting shows the week as "WEEK n", normal.
  void SetData(const EventWeekSetting* setting, int index);
  void SetData(const std::vector<EventReward>& listReward);

  static std::string RewardLabel(RewardType type);
  static std::string DifficultyName(int hardMode);
};

}  // namespace nf
