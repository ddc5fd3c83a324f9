/*
 * Covers the path from a note to the listeners that react to it. EventHandler looks for a
 * registered item that fits the kind of event and the note's data, then fires it at once or after
 * its delay. DataEventHandler loads timed records from an event chart and raises them through the
 * same handler once the music time has passed them. The note mapping is tested apart, without the
 * engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "songs/DataEventHandler.h"
#include "songs/EventHandler.h"
#include "songs/NoteMappingData.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using Json = nlohmann::json;
using test::EngineTest;

// The item keeps the bare pointer to the counter, so the counter must outlive any firing, a
// delayed one included.
std::shared_ptr<NoteEventItem> Item(NoteEventType kind, int id, std::string tag, bool side, int* fired, float delay = 0,
                                    bool ignore = false) {
  auto it = std::make_shared<NoteEventItem>();
  it->eventType = static_cast<int>(kind);
  it->noteID = id;
  it->noteTag = std::move(tag);
  it->mustHitSection = side;
  it->delayTime = delay;
  it->ignoreGenerateNote = ignore;
  it->onTrigger.Add([fired] { ++*fired; });
  return it;
}

Json Note(int id, Json tag, bool side) {
  Json j = {{"note_id", id}, {"mustHitSection", side}};
  // A discarded Json value stands for no tag at all and leaves the key out. That lets a test tell
  // a missing tag from a null one and from an empty string.
  if (!tag.is_discarded()) j["note_tag"] = tag;
  return j;
}

// Puts an EventHandler on a scene object for each test. The pointer is only borrowed and ends with
// that object.
class NoteEvents : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    handler = SceneObject::Create("events")->AddComponent<EventHandler>();
  }
  EventHandler* handler = nullptr;
};

TEST_F(NoteEvents, MatchingNeedsKindIdTagAndSide) {
  // Indexed like the items below: fired[0] belongs to the first one.
  int fired[4] = {};
  handler->AppendNoteEventListener({
      Item(NoteEventType::TOUCHED_NOTE, 2, "hey", true, &fired[0]),
      Item(NoteEventType::TOUCHED_NOTE, 2, "hey", true, &fired[1]),  // shadowed by the first
      Item(NoteEventType::MISS_NOTE, 1, "", false, &fired[2]),
  });
  struct Case {
    NoteEventType kind;
    Json data;
    int index;  // expected item, -1 for none
  } cases[] = {
      {NoteEventType::TOUCHED_NOTE, Note(2, "hey", true), 0},
      {NoteEventType::TOUCHED_NOTE, Note(3, "hey", true), -1},
      {NoteEventType::TOUCHED_NOTE, Note(2, "ho", true), -1},
      {NoteEventType::TOUCHED_NOTE, Note(2, "hey", false), -1},
      {NoteEventType::MISS_NOTE, Note(2, "hey", true), -1},
      {NoteEventType::MISS_NOTE, Note(1, Json(nullptr), false), 2},             // untagged item, null tag
      {NoteEventType::MISS_NOTE, Note(1, Json::value_t::discarded, false), 2},  // tag missing
      {NoteEventType::MISS_NOTE, Note(1, "", false), 2},
      {NoteEventType::MISS_NOTE, Note(1, "x", false), -1},
      {NoteEventType::MISS_NOTE, {{"note_id", 1}}, 2},  // side missing reads false
      {static_cast<NoteEventType>(7), Note(2, "hey", true), -1},
      {static_cast<NoteEventType>(-1), Note(2, "hey", true), -1},
  };
  // An untagged item matches a tag that is null, missing or empty, but not "x". The kinds 7 and -1
  // are forced in by a cast and must find nothing rather than index out of range.
  for (const Case& c : cases) {
    auto found = handler->GetEvent(c.kind, c.data);
    if (c.index < 0)
      EXPECT_EQ(found, nullptr) << c.data.dump();
    else
      EXPECT_EQ(found, handler->noteEvents[static_cast<size_t>(c.index)]) << c.data.dump();
  }
  // For a touched note the result tells whether a listener was found.
  EXPECT_TRUE(handler->HandleEvent(NoteEventType::TOUCHED_NOTE, Note(2, "hey", true)));
  EXPECT_EQ(fired[0], 1);
  EXPECT_EQ(fired[1], 0);
  EXPECT_FALSE(handler->HandleEvent(NoteEventType::TOUCHED_NOTE, Note(9, "hey", true)));
}

TEST_F(NoteEvents, GenerateNoteAnswersTheIgnoreFlag) {
  int fired = 0;
  handler->AppendNoteEventListener({Item(NoteEventType::GENERATE_NOTE, 1, "", true, &fired, 0, false),
                                    Item(NoteEventType::GENERATE_NOTE, 2, "", true, &fired, 0, true)});
  // For GENERATE_NOTE the result is the item's ignore flag instead, so false here does not mean
  // that no listener matched.
  EXPECT_FALSE(handler->HandleEvent(NoteEventType::GENERATE_NOTE, Note(1, "", true)));
  EXPECT_TRUE(handler->HandleEvent(NoteEventType::GENERATE_NOTE, Note(2, "", true)));
  EXPECT_EQ(fired, 2);  // both fired; only the second keeps its note from being created
}

TEST_F(NoteEvents, DelayedEventsFireOnGameTimeAndDieWithTheHandler) {
  int now = 0, later = 0;
  handler->AppendNoteEventListener({Item(NoteEventType::TOUCHED_NOTE, 0, "", true, &now, 0),
                                    Item(NoteEventType::TOUCHED_NOTE, 1, "", true, &later, 0.5f)});
  EXPECT_TRUE(handler->HandleEvent(NoteEventType::TOUCHED_NOTE, Note(0, "", true)));
  EXPECT_EQ(now, 1);  // within the call
  EXPECT_TRUE(handler->HandleEvent(NoteEventType::TOUCHED_NOTE, Note(1, "", true)));
  EXPECT_EQ(later, 0);
  // 29 frames at 60 fps are still short of the 0.5 s delay; two more make 31, or 0.517 s.
  Step(29);  // 60 fps: 0.483 s
  EXPECT_EQ(later, 0);
  Step(2);
  EXPECT_EQ(later, 1);

  // Half the game speed: the same delay takes twice the frames.
  Time::SetTimeScale(0.5f);
  handler->HandleEvent(NoteEventType::TOUCHED_NOTE, Note(1, "", true));
  // At half speed 40 frames are 0.333 s of game time. With the next 22 it is 62 frames, or 0.517
  // s.
  Step(40);
  EXPECT_EQ(later, 1);
  Step(22);
  EXPECT_EQ(later, 2);
  // The time scale is global. Left at 0.5, the 60 frames below would be just 0.5 s and would prove
  // little about the destroyed handler.
  Time::SetTimeScale(1);

  handler->HandleEvent(NoteEventType::TOUCHED_NOTE, Note(1, "", true));
  // Destroyed while the event is still waiting. The 60 frames that follow are twice its delay, and
  // the count must stay at 2.
  Object::Destroy(&handler->gameObject());
  Step(60);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(EventHandler::ins, nullptr);
}

// Adds a chart loader to the handler fixture, so that events raised from a chart reach the
// listeners of the same test.
class EventChart : public NoteEvents {
 protected:
  // Makes a new object for each call, so records from an earlier text cannot mix with these. The
  // text must be set before LoadEventChart reads it.
  DataEventHandler* Load(const std::string& text) {
    auto* d = SceneObject::Create("data")->AddComponent<DataEventHandler>();
    d->asset = text;
    d->LoadEventChart();
    return d;
  }
};

TEST_F(EventChart, ReadsTimesIdsAndTagsAndSkipsWhatItCannotRead) {
  auto* d = Load(R"({"song": {"notes": [
      {"mustHitSection": true, "sectionNotes": [[1500, 2, "hey", 99], [250.5, 1, 3]]},
      {"mustHitSection": false, "sectionNotes": []},
      {"mustHitSection": false, "sectionNotes": [[100, 1], "x", [2000, 0, {"a": "b"}]]},
      7
  ]}})");
  // An entry is a time in milliseconds, a note id and a tag; the fourth value, 99, is ignored. The
  // three skipped entries are the one without a tag, the bare string, and the 7 standing where a
  // section should be. The empty list of notes is not counted as malformed.
  ASSERT_EQ(d->eventRecords.size(), 3u);
  EXPECT_FLOAT_EQ(d->eventRecords[0].time, 1.5f);
  EXPECT_EQ(d->eventRecords[0].noteId, 2);
  EXPECT_EQ(d->eventRecords[0].noteTag, "hey");
  EXPECT_TRUE(d->eventRecords[0].mustHitSection);
  // A numeric tag becomes its digits.
  EXPECT_EQ(d->eventRecords[1].noteTag, "3");
  // An object tag is written without quotes, unlike the tags of a song chart, which keep their
  // JSON text.
  EXPECT_EQ(d->eventRecords[2].noteTag, "{a:b}");
  EXPECT_FALSE(d->eventRecords[2].mustHitSection);
  EXPECT_TRUE(Log::Contains("skipped 3 malformed entries", LogLevel::Warning));

  // Text that cannot be used gives an empty list of records.
  for (const char* text : {"", "{}", R"({"song": 1})", R"({"song": {"notes": 5}})", "not json", "[]"})
    EXPECT_TRUE(Load(text)->eventRecords.empty()) << text;
}

TEST_F(EventChart, FiresOnceJustAfterItsTime) {
  int fired = 0;
  handler->AppendNoteEventListener({Item(NoteEventType::DATA_MUSIC_TRIGGER, 2, "hey", true, &fired)});
  auto* d = Load(R"({"song": {"notes": [{"mustHitSection": true, "sectionNotes": [[1500, 2, "hey"]]}]}})");
  // 1500 ms is exactly 1.5 s, and an event is due only when the music time is greater than its
  // own.
  d->TriggerDueEvents(1.5f);
  EXPECT_EQ(fired, 0);
  d->TriggerDueEvents(1.5001f);
  EXPECT_EQ(fired, 1);
  // The record is marked as triggered the first time, so a later call passes over it.
  d->TriggerDueEvents(3.0f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(d->eventRecords[0].isTriggered);
}

TEST(NoteMapping, SideRulesAndTemplates) {
  NoteMappingData m;
  // The last number limits the side: 2 fits the player side only and 0 fits both. Both entries
  // share id and tag, so the player side gets the earlier one by list order.
  m.list = {{1, 5, "a", "b", 2}, {1, 6, "a", "c", 0}};
  m.listNotePrefab = {{1, "a", "Notes/short", "Notes/long", false, 1}, {2, "", "Notes/s2", "Notes/l2", true, 0}};
  ASSERT_NE(m.FindItem(1, "a", true), nullptr);
  EXPECT_EQ(m.FindItem(1, "a", true)->mappingId, 5);   // player side: the first entry
  EXPECT_EQ(m.FindItem(1, "a", false)->mappingId, 6);  // opponent side: only the both-sides entry
  EXPECT_EQ(m.FindItem(1, "x", true), nullptr);
  EXPECT_EQ(m.GetNotePrefab(1, "a", false, true), "Notes/long");
  EXPECT_EQ(m.GetNotePrefab(1, "a", false, false), "Notes/short");
  // This template's side value is 1, for the opponent only, so the player side gets an empty path.
  EXPECT_EQ(m.GetNotePrefab(1, "a", true, true), "");
  // A long note is asked for, but the entry is marked short only and gives its short template.
  EXPECT_EQ(m.GetNotePrefab(2, "", true, true), "Notes/s2");  // short only
}

}  // namespace
}  // namespace nf
