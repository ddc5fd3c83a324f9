/*
 * Records analytics events as JSON, in a bounded list in memory and as one line each in a file in
 * the data folder. The public event methods only build the object; Append stamps it with the time,
 * stores it and writes it out. A file that cannot be written never stops the recording in memory.
 */
#include "engine/services/Analytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace nf {
namespace {

constexpr size_t kMaxRecorded = 10000;

struct Sink {
  std::vector<nlohmann::json> recorded;
  int failedGeneration = -1;  // data folder generation whose file failed (logged once)
};

Sink& S() {
  static Sink s;
  return s;
}

// Opens and closes the file for every event, so earlier lines do not wait in a buffer for later
// ones.
void Append(nlohmann::json event) {
  Sink& s = S();
  // Milliseconds since the epoch, set before the dump so that the file and the list both carry it.
  event["time"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Invalid UTF-8 in an id must not throw out of the frame loop.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // Bounded, so a long session does not grow without end.
  if (s.recorded.size() >= kMaxRecorded) s.recorded.erase(s.recorded.begin(), s.recorded.begin() + kMaxRecorded / 2);
  // Moved only now, as the line above had to be dumped from it first. At 10000 events the oldest
  // 5000 go, so the list then holds 5001.
  s.recorded.push_back(std::move(event));

  // After a failure the file is left alone until the data folder's generation changes, which
  // allows a new attempt and a new warning.
  if (!Paths::dataDirUsable() || s.failedGeneration == Paths::dataDirGeneration()) return;
  std::string path = Analytics::FilePath();
  Files::MakeDirs(Paths::dataDir());
  FILE* f = std::fopen(path.c_str(), "a");
  bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
  // Buffered bytes may reach the disk only at the close, so a full disk can show up here rather
  // than in fwrite.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    s.failedGeneration = Paths::dataDirGeneration();
    Log::Warning("Cannot write analytics to " + path + "; events stay in memory");
  }
}

}  // namespace

void Analytics::DesignEvent(const std::string& eventId) { Append({{"kind", "design"}, {"eventId", eventId}}); }

void Analytics::DesignEvent(const std::string& eventId, double value) {
  nlohmann::json e = {{"kind", "design"}, {"eventId", eventId}};
  // JSON has no NaN or infinity; null keeps the key present.
  if (std::isfinite(value))
    e["value"] = value;
  else
    e["value"] = nullptr;
  Append(std::move(e));
}

void Analytics::ProgressionEvent(const std::string& status, const std::string& progression, std::optional<int> score) {
  // The match is exact, so "start" is dropped too.
  if (status != "Start" && status != "Complete" && status != "Fail") {
    Log::Warning("Analytics progression status '" + status + "' is not Start, Complete or Fail; dropped");
    return;
  }
  nlohmann::json e = {{"kind", "progression"}, {"status", status}, {"progression", progression}};
  // Without a score the key is left out, so a missing score differs from 0.
  if (score) e["score"] = *score;
  Append(std::move(e));
}

void Analytics::ResourceEvent(const std::string& flow, const std::string& currency, double amount,
                              const std::string& itemType, const std::string& itemId) {
  nlohmann::json e = {
      {"kind", "resource"}, {"flow", flow}, {"currency", currency}, {"itemType", itemType}, {"itemId", itemId}};
  if (std::isfinite(amount))
    e["amount"] = amount;
  else
    e["amount"] = nullptr;
  Append(std::move(e));
}

void Analytics::AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                        const std::string& placement) {
  Append({{"kind", "ad"}, {"action", action}, {"adType", adType}, {"network", network}, {"placement", placement}});
}

// Refers to the live list: a later event can move or drop its elements, so copy what must last.
const std::vector<nlohmann::json>& Analytics::Recorded() { return S().recorded; }

// Empties the memory only; lines already in the file stay.
void Analytics::ClearRecorded() { S().recorded.clear(); }

std::string Analytics::FilePath() { return Paths::dataDir() + "/analytics.jsonl"; }

}  // namespace nf
