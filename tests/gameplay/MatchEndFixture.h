// Whole matches on a tiny stage for the end of a match: win, loss, revival,
// cut-scenes and the tutorial. Adverts are answered by the test.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "gameplay/MusicController.h"
#include "gameplay/harness/Autoplay.h"
#include "level/LevelController.h"
#include "support/TestEngine.h"

namespace nf::test {

// `count` notes, one every `gap` seconds from `first`, cycling the lanes.
inline std::string EndChart(int count, float first, float gap, float length = 0) {
  std::string groups;
  for (int i = 0; i < count; ++i) {
    // Each note gets a group of its own with the same start time and lane. With the fixture's 8
    // notes from 1.0 every 0.5, they start at 1.0 to 4.5 s and run through lanes 0 to 3 twice.
    // `length` goes on the group only; the inner note keeps 0.
    std::string t = std::to_string(first + gap * static_cast<float>(i));
    std::string lane = std::to_string(i % 4);
    if (!groups.empty()) groups += ",";
    groups += R"([{"num":1,"note_id":)" + lane + R"(,"mustHitSection":true,"length":)" + std::to_string(length) +
              R"(,"size_y":1.6,"start_time":)" + t + R"(,"notes":[{"note_id":)" + lane + R"(,"start_time":)" + t +
              R"(,"vol":1,"length":0}]}])";
  }
  return R"({"songName":"Test","singer":"T","bpm":120,"speed_offset":0,"num_note":)" + std::to_string(count) +
         R"(,"min_length":0,"track_1":[{"start_time":0,"end_time":99000,"speed":1,"notes":[)" + groups + "]}]}";
}

enum class AdOutcome { Earn, Skip, Fail };

// Tests shape a match by changing `chart`, `songSeconds` or `stageExtras` before Load, because the
// stage builder reads them when it runs. Some tests call TearDown and SetUp again inside a loop;
// that does not reset these members or the counters.
class MatchEndTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // These settings are static and would otherwise carry over from the test before.
    GameConst::ResetToDefaults();
    GameController::notDie = false;
    MatchAds::hooks = {};
    // Answers before the call returns, with exactly one of the three callbacks. `outcome` is read
    // at each request, so a test can change it between two presses.
    MatchAds::hooks.showRewardedAd = [this](MatchAds::Callback s, MatchAds::Callback f, MatchAds::Callback k, bool) {
      ++rewardedAsked;
      (outcome == AdOutcome::Earn ? s : outcome == AdOutcome::Skip ? k : f)();
    };
    SceneObject* o = SceneObject::Create("LevelController");
    lc = o->AddComponent<LevelController>();
    // Both songs share week 0 and "warmup" comes first, which makes "testsong" the song that
    // follows it.
    lc->songData = SongData::FromJson(R"({"listSong":[
      {"id":"warmup","songName":"Warm","hasVocal":false,"week":0},
      {"id":"testsong","songName":"Test","singer":"Tester","hasVocal":false,"week":0}]})");
    lc->UpdateListSong();
    Templates::Register("maps/testsong", [this](SceneObject& root) {
      MapData* md = root.AddComponent<MapData>();
      md->noteDatas = {chart, chart, chart};
      // At the default 6 s this is 6 * 48000 * 2 = 576000 zero samples, leaving 1.5 s of music
      // after the last default note at 4.5 s.
      md->musicInst = AudioClip::Create("testsong_Inst", PcmData(static_cast<size_t>(songSeconds * 48000) * 2, 0.f));
      md->myPlayer = SceneObject::Create("me", &root)->AddComponent<Character>();
      md->opPlayer = SceneObject::Create("op", &root)->AddComponent<Character>();
      md->textScoreBonusEffect = root.AddComponent<TextScoreBonusEffect>();
      // Runs last, so the extras can use or change the singers and music set above.
      if (stageExtras) stageExtras(root, *md);
    });
    GameScene::Register();
  }
  // The hook and the stage builders capture this fixture, so they are dropped before it goes away.
  void TearDown() override {
    MatchAds::hooks = {};
    Templates::ClearRegistry();
    EngineTest::TearDown();
  }

  /// The story week's first song "warmup": no singers, `seconds` of silence.
  void RegisterWarmupStage(float seconds = 8) {
    // `seconds` is captured by value because the builder runs long after this call. TearDown
    // clears the registry, so register again after each new SetUp.
    Templates::Register("maps/warmup", [this, seconds](SceneObject& root) {
      MapData* md = root.AddComponent<MapData>();
      md->noteDatas = {chart, chart, chart};
      md->musicInst = AudioClip::Create("warmup_Inst", PcmData(static_cast<size_t>(seconds * 48000) * 2, 0.f));
      md->textScoreBonusEffect = root.AddComponent<TextScoreBonusEffect>();
    });
  }

  GameController& Load(bool autoplay = false, const std::string& song = "testsong",
                       LevelController::GameMode mode = LevelController::GameMode::FreePlay) {
    if (autoplay) {
      SceneObject* o = SceneObject::Create("Autoplay");
      Object::DontDestroyOnLoad(o);
      o->AddComponent<Autoplay>();
    }
    // The mode and song must be chosen before the scene loads, since the match is built from them
    // during the two steps below.
    lc->StartGame(mode, song, false);
    SceneManager::LoadScene(GameScene::SCENE_GAME);
    Step(2);
    EXPECT_NE(GameController::THIS, nullptr);
    GameController& gc = *GameController::THIS;
    gc.gameUI->onReplayOffer.Add([this] { ++offers; }, this);
    return gc;
  }
  template <class Pred>
  bool StepUntil(Pred p, int maxFrames = 60 * 60) {
    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last step. The default of 3600 frames is a minute at 60 frames a second, well
    // beyond the 6 s song.
    for (int i = 0; i < maxFrames; ++i) {
      if (p()) return true;
      Step();
    }
    return p();
  }

  LevelController* lc = nullptr;
  std::string chart = EndChart(8, 1.0f, 0.5f);
  float songSeconds = 6;
  AdOutcome outcome = AdOutcome::Earn;
  int rewardedAsked = 0;
  int offers = 0;
  std::function<void(SceneObject&, MapData&)> stageExtras;
};

}  // namespace nf::test
