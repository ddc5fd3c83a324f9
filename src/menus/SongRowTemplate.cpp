/*
 * Assembles song rows out of plain UI objects and stores every part that changes later in the
 * row's SongUI, which fills them when a song is bound. The builder sets only layout, fixed
 * captions and button callbacks; texts such as "1" or "x3" are placeholders. Callbacks reach their
 * component through a handle, so a press does nothing once that component is gone. Objects created
 * later under the same parent draw over earlier ones, so the order of creation matters where parts
 * overlap. Register ties the two builders to their template names.
 */
#include "menus/SongRowTemplate.h"

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gameplay/GameScreensUI.h"
#include "menus/HighScore.h"
#include "menus/MenuWidgets.h"
#include "menus/SelectMode.h"
#include "menus/SongUI.h"
#include "menus/SwapCharacterSelect.h"
#include "menus/TabHeader.h"
#include "ui/RotationLoop.h"

namespace nf {

namespace {
using W = MenuWidgets;
constexpr Color kGold{0.98f, 0.84f, 0.30f, 1};
// Anchor points as fractions of the parent, with y counted upwards: {0, 1} is its top left corner.
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

// The row's backdrop, inset from the row's edges so rows stand apart.
Image* Card(SceneObject& root, float insetY, Color color) {
  SceneObject* card = CreateUiObject("card", &root);
  RectTransform& cr = RectOf(*card);
  cr.Stretch();
  // The offsets are measured from the stretched edges, so the far corner needs negative values.
  // With insetY 14 a row 400 tall gets a card 372 tall.
  cr.SetOffsetMin({24, insetY});
  cr.SetOffsetMax({-24, -insetY});
  Image* bg = card->AddComponent<Image>();
  bg->color = color;
  // The backdrop is decoration and must not take touches.
  bg->raycastTarget = false;
  return bg;
}

// One singer choice: a gold frame (the selection mark), the button and its icon.
Image* SingerChoice(SceneObject* parent, const std::string& name, const std::string& caption, Vec2 pos,
                    Handle<SceneObject>& mark, std::function<void()> onClick) {
  // The frame is 124 wide behind a button of 110, so 7 units of gold show on each side. It is
  // created first to lie under the button.
  SceneObject* frame = W::Panel(parent, name + "Select", kGold, kBottomLeft, pos, {124, 124});
  frame->GetComponent<Image>()->raycastTarget = false;
  // Fills the caller's own field through the reference, so the component can show and hide this
  // frame as its selection mark.
  mark.Reset(frame);
  Button* b = W::MakeButton(parent, name, "", W::kGrey, kBottomLeft, pos, {110, 110}, std::move(onClick));
  W::Label(&b->gameObject(), "caption", caption, 30, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {110, 40});
  // The icon covers the caption once it is enabled; until then the caption is what names the
  // choice.
  SceneObject* icon = CreateUiObject("icon", &b->gameObject());
  RectOf(*icon).Stretch();
  Image* img = icon->AddComponent<Image>();
  img->raycastTarget = false;
  img->preserveAspect = true;
  // Disabled while it has no sprite, since an Image without one draws as a plain coloured block,
  // the way the card does.
  img->SetEnabled(false);
  return img;
}
}  // namespace

void SongRowTemplate::BuildSongRow(SceneObject& root) {
  SongUI* row = root.AddComponent<SongUI>();
  RectTransform& rr = RectOf(root);
  rr.sizeDelta = {W::kRefWidth, 400};
  Handle<SongUI> h(row);

  // Index 1 is the unlocked colour, the same index UpdateLockState uses; a locked song switches it
  // to 0.
  Image* bg = Card(root, 14, row->backgroundColor[1]);
  SceneObject* card = &bg->gameObject();
  row->mainBackground = bg;

  // The accent edge of an unlocked row.
  SceneObject* strip = GameScreensUI::Panel(card, "tabHeader", W::kAccent, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {12, 0});
  strip->GetComponent<Image>()->raycastTarget = false;
  row->tabHeader = strip->GetComponent<Image>();

  row->indexTxt = W::Label(card, "index", "1", 46, TextAnchor::MiddleCenter, kTopLeft, {64, -62}, {90, 70}, W::kAccent);
  // The song's record under its number, turning slowly.
  SceneObject* disc = CreateUiObject("avatar", card);
  RectTransform& dr = RectOf(*disc);
  dr.anchorMin = dr.anchorMax = kTopLeft;
  dr.anchoredPosition = {76, -148};
  dr.sizeDelta = {96, 96};
  Image* avatar = disc->AddComponent<Image>();
  avatar->raycastTarget = false;
  avatar->preserveAspect = true;
  // ShowDisc enables it once a sprite for the song is found.
  avatar->SetEnabled(false);
  disc->AddComponent<RotationLoop>()->timePerLoop = 6;
  row->avatar = avatar;
  Text* name = W::Label(card, "songName", "", 52, TextAnchor::MiddleLeft, kTopLeft, {420, -62}, {580, 70});
  // A long name shrinks from 52 down to 30 to fit its box.
  name->resizeTextForBestFit = true;
  name->resizeTextMinSize = 30;
  name->resizeTextMaxSize = 52;
  row->songNameTxt = name;
  row->singerTxt =
      W::Label(card, "singer", "", 36, TextAnchor::MiddleLeft, kTopLeft, {420, -124}, {580, 48}, W::kMuted);

  SceneObject* hsObj = CreateUiObject("Highscore", card);
  RectTransform& hr = RectOf(*hsObj);
  hr.anchorMin = hr.anchorMax = kTopLeft;
  hr.anchoredPosition = {420, -176};
  hr.sizeDelta = {580, 44};
  W::Label(hsObj, "text", "", 32, TextAnchor::MiddleLeft, {0.5f, 0.5f}, {0, 0}, {580, 44}, kGold);
  row->highScore = hsObj->AddComponent<HighScore>();

  for (int i = 0; i < 3; ++i) {
    // The outline star stays visible and the filled one is its child on top. The three stand at x
    // -300, -242 and -184.
    Text* back = W::Label(card, "starSlot" + std::to_string(i), "☆", 52, TextAnchor::MiddleCenter, kTopRight,
                          {-300.f + 58 * i, -62}, {60, 60}, W::kGrey);
    Text* star =
        W::Label(&back->gameObject(), "star", "★", 52, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {60, 60}, kGold);
    // Only the filled star goes in the list, in left to right order, because ShowStars lights the
    // first entries: 2 stars light entries 0 and 1.
    row->Stars.emplace_back(&star->gameObject());
  }

  // The button's own colour has alpha 0, so only the heart inside it is seen.
  Button* fav = W::MakeButton(card, "favorite", "", {0, 0, 0, 0}, kTopRight, {-70, -62}, {90, 90}, [h] {
    if (h) h->toggleLikeSong();
  });
  TabHeader* favMark = fav->gameObject().AddComponent<TabHeader>();
  Text* on =
      W::Label(&fav->gameObject(), "on", "♥", 64, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {90, 90}, W::kRed);
  Text* off =
      W::Label(&fav->gameObject(), "off", "♡", 64, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {90, 90}, W::kMuted);
  // The two hearts share one spot, and the TabHeader holds one for each state; SongUI switches
  // them through setActive.
  favMark->listObjActive.emplace_back(&on->gameObject());
  favMark->objInActive = &off->gameObject();
  row->favoriteStar = favMark;

  Text* lock =
      W::Label(card, "iconLock", "LOCKED", 30, TextAnchor::MiddleRight, kTopRight, {-150, -130}, {260, 44}, W::kRed);
  row->iconLock = &lock->gameObject();

  // Difficulty: the label above, arrows either side of the three marks.
  SceneObject* modeBox = CreateUiObject("selectMode", card);
  RectTransform& mr = RectOf(*modeBox);
  mr.anchorMin = mr.anchorMax = kBottomLeft;
  // With anchor and pivot both at the bottom left, the position is the box's own corner. This box
  // covers x 24 to 424 of the card, and the singer box starts at 430.
  mr.pivot = {0, 0};
  mr.anchoredPosition = {24, 24};
  mr.sizeDelta = {400, 150};
  row->gSelectMode = modeBox;
  row->guildText =
      W::Label(modeBox, "guild", "Difficult", 30, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -22}, {400, 40}, W::kMuted);
  SelectMode* mode = modeBox->AddComponent<SelectMode>();
  Handle<SelectMode> hm(mode);
  // The arrows stand at 46 and 354, equally far from the marks at 200.
  W::MakeButton(modeBox, "prev", "<", W::kGrey, kBottomLeft, {46, 50}, {84, 84}, [hm] {
    if (hm) hm->PreviousMode();
  });
  W::MakeButton(modeBox, "next", ">", W::kGrey, kBottomLeft, {354, 50}, {84, 84}, [hm] {
    if (hm) hm->NextMode();
  });
  W::DifficultyMarks(*mode, modeBox, kBottomLeft, {200, 50}, {200, 84}, 38);
  row->selectMode = mode;

