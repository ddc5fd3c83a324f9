/*
 * Checks three sources of events that fire lists of DoTrigger components: a touch effect played by
 * index, a contact between colliders, and the music's time. Counters take the place of real
 * triggers, so a test compares one vector of counts, in list order, with what it expects. The
 * music tests build a match that holds a clock, which holds a player whose time is a plain field;
 * a test writes that field and then steps the engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/MusicPlayer.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "gameplay/ColliderDetector.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "gameplay/TimeMusicTrigger.h"
#include "gameplay/TouchEffect.h"
#include "support/TestEngine.h"
#include "ui/DoTrigger.h"

namespace nf {
namespace {

struct Counting : DoTrigger {
  int fired = 0;
  void Trigger() override { ++fired; }
};

// The time moves only when a test writes `position`; stepping the engine leaves it alone.
struct FakePlayer : MusicPlayer {
  float position = 0;
  float GetTime() const override { return position; }
};

class StageTriggersTest : public test::EngineTest {
 protected:
  std::vector<Counting*> Triggers(SceneObject* o, int n) {
    std::vector<Counting*> out;
    for (int i = 0; i < n; ++i) out.push_back(o->AddComponent<Counting>());
    return out;
  }
  // Keeps the order of the counters, so index i in a component's list is entry i of what Fired
  // returns.
  static std::vector<Handle<DoTrigger>> Handles(const std::vector<Counting*>& list) {
    return {list.begin(), list.end()};
  }
  static std::vector<int> Fired(const std::vector<Counting*>& list) {
    std::vector<int> out;
    for (auto* t : list) out.push_back(t->fired);
    return out;
  }
};

TEST_F(StageTriggersTest, TouchEffectColoursByIndexAndFiresOnlyKnownIndices) {
  auto* o = SceneObject::Create("fx");
  auto* effect = o->AddComponent<TouchEffect>();
  auto* p = o->AddComponent<ParticleSystem>();
  auto triggers = Triggers(o, 4);
  effect->particle.Reset(p);
  effect->colorLane = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  effect->listTrigger = Handles(triggers);

  effect->Play(2);
  EXPECT_EQ(p->startColor, (Color{0, 0, 1, 1}));
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(Fired(triggers), (std::vector<int>{0, 0, 1, 0}));

  // With four entries, 5 lies past the end and -1 before the start. Both must leave the colour and
  // the counts of the earlier Play(2) as they were.
  effect->Play(5);
  effect->Play(-1);
  EXPECT_EQ(p->startColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(Fired(triggers), (std::vector<int>{0, 0, 1, 0}));

  // The trigger does not depend on the particle: with an empty handle, index 0 still fires.
  effect->particle.Reset();
  effect->Play(0);
  EXPECT_EQ(Fired(triggers), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(StageTriggersTest, DetectorFiresOnlyForListedIds) {
  auto make = [&](const char* id, std::vector<std::string> others, float x) {
    auto* o = SceneObject::Create(id);
    o->transform().localPosition = {x, 0, 0};
    auto* box = o->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    auto* d = o->AddComponent<ColliderDetector>();
    d->myID = id;
    d->otherIDs = std::move(others);
    auto* t = o->AddComponent<Counting>();
    d->triggers = {Handle<DoTrigger>(t)};
    return std::pair{o, t};
  };
  // A lists B but B lists only C, so a single contact covers a detector that must fire and one
  // that must not. Five units apart they do not touch at first.
  auto [a, ta] = make("A", {"B"}, 0);
  auto [b, tb] = make("B", {"C"}, 5);
  Step(2);
  EXPECT_EQ(ta->fired + tb->fired, 0);
  b->transform().localPosition = {0.5f, 0, 0};
  Step(3);
  EXPECT_EQ(ta->fired, 1);  // once, when the contact begins
  EXPECT_EQ(tb->fired, 0);
}

class MusicTriggerTest : public StageTriggersTest {
 protected:
  void SetUp() override {
    StageTriggersTest::SetUp();
    auto* root = SceneObject::Create("match");
    match = root->AddComponent<GameController>();
    clock = root->AddComponent<MusicController>();
    player = root->AddComponent<FakePlayer>();
    clock->musicPlayer = player;
    match->musicController = clock;
  }
  GameController* match = nullptr;
  MusicController* clock = nullptr;
  FakePlayer* player = nullptr;
};

TEST_F(MusicTriggerTest, FiresOnceAfterTheTimeAndNeverAgain) {
  auto* o = SceneObject::Create("timed");
  auto triggers = Triggers(o, 3);
  auto* t = o->AddComponent<TimeMusicTrigger>();
  t->timeTrigger = 10;
  t->listTrigger = Handles(triggers);
  // The comparison is strict: at exactly 10 nothing fires, at 10.01 the whole list does.
  player->position = 10;
  Step();
  EXPECT_FALSE(t->isFired);
  player->position = 10.01f;
  Step();
  EXPECT_EQ(Fired(triggers), (std::vector<int>{1, 1, 1}));
  player->position = 2;  // a seek back does not re-arm it
  Step();
  player->position = 11;
  Step();
  EXPECT_EQ(Fired(triggers), (std::vector<int>{1, 1, 1}));
}

TEST_F(MusicTriggerTest, RandomPickFiresDistinctTriggersAndCapsTheCount) {
  for (int seed = 1; seed <= 5; ++seed) {
    Random::Seed(seed);
    auto* o = SceneObject::Create("timed");
    auto triggers = Triggers(o, 5);
    auto* two = o->AddComponent<TimeMusicTrigger>();
    two->numTriggerRandom = 2;
    two->listTrigger = Handles(triggers);
    two->FireRandom();
    int total = 0;
    // No counter above 1 and a sum of 2 together mean that two different triggers fired, whichever
    // the seed picked.
    for (int f : Fired(triggers)) {
      EXPECT_LE(f, 1);
      total += f;
    }
    EXPECT_EQ(total, 2);
  }
  auto* o = SceneObject::Create("timed");
  auto triggers = Triggers(o, 5);
  // Asking for nine of five fires each once and writes the cap back into the field.
  auto* nine = o->AddComponent<TimeMusicTrigger>();
  nine->numTriggerRandom = 9;
  nine->listTrigger = Handles(triggers);
  nine->FireRandom();
  EXPECT_EQ(Fired(triggers), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(nine->numTriggerRandom, 5);
}

TEST_F(StageTriggersTest, WithoutAMatchTheMusicTriggerNeverFires) {
  ASSERT_EQ(GameController::THIS, nullptr);
  auto* o = SceneObject::Create("timed");
  auto triggers = Triggers(o, 1);
  auto* t = o->AddComponent<TimeMusicTrigger>();
  // A time of 0 is already past -1, so only the absent match holds the trigger back.
  t->timeTrigger = -1;
  t->listTrigger = Handles(triggers);
  Step(3);
  EXPECT_FALSE(t->isFired);
  EXPECT_EQ(triggers[0]->fired, 0);
}

}  // namespace
}  // namespace nf
