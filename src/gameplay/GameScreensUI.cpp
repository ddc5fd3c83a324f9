/*
 * Builds the match's interface in code, hands the finished objects to GameUI through its fields
 * and leaves the rules to the controllers it attaches. Build runs the HUD, revival, result and
 * game-over builders in that order, and sibling order then decides what covers what. The dialogue
 * box and the word game are built separately, as templates on their own canvases. Button handlers
 * capture a Handle or look the match up when pressed, so a press that comes after the target is
 * gone does nothing. End screens are switched off while being built, and GameUI turns them on
 * later.
 */
#include "gameplay/GameScreensUI.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/anim/SpriteAtlas.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/render/PictureLoads.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/Song.h"
#include "gameplay/BoostItem.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOverController.h"
#include "gameplay/GameUI.h"
#include "gameplay/MusicTimeBar.h"
#include "gameplay/ReplayGame.h"
#include "gameplay/TextGameController.h"
#include "gameplay/ZELGameResult.h"
#include "level/LevelController.h"
#include "services/BannerAds.h"
#include "services/DialogLayout.h"
#include "services/RatePopup.h"
#include "services/ScreenFrame.h"
#include "ui/ButtonSound.h"
#include "ui/CanvasScaleMatchModifier.h"
#include "ui/TimeCountDown.h"