  // Singer swap: the player's singer or the opponent.
  SceneObject* swapBox = CreateUiObject("swapCharacter", card);
  RectTransform& sr = RectOf(*swapBox);
  sr.anchorMin = sr.anchorMax = kBottomLeft;
  sr.pivot = {0, 0};
  sr.anchoredPosition = {430, 24};
  sr.sizeDelta = {280, 150};
  SwapCharacterSelect* swap = swapBox->AddComponent<SwapCharacterSelect>();
  Handle<SwapCharacterSelect> hs(swap);
  // The choices are 140 apart and their frames 124 wide, so 16 units separate them.
  swap->char1Image = SingerChoice(swapBox, "char1", "YOU", {66, 66}, swap->gSelect1, [hs] {
    if (hs) hs->SelectChar1();
  });
  swap->char2Image = SingerChoice(swapBox, "char2", "SWAP", {206, 66}, swap->gSelect2, [hs] {
    if (hs) hs->SelectChar2();
  });
  // Created after both choices so that it draws over the second one.
  Text* swapLock =
      W::Label(swapBox, "lockChar2", "AD", 26, TextAnchor::MiddleCenter, kBottomLeft, {206, 140}, {60, 30}, W::kAccent);
  swap->gLockChar2 = &swapLock->gameObject();
  row->swapCharacterSelect = swap;

