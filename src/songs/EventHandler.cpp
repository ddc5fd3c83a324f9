/*
 * Finds the authored note event that fits a moment described as JSON and fires it, at once or
 * through a delayed coroutine. HandleEvent leaves the search to GetEvent, which reads the fields
 * through tolerant helpers, so a missing or wrongly typed number or flag becomes a default and
 * raises no error. Appended lists keep their order, and the earliest of several equal matches
 * wins.
 */
#include "songs/EventHandler.h"

#include "engine/core/Log.h"
#include "songs/ChartText.h"
#include "songs/DelayUtils.h"

namespace nf {

namespace {

using Json = nlohmann::json;

// A missing or non-numeric value gives 0, so data without an id matches items whose noteID is 0.
int DataInt(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end()) return 0;
  if (it->is_number()) return SaturateToInt(it->get<double>());
  return 0;
}

// Missing or null reads as no tag, so untagged items match untagged notes.
std::string DataText(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  // A number 5 becomes the text 5 and matches an item tagged that way.
  return CompactJson(*it);
}

bool DataBool(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return false;
}

}  // namespace

EventHandler* EventHandler::ins = nullptr;

void EventHandler::Awake() { ins = this; }
void EventHandler::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void EventHandler::AppendEventListener(const EventItemList& list) {
  events.insert(events.end(), list.begin(), list.end());
}

void EventHandler::AppendNoteEventListener(const NoteEventList& list) {
  noteEvents.insert(noteEvents.end(), list.begin(), list.end());
}

std::shared_ptr<NoteEventItem> EventHandler::GetEvent(NoteEventType kind, const Json& data) const {
  int k = static_cast<int>(kind);
  if (k < 0 || k > 3 || !data.is_object()) return nullptr;
  int id = DataInt(data, "note_id");
  std::string tag = DataText(data, "note_tag");
  bool side = DataBool(data, "mustHitSection");
  for (const auto& item : noteEvents)
    if (item && item->eventType == k && item->noteID == id && item->noteTag == tag && item->mustHitSection == side)
      return item;
  return nullptr;
}

bool EventHandler::HandleEvent(NoteEventType kind, const Json& data) {
  std::shared_ptr<NoteEventItem> item = GetEvent(kind, data);
  if (!item) return false;
  // The lambda holds its own shared pointer, so the item outlives the wait even if noteEvents
  // changes.
  if (item->delayTime > 0)
    StartCoroutine(DelayUtils::CallAfter(item->delayTime, [item] { item->onTrigger.Invoke(); }));
  else
    item->onTrigger.Invoke();
  // Returned without waiting for the delay.
  return kind == NoteEventType::GENERATE_NOTE ? item->ignoreGenerateNote : true;
}

void EventHandler::SampleEvent() { Log::Info("Trigger Sample Event"); }

}  // namespace nf