namespace nf {

namespace {
// Red, green, blue, alpha. kDim is partly transparent, so the match stays visible behind an
// overlay.
constexpr Color kDim{0.02f, 0.01f, 0.06f, 0.72f};
constexpr Color kCard{0.13f, 0.10f, 0.24f, 0.96f};
constexpr Color kCardEdge{0.55f, 0.42f, 0.95f, 1};
constexpr Color kGreen{0.18f, 0.70f, 0.36f, 1};
constexpr Color kBlue{0.22f, 0.45f, 0.86f, 1};
constexpr Color kGrey{0.36f, 0.34f, 0.44f, 1};
constexpr Color kRed{0.80f, 0.22f, 0.28f, 1};
constexpr Color kGold{0.98f, 0.84f, 0.30f, 1};

// Looked up at the moment of a press rather than captured while building. The result can be null,
// so callers test it first.
GameController* Match() { return GameController::THIS; }

// A canvas of the match at `order`, framed for the screen's shape and the
// banner; returns where its controls go.
SceneObject* Canvased(SceneObject& o, int order) {
  // The canvas components go on `o` itself, but the returned object is the framed content below
  // it. Parent controls to the returned object, or they miss the framing.
  RectOf(o).Stretch();
  o.AddComponent<Canvas>()->sortingOrder = order;
  CanvasScaler* scaler = o.AddComponent<CanvasScaler>();
  scaler->referenceResolution = {GameScreensUI::kRefWidth, GameScreensUI::kRefHeight};
  return ScreenFrame::Make(o).content;
}

// A full-screen layer that dims the match and takes every touch, so a screen
// shown over the notes never lets a press through to what lies under it.
SceneObject* Overlay(SceneObject* parent, const std::string& name, Color color = kDim) {
  // The Image stays a raycast target here, unlike the decorative panels that switch it off, and
  // that is what stops touches at this layer.
  SceneObject* o = CreateUiObject(name, parent);
  RectOf(*o).Stretch();
  o->AddComponent<Image>()->color = color;
  return o;
}

// A framed card centred on the screen.
SceneObject* Card(SceneObject* parent, Vec2 size, float y = 0) {
  // The edge is 8 units larger than `size` and the inner panel is 8 smaller than the edge, so the
  // inner panel has exactly `size` with a border 4 wide on each side. For {520, 420} the edge is
  // 528 x 428. The inner panel is returned, so children are placed against it and not against the
  // border.
  SceneObject* edge = GameScreensUI::Panel(parent, "card", kCardEdge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                                           {size.x + 8, size.y + 8});
  return GameScreensUI::Panel(edge, "inner", kCard, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
}

// Pinned to the card's top edge and stretched across its width with 20 units free at either side.
// `top` is a distance downwards, hence the minus sign in the position.
Text* Title(SceneObject* card, const std::string& text, Color color, float top = 36) {
  Text* t = GameScreensUI::Label(card, "title", text, 52, TextAnchor::MiddleCenter, color);
  RectTransform& r = t->rectTransform();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, -top};
  r.sizeDelta = {-40, 70};
  return t;
}

// Any of a screen's buttons ends its choices: the rest go dead at once, so a
// second tap (or a tap on the neighbour) cannot change the level twice.
std::function<void()> Once(SceneObject* screen, std::function<void()> action) {
  // The guard is the screen's CanvasGroup, looked up at the press and shared by the buttons
  // wrapped for that screen, so the first press blocks its neighbours too. Without a CanvasGroup
  // the action runs on each press, so a screen using this needs one. The group stays off until
  // something turns it on again, as GameUI::ShowReplayScreen does for the revival offer.
  Handle<SceneObject> h(screen);
  return [h, action = std::move(action)] {
    if (!h) return;
    // The group is switched off before the action runs, so a press arriving while the action is
    // under way already finds it dead.
    CanvasGroup* g = h->GetComponent<CanvasGroup>();
    if (g && !g->interactable) return;
    if (g) g->interactable = false;
    action();
  };
}

// How far the song has played, just under the score line: a thin bar that
// fills, the time left on it, and the elapsed seconds in developer mode. It
// reads the match only; touches pass through it to the notes.
SceneObject* BuildTimeBar(SceneObject* canvas) {
  // Hangs 104 below the top, which leaves 8 units under the 96-high score strip.
  SceneObject* bar =
      GameScreensUI::Panel(canvas, "timeBar", {0, 0, 0, 0.5f}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -104}, {440, 28});
  bar->GetComponent<Image>()->raycastTarget = false;
  Slider* slider = bar->AddComponent<Slider>();
  // The slider is used as a display; the player must not be able to drag the song's position.
  slider->interactable = false;
  SceneObject* fillArea = CreateUiObject("fillArea", bar);
  RectOf(*fillArea).Stretch();
  // Insets the fill by 3 units on each side, so the dark bar shows as a frame around it.
  RectOf(*fillArea).sizeDelta = {-6, -6};
  // Both x anchors are 0 and the size is zero, so the fill starts with no width at the left end.
  // The slider receives it as fillRect.
  SceneObject* fill =
      GameScreensUI::Panel(fillArea, "fill", {0.55f, 0.42f, 0.95f, 0.95f}, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  fill->GetComponent<Image>()->raycastTarget = false;
  slider->fillRect.Reset(&RectOf(*fill));
  Text* left = GameScreensUI::Label(bar, "txtTimeLeft", "00:00", 22, TextAnchor::MiddleCenter);
  left->rectTransform().Stretch();
  Text* elapsed = GameScreensUI::Label(bar, "txtTime", "", 20, TextAnchor::MiddleRight, {0.85f, 0.82f, 0.95f, 1});
  // Anchored to the bar's left end but with its pivot on the right, so the text lies outside the
  // bar, ending 10 units before it.
  RectTransform& er = elapsed->rectTransform();
  er.anchorMin = er.anchorMax = {0, 0.5f};
  er.pivot = {1, 0.5f};
  er.anchoredPosition = {-10, 0};
  er.sizeDelta = {90, 28};
  auto* timeBar = bar->AddComponent<MusicTimeBar>();
  // The handle is needed before the skip button exists, because the button's handler captures it.
  // The component's own fields are filled further down, once the button is made.
  Handle<MusicTimeBar> h(timeBar);
  // Centred 50 units past the bar's right end and 80 wide, so it covers 10 to 90 units beyond the
  // bar and leaves the time text free.
  Button* skip = GameScreensUI::MakeButton(bar, "btnSkipTime", "+10s", {0.15f, 0.12f, 0.25f, 0.85f}, {1, 0.5f}, {50, 0},
                                           {80, 28}, [h] {
                                             if (h) h->OnBtnSkipTimeClick();
                                           });
  timeBar->sliderTime = slider;
  timeBar->txtTimeLeft = left;
  timeBar->txtTime = elapsed;
  timeBar->buttonSkipTime = skip;
  return bar;
}

// Fills GameUI's HUD fields. What goes into listStartGame is hidden by StartAnimation and
// ShowResultScreen and shown again by EndAnimation, so a control that should follow the intro
// belongs in that list. The skip buttons and the count-down stay out of it because GameUI switches
// them separately.
void BuildHud(GameUI& ui, SceneObject* canvas, SceneObject* healthBar) {
  // Score line across the top, on a soft strip so it reads over any stage.
  SceneObject* strip =
      GameScreensUI::Panel(canvas, "scoreStrip", {0, 0, 0, 0.45f}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 96});
  strip->GetComponent<Image>()->raycastTarget = false;
  Text* score = GameScreensUI::Label(strip, "textInfo", "", 24, TextAnchor::MiddleCenter);
  score->rectTransform().Stretch();
  score->rectTransform().sizeDelta = {-150, -8};
  // The line holds singer, song name and speed, whose length varies, so the font may shrink from
  // 24 down to 14 to fit.
  score->resizeTextForBestFit = true;
  score->resizeTextMinSize = 14;
  score->resizeTextMaxSize = 24;
  ui.textInfo = score;
  ui.listStartGame.push_back(strip);
  // Build's healthBar argument is optional, and a null is not added to the list.
  if (healthBar) ui.listStartGame.push_back(healthBar);
  ui.listStartGame.push_back(BuildTimeBar(canvas));

