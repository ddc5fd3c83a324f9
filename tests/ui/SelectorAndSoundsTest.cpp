/*
 * Covers the option selector, the click feedback of buttons and the choice of disc pictures.
 * Selector tests click its buttons or call its methods, then compare the visible option, the
 * visible arrows and the indices reported to the callbacks. Feedback tests click a button and look
 * for a playing effect in the audio manager and a count in the haptics counters. The disc test
 * calls its picture lookup directly with changing lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioManager2.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/services/Haptics.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/ButtonController.h"
#include "ui/ButtonSound.h"
#include "ui/CustomSelectOptionUI.h"
#include "ui/SongDiscAvatar.h"

namespace nf {
namespace {

class SelectorTest : public test::EngineTest {
 protected:
  // Builds the selector on an inactive root, so that options, buttons and callbacks are all in
  // place when it wakes and takes over its buttons. Activating it and stepping once puts it in its
  // starting state. The callbacks write to vectors of the fixture, so several selectors made in
  // one test share the same record.
  CustomSelectOptionUI* Make(int options, bool wrap, bool selectionButton = false) {
    SceneObject* root = CreateUiObject("selector", nullptr);
    root->SetActive(false);
    auto* s = root->AddComponent<CustomSelectOptionUI>();
    s->isCircleLoop = wrap;
    for (int i = 0; i < options; ++i) s->optionObjs.emplace_back(CreateUiObject("option", root));
    s->btnNext = CreateUiObject("next", root)->AddComponent<Button>();
    s->btnPrevious = CreateUiObject("previous", root)->AddComponent<Button>();
    if (selectionButton) s->btnSelection = CreateUiObject("pick", root)->AddComponent<Button>();
    s->onNextAction = [this](int i) { nexts.push_back(i); };
    s->onPreviousAction = [this](int i) { previouses.push_back(i); };
    root->SetActive(true);
    Step();
    return s;
  }
  // Reads each option's own flag, in index order. With options present, exactly one entry should
  // be true.
  static std::vector<bool> Shown(CustomSelectOptionUI* s) {
    std::vector<bool> out;
    for (auto& o : s->optionObjs) out.push_back(o->activeSelf());
    return out;
  }
  static bool Visible(const Handle<Button>& b) { return b->gameObject().activeSelf(); }
  std::vector<int> nexts, previouses;
};

TEST_F(SelectorTest, StopsAtTheEndsAndHidesTheArrowsThere) {
  CustomSelectOptionUI* s = Make(3, false, true);
  EXPECT_EQ(s->GetCurrentSelection(), 0);
  EXPECT_EQ(Shown(s), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(Visible(s->btnPrevious));
  EXPECT_TRUE(Visible(s->btnNext));
  s->btnNext->onClick.Invoke();
  s->btnSelection->onClick.Invoke();  // steps forward like next
  EXPECT_EQ(Shown(s), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(Visible(s->btnNext));
  EXPECT_TRUE(Visible(s->btnPrevious));
  // The selector stands at the last option without wrapping, so this click changes nothing and
  // adds nothing to nexts. The record stays 1, 2.
  s->btnSelection->onClick.Invoke();  // nothing more forward
  EXPECT_EQ(s->GetCurrentSelection(), 2);
  EXPECT_EQ(nexts, (std::vector<int>{1, 2}));
  s->btnPrevious->onClick.Invoke();
  EXPECT_EQ(previouses, (std::vector<int>{1}));
}

TEST_F(SelectorTest, WrapsBothWays) {
  CustomSelectOptionUI* s = Make(3, true);
  // Setting the selection directly raises no callback, so nexts below holds only the step from 2
  // round to 0. The step back from 0 then reports 2.
  s->SetCurrentSelection(2);
  s->SelectNext();
  EXPECT_EQ(Shown(s), (std::vector<bool>{true, false, false}));
  s->SelectPrevious();
  EXPECT_EQ(Shown(s), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(nexts, (std::vector<int>{0}));
  EXPECT_EQ(previouses, (std::vector<int>{2}));
  EXPECT_TRUE(Visible(s->btnNext));
  EXPECT_TRUE(Visible(s->btnPrevious));
}

TEST_F(SelectorTest, EdgeCountsAndIgnoredIndices) {
  // With one option, both ends are the same place, so both arrows hide.
  CustomSelectOptionUI* one = Make(1, false);
  EXPECT_FALSE(Visible(one->btnNext));
  EXPECT_FALSE(Visible(one->btnPrevious));
  // No options: stepping does nothing, also when wrapping.
  for (bool wrap : {false, true}) {
    CustomSelectOptionUI* none = Make(0, wrap);
    none->SelectNext();
    none->SelectPrevious();
    // -1 stands for no selection. Wrapping must not turn an empty list into an index, which a
    // modulo by a count of zero could not give anyway.
    EXPECT_EQ(none->GetCurrentSelection(), -1);
  }
  EXPECT_TRUE(nexts.empty());
  CustomSelectOptionUI* s = Make(3, false);
  // 0 is the current index already, and -1 and 3 lie outside the three options. In each case the
  // selection stays at 0.
  for (int index : {0, -1, 3}) {
    s->SetCurrentSelection(index);
    EXPECT_EQ(s->GetCurrentSelection(), 0);
  }
  s->SetCurrentSelection(1);
  EXPECT_EQ(Shown(s), (std::vector<bool>{false, true, false}));
  // None of the direct settings above was reported. The callbacks belong to steps made through
  // next and previous.
  EXPECT_TRUE(nexts.empty());
  EXPECT_TRUE(previouses.empty());
}

TEST_F(SelectorTest, ScenesListenersStayWhenTheSelectorTakesItsButtons) {
  SceneObject* root = CreateUiObject("selector", nullptr);
  root->SetActive(false);
  auto* s = root->AddComponent<CustomSelectOptionUI>();
  for (int i = 0; i < 2; ++i) s->optionObjs.emplace_back(CreateUiObject("option", root));
  s->btnNext = CreateUiObject("next", root)->AddComponent<Button>();
  int scene = 0, stale = 0;
  // Persistent listeners belong to the scene and must outlive the takeover. Those added with
  // AddListener are cleared when the selector attaches its own, so the click below reaches the
  // scene and the selector but not the stale one.
  s->btnNext->onClick.persistent.Add([&scene] { ++scene; });
  s->btnNext->onClick.AddListener([&stale] { ++stale; });
  root->SetActive(true);
  Step();
  s->btnNext->onClick.Invoke();
  EXPECT_EQ(scene, 1);
  EXPECT_EQ(stale, 0);
  // The previous button was left unset, and the selector still steps without it.
  EXPECT_EQ(s->GetCurrentSelection(), 1);
}

class ButtonFeedbackTest : public test::EngineTest {
 protected:
  // Looks through all the effect sources, since a click may sound on any of them.
  bool AnEffectPlays() {
    AudioManager2* a = AudioManager2::Instance();
    for (AudioSource* src : a->audioSourcesSFX)
      if (src->isPlaying()) return true;
    return false;
  }
};

TEST_F(ButtonFeedbackTest, ClickSoundAndVibrationWhenAllowed) {
  // The setting also serves as the expected number of medium vibrations: one when it is on, none
  // when it is off. The sound has to play in both cases.
  for (int vibration : {1, 0}) {
    SCOPED_TRACE(vibration);
    Prefs::SetInt("isVibration", vibration);
    // The counters are shared by the whole process, so each pass starts them from zero.
    Haptics::ResetCounters();
    SceneObject* o = CreateUiObject("button", nullptr);
    auto* button = o->AddComponent<Button>();
    o->AddComponent<ButtonController>();
    Step();
    button->onClick.Invoke();
    Step();
    EXPECT_TRUE(AnEffectPlays());
    EXPECT_EQ(Haptics::Count(HapticType::Medium), vibration);
    Object::DestroyImmediate(o);
    AudioManager2::Instance()->StopBGM();
  }
}

TEST_F(ButtonFeedbackTest, ButtonSoundsPlayTheirNamedEffect) {
  EXPECT_STREQ(ButtonSoundName(ButtonSoundType::se_bt), "se_bt");
  EXPECT_STREQ(ButtonSoundName(ButtonSoundType::se_bt_ok), "se_bt_ok");
  EXPECT_STREQ(ButtonSoundName(ButtonSoundType::se_bt_cancel), "se_bt_cancel");
  SceneObject* o = CreateUiObject("cancel", nullptr);
  auto* button = o->AddComponent<Button>();
  // The type is set before the first step, so the button already has its own sound when it starts.
  o->AddComponent<ButtonSound>()->buttonType = ButtonSoundType::se_bt_cancel;
  Step();
  button->onClick.Invoke();
  Step();
  EXPECT_TRUE(AnEffectPlays());  // the packaged effect exists and sounds
}

TEST_F(ButtonFeedbackTest, DiscPictureByFirstFragment) {
  auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
  auto* disc = SceneObject::Create("disc")->AddComponent<SongDiscAvatar>();
  ASSERT_EQ(SongDiscAvatar::ins(), disc);
  disc->listId = {"week2", "boss"};
  disc->listAvatar = {a, b, c};
  // "week2-boss" contains both fragments, and the earlier one in the list decides, giving a.
  // "the-boss" matches only the second, giving b. "tutorial" matches neither and falls back to the
  // first picture.
  struct Case {
    const char* id;
    std::shared_ptr<Sprite> want;
  } cases[] = {{"week2-boss", a}, {"the-boss", b}, {"tutorial", a}};
  for (const Case& k : cases) EXPECT_EQ(disc->getAvatar(k.id), k.want) << k.id;
  disc->listId = {"", "boss"};
  EXPECT_EQ(disc->getAvatar("the-boss"), a);  // the empty fragment matches everything
  // "boss" now matches at index 2 while there is one picture, so the lookup falls back to the
  // first instead of reading past the end.
  disc->listId = {"x", "y", "boss"};
  disc->listAvatar = {a};  // fewer pictures than fragments
  EXPECT_EQ(disc->getAvatar("boss"), a);
  disc->listAvatar.clear();
  // With no pictures there is nothing to fall back on, and the result is null.
  EXPECT_EQ(disc->getAvatar("boss"), nullptr);
  Object::DestroyImmediate(&disc->gameObject());
  // The static instance must be cleared with its object, so that callers see null and not a
  // dangling pointer.
  EXPECT_EQ(SongDiscAvatar::ins(), nullptr);
}

}  // namespace
}  // namespace nf
