/*
 * Plays a dialogue text line by line through tweens that type the letters and loop a voice blip.
 * Load reads and parses the text, then calls Skip for the first line; Skip completes a line still
 * being typed, moves on through ShowLine, or closes the box. Typing ends in OnLineTyped, which may
 * start the timed advance back into Skip. CloseDialog and OnDestroy both take onFinished out
 * before calling it.
 */
#include "gameplay/Dialog.h"

#include <cctype>

#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/AudioKeys.h"
#include "foundation/StringUtils.h"
#include "ui/TimeCountDown.h"

namespace nf {

namespace {
// Counted in characters: ":pl:" has exactly 4, so a tagged line with no text still passes.
constexpr size_t kMinLine = 4;

std::string_view TrimLead(std::string_view s) {
  if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    s.remove_prefix(3);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

// A text ending in a line feed yields a last empty entry, and an empty text yields one empty
// entry; Skip passes over both as too short.
std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = s.find('\n', start);
    out.emplace_back(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}
}  // namespace

std::optional<std::vector<std::string>> Dialog::ParseLines(const std::string& text, std::string* error) {
  std::string_view body = TrimLead(text);
  // The trimmed view only decides the format; plain text is split from the original.
  if (body.empty() || body.front() != '{') return SplitLines(text);
  JsonResult parsed = ParseJson(body);
  if (!parsed) {
    if (error) *error = parsed.error;
    return std::nullopt;
  }
  const Json* list = JsonFind(*parsed.value, "dialogue");
  if (!list || !list->is_array()) {
    if (error) *error = "no \"dialogue\" list";
    return std::nullopt;
  }
  // One line per element, so a line feed inside a text stays in its line.
  std::vector<std::string> out;
  for (const Json& e : *list) {
    if (!e.is_object()) continue;
    // Rebuilds the plain form, so portrait pl with text Hello becomes ":pl:Hello" and Skip handles
    // both formats alike.
    out.push_back(":" + JsonString(e, "portrait") + ":" + JsonString(e, "text"));
  }
  return out;
}

// The instance id keeps one box from completing or killing another box's tweens.
std::string Dialog::TypeId() const { return "dialog-type-" + std::to_string(GetInstanceID()); }
std::string Dialog::VoiceId() const { return "dialog-voice-" + std::to_string(GetInstanceID()); }

bool Dialog::typing() const { return Tweens::IsTweening(TypeId()); }

void Dialog::SetText(const std::string& t) {
  shownText = t;
  if (dialogText) dialogText->text = t;
}

void Dialog::Load(const std::string& path, std::function<void()> finished) {
  std::string name = dialogTextId.empty() ? path : "maps/" + dialogTextId;
  std::optional<std::string> text = name.empty() ? std::nullopt : Resources::LoadText(name);
  if (!text) text = dialogTextAsset;
  // Stored before the failure exits below, because CloseDialog there must find it to tell the
  // caller.
  onFinished = std::move(finished);
  if (!text) {
    Log::Error("Error load text assets " + path);
    CloseDialog();
    return;
  }
  std::string error;
  std::optional<std::vector<std::string>> parsed = ParseLines(*text, &error);
  if (!parsed) {
    // A broken dialogue must not hold up the sequence that waits for it.
    Log::Error("Error load text assets " + path + ": " + error);
    CloseDialog();
    return;
  }
  lines = std::move(*parsed);
  if (isRandomText) {
    std::vector<std::string> usable;
    // Filters with the same limit as Skip, so the one picked line is not passed over as too short.
    // If no line qualifies, the list stays and Skip runs to its end and closes.
    for (const std::string& l : lines)
      if (StringUtils::CharacterCount(l) >= kMinLine) usable.push_back(l);
    if (!usable.empty()) lines = {usable[static_cast<size_t>(Random::Range(0, static_cast<int>(usable.size())))]};
  }
  Skip();
  if (lineIndex >= static_cast<int>(lines.size())) return;  // nothing to show: closed already
  gameObject().SetActive(true);
}

void Dialog::Skip() {
  if (autoAdvance_) {
    // A tap beats the pending automatic advance, which would skip an unread line.
    StopCoroutine(autoAdvance_);
    autoAdvance_.reset();
  }
  while (true) {
    // The cast comes before the subtraction, so an empty list gives -1 and closes at once, where
    // an unsigned size would wrap.
    if (lineIndex >= static_cast<int>(lines.size()) - 1) {
      lineIndex = static_cast<int>(lines.size());
      CloseDialog();
      return;
    }
    if (Tweens::IsTweening(TypeId())) {
      Tweens::Complete(TypeId());
      return;
    }
    ++lineIndex;
    const std::string& line = lines[static_cast<size_t>(lineIndex)];
    if (StringUtils::CharacterCount(line) < kMinLine) continue;
    std::string rest = line.substr(StringUtils::CharacterBytes(line, 0));
    // Only the first colon separates, so later colons stay in the text.
    size_t colon = rest.find(':');
    // A line without ":" has no speaker; all of it is text.
    if (colon == std::string::npos)
      ShowLine("", rest);
    else
      ShowLine(rest.substr(0, colon), rest.substr(colon + 1));
    return;
  }
}

void Dialog::ShowLine(const std::string& tag, const std::string& text) {
  speakerTag = tag;
  Log::Info("Dialogue " + tag + ": " + text);
  bool player = tag == "pl";
  if (isUseCustomCharacter) {
    for (SceneObject* p : listCustomPlayer) {
      if (!p) continue;
      std::string lower = p->name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      p->SetActive(lower == tag);
      // Remembered as myPlayer so that its face can be started below and stopped in OnLineTyped.
      if (lower == tag) myPlayer = p;
    }
  } else {
    if (myPlayer) myPlayer->SetActive(player);
    if (opPlayer) opPlayer->SetActive(!player);
  }
  SetText("");
  // Ends the previous line's blip loop before a new one starts under the same id.
  Tweens::Kill(VoiceId());
  std::shared_ptr<AudioClip> voice = player ? myPlayerSound : opPlayerSound;
  if (!voice) voice = AudioClip::LoadResource("Audio/pixelText");
  // Without a clip of some length the loop would spin in place.
  if (voice && voice->length() > 0) {
    auto seq = Tweens::Sequence();
    seq->AppendInterval(voice->length());
    seq->AppendCallback([voice] {
      if (AudioManager2* a = AudioManager2::Instance()) a->PlaySFX(voice, AudioKeys::SfxFolder);
    });
    seq->SetLoops(-1)->SetId(VoiceId())->SetTarget(this);
  }
  Handle<Dialog> self(this);
  Tweens::Text(
      [self](const std::string& t) {
        if (self) self->SetText(t);
      },
      text, static_cast<float>(StringUtils::CharacterCount(text)) * 0.05f)
      ->SetId(TypeId())
      ->SetTarget(this)
      ->OnComplete([self] {
        if (self) self->OnLineTyped();
      });
  // The speaker's face moves while its line is typed.
  SceneObject* speaker = isUseCustomCharacter || player ? myPlayer : opPlayer;
  if (ImageAnimate* face = speaker ? speaker->GetComponent<ImageAnimate>() : nullptr) face->Play();
}

void Dialog::OnLineTyped() {
  Tweens::Kill(VoiceId());
  for (SceneObject* p : {myPlayer, opPlayer})
    if (ImageAnimate* face = p ? p->GetComponent<ImageAnimate>() : nullptr) face->Stop();
  if ((autoRun || autoAdvanceAll) && gameObject().activeInHierarchy()) autoAdvance_ = StartCoroutine(AutoAdvance());
}

Task Dialog::AutoAdvance() {
  co_await WaitForSeconds(1);
  // Cleared before Skip, which would otherwise stop the very coroutine that is running it.
  autoAdvance_.reset();
  Skip();
}

void Dialog::Update() {
  if (Input::backPressed()) OnTap();
}

void Dialog::OnTap() {
  Skip();
  if (AudioManager2* a = AudioManager2::Instance()) a->PlaySFX("clickText", AudioKeys::SfxFolder, 0);
}

void Dialog::CloseDialog() {
  // Deactivating the box can run OnDisable, which calls this method again. The callback is moved
  // out and cleared before it is called, so it runs once whichever call gets there first.
  gameObject().SetActive(false);
  Tweens::Kill(TypeId());
  Tweens::Kill(VoiceId());
  if (autoAdvance_) {
    StopCoroutine(autoAdvance_);
    autoAdvance_.reset();
  }
  if (onFinished) {
    std::function<void()> cb = std::move(onFinished);
    onFinished = nullptr;
    cb();
  }
}

void Dialog::OnDisable() { CloseDialog(); }
// Destruction tells a waiting caller too, unless CloseDialog has already taken the callback.
void Dialog::OnDestroy() {
  Tweens::Kill(TypeId());
  Tweens::Kill(VoiceId());
  if (onFinished) {
    std::function<void()> cb = std::move(onFinished);
    onFinished = nullptr;
    cb();
  }
}

}  // namespace nf
