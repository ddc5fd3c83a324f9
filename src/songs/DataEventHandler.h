// The timed note events of a stage: a second chart text read as moments.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "songs/EventChart.h"
#include "songs/NoteEventItem.h"

namespace nf {

/// Fires note events at the times of an event chart, as the music passes them.
class DataEventHandler : public Component {
 public:
  static DataEventHandler* ins;

  std::string asset;  // the event chart text
  std::vector<DataEventRecord> eventRecords;
  NoteEventList listNoteEvents;
  /// The running match's music time; empty outside a match. Set by whoever
  /// builds the stage (the match sits above the charts).
  std::function<std::optional<float>()> musicTime;

  /// Reads `asset` into `eventRecords`; a malformed chart or note is logged and skipped.
  void LoadEventChart();
  /// Fires, once each, the records whose time lies strictly before t.
  void TriggerDueEvents(float t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace nf