  // Pause: a panel with resume and home.
  SceneObject* pausePanel = Overlay(canvas, "pausePanel");
  SceneObject* pauseCard = Card(pausePanel, {520, 420});
  Title(pauseCard, "PAUSED", Color::white(), 48);
  // The handlers below also capture the raw pausePanel pointer. The panel hangs under GameUI's
  // object, and the handle is tested before the pointer is used.
  Handle<GameUI> h(&ui);
  GameScreensUI::MakeButton(pauseCard, "btnResume", "Resume", kGreen, {0.5f, 0.5f}, {0, -10}, {360, 96},
                            [h, pausePanel] {
                              if (h) h->OnPauseScreenPlayButtonClick(pausePanel);
                            });
  GameScreensUI::MakeButton(pauseCard, "btnExit", "Home", kGrey, {0.5f, 0.5f}, {0, -130}, {360, 96}, [h] {
    if (h) h->OnPauseScreenExitButtonClick();
  });
  // Must start hidden: GameUI::Update treats a back press as "resume" whenever this panel is
  // active.
  pausePanel->SetActive(false);
  ui.gPausePanel = pausePanel;
  // Created after the pause panel and therefore drawn over it at first; Build moves the panel to
  // the end to cover this button.
  Button* pause = GameScreensUI::MakeButton(canvas, "btnPause", "II", {0.2f, 0.2f, 0.3f, 0.85f}, {1, 1}, {-58, -48},
                                            {84, 84}, [h, pausePanel] {
                                              if (h) h->OnPauseButtonClick(pausePanel);
                                            });
  ui.listStartGame.push_back(&pause->gameObject());

  // Anchored to the bottom right corner. With its centre 130 from the edge and a width of 220, it
  // ends 20 units before the edge.
  Button* skip = GameScreensUI::MakeButton(canvas, "btnSkip", "SKIP  >>", {0.15f, 0.12f, 0.25f, 0.85f}, {1, 0},
                                           {-130, 80}, {220, 84}, [] {
                                             if (GameController* gc = Match()) gc->SkipAnimation();
                                           });
  ui.gButtonSkip = &skip->gameObject();
  // Shown by GameUI::StartAnimation and hidden again when the animation, the match or a revival
  // decision takes over.
  ui.gButtonSkip->SetActive(false);

  // Skipping the tutorial simply goes to the next level. GameUI::Start shows this button when the
  // match's choice is a tutorial.
  Button* skipTutorial = GameScreensUI::MakeButton(canvas, "btnSkipTutorial", "Skip tutorial",
                                                   {0.15f, 0.12f, 0.25f, 0.85f}, {0, 1}, {130, -150}, {220, 70}, [] {
                                                     if (GameController* gc = Match()) gc->NextLevel();
                                                   });
  ui.gButtonSkipTutorial = &skipTutorial->gameObject();
  ui.gButtonSkipTutorial->SetActive(false);

