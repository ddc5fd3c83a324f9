/*
 * Checks the developer switches of a match: hiding test objects, the console commands "kc" and
 * "sc", and swapping the singers. The commands and the notDie flag are shared by the whole
 * process, so the fixture resets them after each test and the scene test also clears the commands
 * before it loads anything. That scene test runs once with developer mode on and once with it off.
 * The last test stands apart and covers the default values of small display components.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/debug/DebugConsole.h"
#include "gameplay/DebugList.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "level/LevelController.h"
#include "support/TestEngine.h"
#include "ui/InGameDebugAddToScreen.h"
#include "ui/PlayerProperty.h"
#include "ui/WeaponProperty.h"
#include "ui/sprite.h"

namespace nf {
namespace {

class DebugListTest : public test::EngineTest {
 protected:
  void TearDown() override {
    GameController::notDie = false;
    DebugConsole::Unregister("kc");
    DebugConsole::Unregister("sc");
    EngineTest::TearDown();
  }
};

TEST_F(DebugListTest, HidesTestObjectsAndRegistersItsCommands) {
  SceneObject* probe = SceneObject::Create("probe");
  SceneObject* o = SceneObject::Create("DebugList");
  // Switched off while the component is added, so that its list is filled before it first becomes
  // active.
  o->SetActive(false);
  // The second handle is empty and has to be passed over.
  o->AddComponent<DebugList>()->listTestGameObject = {Handle<SceneObject>(probe), Handle<SceneObject>()};
  o->SetActive(true);
  Step();
  EXPECT_FALSE(probe->activeSelf());
  ASSERT_TRUE(DebugConsole::Has("kc"));
  ASSERT_TRUE(DebugConsole::Has("sc"));
  struct Case {
    const char* line;
    bool notDie;
  } cases[] = {{"kc 0", true}, {"kc -1", false}, {"kc 5", true}, {"kc nonsense", true}};
  // The flag carries over from row to row: "kc -1" switches off what "kc 0" switched on, and "kc
  // nonsense" runs with the flag already on from "kc 5". Of these arguments only -1 switches it
  // off.
  for (const Case& c : cases) {
    DebugConsole::Execute(c.line);
    EXPECT_EQ(GameController::notDie, c.notDie) << c.line;
  }
}

TEST_F(DebugListTest, SwapOutsideAMatchOnlyTogglesTheChoice) {
  SceneObject* o = SceneObject::Create("LevelController");
  o->SetActive(false);
  auto* level = o->AddComponent<LevelController>();
  o->SetActive(true);
  // With no match running there are no singers to exchange, so a swap can only flip the stored
  // choice.
  ASSERT_EQ(GameController::THIS, nullptr);
  DebugList::SwapCharacter();
  EXPECT_TRUE(level->isSwapCharacter);
  DebugList::SwapCharacter();
  EXPECT_FALSE(level->isSwapCharacter);
  Object::DestroyImmediate(o);
  DebugList::SwapCharacter();  // nothing to toggle: no crash
}

// The match scene carries the switches in developer mode only.
class MatchSceneDebugTest : public DebugListTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // Has to come before the base set-up, which prepares the engine the scene is loaded into.
    config.dev = GetParam();
    DebugListTest::SetUp();
    // Commands left over in the registry would make the checks below pass or fail without the
    // scene having any part in it.
    DebugConsole::Unregister("kc");
    DebugConsole::Unregister("sc");
  }
};

TEST_P(MatchSceneDebugTest, TheMatchSceneOffersTheCommandsInDeveloperModeOnly) {
  GameScene::Register();
  SceneManager::LoadScene(GameScene::SCENE_GAME);
  Step(2);
  EXPECT_EQ(DebugConsole::Has("kc"), GetParam());
  EXPECT_EQ(DebugConsole::Has("sc"), GetParam());
  EXPECT_EQ(Component::FindObjectOfType<DebugList>() != nullptr, GetParam());
}

INSTANTIATE_TEST_SUITE_P(DevAndPlain, MatchSceneDebugTest, ::testing::Bool());

TEST_F(DebugListTest, DisplayPropertiesKeepTheirDefaults) {
  SceneObject* weapon = SceneObject::Create("my-blue-saber");
  auto* w = weapon->AddComponent<WeaponProperty>();
  // The display name comes from the object's name, with hyphens turned into spaces.
  EXPECT_EQ(w->weaponName(), "my blue saber");
  EXPECT_FLOAT_EQ(w->scale, 1);
  EXPECT_EQ(w->offsetScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(w->offsetPosition, (Vec3{}));
  auto* p = weapon->AddComponent<PlayerProperty>();
  EXPECT_FLOAT_EQ(p->scale, 1);
  weapon->AddComponent<InGameDebugAddToScreen>();
  weapon->AddComponent<sprite>();
  // Lets all four components run for two frames with nothing configured.
  Step(2);
}

}  // namespace
}  // namespace nf
