/*
 * Implements the interactive controls: a button, a toggle, a slider and a text field over a common
 * base that records presses and tints a graphic. Clicks and slider movement take effect only while
 * the control is interactable, and they go through the same setters as game code. A setter stores
 * the value, updates the graphics and then raises the event, with a silent variant beside it. The
 * text field takes typed characters only while focused, and it gains and loses focus through the
 * EventSystem's selection.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace nf {
namespace {

// Byte length of the UTF-8 sequence that starts with `c` (1 for stray bytes).
size_t SequenceLength(unsigned char c) {
  // The lead byte alone gives the length: 0xE2 starts three bytes, 0xC3 two.
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// The first `limit` code points of `s`, never splitting one.
std::string Truncate(const std::string& s, size_t limit) {
  // Counts in code points but cuts in bytes: a limit of 2 on "héllo" stops at i = 3, after the two
  // bytes of the é.
  size_t i = 0, n = 0;
  while (i < s.size() && n < limit) {
    i += SequenceLength(static_cast<unsigned char>(s[i]));
    ++n;
  }
  return s.substr(0, std::min(i, s.size()));
}

void DropLastCodePoint(std::string& s) {
  if (s.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, so an é stored as 0xC3 0xA9
  // goes as a whole. The i > 0 test ends the walk in a string without a lead byte.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace

// ---------------------------------------------------------------------------
void Selectable::Awake() {
  RectOf(gameObject());
  // A graphic that was assigned earlier is kept.
  if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

void Selectable::OnPointerDown(const PointerEventData&) {
  down_ = true;
  inside_ = true;
  UpdateTint();
}

void Selectable::OnDisable() {
  // Forgets the press, so a control switched off while held does not come back looking pressed.
  down_ = inside_ = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // The disabled colour takes precedence over the pressed one.
  g->stateTint = !IsInteractable() ? colors.disabledColor : isPressed() ? colors.pressedColor : colors.normalColor;
}

// ---------------------------------------------------------------------------
void Button::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) onPress.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// ---------------------------------------------------------------------------
void Toggle::SetIsOn(bool value) {
  // Setting the same value is silent, which also ends the loop when two toggles set each other
  // from their listeners.
  if (value == isOn_) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// ---------------------------------------------------------------------------
float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0;
  // Also works with the bounds reversed: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float v) { SetValue(Lerp(minValue, maxValue, Clamp01(v))); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // Sorted because minValue may be the larger one, and clamping needs the lower bound first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;  // a NaN would stick forever
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, since the range or direction may have changed, and before
  // the event, so listeners see the handle in place.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  FollowPointer(e.position);
}

void Slider::FollowPointer(Vec2 screen) {
  if (!IsInteractable()) return;
  // The track is the handle's (or fill's) parent area, else the slider itself.
  RectTransform* track = nullptr;
  // The parent's area is measured because the handle itself moves, and its anchors are fractions
  // of that parent.
  if (RectTransform* h = handleRect.get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
  if (!track) track = &RectOf(gameObject());
  Rect r = track->ScreenRect();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float len = horizontal ? r.width : r.height;
  if (len <= 0) return;
  // On a track from 100 to 300 a pointer at 150 gives 0.25, or 0.75 from right to left. Screen y
  // grows upwards, so bottom to top needs no reversal.
  float t = horizontal ? (screen.x - r.x) / len : (screen.y - r.y) / len;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  // Writes one axis only, leaving the anchors across the track as they were set.
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  // The fill runs from the starting end to the value: at 0.25 it spans 0..0.25, or 0.75..1 when
  // reversed.
  if (RectTransform* f = fillRect.get()) {
    set(f->anchorMin, reversed ? 1 - n : 0);
    set(f->anchorMax, reversed ? 1 : n);
  }
  if (RectTransform* h = handleRect.get()) {
    float at = reversed ? 1 - n : n;
    set(h->anchorMin, at);
    set(h->anchorMax, at);
  }
}

// ---------------------------------------------------------------------------
void InputField::SetText(const std::string& value) {
  // The old text is compared with the stored result, so input that the limit cuts back to the same
  // text raises no event.
  std::string old = text_;
  SetTextWithoutNotify(value);
  if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  // A limit of zero or less means no limit.
  text_ = characterLimit > 0 ? Truncate(value, static_cast<size_t>(characterLimit)) : value;
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (EventSystem* es = EventSystem::Ensure()) es->SetSelected(this);
}

void InputField::DeactivateInputField() {
  EventSystem* es = EventSystem::current();
  // Another control's selection is left alone.
  if (es && es->currentSelected() == this) es->SetSelected(nullptr);
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnSelect() {
  // A field that refuses focus here also returns early from OnDeselect, so TextInput's Begin and
  // End stay paired and no onEndEdit is raised.
  if (!IsInteractable()) return;
  focused_ = true;
  TextInput::Begin();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before the event, so a listener that causes another deselect cannot end the edit
  // twice.
  focused_ = false;
  TextInput::End();
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  // Typing, Backspace and the limit all work on a copy, so one frame raises at most one change
  // event from here.
  std::string edited = text_;
  std::string typed = TextInput::Take();
  // Control characters never enter the text (a pasted newline ends nothing).
  std::erase_if(typed, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  edited += typed;
  // Applied after the typed characters, so it removes the last of them when both arrive in one
  // frame.
  if (Input::GetKeyDown(KeyCode::Backspace)) DropLastCodePoint(edited);
  if (characterLimit > 0 && CodePoints(edited) > static_cast<size_t>(characterLimit))
    edited = Truncate(edited, static_cast<size_t>(characterLimit));
  if (edited != text_) SetText(edited);
  // Handled last, so onEndEdit carries the text typed in the same frame.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace nf