  // Count-down: element k is the figure k+1, and the last one shown is "Go".
  SceneObject* count = CreateUiObject("countDown", canvas);
  RectOf(*count).Stretch();
  // The two tables share one index: element 0 is "go" and elements 1 to 3 are the figures. Their
  // order must match, since a figure whose picture is missing falls back to the text at the same
  // index.
  static const char* const kFigures[] = {"fx/countdown-go", "fx/countdown-1", "fx/countdown-2", "fx/countdown-3"};
  static const char* const kFallback[] = {"GO!", "1", "2", "3"};
  // Decoded side by side, then shared by the loads below.
  std::shared_ptr<PictureRequest> figures =
      Texture::LoadAll(std::vector<std::string>(std::begin(kFigures), std::end(kFigures)));
  for (int k = 0; k < 4; ++k) {
    SceneObject* fig = CreateUiObject(std::string("count") + kFallback[k], count);
    RectTransform& r = RectOf(*fig);
    r.sizeDelta = {420, 260};
    // The four figures share one place, 120 above the centre, because GameUI::ShowCountDownNumber
    // shows at most one at a time.
    r.anchoredPosition = {0, 120};
    // A missing picture gives a large text instead, so the count-down still works without the
    // artwork.
    if (auto sprite = Sprites::Load(kFigures[k])) {
      Image* img = fig->AddComponent<Image>();
      img->sprite = sprite;
      img->preserveAspect = true;
      img->raycastTarget = false;
    } else {
      Text* t = fig->AddComponent<Text>();
      t->text = kFallback[k];
      t->fontSize = 160;
      t->alignment = TextAnchor::MiddleCenter;
      t->raycastTarget = false;
    }
    fig->SetActive(false);
    // The position in this list is the meaning: ShowCountDownNumber(n) shows element n - 1, so 4
    // shows "3" and 1 shows "GO!".
    ui.listCountDown.push_back(fig);
  }
  ui.gStartGameCountDown = count;
  // The parent is hidden as well as its figures; CountDownTask turns it on for the length of the
  // count.
  count->SetActive(false);
}

void BuildResult(GameUI& ui, SceneObject* canvas) {
  SceneObject* screen = Overlay(canvas, "GameResult");
  // Required by the Once wrappers below, which find the group on this object when a button is
  // pressed.
  screen->AddComponent<CanvasGroup>();
  SceneObject* card = Card(screen, {660, 760}, 20);
  Title(card, "SONG CLEARED!", kGold);
  Text* lines = GameScreensUI::Label(card, "txtResult", "", 30, TextAnchor::UpperCenter);
  RectTransform& r = lines->rectTransform();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  // Leaves 190 units at the bottom and 130 at the top. On the 660 x 760 card that gives the lines
  // an area of 588 x 440, filled from the top.
  r.SetOffsetMin({36, 190});
  r.SetOffsetMax({-36, -130});
  lines->lineSpacing = 1.25f;
  // The match's score counts up, big, under the revealed lines.
  Text* count = GameScreensUI::Label(card, "txtScoreCount", "", 64, TextAnchor::MiddleCenter, kGold);
  // Centred 250 above the card's bottom and 80 high, so it spans 210 to 290. The top of the Next
  // button, at 198, stays just below it.
  RectTransform& cr = count->rectTransform();
  cr.anchorMin = cr.anchorMax = {0.5f, 0};
  cr.anchoredPosition = {0, 250};
  cr.sizeDelta = {560, 80};
  auto* counter = count->gameObject().AddComponent<NumberRunning>();
  counter->text = count;
  counter->isDotFormat = true;
  // The three actions share the screen's group, so whichever is pressed first is the one that
  // runs. Each looks the match up at the press.
  auto next = Once(screen, [] {
    if (GameController* gc = Match()) gc->NextLevel();
  });
  auto replay = Once(screen, [] {
    if (GameController* gc = Match()) gc->ReplayLevel();
  });
  auto home = Once(screen, [] {
    if (GameController* gc = Match()) gc->GoToHome();
  });
  GameScreensUI::MakeButton(card, "btnNext", "Next", kGreen, {0.5f, 0}, {0, 150}, {420, 96}, next);
  // Replay and Home are 196 wide and centred at -112 and 112, so together with the gap of 28 they
  // span 420, the width of the Next button above.
  GameScreensUI::MakeButton(card, "btnReplay", "Replay", kBlue, {0.5f, 0}, {-112, 56}, {196, 80}, replay);
  GameScreensUI::MakeButton(card, "btnHome", "Home", kGrey, {0.5f, 0}, {112, 56}, {196, 80}, home);
  // Inactive before the component is added: its reveal starts when shown.
  screen->SetActive(false);
  ZELGameResult* result = screen->AddComponent<ZELGameResult>();
  result->txtResult = lines;
  result->scoreCounter = counter;
  // Parented to the screen rather than the card, so its position counts from the top of the
  // screen. Like any Promotion slot it starts inactive.
  result->banner = GameScreensUI::Promotion(screen, "resultBanner", {0, -130}, {600, 150});
  // Build reads this field afterwards to find the ZELGameResult that receives the rate prompt.
  ui.gGameResult = screen;
}

void BuildGameOver(GameUI& ui, SceneObject* canvas) {
  SceneObject* screen = Overlay(canvas, "GameOver", {0.10f, 0.0f, 0.02f, 0.78f});
  // Switched off before GameOverController is added, as with the result screen, so the component
  // joins an object that is not yet shown.
  screen->SetActive(false);
  GameOverController* over = screen->AddComponent<GameOverController>();
  SceneObject* card = Card(screen, {620, 520}, 40);
  Text* title = Title(card, "GAME OVER", {1, 0.37f, 0.37f, 1}, 44);
  Text* sub = GameScreensUI::Label(card, "subtitle", "The crowd wants more. Try again?", 30, TextAnchor::MiddleCenter,
                                   {0.85f, 0.82f, 0.95f, 1});
  sub->rectTransform().anchoredPosition = {0, 50};
  sub->rectTransform().sizeDelta = {560, 80};
  // A stage's own game-over animation replaces these two.
  over->listGameOverObject = {&title->gameObject(), &sub->gameObject()};
  // Replay goes to the GameOverController, which has the boost offer to deal with, while Home goes
  // straight to GameUI. There is no Once here; GameUI's endTaskStarted_ flag stops a repeated Home
  // press.
  Handle<GameOverController> o(over);
  Handle<GameUI> h(&ui);
  GameScreensUI::MakeButton(card, "btnReplay", "Replay", kGreen, {0.5f, 0}, {-130, 90}, {230, 96}, [o] {
    if (o) o->OnBtnReplayClick();
  });
  GameScreensUI::MakeButton(card, "btnHome", "Home", kGrey, {0.5f, 0}, {130, 90}, {230, 96}, [h] {
    if (h) h->OnBtnHomeClick();
  });

  // The health-boost offer before a replay; a direct child, found by name.
  SceneObject* offer = Overlay(screen, "ItemBoostUseAuto", {0, 0, 0, 0.6f});
  SceneObject* offerCard = Card(offer, {600, 520});
  Title(offerCard, "Double health?", kGold, 40);
  Text* info = GameScreensUI::Label(offerCard, "info", "Watch an advert to start the replay with twice the health.", 28,
                                    TextAnchor::MiddleCenter);
  info->rectTransform().anchoredPosition = {0, 70};
  info->rectTransform().sizeDelta = {520, 100};
  // Created without a handler because the handler needs the BoostItem, which is added to this very
  // button just below.
  Button* boostButton = GameScreensUI::MakeButton(offerCard, "btnBoost", "Watch advert  x2", kGreen, {0.5f, 0.5f},
                                                  {0, -40}, {420, 96}, nullptr);
  BoostItem* boost = boostButton->gameObject().AddComponent<BoostItem>();
  boost->boostType = BoostItem::BoostType::Health;
  SceneObject* inUse = GameScreensUI::Panel(&boostButton->gameObject(), "inUse", kGold, {1, 1}, {1, 1}, {0.5f, 0.5f},
                                            {-10, -10}, {34, 34});
  // The badge sits over the button's corner, so it must let touches through to the button.
  inUse->GetComponent<Image>()->raycastTarget = false;
  inUse->SetActive(false);
  boost->gInUse = inUse;
  Handle<BoostItem> b(boost);
  boostButton->onClick.AddListener([b, o] {
    if (!b) return;
    b->OnBtnClick();
    // Earned or not, the replay goes on; the boost only changes its health.
    if (o) o->ContinueReplay();
  });
  GameScreensUI::MakeButton(offerCard, "btnNoThanks", "No thanks", kGrey, {0.5f, 0.5f}, {0, -160}, {300, 80}, [o] {
    if (o) o->ContinueReplay();
  });
  // Switched off separately from its parent; otherwise the offer would appear together with the
  // game-over screen.
  offer->SetActive(false);
  ui.gGameOver = screen;
}

// Builds both forms of the revival offer: one with buttons to choose from and one that counts
// down. GameUI::ShowReplayScreen picks which to show.
void BuildReplayScreens(GameUI& ui, SceneObject* canvas) {
  Handle<GameUI> h(&ui);
  SceneObject* manual = Overlay(canvas, "ReplayScreen");
  // Shared by the two Once buttons below. A revived match can run out of health again, so
  // ShowReplayScreen makes the group interactable before each new offer of this screen.
  manual->AddComponent<CanvasGroup>();
  SceneObject* card = Card(manual, {620, 560});
  Title(card, "OUT OF HEALTH!", {1, 0.45f, 0.45f, 1}, 44);
  Text* ask = GameScreensUI::Label(card, "ask", "Watch an advert to revive and keep singing from here.", 30,
                                   TextAnchor::MiddleCenter);
  ask->rectTransform().anchoredPosition = {0, 80};
  ask->rectTransform().sizeDelta = {540, 110};
  GameScreensUI::MakeButton(card, "btnRevive", "Revive (advert)", kGreen, {0.5f, 0.5f}, {0, -50}, {440, 100},
                            Once(manual, [h] {
                              if (h) h->ShowAdsRewardToRevival();
                            }));
  GameScreensUI::MakeButton(card, "btnNoThanks", "No thanks", kGrey, {0.5f, 0.5f}, {0, -175}, {300, 80},
                            Once(manual, [] {
                              if (GameController* gc = Match()) gc->gameOver();
                            }));
  manual->SetActive(false);
  ui.gReplayScreen = manual;

  SceneObject* automatic = Overlay(canvas, "ReplayAutoScreen");
  // Off before ReplayGame is added, so that adding the component does not happen on a visible
  // screen.
  automatic->SetActive(false);
  ReplayGame* replay = automatic->AddComponent<ReplayGame>();
  SceneObject* autoCard = Card(automatic, {560, 560});
  Title(autoCard, "REVIVING IN", Color::white(), 44);
  Text* count = GameScreensUI::Label(autoCard, "txtCountDown", "3", 180, TextAnchor::MiddleCenter, kGold);
  count->rectTransform().anchoredPosition = {0, 10};
  count->rectTransform().sizeDelta = {300, 220};
  // Writes its count into the label it sits on; ReplayGame gets the component, not the text, as
  // its txtCountDown.
  TimeCountDown* seconds = count->gameObject().AddComponent<TimeCountDown>();
  seconds->text = count;
  replay->txtCountDown = seconds;
  Handle<ReplayGame> r(replay);
  GameScreensUI::MakeButton(autoCard, "btnSkip", "Skip", kGrey, {0.5f, 0}, {0, 80}, {260, 84}, [r] {
    if (r) r->Skip();
  });
  ui.gReplayAutoScreen = automatic;
}
}  // namespace

