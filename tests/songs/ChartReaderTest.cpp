/*
 * Feeds chart text to LevelData and checks the record that comes out. Text goes in through
 * ReadText, by way of the Read helper, and the outcome is judged by ok(), by the error text and by
 * the nested segments, groups, sections and notes. Two constants hold one chart in long and short
 * keys, so that the two readings can be compared field by field. Tests about dropped content also
 * look at the captured log, which is shared, so they clear it before they read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "songs/EventChart.h"
#include "songs/LevelData.h"

namespace nf {
namespace {

// One segment of two groups; the second section carries an extra note and a tag.
const char* kLongChart = R"({
  "songName": "Sea", "singer": "Mai", "bpm": 120, "speed_offset": 0.5,
  "num_note": 3, "min_length": 2, "max_length": 9,
  "score_star_1": 100, "score_star_2": 200, "score_star_3": 300,
  "track_1": [ { "start_time": 0, "end_time": 8000, "speed": 1.5, "offset_time": 4, "segment_name": "verse",
    "notes": [
      [ { "num": 1, "note_id": 2, "mustHitSection": true, "length": 0.5, "size_y": 1.6, "start_time": 1.0,
          "notes": [ { "note_id": 2, "start_time": 1.0, "vol": 1, "length": 0, "sub_size_y": 0.25 } ] } ],
      [ { "num": 2, "note_id": 3, "mustHitSection": false, "note_tag": "boss", "length": 1, "size_y": 3.2,
          "start_time": 2.0,
          "notes": [ { "note_id": 3, "start_time": 2.0, "vol": 0.5, "length": 1.25, "sub_size_y": 0 } ],
          "extra_notes": [ { "note_id": 1, "start_time": 2.5, "vol": 1, "length": 0, "sub_size_y": 0,
                             "offset_time": 7 } ] } ]
    ] } ]
})";

// The same chart in short keys ("Sea" stays: it holds no short key).
const char* kShortChart = R"({
  "songName": "Sea", "a1": "Mai", "bpm": 120, "speed_offset": 0.5,
  "e1": 3, "c1": 2, "d1": 9,
  "score_star_1": 100, "score_star_2": 200, "score_star_3": 300,
  "g1": [ { "b1": 0, "end_time": 8000, "speed": 1.5, "offset_time": 4, "segment_name": "verse",
    "o1": [
      [ { "p1": 1, "h1": 2, "f1": true, "n1": 0.5, "k1": 1.6, "b1": 1.0,
          "o1": [ { "h1": 2, "b1": 1.0, "vol": 1, "n1": 0, "i1": 0.25 } ] } ],
      [ { "p1": 2, "h1": 3, "f1": false, "q1": "boss", "n1": 1, "k1": 3.2, "b1": 2.0,
          "o1": [ { "h1": 3, "b1": 2.0, "vol": 0.5, "n1": 1.25, "i1": 0 } ],
          "l1": [ { "h1": 1, "b1": 2.5, "vol": 1, "n1": 0, "i1": 0, "offset_time": 7 } ] } ]
    ] } ]
})";

// Drops the result of ReadText, so callers learn of a failure through ok() and error on the
// returned record.
LevelData Read(const std::string& text) {
  LevelData d;
  d.ReadText(text);
  return d;
}

// Compares floats exactly, since both lists come from the same number text and should match to the
// bit. A failed ASSERT leaves only this helper, not the calling test.
void ExpectSameNotes(const std::vector<NoteInfo>& a, const std::vector<NoteInfo>& b) {
  // Must come before the loop, which indexes b with a's size.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].noteId, b[i].noteId);
    EXPECT_EQ(a[i].volume, b[i].volume);
    EXPECT_EQ(a[i].startTime, b[i].startTime);
    EXPECT_EQ(a[i].length, b[i].length);
    EXPECT_EQ(a[i].offsetTime, b[i].offsetTime);
    EXPECT_EQ(a[i].subSizeY, b[i].subSizeY);
  }
}

TEST(ChartReader, ReadsEveryFieldOfTheLongForm) {
  LevelData d = Read(kLongChart);
  // Stops here on a failed read and prints the reader's own error, as the indexing below needs a
  // filled record.
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.songName, "Sea");
  EXPECT_EQ(d.singer, "Mai");
  EXPECT_EQ(d.bpm, 120);
  EXPECT_FLOAT_EQ(d.speedOffset, 0.5f);
  EXPECT_EQ(d.numNote, 3);
  EXPECT_EQ(d.minLength, 2);
  EXPECT_EQ(d.maxLength, 9);
  EXPECT_EQ(d.scoreStar1, 100);
  EXPECT_EQ(d.scoreStar3, 300);
  ASSERT_EQ(d.segments.size(), 1u);
  const ChartSegment& s = d.segments[0];
  EXPECT_EQ(s.end_time, 8000);
  EXPECT_EQ(s.offset_time, 4);
  EXPECT_EQ(s.segment_name, "verse");
  ASSERT_EQ(s.notes.size(), 2u);
  // The first index picks the group and the second the section within it. This chart has two
  // groups of one section each.
  const ChartSection& a = s.notes[0][0];
  EXPECT_EQ(a.num, 1);
  EXPECT_TRUE(a.mustHitSection);
  // The first section has no note_tag, and a missing tag reads as an empty string.
  EXPECT_EQ(a.note_tag, "");
  EXPECT_FLOAT_EQ(a.speed, 1.5f);  // copied from the segment
  ASSERT_EQ(a.notes.size(), 1u);
  EXPECT_FLOAT_EQ(a.notes[0].subSizeY, 0.25f);
  // offset_time is absent from this note and reads as 0; the extra note below gives 7, which shows
  // the field is read when present.
  EXPECT_EQ(a.notes[0].offsetTime, 0);
  const ChartSection& b = s.notes[1][0];
  // The tag is kept as JSON text, quotes included, so the string boss is stored with six
  // characters rather than four.
  EXPECT_EQ(b.note_tag, "\"boss\"");
  EXPECT_FLOAT_EQ(b.size_y, 3.2f);
  ASSERT_EQ(b.extra_notes.size(), 1u);
  EXPECT_EQ(b.extra_notes[0].offsetTime, 7);
}

// The short form reuses b1 for the start times of segments, sections and notes, and o1 for both
// the groups and the notes in a section. Comparing the nested records shows that each level still
// finds its keys after the expansion.
TEST(ChartReader, ShortKeysReadTheSameAsLongKeys) {
  // Only the short reading is checked with ok(); a failed long reading would show up as
  // differences in the fields below.
  LevelData l = Read(kLongChart), s = Read(kShortChart);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.singer, l.singer);
  EXPECT_EQ(s.numNote, l.numNote);
  EXPECT_EQ(s.minLength, l.minLength);
  EXPECT_EQ(s.maxLength, l.maxLength);
  ASSERT_EQ(s.segments.size(), l.segments.size());
  const auto& sg = s.segments[0].notes;
  const auto& lg = l.segments[0].notes;
  // The size checks at each level guard the indexing into both lists, since the loops run to the
  // short chart's sizes only.
  ASSERT_EQ(sg.size(), lg.size());
  for (size_t g = 0; g < sg.size(); ++g) {
    ASSERT_EQ(sg[g].size(), lg[g].size());
    for (size_t c = 0; c < sg[g].size(); ++c) {
      EXPECT_EQ(sg[g][c].num, lg[g][c].num);
      EXPECT_EQ(sg[g][c].note_id, lg[g][c].note_id);
      EXPECT_EQ(sg[g][c].mustHitSection, lg[g][c].mustHitSection);
      EXPECT_EQ(sg[g][c].note_tag, lg[g][c].note_tag);
      EXPECT_EQ(sg[g][c].length, lg[g][c].length);
      EXPECT_EQ(sg[g][c].start_time, lg[g][c].start_time);
      ExpectSameNotes(sg[g][c].notes, lg[g][c].notes);
      ExpectSameNotes(sg[g][c].extra_notes, lg[g][c].extra_notes);
    }
  }
}

// Only a key written exactly as a short form is expanded: values, longer
// keys and escaped text stay as written.
TEST(ChartReader, ShortKeysExpandOnlyAsObjectKeys) {
  // Each row gives a text and its full expected expansion, so spacing and tabs around a key must
  // also come through unchanged. In the e1 row the key becomes num_note while the e1 inside 0.6e1
  // stays, because it stands outside quotes. The unterminated and empty rows show that the
  // expansion copes with text that is not valid JSON.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {R"({"a1": "Sea1"})", R"({"singer": "Sea1"})"},
      {R"({"songName":"Round1","d1":2})", R"({"songName":"Round1","max_length":2})"},
      {R"({ "o1" :[{"p1"	:1}]})", R"({ "notes" :[{"num"	:1}]})"},
      {R"({"a1x": 1, "xa1": 2})", R"({"a1x": 1, "xa1": 2})"},
      {R"({"k": "a\"b1", "b1": 1})", R"({"k": "a\"b1", "start_time": 1})"},  // an escaped quote ends no string
      {R"({"k": ["a1", "b1"]})", R"({"k": ["a1", "b1"]})"},                  // strings in a list are values
      {R"({"j1": 1, "m1": 2})", R"({"j1": 1, "m1": 2})"},                    // no short form with j or m
      {R"({"e1": 0.6e1})", R"({"num_note": 0.6e1})"},
      {R"({"unterminated": "a1)", R"({"unterminated": "a1)"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelData::ExpandShortKeys(c.in), c.out) << c.in;
}

// Charts written by other tools: escapes and exponents in values must survive.
TEST(ChartReader, ValuesKeepTheirTextThroughTheExpansion) {
  LevelData d = Read(R"({"songName": "Canci\u00f3n", "a1": "Sea1", "e1": 0.6e1, "bpm": 1.2E2,
                         "g1": [{"o1": [[{"b1": 1e0, "o1": [{"h1": 1, "b1": 1e0}]}]]}]})");
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.songName, "Canci\xc3\xb3n");
  // The value Sea1 ends in the characters a1, the short key for singer, and must not be touched.
  EXPECT_EQ(d.singer, "Sea1");
  // 0.6e1 is 6: a number written with a fraction and an exponent still fills an int field. In the
  // same way 1.2E2 gives a bpm of 120.
  EXPECT_EQ(d.numNote, 6);
  EXPECT_EQ(d.bpm, 120);
  ASSERT_EQ(d.segments.size(), 1u);
  EXPECT_FLOAT_EQ(d.segments[0].notes[0][0].start_time, 1.f);
}

// Refused before parsing: the tree of a deep document is written back out by
// recursion (note tags, names), and a huge one costs memory.
TEST(ChartReader, DeepHugeAndCrowdedChartsAreRefused) {
  // Builds an object whose one key holds depth nested empty arrays. The object itself is one more
  // level, so a depth of 3 makes four levels in all.
  auto nested = [](const std::string& key, int depth) {
    return R"({")" + key + R"(": )" + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
  };
  // a1 is the short key for singer, so the limit is shown to hold for both spellings.
  for (const char* key : {"songName", "singer", "a1"}) {
    LevelData d = Read(nested(key, 100000));
    EXPECT_FALSE(d.ok()) << key;
    EXPECT_NE(d.error.find("chart too deeply nested"), std::string::npos) << d.error;
  }
  // A deep tag inside a section, and brackets inside strings that count for nothing.
  std::string tag = R"({"track_1": [{"notes": [[{"note_tag": )" + std::string(5000, '{') + "}";
  // The 5000 braces are never closed, so the text is not valid JSON either. Getting the nesting
  // error shows that the depth is judged before the parser can complain about the missing ends.
  EXPECT_NE(Read(tag).error.find("too deeply nested"), std::string::npos);
  // The event chart writes its tags back out the same way.
  std::string deepEvent = R"({"song": {"notes": [{"sectionNotes": [[0, 1, )" + std::string(100000, '[') +
                          std::string(100000, ']') + "]]}]}}";
  std::vector<DataEventRecord> events;
  // The refused event chart leaves the list empty and is reported through the return value, as
  // there is no error text here.
  EXPECT_EQ(ReadEventChart(deepEvent, events), 1);
  EXPECT_TRUE(events.empty());
  // With the outer object this is exactly kMaxChartDepth levels, so the limit itself is still
  // accepted.
  LevelData fine = Read(nested("songName", kMaxChartDepth - 1));
  EXPECT_TRUE(fine.ok()) << fine.error;
  // The brackets here are characters of a string value. Counting them as nesting would refuse a
  // harmless title.
  EXPECT_TRUE(Read(R"({"songName": ")" + std::string(1000, '[') + R"("})").ok());

  // One byte over the limit. Spaces between the braces are legal JSON, so nothing but the size can
  // be the reason for refusing this text.
  std::string big(kMaxChartBytes + 1, ' ');
  big.front() = '{';
  big.back() = '}';
  EXPECT_NE(Read(big).error.find("chart too large"), std::string::npos);

  std::string crowded = R"({"track_1": [{"notes": [[{"notes": [)";
  // The loop runs up to and including kMaxChartNotes, which makes one note more than the limit. An
  // empty object is enough to be counted, which keeps the text short.
  for (size_t i = 0; i <= kMaxChartNotes; ++i) crowded += i ? ",{}" : "{}";
  crowded += "]}]]}]}";
  LevelData many = Read(crowded);
  EXPECT_FALSE(many.ok());
  EXPECT_NE(many.error.find("too many notes"), std::string::npos) << many.error;
}

// A time that is not a number would hand its group out at once.
TEST(ChartReader, NotesWithoutATimeAreDroppedWithOneWarning) {
  // The log is shared between tests, so lines from earlier reads must go before the warning is
  // looked for.
  Log::ClearCaptured();
  // Each group adds one to the count of 2: the first through its section time, the second through
  // the first of its two notes. The values are strings that spell nan, in either case. The first
  // group has nothing left and disappears.
  LevelData d = Read(R"({"track_1": [{"notes": [
      [{"start_time": "NaN", "notes": [{"note_id": 1, "start_time": 1}]}],
      [{"start_time": 2, "length": "nan", "notes": [{"note_id": 1, "start_time": "nan"}, {"note_id": 2, "start_time": 2}]}]
  ]}]})");
  ASSERT_TRUE(d.ok()) << d.error;
  ASSERT_EQ(d.segments.size(), 1u);
  ASSERT_EQ(d.segments[0].notes.size(), 1u);
  // This is the second group of the text, moved to index 0 because the first one was dropped.
  const ChartSection& s = d.segments[0].notes[0][0];
  EXPECT_FLOAT_EQ(s.start_time, 2.f);
  // A length that is not a number reads as 0 and does not cost the section its place, unlike a
  // start time.
  EXPECT_EQ(s.length, 0.f);
  ASSERT_EQ(s.notes.size(), 1u);
  EXPECT_EQ(s.notes[0].noteId, 2);
  EXPECT_TRUE(Log::Contains("dropped 2 notes whose time is not a number", LogLevel::Warning));
}

// score_star_1 decides for all three scores. If it is missing or null, the defaults 10, 20 and
// 1000 apply even when another score is given, so a lone score_star_2 of 70 still yields 20. If it
// is present, the others are taken as written and read as 0 when absent.
TEST(ChartReader, StarScoresAndNoteMarks) {
  struct Case {
    const char* text;
    int s1, s2, s3;
  } cases[] = {
      {R"({"score_star_2": 70})", 10, 20, 1000},
      {R"({"score_star_1": null, "score_star_3": 5})", 10, 20, 1000},
      {R"({"score_star_1": 500})", 500, 0, 0},
      {R"({"score_star_1": 1, "score_star_2": 2, "score_star_3": 3})", 1, 2, 3},
  };
  for (const Case& c : cases) {
    LevelData d = Read(c.text);
    EXPECT_EQ(d.scoreStar1, c.s1) << c.text;
    EXPECT_EQ(d.scoreStar2, c.s2) << c.text;
    EXPECT_EQ(d.scoreStar3, c.s3) << c.text;
  }
  // The marks are derived from num_note, as the chart gives none itself; the last one equals the
  // note count.
  LevelData d = Read(R"({"num_note": 7})");
  EXPECT_EQ(d.noteMark1, 1);
  EXPECT_EQ(d.noteMark2, 3);
  EXPECT_EQ(d.noteMark3, 7);
}

TEST(ChartReader, ValuesReadAsTheChartsExpect) {
  // Truncation toward zero, saturation of values beyond int, missing keys.
  LevelData d = Read(R"({"num_note": 7.9, "bpm": -3.7, "min_length": 1e300, "max_length": -1e300,
                         "speed_offset": "x"})");
  // Values of the wrong type or size do not fail the read; they fall back or are clamped field by
  // field.
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.numNote, 7);
  // Truncation gives -3 for -3.7, where rounding down would give -4.
  EXPECT_EQ(d.bpm, -3);
  // 1e300 does not fit an int, and converting such a double directly is undefined in C++, so the
  // value has to be clamped to the ends of the range.
  EXPECT_EQ(d.minLength, std::numeric_limits<int>::max());
  EXPECT_EQ(d.maxLength, std::numeric_limits<int>::min());
  // A string where a number is expected reads as 0.
  EXPECT_EQ(d.speedOffset, 0);
  EXPECT_EQ(d.songName, "");
}

// The stored tag is the value written back as JSON, not the original characters: {"k": [1, 2]}
// comes back without its spaces. Null and a missing key both give an empty string, while an empty
// tag written as a string would not be told from its quotes.
TEST(ChartReader, NoteTagKeepsItsJsonText) {
  struct Case {
    const char* tag;
    std::string stored;
  } cases[] = {
      {R"("note_tag": "boss",)", "\"boss\""},
      {R"("note_tag": 3,)", "3"},
      {R"("note_tag": null,)", ""},
      {"", ""},
      {R"("note_tag": "a\"b",)", R"("a\"b")"},
      {R"("note_tag": {"k": [1, 2]},)", R"({"k":[1,2]})"},
  };
  for (const Case& c : cases) {
    // The tag text brings its own trailing comma, so the row with no tag still makes valid JSON.
    // The note is needed because a section without notes would be dropped, and the indexing below
    // would have nothing to reach.
    std::string text = std::string(R"({"track_1": [{"notes": [[{)") + c.tag + R"("notes": [{"note_id": 1}]}]]}]})";
    LevelData d = Read(text);
    ASSERT_TRUE(d.ok()) << text << d.error;
    ASSERT_EQ(d.segments.size(), 1u);
    EXPECT_EQ(d.segments[0].notes[0][0].note_tag, c.stored) << text;
  }
}

// The rows go from text that is no JSON, through a root that is not an object, to a wrong type at
// each deeper level of the track. One wrong element makes the whole chart an error, unlike empty
// shapes, which are dropped with a warning.
TEST(ChartReader, UnreadableChartsAreErrorsNotCrashes) {
  const char* cases[] = {
      "",
      "not json",
      "[1, 2]",
      "42",
      R"({"track_1": 5})",
      R"({"track_1": [3]})",
      R"({"track_1": [{"notes": [{"num": 1}]}]})",  // a group must be an array
      R"({"track_1": [{"notes": [[7]]}]})",         // a section must be an object
      R"({"track_1": [{"notes": [[{"notes": [5]}]]}]})",
      R"({"track_1": [{"notes": [[{"notes": {}}]]}]})",
      "{\"songName\": \"\xff\xfe\"}",  // invalid UTF-8 inside a string
  };
  for (const char* text : cases) {
    LevelData d = Read(text);
    EXPECT_FALSE(d.ok()) << text;
    // A failed read must leave no partly filled track behind.
    EXPECT_TRUE(d.segments.empty()) << text;
  }
}

TEST(ChartReader, EmptyOrMissingTrackKeepsTheHeader) {
  // A missing track and an empty one are treated alike: the read succeeds with no segments and the
  // header fields are still filled.
  for (const char* text : {R"({"num_note": 4, "bpm": 90})", R"({"num_note": 4, "bpm": 90, "track_1": []})"}) {
    LevelData d = Read(text);
    ASSERT_TRUE(d.ok()) << text;
    EXPECT_TRUE(d.segments.empty());
    EXPECT_EQ(d.numNote, 4);
    EXPECT_EQ(d.bpm, 90);
  }
}

// The music clock needs every segment to have groups, every group sections,
// and every section handed out a first note: the reader drops what breaks this.
TEST(ChartReader, ShapesTheCursorCannotWalkAreDroppedWithAWarning) {
  Log::ClearCaptured();
  // The drops cascade upward. Three sections go: the one with only a start time, the second of the
  // last pair, and the one with extra notes only. That empties two groups, which with the written
  // empty one makes three. The first segment had no groups and the third loses its only one, which
  // makes two empty segments.
  LevelData d = Read(R"({"track_1": [
      {"notes": []},
      {"notes": [[], [{"start_time": 1}], [{"start_time": 2, "notes": [{"note_id": 1}]}, {"start_time": 2}]]},
      {"notes": [[{"extra_notes": [{"note_id": 2}]}]]}
  ]})");
  ASSERT_TRUE(d.ok()) << d.error;
  ASSERT_EQ(d.segments.size(), 1u);
  ASSERT_EQ(d.segments[0].notes.size(), 1u);
  ASSERT_EQ(d.segments[0].notes[0].size(), 1u);
  // The start time of 2 identifies the survivor, as the dropped section in the group before it had
  // 1.
  EXPECT_FLOAT_EQ(d.segments[0].notes[0][0].start_time, 2);
  EXPECT_TRUE(Log::Contains("dropped 3 sections without notes, 3 empty groups, 2 empty segments", LogLevel::Warning));
}

TEST(ChartReader, ReadingAgainReplacesTheSegments) {
  LevelData d;
  ASSERT_TRUE(d.ReadText(kLongChart));
  // A second read into the same record must not append: one segment is expected afterwards, not
  // two.
  ASSERT_TRUE(d.ReadText(kLongChart));
  EXPECT_EQ(d.segments.size(), 1u);
  // A failed read clears the segments of the earlier good one, so old notes cannot outlive the
  // error.
  EXPECT_FALSE(d.ReadText("nope"));
  EXPECT_TRUE(d.segments.empty());
}

}  // namespace
}  // namespace nf
