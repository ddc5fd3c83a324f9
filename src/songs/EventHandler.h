// Answers the match's note moments (a note made, touched, missed, or a time
// of the event chart) with the stage's note events.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "songs/EventItem.h"
#include "songs/NoteEventItem.h"

namespace nf {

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

}  // namespace nf
