// The five character selectors and the weapon selector: first open, the
// control table, advert unlocks, previews and the in-use fallbacks.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "gameplay/Character.h"
#include "menus/CharacterSelect.h"
#include "menus/CharacterSelectCell.h"
#include "menus/MenusFixture.h"
#include "menus/WeaponSelect.h"
#include "menus/WeaponSelectCell.h"

namespace nf::test {
namespace {

// Every selector here is built in code and driven through its public fields and click handlers,
// with Step or StepSeconds letting loads and adverts run in between. Results are read from three
// places: the cell flags, the children of the preview holder, and the saved keys. Those keys start
// with the selector's id, so "PT-" saves unlocks as "PT-UnlockCharactera" and the worn item under
// "PT-InUseCharacter". Because of that prefix, one test can run several selectors in turn without
// one selector's unlocks showing up in another.
class CharacterSelectTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    MakeWorld(Plain(1));
    Make();
    // Only these four models have a preview template. AMissingPreviewIsLoggedInBothLoadModes
    // relies on "zz" having none, so a new name here must not collide with it.
    for (std::string m : {"a", "b", "c", "d"})
      Templates::Register("chars/" + m, [](SceneObject& root) { root.AddComponent<Character>(); });
  }

  // The constructor is not explicit, so a test can write {"a"} for a plain cell or {"d", 250} for
  // a priced one inside a brace list.
  struct CellSpec {
    CellSpec(const char* m, int c = 0, std::string e = "") : model(m), coin(c), eventId(std::move(e)) {}
    std::string model;
    int coin = 0;
    std::string eventId;
  };
  /// A selector (not yet open) with one cell per spec, in order.
  CharacterSelect* MakeSelector(const std::string& selectId, const std::vector<CellSpec>& cells,
                                const std::vector<std::string>& defaults) {
    SceneObject* o = SceneObject::Create("selector" + selectId);
    // The object is switched off before the component is added, so the selector gets its
    // references while inactive. Callers add listeners next and then call Open.
    o->SetActive(false);
    auto* s = o->AddComponent<CharacterSelect>();
    s->selectId = selectId;
    s->listSpriteDefault = defaults;
    s->tParentIcon = SceneObject::Create("icons", o);
    s->tCharacterShow = SceneObject::Create("show", o);
    s->gButtonUse = SceneObject::Create("use", o);
    s->gButtonUnlockAds = SceneObject::Create("unlockAds", o);
    // AdsLabel finds this text by type and AdsInUseMark finds the next child by the name "InUse",
    // so both must stay under the advert button.
    SceneObject::Create("label", s->gButtonUnlockAds.get())->AddComponent<Text>();
    SceneObject::Create("InUse", s->gButtonUnlockAds.get());
    s->gButtonUnlockCoin = SceneObject::Create("unlockCoin", o);
    s->tCoinNumber = SceneObject::Create("coin", o)->AddComponent<Text>();
    s->tName = SceneObject::Create("name", o)->AddComponent<Text>();
    s->tDescription = SceneObject::Create("desc", o)->AddComponent<Text>();
    for (const auto& c : cells) {
      SceneObject* co = SceneObject::Create(c.model, s->tParentIcon.get());
      auto* cell = co->AddComponent<CharacterSelectCell>();
      // Each cell points back at its selector, and its object sits under the icon holder. The
      // order of the specs is therefore the order in which Cell(s, i) is expected to number them.
      cell->BGSelect = s;
      cell->characterModel = c.model;
      cell->coin = c.coin;
      cell->eventId = c.eventId;
      cell->characterName = "Name " + c.model;
      cell->gLock = SceneObject::Create("lock", co);
      cell->gSelect = SceneObject::Create("select", co);
      cell->gInUse = SceneObject::Create("inuse", co);
    }
    return s;
  }
  static CharacterSelectCell* Cell(CharacterSelect* s, int i) { return s->Cells().at(i); }
  // Returns the preview's name only when there is exactly one. Otherwise it returns the count as
  // text, so a failed comparison shows whether a preview was missing or doubled; with none the
  // result is "<0 previews>".
  static std::string Preview(CharacterSelect* s) {
    Transform& t = s->tCharacterShow->transform();
    if (t.childCount() != 1) return "<" + std::to_string(t.childCount()) + " previews>";
    return t.GetChild(0)->gameObject().name;
  }
  // The handle is tested before it is followed, so an unset handle reads as off.
  static bool On(const Handle<SceneObject>& h) { return h && h->activeSelf(); }
  // Passing true lets the label be read while the button is hidden, which the priced row of the
  // control table needs.
  static std::string AdsLabel(CharacterSelect* s) {
    return s->gButtonUnlockAds->GetComponentInChildren<Text>(true)->text;
  }
  static bool AdsInUseMark(CharacterSelect* s) {
    return s->gButtonUnlockAds->transform().Find("InUse")->gameObject().activeSelf();
  }
};

