// The settings panel and the high-score label.
#include <functional>

#include "audio/AudioManager2.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameStatic.h"
#include "foundation/PlayerSettings.h"
#include "foundation/StringUtils.h"
#include "menus/HighScore.h"
#include "menus/SettingController.h"
#include "support/SongFixtures.h"

namespace nf::test {
namespace {

// Drives a settings panel by calling its click methods and checks that a change reaches the label
// text, the preference store and the audio or haptics within the same call, with no frame stepped
// in between. The fixture adds the panel first, hands it five labels afterwards, and then steps
// once; the labels are filled from that step on, so they must be assigned before it. The last two
// tests leave the panel alone and check a score label that hides its own object when the song has
// no score.
class SettingsTest : public SavedStateTest {
 protected:
  void SetUp() override {
    SavedStateTest::SetUp();
    SceneObject* o = SceneObject::Create("Settings");
    panel = o->AddComponent<SettingController>();
    for (auto* t : {&opNote, &vibration, &delay, &sfx, &music}) *t = SceneObject::Create("t", o)->AddComponent<Text>();
    panel->txtOpponentNote = opNote;
    panel->txtVibration = vibration;
    panel->txtDelayTime = delay;
    panel->txtSfx = sfx;
    panel->txtBGMusic = music;
    Step();
  }
  SettingController* panel = nullptr;
  Text *opNote = nullptr, *vibration = nullptr, *delay = nullptr, *sfx = nullptr, *music = nullptr;
};

TEST_F(SettingsTest, AFreshInstallShowsEverySwitchOnAndNoDelay) {
  EXPECT_EQ(opNote->text, "OPPONENT NOTE : <color=#FBAF5E>ON</color>");
  EXPECT_EQ(vibration->text, "VIBRATION : <color=#FBAF5E>ON</color>");
  EXPECT_EQ(sfx->text, "SOUND EFFECT : <color=#FBAF5E>ON</color>");
  EXPECT_EQ(music->text, "BG MUSIC : <color=#FBAF5E>ON</color>");
  EXPECT_EQ(delay->text, "0ms");
}

TEST_F(SettingsTest, EachSwitchStoresItsKeyAndItsText) {
  struct Case {
    std::function<void()> press;
    const char* key;
    Text* text;
    const char* off;
  };
  const Case cases[] = {
      {[this] { panel->OnDisPlayOpNoteClick(); }, "isDisplayOpNote", opNote,
       "OPPONENT NOTE : <color=#FBAF5E>OFF</color>"},
      {[this] { panel->OnVibrationClick(); }, "isVibration", vibration, "VIBRATION : <color=#FBAF5E>OFF</color>"},
      {[this] { panel->OnSfxClick(); }, "isSfxOn", sfx, "SOUND EFFECT : <color=#FBAF5E>OFF</color>"},
      {[this] { panel->OnBgMusicClick(); }, "isBgMusicOn", music, "BG MUSIC : <color=#FBAF5E>OFF</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    c.press();
    // The fallback of -1 tells a key that was never written from a stored 0, so a press that
    // changes the label but skips the store fails here.
    EXPECT_EQ(Prefs::GetInt(c.key, -1), 0);
    EXPECT_EQ(c.text->text, c.off);
    c.press();
    EXPECT_EQ(Prefs::GetInt(c.key, -1), 1);
  }
}

TEST_F(SettingsTest, SwitchesReachTheAudioAndTheHapticsAtOnce) {
  panel->OnSfxClick();
  EXPECT_FALSE(SettingController::isSfxOn());
  EXPECT_EQ(AudioManager2::sfxVolume(), 0);
  panel->OnBgMusicClick();
  EXPECT_EQ(AudioManager2::musicVolume(), 0);
  panel->OnBgMusicClick();
  EXPECT_GT(AudioManager2::musicVolume(), 0);
  panel->OnVibrationClick();
  EXPECT_FALSE(Haptics::active());
  // The key is written behind the panel's back, so haptics can come on again only if ApplySetting
  // reads the store afresh.
  Prefs::SetInt("isVibration", 1);
  SettingController::ApplySetting();
  EXPECT_TRUE(Haptics::active());
}

TEST_F(SettingsTest, DelayMovesByFiftyWithoutBoundsAndIsReadBackAtOnce) {
  // From 0, three steps of -50 give -150, and five steps of +50 from there give 100. The value
  // crosses zero both ways without being clamped.
  for (int i = 0; i < 3; ++i) panel->OnMinusDelayTime();
  EXPECT_EQ(delay->text, "-150ms");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("timeNoteDelay", 1), -150);
  EXPECT_FLOAT_EQ(PlayerSettings::noteDelayMs(), -150);
  for (int i = 0; i < 5; ++i) panel->OnAddDelayTime();
  EXPECT_EQ(delay->text, "100ms");
  EXPECT_EQ(SettingController::DelayText(12.5f), "12.5ms");
}

// Every change is on disk when the call returns: a crash right after it loses nothing.
TEST_F(SettingsTest, AChangeSurvivesReopeningTheStore) {
  TempDir dir;
  ASSERT_TRUE(Prefs::Open(dir / "prefs.sqlite3"));
  panel->OnDisPlayOpNoteClick();
  panel->OnAddDelayTime();
  // Closing and reopening the same file forces the values to be read from disk, not from memory.
  // The delay starts at 0 in the new file, so one press must come back as 50.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir / "prefs.sqlite3"));
  EXPECT_FALSE(SettingController::isDisplayOpNote());
  EXPECT_FLOAT_EQ(SettingController::timeNoteDelay(), 50);
  // Detaches the store from the file before dir goes out of scope.
  Prefs::UseMemoryOnly();
}

TEST_F(SettingsTest, HighScoreGroupsThousandsAndHidesWithoutAScore) {
  SceneObject* o = SceneObject::Create("Highscore");
  Text* label = SceneObject::Create("text", o)->AddComponent<Text>();
  HighScore* hs = o->AddComponent<HighScore>();
  GameStatic::saveHighScore("song-a", 1234567);
  hs->RefreshInfo("song-a");
  EXPECT_EQ(label->text, "Highscore: " + StringUtils::getNumberDot(1234567));
  // Checks just the start of the label, so this line holds whichever separator groups the digits.
  EXPECT_EQ(HighScore::Label(1234567).find("Highscore: 1"), 0u);
  EXPECT_TRUE(o->activeSelf());
  // No score was saved for song-b, so the whole object goes inactive, yet the id still moves on to
  // the new song.
  hs->RefreshInfo("song-b");
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(hs->id, "song-b");
}

TEST_F(SettingsTest, HighScoreWithoutATextOnlyShowsOrHides) {
  SceneObject* o = SceneObject::Create("Highscore");
  HighScore* hs = o->AddComponent<HighScore>();
  GameStatic::saveHighScore("song-a", 10);
  hs->RefreshInfo("song-a");
  EXPECT_TRUE(o->activeSelf());
}

}  // namespace
}  // namespace nf::test
