/*
 * Checks the Song record and the SongData list that holds such records. A Song is either built in
 * code, which prepares its plain-letter names at once, or read from JSON, where this waits for
 * RefreshUnicodeNames. The rest covers the values derived from its fields, the stored character
 * unlock, and which JSON entries SongData accepts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/SongData.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// An empty file id falls back to the song id. With vocals the music and the voices are two files
// told apart by their suffix; without them both calls give the same bare name.
TEST(Song, FileNames) {
  struct Case {
    const char* fileId;
    bool vocal;
    const char* inst;
    const char* voices;
  } cases[] = {{"", true, "song_Inst", "song_Voices"},
               {"", false, "song", "song"},
               {"file", true, "file_Inst", "file_Voices"},
               {"file", false, "file", "file"}};
  for (auto c : cases) {
    Song s("song", c.fileId, "Name", "Singer", false, false, true, c.vocal);
    EXPECT_EQ(s.GetInstAudioName(), c.inst);
    EXPECT_EQ(s.GetVoicesAudioName(), c.voices);
  }
}

TEST(Song, SpeedByDifficulty) {
  // The three speeds differ, so a mix-up shows. Difficulties 5 and -1 are outside the range and
  // take the middle speed.
  Song s;
  s.speedMultipleEasy = 0.5f;
  s.speedMultiple = 1.0f;
  s.speedMultipleHard = 2.0f;
  struct Case {
    int difficulty;
    float speed;
  } cases[] = {{0, 0.5f}, {1, 1.0f}, {2, 2.0f}, {5, 1.0f}, {-1, 1.0f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(s.GetSpeedMultiple(c.difficulty), c.speed) << c.difficulty;
}

TEST(Song, ConstructorFoldsNamesAuthoredRecordsOnRefresh) {
  // The letter Đ has no Unicode decomposition into D and a mark, so stripping accents alone would
  // not give Duong.
  Song built("x", "", "Đường Về", "Bảo", false, false, true, true);
  EXPECT_EQ(built.songNameUnicode, "Duong Ve");
  EXPECT_EQ(built.singerUnicode, "Bao");
  auto data = SongData::FromJson(R"({"listSong":[{"id":"y","songName":"Gió Mùa Thu","singer":"Tuấn"}]})");
  ASSERT_TRUE(data);
  // Refers into the list owned by data, which must stay alive while it is used.
  Song& authored = *data->listSong.at(0);
  EXPECT_EQ(authored.songNameUnicode, "");
  authored.RefreshUnicodeNames();
  EXPECT_EQ(authored.songNameUnicode, "Gio Mua Thu");
  EXPECT_EQ(authored.singerUnicode, "Tuan");
}

TEST(Song, LogLine) {
  Log::ClearCaptured();
  Song("id1", "f1", "N", "S", true, false, true, true).LogInfo();
  EXPECT_TRUE(
      Log::Contains("id :: id1 - fileID :: f1 - songName :: N - singer :: S - unlock :: True - isOnline :: False - "
                    "hasSongData :: True"));
}

using SongPrefsTest = test::EngineTest;

TEST_F(SongPrefsTest, SwapUnlock) {
  // Set before the first unlock, so that the test does not write to stored preferences.
  Prefs::UseMemoryOnly();
  Song tutorial("tutorial", "", "", "", false, false, true, true);
  Song other("other", "", "", "", false, false, true, true);
  // The id tutorial is unlocked with nothing stored for it; other ids need the call below.
  EXPECT_TRUE(tutorial.IsSwapCharacterUnlocked());
  EXPECT_FALSE(other.IsSwapCharacterUnlocked());
  other.UnlockSwapCharacter();
  EXPECT_TRUE(other.IsSwapCharacterUnlocked());
  // The key is a fixed prefix followed by the song id, here "other". Changing either would lose
  // unlocks that players have already stored.
  EXPECT_EQ(Prefs::GetInt("IsUnlockChar2other"), 1);
}

TEST(SongData, ReadsFieldsAndRefusesUnusableIds) {
  auto data = SongData::FromJson(R"({
    "listSong": [
      {"id": "a", "fileId": "fa", "week": 3, "hasVocal": false, "speedMultipleHard": 1.5, "IsOnline": true,
       "costAds": 2, "isIncludeInBuild": false, "weekId": "pk"},
      {"id": "../escape"}, {"id": "x,y"}, {"id": ""}, {"id": "b", "fileId": "../../bad"}, 7
    ],
    "eventData": {"eventId": "ev1", "eventName": "Event"}
  })");
  ASSERT_TRUE(data);
  // Six entries go in and two come out. A parent path, a comma, an empty id and the bare 7 cost an
  // entry its place, but a bad file id does not.
  ASSERT_EQ(data->listSong.size(), 2u);
  const Song& a = *data->listSong[0];
  EXPECT_EQ(a.GetFileId(), "fa");
  EXPECT_EQ(a.week, 3);
  // The week from the JSON is kept in a second field as well.
  EXPECT_EQ(a.authoredWeek, 3);
  EXPECT_FALSE(a.hasVocal);
  EXPECT_FLOAT_EQ(a.speedMultipleHard, 1.5f);
  // A speed missing from the JSON is 1, so it changes nothing.
  EXPECT_FLOAT_EQ(a.speedMultiple, 1.0f);
  EXPECT_TRUE(a.IsOnline);
  EXPECT_EQ(a.costAds, 2);
  EXPECT_FALSE(a.isIncludeInBuild);
  EXPECT_EQ(a.weekId, "pk");
  EXPECT_EQ(data->listSong[1]->GetFileId(), "b") << "an unsafe file id falls back to the id";
  EXPECT_EQ(data->eventData.eventId, "ev1");
  // Text that fails to parse and a root that is not an object both give null rather than an empty
  // list.
  EXPECT_EQ(SongData::FromJson("[1,2]"), nullptr);
  EXPECT_EQ(SongData::FromJson("{oops"), nullptr);
}

TEST(SongData, AddAndClear) {
  SongData d;
  // The order here is name, file, singer, id, while the Song constructor takes id, file, name,
  // singer. All are strings, so the compiler would not notice a swap.
  d.AddSong("Name", "file", "Singer", "id");
  ASSERT_EQ(d.listSong.size(), 1u);
  const Song& s = *d.listSong[0];
  EXPECT_EQ(s.id, "id");
  EXPECT_EQ(s.fileId, "file");
  EXPECT_EQ(s.songName, "Name");
  EXPECT_EQ(s.singer, "Singer");
  // A song added this way starts locked and offline, but with song data and vocals.
  EXPECT_FALSE(s.unlock);
  EXPECT_FALSE(s.IsOnline);
  EXPECT_TRUE(s.hasSongData);
  EXPECT_TRUE(s.hasVocal);
  d.ClearSongs();
  EXPECT_TRUE(d.listSong.empty());
}

}  // namespace
}  // namespace nf