// Defaults {"a", "b"} unlock two of the three cells, and the first cell becomes both selected and
// in use. Cell "c" stays locked with its key at 0.
TEST_F(CharacterSelectTest, FirstOpenOfEachSelectorUnlocksTheDefaultsAndUsesThePreviewedFirstCell) {
  for (std::string id : {"", "PT-", "OP-", "NOTE-", "MAP-"}) {
    SCOPED_TRACE("selectId '" + id + "'");
    CharacterSelect* s = MakeSelector(id, {{"a"}, {"b"}, {"c"}}, {"a", "b"});
    // The listener is added before Open, because a change raised during the first open would
    // otherwise go uncounted.
    int changes = 0;
    s->onCharacterChange.Add([&] { ++changes; });
    s->Open();
    Step(2);
    EXPECT_TRUE(s->isInited);
    EXPECT_EQ(Prefs::GetInt(id + "UnlockCharacter" + "a"), 1);
    EXPECT_EQ(Prefs::GetInt(id + "UnlockCharacter" + "b"), 1);
    EXPECT_EQ(Prefs::GetInt(id + "UnlockCharacter" + "c"), 0);
    EXPECT_EQ(Prefs::GetString(id + "InUseCharacter"), "a");
    EXPECT_EQ(s->currentCell.get(), Cell(s, 0));
    EXPECT_TRUE(Cell(s, 0)->isInUse && Cell(s, 0)->isSelect && !Cell(s, 0)->isLock);
    EXPECT_TRUE(Cell(s, 2)->isLock);
    EXPECT_EQ(Preview(s), "a");
    EXPECT_EQ(changes, 0);  // the first default is the first cell
  }
}

// The first cell is "b" but the first default is "a", so using "b" on first open differs from the
// default and raises one change. No frame is stepped, so the change has to come from within Open
// itself.
TEST_F(CharacterSelectTest, AChangeIsRaisedWhenTheFirstCellIsNotTheReferenceDefault) {
  CharacterSelect* s = MakeSelector("PT-", {{"b"}, {"a"}}, {"a", "b"});
  int changes = 0;
  s->onCharacterChange.Add([&] { ++changes; });
  s->Open();
  EXPECT_EQ(changes, 1);
}

// Cell 0 holds "c", which is not among the defaults, so the in-use mark passes over it to "a" at
// index 1.
TEST_F(CharacterSelectTest, ALockedFirstCellIsNeverInUse) {
  CharacterSelect* s = MakeSelector("OP-", {{"c"}, {"a"}}, {"a"});
  s->Open();
  Step(2);
  EXPECT_EQ(Prefs::GetString("OP-InUseCharacter"), "a");
  EXPECT_FALSE(Cell(s, 0)->isInUse);
  EXPECT_TRUE(Cell(s, 1)->isInUse);
}

