// The record of one timed event: its weeks, their difficulty and the items
// handed out after some of them. The unlock keys it writes are the ones the
// character selectors read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nf {

class Sprite;

enum class RewardType { MyCharacter = 0, Partner = 1, OpponentCharacter = 2, ArrowTheme = 3 };

struct EventReward {
  int32_t weekIndex = 0;
  RewardType rewardType = RewardType::MyCharacter;
  std::string rewardId;
  std::string rewardName;
  std::shared_ptr<Sprite> rewardIcon;
  /// Packaged picture of the icon, loaded when the icon is first shown.
  std::string rewardIconPath;
  int32_t number = 1;

  /// The rewards of this reward's week were received in event `eventId`.
  bool IsReceived(const std::string& eventId) const;
};

struct EventWeekSetting {
  int32_t index = 0;
  std::string weekName;
  /// easy 0, normal 1, hard 2.
  int hardMode = 1;
};

struct EventData {
  std::string eventId;
  std::string eventName;
  std::vector<EventReward> listEventReward;
  std::vector<EventWeekSetting> listWeekSetting;

  std::vector<EventReward> GetWeekReward(int week) const;
  /// The first setting of that week; null when there is none.
  const EventWeekSetting* GetWeekSetting(int week) const;
  void ClaimReward(int week) const;
  void ClaimReward(const EventReward& reward) const;

  /// Selector key prefix of a reward type; "" for the player's singer and
  /// for values outside the enumeration.
  static std::string RewardPrefix(RewardType type);
  static std::string ReceivedKey(const std::string& eventId, int week) {
    return eventId + "_reward_" + std::to_string(week);
  }
};

}  // namespace nf
