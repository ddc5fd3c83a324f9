#include "foundation/EventData.h"

#include "engine/store/Prefs.h"

namespace nf {

bool EventReward::IsReceived(const std::string& eventId) const {
  return Prefs::GetInt(EventData::ReceivedKey(eventId, weekIndex), 0) > 0;
}

std::vector<EventReward> EventData::GetWeekReward(int week) const {
  std::vector<EventReward> out;
  for (const auto& r : listEventReward)
    if (r.weekIndex == week) out.push_back(r);
  return out;
}

const EventWeekSetting* EventData::GetWeekSetting(int week) const {
  for (const auto& s : listWeekSetting)
    if (s.index == week) return &s;
  return nullptr;
}

void EventData::ClaimReward(int week) const {
  // Every reward of a week shares one "received" mark: the items and the
  // mark reach the file together, or a kill leaves the week to claim again.
  Prefs::Batch claim;
  for (const auto& r : GetWeekReward(week)) ClaimReward(r);
}

std::string EventData::RewardPrefix(RewardType type) {
  switch (type) {
    case RewardType::Partner: return "PT-";
    case RewardType::OpponentCharacter: return "OP-";
    case RewardType::ArrowTheme: return "NOTE-";
    default: return "";
  }
}

void EventData::ClaimReward(const EventReward& reward) const {
  Prefs::Batch claim;
  Prefs::SetInt(RewardPrefix(reward.rewardType) + "UnlockCharacter" + reward.rewardId, 1);
  Prefs::SetInt(ReceivedKey(eventId, reward.weekIndex), 1);
}

}  // namespace nf
