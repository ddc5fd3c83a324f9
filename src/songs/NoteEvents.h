// Stage-authored behaviour on particular notes: note events (which note,
// which moment, what fires, after what delay), events timed by a second
// chart text, and the mapping of chart notes to lanes and note objects.
//
// Sections: kinds and items · EventHandler · DataEventHandler · NoteMappingData
// · NoteThemeData · DelayUtils.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "songs/EventChart.h"

namespace nf {

/// The moments at which the match asks for note events.
enum class NoteEventType { GENERATE_NOTE = 0, TOUCHED_NOTE = 1, DATA_MUSIC_TRIGGER = 2, MISS_NOTE = 3 };

/// One authored event: what kind of moment, what fires, after what delay.
struct EventItem {
  virtual ~EventItem() = default;
  int eventType = 0;  // a NoteEventType value
  Event<> onTrigger;
  float delayTime = 0;  // seconds of game time
};

/// An event bound to one note (id, tag and side).
struct NoteEventItem : EventItem {
  int noteID = 0;
  std::string noteTag;
  bool mustHitSection = false;
  bool ignoreGenerateNote = false;  // a GENERATE_NOTE that fires keeps the note from being created
};

using EventItemList = std::vector<std::shared_ptr<EventItem>>;
using NoteEventList = std::vector<std::shared_ptr<NoteEventItem>>;

// ---------------------------------------------------------------------------
/// Answers the match's note moments with the stage's note events.
class EventHandler : public Component {
 public:
  static EventHandler* ins;

  EventItemList events;  // kept for the stage; not searched
  NoteEventList noteEvents;

  void AppendEventListener(const EventItemList& list);
  void AppendNoteEventListener(const NoteEventList& list);
  /// First item matching kind, "note_id", "note_tag" and "mustHitSection"; null when none.
  std::shared_ptr<NoteEventItem> GetEvent(NoteEventType kind, const nlohmann::json& data) const;
  /// Fires the matching item (now, or after its delay). For GENERATE_NOTE the
  /// result is the item's ignoreGenerateNote; for the other kinds true when one matched.
  bool HandleEvent(NoteEventType kind, const nlohmann::json& data);
  /// A handler stage authors can attach to try an event.
  void SampleEvent();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// ---------------------------------------------------------------------------
/// Fires note events at the times of an event chart, as the music passes them.
class DataEventHandler : public Component {
 public:
  static DataEventHandler* ins;

  std::string asset;  // the event chart text
  std::vector<DataEventRecord> eventRecords;
  NoteEventList listNoteEvents;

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

// ---------------------------------------------------------------------------
/// Chart note id and tag to the id and tag the match uses.
struct NoteMappingItem {
  int id = 0;
  int mappingId = 0;
  std::string tag;
  std::string mappingTag;
  int noteType = 0;  // 0 both sides, 1 opponent sections only, 2 player sections only
};

/// Chart note id and tag to the note object templates.
struct NoteMappingPrefab {
  int id = 0;
  std::string tag;
  std::string prefab;      // template path
  std::string prefabLong;  // template path of the hold form
  bool isShortNoteOnly = false;
  int noteType = 0;
};

/// A stage's translation of chart notes.
struct NoteMappingData {
  std::vector<NoteMappingItem> list;
  std::vector<NoteMappingPrefab> listNotePrefab;

  const NoteMappingItem* FindItem(int id, const std::string& tag, bool side) const;
  const NoteMappingPrefab* FindPrefabEntry(int id, const std::string& tag, bool side) const;
  /// The entry's template for a short or hold note; "" when no entry matches.
  std::string GetNotePrefab(int id, const std::string& tag, bool side, bool isLong) const;
};

/// A set of note objects that replaces the stage's own.
class NoteThemeData : public Component {
 public:
  std::string tapArea;
  std::string shortNote;
  std::string longNote;
};

// ---------------------------------------------------------------------------
class DelayUtils {
 public:
  /// Waits `seconds` of game time, then calls `callback` when set. Run it with
  /// StartCoroutine: destroying the owner ends it without the call.
  static Task CallAfter(float seconds, std::function<void()> callback);
};

}  // namespace nf
