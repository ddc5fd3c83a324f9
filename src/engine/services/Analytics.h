// The analytics sink: design, progression, resource and advert events, each
// one JSON object appended as a line to <data>/analytics.jsonl and kept in
// memory (tests read Recorded()). Nothing leaves the machine.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf {

class Analytics {
 public:
  static void DesignEvent(const std::string& eventId);
  static void DesignEvent(const std::string& eventId, double value);
  /// status is "Start", "Complete" or "Fail"; any other is logged and dropped.
  static void ProgressionEvent(const std::string& status, const std::string& progression,
                               std::optional<int> score = {});
  static void ResourceEvent(const std::string& flow, const std::string& currency, double amount,
                            const std::string& itemType, const std::string& itemId);
  static void AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                      const std::string& placement);

  /// Every event since start-up or the last ClearRecorded, oldest first.
  static const std::vector<nlohmann::json>& Recorded();
  static void ClearRecorded();
  /// The file events are appended to.
  static std::string FilePath();
};

}  // namespace nf