BannerAds* GameScreensUI::Promotion(SceneObject* parent, const std::string& name, Vec2 position, Vec2 size,
                                    bool overScreen) {
  SceneObject* slotObj = CreateUiObject(name, parent);
  RectTransform& r = RectOf(*slotObj);
  // Switched off before BannerAds is added near the end, so the slot stays dormant until someone
  // shows it.
  slotObj->SetActive(false);
  // Over the screen the shown part is a dimmed layer that takes every touch,
  // with the card on it; otherwise the card itself.
  SceneObject* show = nullptr;
  // With overScreen, the shown part is the layer and the card is its child. Without it, both names
  // point to the same panel, so hiding `show` hides the card either way.
  SceneObject* cardEdge = nullptr;
  if (overScreen) {
    r.Stretch();
    show = Overlay(slotObj, "gShow");
    cardEdge = Panel(show, name + "Card", kCardEdge, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, position, size);
  } else {
    // Here the slot takes the position and size and the card stretches over it. With overScreen
    // the slot fills the screen and the card carries them instead.
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.anchoredPosition = position;
    r.sizeDelta = size;
    show = cardEdge = Panel(slotObj, "gShow", kCardEdge, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  }
  // Inset by 3 on each side, so the card's edge colour shows as a thin frame. Hidden for now, as
  // is the picture.
  Image* bg = Panel(cardEdge, "imageBg", kCard, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-6, -6})->GetComponent<Image>();
  bg->raycastTarget = false;
  bg->gameObject().SetActive(false);
  // A wide card has its picture at the left, a tall one at the top.
  bool tall = size.y > size.x * 0.5f;
  // A tall card gives the text its bottom quarter; a wide one lets it use the full height. A 600 x
  // 150 card is wide because 150 is not more than 300, while a 600 x 800 card is tall with 200
  // units for text.
  float textSpace = tall ? size.y * 0.25f : size.y;
  SceneObject* pic = CreateUiObject("image", cardEdge);
  RectTransform& pr = RectOf(*pic);
  pr.anchorMin = {0, 0};
  pr.anchorMax = {tall ? 1.f : 0.f, 1};
  pr.pivot = {tall ? 0.5f : 0.f, 0.5f};
  // On a 600 x 150 card the picture runs from x 8 to 142 and is 134 high, a square at the left. On
  // a 600 x 800 card it spans the width, from 200 above the bottom to 8 below the top.
  pr.SetOffsetMin({8, tall ? textSpace : 8});
  pr.SetOffsetMax({tall ? -8 : size.y - 8, -8});
  Image* image = pic->AddComponent<Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  image->SetEnabled(false);  // until the record's picture arrives
  // Three lines' worth of height, capped at 52: a text space of 150 gives 50, and one of 200 gives
  // 66, cut to 52. It also serves as the upper limit for best fit.
  int fontSize = std::min(52, static_cast<int>(textSpace / 3));
  Text* text = Label(cardEdge, "text", "", fontSize, TextAnchor::MiddleCenter);
  RectTransform& tr = text->rectTransform();
  tr.anchorMin = {0, 0};
  tr.anchorMax = {1, tall ? 0.f : 1.f};
  // Mirrors the picture's layout: beside it, from x = size.y, on a wide card, or below it within
  // textSpace on a tall one. Change the two together, or text and picture overlap.
  tr.SetOffsetMin({tall ? 12 : size.y, 8});
  tr.SetOffsetMax({-12, tall ? textSpace - 8 : -8});
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 16;
  text->resizeTextMaxSize = fontSize;
  show->SetActive(false);
  auto* slot = slotObj->AddComponent<BannerAds>();
  slot->gShow = show;
  slot->image = image;
  slot->imageBg = bg;
  slot->text = text;
  Handle<BannerAds> h(slot);
  // The button sits on the card's edge panel. Picture, background and text are not raycast
  // targets, so a touch on them falls through to it.
  cardEdge->AddComponent<Button>()->onClick.persistent.Add([h] {
    if (h) h->OnClick();
  });
  if (overScreen) {
    Handle<SceneObject> shown(show);
    // Placed from the card's centre: half its height down, then 90 more. For position.y -500 and
    // height 600 the centre is at -890, and the 100-high button begins 40 below the card.
    MakeButton(show, "btnClosePromotion", "CLOSE", kGrey, {0.5f, 1}, {0, position.y - size.y / 2 - 90}, {300, 100},
               [h, shown] {
                 if (h) h->Close();
                 if (shown) shown->SetActive(false);
               });
  }
  return slot;
}