  Button* play = W::MakeButton(card, "play", "PLAY", W::kGreen, kBottomRight, {-150, 90}, {250, 110}, [h] {
    if (h) h->Play();
  });
  row->playButton = &play->gameObject();
  // Takes the same place and size as the play button. UpdateLockState shows one of the two and
  // hides the other, so they must be kept the same when moved.
  Button* unlock = W::MakeButton(card, "unlock", "UNLOCK", W::kBlue, kBottomRight, {-150, 90}, {250, 110}, [h] {
    if (h) h->viewAdsToUnlock();
  });
  row->unlockButton = &unlock->gameObject();
  // A child of the unlock button, so the advert count disappears together with it.
  SceneObject* badge = W::Panel(&unlock->gameObject(), "adsBadge", W::kRed, kTopRight, {-10, -6}, {84, 50});
  row->numAdsRemainText = W::Label(badge, "count", "x3", 32, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {84, 50});
  // Matches the unlocked look the card was given above, until a song is bound.
  unlock->gameObject().SetActive(false);
}

// The builders capture nothing, so they can be kept and run for any number of rows.
void SongRowTemplate::Register() {
  Templates::Register(kSongRow, [](SceneObject& root) { BuildSongRow(root); });
  Templates::Register(kHintRow, [](SceneObject& root) {
    root.AddComponent<ListCell>();
    RectOf(root).sizeDelta = {W::kRefWidth, 120};
    // An inset of 10 leaves a card 100 tall in a row of 120, just enough for the text box of 90.
    SceneObject* card = &Card(root, 10, {0.30f, 0.20f, 0.10f, 1})->gameObject();
    Text* t = W::Label(card, "hint", "Watch adverts or win 3 stars to unlock the songs below", 34,
                       TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {980, 90}, W::kAccent);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 22;
    t->resizeTextMaxSize = 34;
  });
}

}  // namespace nf
