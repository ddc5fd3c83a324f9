/*
 * Finds the authored event that belongs to a note and fires it, either when a caller asks or when
 * an entry of the event chart falls due. DataEventHandler compares its records with the music time
 * in Update, packs a due record into JSON and hands it to EventHandler, which looks for a matching
 * item and invokes its trigger at once or through DelayUtils. Both handlers are reached through a
 * static pointer set in Awake, so no chart event fires before an EventHandler has woken. The
 * mapping lookups at the end use the same rule of id, tag and side.
 */
#include "songs/NoteEvents.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "songs/ChartText.h"

namespace nf {
namespace {

using Json = nlohmann::json;

// A missing key or a value that is not a number reads as 0, which is also the default noteID of an
// item. Reading through double lets fractional and very large numbers reach SaturateToInt instead
// of being cast directly.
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
  return CompactJson(*it);
}

bool DataBool(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return false;
}

// Type 0 fits both sides; otherwise 2 needs side true and 1 needs side false. An entry of type 2
// is thus found for side true and passed over for side false.
bool SideMatches(int noteType, bool side) { return noteType == 0 || (side ? noteType == 2 : noteType == 1); }

// The first match wins, so list order decides between overlapping entries. The result points into
// the vector and is valid only until that vector changes.
template <class T>
const T* FindEntry(const std::vector<T>& list, int id, const std::string& tag, bool side) {
  for (const T& e : list)
    if (e.id == id && e.tag == tag && SideMatches(e.noteType, side)) return &e;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
EventHandler* EventHandler::ins = nullptr;

void EventHandler::Awake() { ins = this; }
// The pointer is cleared only while it still names this object, so destroying an old handler does
// not unhook a newer one.
void EventHandler::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void EventHandler::AppendEventListener(const EventItemList& list) { events.insert(events.end(), list.begin(), list.end()); }

void EventHandler::AppendNoteEventListener(const NoteEventList& list) {
  noteEvents.insert(noteEvents.end(), list.begin(), list.end());
}

// Kind, id, tag and side must all be equal; unlike the mapping entries, an item has no value that
// fits both sides. The first match in list order is returned, and null for a kind outside 0 to 3
// or for data that is not an object.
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

// For GENERATE_NOTE the result tells the caller whether to leave the note out, and it is given at
// once even if the trigger itself is delayed. For other kinds true just means an item was found.
bool EventHandler::HandleEvent(NoteEventType kind, const Json& data) {
  std::shared_ptr<NoteEventItem> item = GetEvent(kind, data);
  if (!item) return false;
  // The lambda holds its own shared_ptr, so the item outlives the wait even if the list drops it.
  if (item->delayTime > 0)
    StartCoroutine(DelayUtils::CallAfter(item->delayTime, [item] { item->onTrigger.Invoke(); }));
  else
    item->onTrigger.Invoke();
  return kind == NoteEventType::GENERATE_NOTE ? item->ignoreGenerateNote : true;
}

void EventHandler::SampleEvent() { Log::Info("Trigger Sample Event"); }

// ---------------------------------------------------------------------------
DataEventHandler* DataEventHandler::ins = nullptr;

void DataEventHandler::Awake() { ins = this; }
void DataEventHandler::OnDestroy() {
  if (ins == this) ins = nullptr;
}
void DataEventHandler::Start() { LoadEventChart(); }

void DataEventHandler::Update() {
  GameController* match = GameController::THIS;
  if (!match || !match->musicController || !EventHandler::ins || listNoteEvents.empty()) return;
  TriggerDueEvents(match->musicController->GetCurrentTimePlay());
}

// With no asset set, the current records stay as they are; otherwise they are replaced, not added
// to.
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
    DataEventRecord& r = eventRecords[i];
    // The comparison is strict: a record at 2.0 waits while t is 2.0 and fires on the first later
    // time. After a jump forward, the overdue records fire in one call, in list order.
    if (r.isTriggered || !(r.time < t)) continue;
    // Marked and copied into data before the handler runs, because r may dangle once a handler has
    // reloaded the list.
    r.isTriggered = true;
    Json data = {{"note_id", r.noteId}, {"note_tag", r.noteTag}, {"mustHitSection", r.mustHitSection}};
    handler->HandleEvent(NoteEventType::DATA_MUSIC_TRIGGER, data);
  }
}

// ---------------------------------------------------------------------------
const NoteMappingItem* NoteMappingData::FindItem(int id, const std::string& tag, bool side) const {
  return FindEntry(list, id, tag, side);
}

const NoteMappingPrefab* NoteMappingData::FindPrefabEntry(int id, const std::string& tag, bool side) const {
  return FindEntry(listNotePrefab, id, tag, side);
}

std::string NoteMappingData::GetNotePrefab(int id, const std::string& tag, bool side, bool isLong) const {
  const NoteMappingPrefab* e = FindPrefabEntry(id, tag, side);
  if (!e) return "";
  return e->isShortNoteOnly || !isLong ? e->prefab : e->prefabLong;
}

// ---------------------------------------------------------------------------
Task DelayUtils::CallAfter(float seconds, std::function<void()> callback) {
  // The callback is taken by value so that it lives in the coroutine across this wait; a reference
  // could outlast the caller's object.
  co_await WaitForSeconds(seconds);
  if (callback) callback();
}

}  // namespace nf