// With equal anchors `size` is the real size; with anchors apart it is added to the stretched
// span, so {-8, -8} between {0, 0} and {1, 1} leaves 4 units free on each side. The Image is left
// taking touches, so decorative panels must turn raycastTarget off themselves.
SceneObject* GameScreensUI::Panel(SceneObject* parent, const std::string& name, Color color, Vec2 anchorMin,
                                  Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  SceneObject* o = CreateUiObject(name, parent);
  RectTransform& r = RectOf(*o);
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  o->AddComponent<Image>()->color = color;
  return o;
}

Text* GameScreensUI::Label(SceneObject* parent, const std::string& name, const std::string& text, int fontSize,
                           TextAnchor alignment, Color color) {
  SceneObject* o = CreateUiObject(name, parent);
  Text* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  // Text must not catch touches, or a label would take the press meant for the button beneath it.
  t->raycastTarget = false;
  return t;
}

// `position` is the button's centre, measured from a single anchor point. The caption's font is
// 40% of the height, cut to a whole number: 96 gives 38. An empty onClick adds no handler, which
// lets a caller attach one later.
Button* GameScreensUI::MakeButton(SceneObject* parent, const std::string& name, const std::string& label, Color color,
                                  Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick) {
  SceneObject* o = Panel(parent, name, color, anchor, anchor, {0.5f, 0.5f}, position, size);
  Button* b = o->AddComponent<Button>();
  // The child's name is relied on: BuildTextGame finds the caption again by "label".
  Text* t = Label(o, "label", label, static_cast<int>(size.y * 0.4f), TextAnchor::MiddleCenter);
  t->rectTransform().Stretch();
  if (onClick) b->onClick.persistent.Add(std::move(onClick));
  return b;
}