// Each row opens a new selector with "a" in use, then clicks a second, locked cell of another
// kind. The row's model differs each time, and nothing here unlocks it.
TEST_F(CharacterSelectTest, ControlsFollowTheSelectedCellsKind) {
  struct Case {
    CellSpec cell;
    bool ads, inUseMark, coinControl;
    const char* label;
  };
  // An event item shows the advert button labelled EVENT without the in-use mark. A free item
  // shows the same button labelled FREE with the mark. An item priced at 250 hides the advert
  // button and shows the coin control, while the hidden button still carries the label FREE.
  const std::vector<Case> cases = {
      {{"b", 0, "spring-fest"}, true, false, false, "EVENT"},
      {{"c", 0, ""}, true, true, false, "FREE"},
      {{"d", 250, ""}, false, true, true, "FREE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.model);
    CharacterSelect* s = MakeSelector("", {{"a"}, c.cell}, {"a"});
    s->Open();
    Step(2);
    EXPECT_TRUE(On(s->gButtonUse) == false);  // the in-use cell needs no use control
    s->OnCellClick(Cell(s, 1));
    Step(2);
    EXPECT_EQ(On(s->gButtonUnlockAds), c.ads);
    EXPECT_EQ(AdsLabel(s), c.label);
    EXPECT_EQ(AdsInUseMark(s), c.inUseMark);
    EXPECT_EQ(On(s->gButtonUnlockCoin), c.coinControl);
    EXPECT_EQ(s->tCoinNumber->text, std::to_string(c.cell.coin));
    EXPECT_EQ(s->tName->text, "Name " + c.cell.model);
    EXPECT_FALSE(On(s->gButtonUse));
    // The count is taken just before the coin handler runs, so the comparison proves that this
    // press shows no rewarded advert, whatever was shown earlier.
    int before = primary->shownCount(AdKind::Rewarded);
    s->OnUnlockWithCoin();
    EXPECT_EQ(primary->shownCount(AdKind::Rewarded), before);
    // Destroyed at once rather than at some later frame, so the next row starts without this
    // selector.
    Object::DestroyImmediate(&s->gameObject());
  }
}

// Once a preview is replaced, what only it used is let go.
TEST_F(CharacterSelectTest, APreviewsAnimationsGoOnceAnotherPreviewReplacesIt) {
  // A weak pointer watches the controller without keeping it alive, so it expires as soon as the
  // last real owner lets go.
  std::weak_ptr<AnimatorController> used;
  Templates::Register("chars/animated", [&used](SceneObject& root) {
    root.AddComponent<Character>();
    auto controller = AnimatorController::Load("fx/touch-anim");
    used = controller;
    root.AddComponent<Animator>()->SetController(controller);
  });
  // Both models are defaults, so "b" is unlocked and the click below only swaps the preview.
  CharacterSelect* s = MakeSelector("", {{"animated"}, {"b"}}, {"animated", "b"});
  s->Open();
  Step(3);
  ASSERT_EQ(Preview(s), "animated") << "the template was not previewed";
  // If the controller is already gone while its preview is showing, the final check would pass
  // without proving anything. The test is skipped instead.
  if (used.expired()) GTEST_SKIP() << "no packaged fx/touch-anim";
  s->OnCellClick(Cell(s, 1));
  Step(3);
  EXPECT_TRUE(used.expired()) << "the replaced preview's animations are still kept";
}

// The event id names no scene, so the press can be followed without leaving the screen: the id
// turns up in the log, no rewarded advert is shown, and the loading flag is down again.
TEST_F(CharacterSelectTest, AnEventItemOpensItsEventInsteadOfAnAdvert) {
  CharacterSelect* s = MakeSelector("", {{"a"}, {"b", 0, "no-such-event"}}, {"a"});
  s->Open();
  Step(2);
  s->OnCellClick(Cell(s, 1));
  Step(2);
  s->OnPreviewUnlockWithAds();
  Step(2);
  EXPECT_EQ(primary->shownCount(AdKind::Rewarded), 0);
  EXPECT_TRUE(Logged("no-such-event"));
  EXPECT_FALSE(s->isLoadingScene);  // an unknown event scene leaves the screen usable
}

TEST_F(CharacterSelectTest, AnAdvertUnlocksUsesAndReportsTheItemPerSelector) {
  // The outcome is set before any advert is requested, so each advert in the loop ends with the
  // reward earned.
  primary->settings[AdKind::Rewarded] = SimAdOutcome::Earn;
  for (std::string id : {"", "PT-", "OP-", "NOTE-", "MAP-"}) {
    SCOPED_TRACE("selectId '" + id + "'");
    CharacterSelect* s = MakeSelector(id, {{"a"}, {"c"}}, {"a"});
    s->Open();
    Step(2);
    s->OnCellClick(Cell(s, 1));
    Step(2);
    // The advert is requested and given three frames to become ready before the unlock button is
    // pressed. The two seconds after the press leave time for it to play and for the reward to
    // arrive.
    AdsManager::ins->RequestRewardedVideo();
    Step(3);
    s->OnPreviewUnlockWithAds();
    StepSeconds(2);
    EXPECT_EQ(Prefs::GetInt(id + "UnlockCharacterc"), 1);
    EXPECT_EQ(Prefs::GetString(id + "InUseCharacter"), "c");
    EXPECT_TRUE(Cell(s, 1)->isInUse);
    // The selector id is part of the event name, so "PT-" reports "Game:PT-CharacterUnlock:c". A
    // count of 1 also rules out a second report for the same unlock.
    EXPECT_EQ(Designed("Game:" + id + "CharacterUnlock:c"), 1);
    Object::DestroyImmediate(&s->gameObject());
  }
}

TEST_F(CharacterSelectTest, NoAdvertGivesTheToastAndUnlocksNothing) {
  primary->settings[AdKind::Rewarded] = SimAdOutcome::None;
  // The secondary network is emptied as well, since an advert from there could otherwise stand in
  // for the missing primary one.
  secondarySettings[AdKind::Rewarded] = SimAdOutcome::None;
  CharacterSelect* s = MakeSelector("PT-", {{"a"}, {"c"}}, {"a"});
  s->Open();
  Step(2);
  s->OnCellClick(Cell(s, 1));
  Step(2);
  s->OnPreviewUnlockWithAds();
  StepSeconds(2);
  EXPECT_EQ(Prefs::GetInt("PT-UnlockCharacterc"), 0);
  // The whole list is compared, so a second toast would fail the test just as a missing one would.
  EXPECT_EQ(toasts, std::vector<std::string>{"No ads or internet avaiable now! Please try later!"});
}

// No frame passes between the two clicks, so the second arrives before the first preview has had a
// frame to appear. Preview returns "c" only if the holder has a single child, which catches a late
// "b" as well as a leftover "a".
TEST_F(CharacterSelectTest, TwoQuickClicksLeaveOnlyTheSecondPreview) {
  CharacterSelect* s = MakeSelector("", {{"a"}, {"b"}, {"c"}}, {"a"});
  s->Open();
  Step(2);
  s->OnCellClick(Cell(s, 1));
  s->OnCellClick(Cell(s, 2));
  Step(3);
  EXPECT_EQ(Preview(s), "c");
  EXPECT_EQ(s->currentCell.get(), Cell(s, 2));
}

TEST_F(CharacterSelectTest, AMissingPreviewIsLoggedInBothLoadModes) {
  for (bool async : {true, false}) {
    // Neither "zz" nor "../a" matches a registered template under "chars/". The second is a
    // relative path and must not end up showing the real "a".
    CharacterSelect* s = MakeSelector("", {{"a"}, {"zz"}, {"../a"}}, {"a"});
    s->isLoadAsync = async;
    s->Open();
    Step(2);
    for (int i : {1, 2}) {
      // Clearing the log before each click means the message has to come from that click and not
      // from the one before.
      Log::ClearCaptured();
      s->OnCellClick(Cell(s, i));
      Step(2);
      EXPECT_TRUE(Logged("Character selection khong ton tai trong Resources/chars")) << async << i;
      // The earlier preview has to go even though nothing can replace it.
      EXPECT_EQ(Preview(s), "<0 previews>");
    }
    Object::DestroyImmediate(&s->gameObject());
  }
}

TEST_F(CharacterSelectTest, ResetMakesTheFirstCellInUseAgain) {
  CharacterSelect* s = MakeSelector("NOTE-", {{"a"}, {"b"}}, {"a", "b"});
  s->Open();
  Step(2);
  s->OnCellClick(Cell(s, 1));
  Step(2);
  // "b" is a default and so already unlocked, which lets it be put in use directly. This gives
  // Reset a choice to undo.
  s->OnPreviewUse();
  EXPECT_EQ(Prefs::GetString("NOTE-InUseCharacter"), "b");
  EXPECT_EQ(Designed("Game:NOTE-CharacterSelect:b"), 1);
  s->Reset();
  // Reset removes the saved choice instead of writing "a", yet the cell flags fall back to the
  // first cell at once.
  EXPECT_FALSE(Prefs::HasKey("NOTE-InUseCharacter"));
  EXPECT_TRUE(Cell(s, 0)->isInUse);
  EXPECT_FALSE(Cell(s, 1)->isInUse);
}

// --- weapons

class WeaponSelectTest : public CharacterSelectTest {
 protected:
  // The weapon screen is not switched off during set-up as the character selector is. GetWeapon
  // can be called on the result before Open.
  WeaponSelect* MakeWeapons(const std::vector<std::string>& names, const std::vector<std::string>& defaults) {
    SceneObject* o = SceneObject::Create("weapons");
    auto* w = o->AddComponent<WeaponSelect>();
    w->listDefault = defaults;
    w->tParentIcon = SceneObject::Create("icons", o);
    w->tWeaponShow = SceneObject::Create("show", o);
    w->gButtonUse = SceneObject::Create("use", o);
    w->gButtonUnlockAds = SceneObject::Create("ads", o);
    w->gButtonUnlockCoin = SceneObject::Create("coin", o);
    for (const auto& n : names) {
      SceneObject* co = SceneObject::Create("cell", w->tParentIcon.get());
      auto* cell = co->AddComponent<WeaponSelectCell>();
      // All cell objects are called "cell"; the weapon's name comes from the child object passed
      // to Init. That name is what GetWeapon returns and what the unlock keys contain, as in
      // "UnlockWeaponiron-bat".
      cell->Init(w, SceneObject::Create(n, co));
      cell->gLock = SceneObject::Create("lock", co);
      cell->gSelect = SceneObject::Create("select", co);
      cell->gInUse = SceneObject::Create("inuse", co);
    }
    return w;
  }
  static WeaponSelectCell* WCell(WeaponSelect* w, int i) { return w->Cells().at(i); }
};

TEST_F(WeaponSelectTest, FirstOpenUnlocksTheDefaultsAndUsesTheFirstWeapon) {
  WeaponSelect* w = MakeWeapons({"neon-blade", "iron-bat", "star-wand"}, {"neon-blade"});
  EXPECT_EQ(w->GetWeapon()->name, "neon-blade");  // nothing saved, before any refresh
  w->Open();
  EXPECT_EQ(Prefs::GetInt("UnlockWeaponneon-blade"), 1);
  EXPECT_EQ(Prefs::GetString("InUseWeapon"), "neon-blade");
  EXPECT_TRUE(WCell(w, 0)->isInUse && WCell(w, 0)->isSelect);
  EXPECT_TRUE(WCell(w, 1)->isLock);
  EXPECT_TRUE(Logged("Load weapon fail. Please check LightSaber holder name : "));
  // The display name replaces the dash with a space, while the saved keys keep the dash.
  EXPECT_EQ(WCell(w, 0)->GetDisplayName(), "neon blade");
}

// Open is not called, so GetWeapon has to work from the saved keys alone. With no defaults given,
// "iron-bat" is unlocked only by the key written here.
TEST_F(WeaponSelectTest, GetWeaponReadsTheSavedWeaponAndSkipsALockedFirstCell) {
  Prefs::SetInt("UnlockWeaponiron-bat", 1);
  Prefs::SetString("InUseWeapon", "iron-bat");
  WeaponSelect* w = MakeWeapons({"neon-blade", "iron-bat"}, {});
  EXPECT_EQ(w->GetWeapon()->name, "iron-bat");
  Prefs::DeleteKey("InUseWeapon");
  EXPECT_EQ(w->GetWeapon()->name, "iron-bat");  // the first cell is locked
}

TEST_F(WeaponSelectTest, AnAdvertUnlocksThePickedWeaponAndUsesIt) {
  primary->settings[AdKind::Rewarded] = SimAdOutcome::Earn;
  WeaponSelect* w = MakeWeapons({"neon-blade", "iron-bat"}, {"neon-blade"});
  w->Open();
  // The click selects the locked weapon, and the advert handler, which takes no argument, then
  // unlocks that selection.
  w->OnCellClick(WCell(w, 1));
  EXPECT_TRUE(On(w->gButtonUnlockAds));
  AdsManager::ins->RequestRewardedVideo();
  Step(3);
  w->OnPreviewUnlockWithAds();
  StepSeconds(2);
  EXPECT_EQ(Prefs::GetInt("UnlockWeaponiron-bat"), 1);
  EXPECT_EQ(Prefs::GetString("InUseWeapon"), "iron-bat");
  EXPECT_EQ(Designed("Game:WeaponUnlock:iron-bat"), 1);
  EXPECT_FALSE(On(w->gButtonUnlockAds));
  // Nothing selected and no cell: no unlock of anything.
  WeaponSelect* empty = MakeWeapons({}, {});
  // A null cell on a screen without cells must neither crash nor report an unlock with no weapon
  // name.
  empty->OnCellUnlock(nullptr, true);
  EXPECT_EQ(Designed("Game:WeaponUnlock:"), 0);
}

}  // namespace
}  // namespace nf::test
