// An event's screen (a scene named after the event id): its weeks from
// first to last with a reward entry after each rewarded week. Next plays the
// current week, or first hands out the rewards of the week just finished;
// Quit leaves event mode.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "foundation/EventData.h"
#include "menus/SceneController.h"

namespace nf {

class Text;
class Button;
class ScrollRect;
class WeekEventItem;

class EventController : public SceneController {
 public:
  Handle<SceneObject> tListHolder;
  std::string gWeekItem;
  std::string gRewardItem;
  Handle<Text> txtName;
  Handle<Button> btnNext;
  Handle<Button> btnQuit;
  Handle<WeekEventItem> gRewardReceive;
  Handle<ScrollRect> scrollbar;
  /// Seconds the reward popup stays before the list shows the claim.
  float rewardShowSeconds = 3;

  void ReceiveReward(const std::vector<EventReward>& listReward, int week);
  void OnNextClick();
  void OnQuitClick();
  /// The list position of week w with L the last week: w / L within [0, 1],
  /// week 0's end for a one-week event.
  static float ScrollTarget(int w, int L);
  /// A claim is showing its popup; further claims and starts wait for the refresh.
  bool isReceiving() const { return receiving_; }

 protected:
  void Start() override;

 private:
  bool BuildList();
  Task ReloadAfterReward();
  bool receiving_ = false;
};

}  // namespace nf