// Must finish the builders before it attaches the rate prompt and the sounds, since both steps
// search for what the builders made. The returned object is the framed content, not the outer
// GameCanvas object.
SceneObject* GameScreensUI::Build(GameUI& gameUI, SceneObject* healthBar) {
  SceneObject* canvas = Canvased(*CreateUiObject("GameCanvas", &gameUI.gameObject()), kHudOrder);
  BuildHud(gameUI, canvas, healthBar);
  // Later siblings lie on top: revival under game over, so the game over that
  // follows a refused revival covers it.
  BuildReplayScreens(gameUI, canvas);
  BuildResult(gameUI, canvas);
  BuildGameOver(gameUI, canvas);
  // The pause panel covers everything else of the HUD.
  if (Transform* pause = canvas->transform().Find("pausePanel")) pause->SetAsLastSibling();
  // The rate prompt the result screen offers, over the whole match.
  SceneObject* rateCanvas = dialog::ScreenCanvas("RatePromptCanvas", &gameUI.gameObject(), kRateOrder);
  RectOf(*rateCanvas).Stretch();
  if (ZELGameResult* result = gameUI.gGameResult ? gameUI.gGameResult->GetComponent<ZELGameResult>() : nullptr)
    result->ratePopup = RatePopup::Create(*rateCanvas);
  // Every button of the match clicks: going on sounds "ok", leaving "cancel".
  static const std::pair<const char*, ButtonSoundType> kSounds[] = {
      {"btnResume", ButtonSoundType::se_bt_ok},   {"btnNext", ButtonSoundType::se_bt_ok},
      {"btnReplay", ButtonSoundType::se_bt_ok},   {"btnRevive", ButtonSoundType::se_bt_ok},
      {"btnBoost", ButtonSoundType::se_bt_ok},    {"btnExit", ButtonSoundType::se_bt_cancel},
      {"btnHome", ButtonSoundType::se_bt_cancel}, {"btnNoThanks", ButtonSoundType::se_bt_cancel}};
  // `true` includes inactive objects; the end screens are hidden at this point and their buttons
  // would otherwise stay silent. Matching is by object name, so renaming a button drops it to the
  // plain se_bt sound, which the pause and skip buttons use.
  for (Button* b : canvas->GetComponentsInChildren<Button>(true)) {
    ButtonSoundType type = ButtonSoundType::se_bt;
    for (const auto& [name, sound] : kSounds)
      if (b->gameObject().name == name) type = sound;
    ButtonSound::Add(*b, type);
  }
  return canvas;
}

