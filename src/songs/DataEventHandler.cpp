/*
 * Reads the event chart text into records at start, then compares them with the music time on
 * every update and hands the due ones to the current EventHandler as JSON note data. Update stays
 * idle while the time source or the handler is missing, or while listNoteEvents is empty.
 */
#include "songs/DataEventHandler.h"

#include "engine/core/Log.h"
#include "songs/ChartText.h"
#include "songs/EventHandler.h"

namespace nf {

DataEventHandler* DataEventHandler::ins = nullptr;

void DataEventHandler::Awake() { ins = this; }
void DataEventHandler::OnDestroy() {
  if (ins == this) ins = nullptr;
}
void DataEventHandler::Start() { LoadEventChart(); }

void DataEventHandler::Update() {
  if (!musicTime || !EventHandler::ins || listNoteEvents.empty()) return;
  if (std::optional<float> t = musicTime()) TriggerDueEvents(*t);
}

void DataEventHandler::LoadEventChart() {
  if (asset.empty()) return;
  eventRecords.clear();
  if (int skipped = ReadEventChart(asset, eventRecords))
    Log::Warning("Event chart: skipped " + std::to_string(skipped) + " malformed entries");
}

void DataEventHandler::TriggerDueEvents(float t) {
  EventHandler* handler = EventHandler::ins;
  if (!handler) return;
  // Index loop: a handler may load another chart into the list meanwhile.
  for (size_t i = 0; i < eventRecords.size(); ++i) {
    // This reference must not be used after HandleEvent, which may reallocate the list.
    DataEventRecord& r = eventRecords[i];
    if (r.isTriggered || !(r.time < t)) continue;
    // Set before the call, so a nested pass started by the handler skips this record.
    r.isTriggered = true;
    nlohmann::json data = {{"note_id", r.noteId}, {"note_tag", r.noteTag}, {"mustHitSection", r.mustHitSection}};
    handler->HandleEvent(NoteEventType::DATA_MUSIC_TRIGGER, data);
  }
}

}  // namespace nf