void GameScreensUI::BuildDialogBox(SceneObject& root, const std::string& dialogTextId) {
  SceneObject* content = Canvased(root, kDialogOrder);

  // Stretched along the bottom, 150 units up and 300 high, with 20 units free at the left and
  // right.
  SceneObject* edge = Panel(content, "box", kCardEdge, {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-40, 300});
  SceneObject* box = Panel(edge, "inner", {0.07f, 0.05f, 0.14f, 0.95f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  Button* tap = edge->AddComponent<Button>();

  SongPtr song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
  // Falls back to a general name when there is no level controller, no current song or no singer
  // on the song.
  std::string opponent = song && !song->singer.empty() ? song->singer : "Opponent";
  // The pivot's x follows the anchor's, so the left plate grows rightwards and the right one
  // leftwards, both staying within the box. At y -6 their lower edge dips 6 units into the panel
  // like a tab.
  auto plate = [&](const std::string& name, const std::string& who, Vec2 anchor, float x, Color color) {
    SceneObject* p = Panel(edge, name, color, anchor, anchor, {anchor.x, 0}, {x, -6}, {250, 58});
    p->GetComponent<Image>()->raycastTarget = false;
    Text* t = Label(p, "name", who, 28, TextAnchor::MiddleCenter);
    t->rectTransform().Stretch();
    return p;
  };
  SceneObject* op = plate("opPlayer", opponent, {0, 1}, 24, {0.75f, 0.25f, 0.45f, 1});
  SceneObject* me = plate("myPlayer", "You", {1, 1}, -24, {0.20f, 0.50f, 0.85f, 1});

  Text* text = Label(box, "dialogText", "", 30, TextAnchor::UpperLeft);
  RectTransform& r = text->rectTransform();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  // The 48 units kept free at the bottom make room for the tap hint, and the 40 at the top keep
  // the text away from the name plates.
  r.SetOffsetMin({28, 48});
  r.SetOffsetMax({-28, -40});
  text->lineSpacing = 1.2f;
  Text* hint = Label(box, "tapHint", "tap to continue", 20, TextAnchor::LowerRight, {0.7f, 0.68f, 0.8f, 1});
  hint->rectTransform().Stretch();
  hint->rectTransform().sizeDelta = {-40, -24};

  Dialog* d = root.AddComponent<Dialog>();
  d->opPlayer = op;
  d->myPlayer = me;
  d->dialogText = text;
  d->dialogTextId = dialogTextId;
  Handle<Dialog> h(d);
  // Goes through a handle, so a tap after the Dialog is destroyed does nothing.
  tap->onClick.persistent.Add([h] {
    if (h) h->OnTap();
  });
}

void GameScreensUI::BuildTextGame(SceneObject& root) {
  // Sets the number of slots and of letter buttons alike, and the row's starting point is worked
  // out from it.
  constexpr int kSlots = 6;
  // Centred, clear of the banner: the shape of the screen is all it needs.
  RectOf(root).Stretch();
  root.AddComponent<Canvas>()->sortingOrder = kTextGameOrder;
  root.AddComponent<CanvasScaler>()->referenceResolution = {kRefWidth, kRefHeight};
  root.AddComponent<CanvasScaleMatchModifier>();
  auto* game = root.AddComponent<TextGameController>();

  // The panel is the first child: hidden until a word is played.
  SceneObject* edge = Panel(&root, "panel", kCardEdge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {660, 470});
  SceneObject* card =
      Panel(edge, "inner", {0.07f, 0.05f, 0.14f, 0.96f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  Text* title = Label(card, "title", "Spell the word!", 40, TextAnchor::MiddleCenter, kGold);
  RectTransform& tr = title->rectTransform();
  tr.anchorMin = {0, 1};
  tr.anchorMax = {1, 1};
  tr.pivot = {0.5f, 1};
  tr.anchoredPosition = {0, -18};
  tr.sizeDelta = {-40, 56};
  Text* seconds = Label(card, "countDown", "", 34, TextAnchor::MiddleRight, Color::white());
  RectTransform& sr = seconds->rectTransform();
  sr.anchorMin = sr.anchorMax = {1, 1};
  sr.pivot = {1, 1};
  sr.anchoredPosition = {-24, -20};
  sr.sizeDelta = {120, 52};
  // Sits on the label it writes to; the game controller gets the component to run the clock.
  auto* countDown = seconds->gameObject().AddComponent<TimeCountDown>();
  countDown->text = seconds;
  countDown->isTimeFormat = true;
  game->timeCountDown = countDown;

  auto letters = SpriteAtlas::Load(GameScreensUI::kLettersPicture);
  // Without the atlas the controller's own missingAlphaBet is left as it was, and the panel is
  // still built.
  if (letters) game->missingAlphaBet = letters->sprites();
  // Centres the row: with 6 slots and a gap of 100, left is -250 and the centres run -250, -150,
  // -50, 50, 150, 250. The letter buttons reuse the same x values, so they line up under the
  // slots.
  const float gap = 100, left = -gap * (kSlots - 1) / 2;
  for (int i = 0; i < kSlots; ++i) {
    SceneObject* slot = Panel(card, "slot" + std::to_string(i), {1, 1, 1, 0.08f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0.5f, 0.5f}, {left + gap * i, 40}, {72, 96});
    auto* frames = slot->AddComponent<ImageAnimate>();
    // Animates the slot's own background image, the one Panel added, so the letter is drawn
    // beneath the cover child.
    frames->image = slot->GetComponent<Image>();
    frames->timeChange = 0.25f;
    // The cover hides the letter until it is found.
    Panel(slot, "cover", {0.30f, 0.26f, 0.45f, 1}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    game->missingTextList.emplace_back(frames);

    Handle<TextGameController> g(game);
    Text* label = nullptr;
    Button* b = MakeButton(card, "letter" + std::to_string(i), "", {0.20f, 0.50f, 0.85f, 1}, {0.5f, 0.5f},
                           {left + gap * i, -130}, {84, 84}, nullptr);
    // The handler has to know its caption, which exists once MakeButton returns; that is why the
    // button was made without one. The lookup result is used unchecked, so the name must agree
    // with MakeButton's.
    label = b->gameObject().transform().Find("label")->gameObject().GetComponent<Text>();
    Handle<Text> l(label);
    // Passes the caption itself, so the controller can tell which letter was pressed by what the
    // text shows at that moment.
    b->onClick.persistent.Add([g, l] {
      if (g && l) g->PressLetter(*l);
    });
    game->textList.emplace_back(label);
  }
  game->dataConfig = {{6, 3, {"BEAT", "NEON", "ROCK", "SING"}},
                      {10, 2, {"RHYTHM", "GROOVE", "TEMPO", "WHY?"}},
                      {14, 1, {"ENCORE", "SPOTLIGHT"}}};
  // Hides the panel alone; the root that carries the controller is not switched off here.
  edge->SetActive(false);
}

void GameScreensUI::RegisterTemplates() {
  // An existing template under the same name is kept, so one registered earlier wins and calling
  // this again changes nothing.
  if (!Templates::Exists(kDialogBox)) Templates::Register(kDialogBox, [](SceneObject& root) { BuildDialogBox(root); });
  if (!Templates::Exists(kTextGame)) Templates::Register(kTextGame, [](SceneObject& root) { BuildTextGame(root); });
}

}  // namespace nf
