// Controls: buttons, toggles, sliders and text fields.
//
// Every control takes touches through the EventSystem and ignores them while
// it, or a CanvasGroup above it, is not interactable (it still hides the
// touch from what lies under it). Its target graphic is tinted for the
// pressed and disabled states.
//
// Sections: Selectable · Button · Toggle · Slider · InputField.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace nf {

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// ---------------------------------------------------------------------------
class Selectable : public Component, public IPointerPressHandler {
 public:
  bool interactable = true;
  /// Tinted by state; the graphic on the same object when not set.
  Handle<Graphic> targetGraphic;
  ColorBlock colors;

  /// `interactable` and every canvas group above allows it.
  bool IsInteractable() const;
  /// A finger is down on it and still over it.
  bool isPressed() const { return down_ && inside_; }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerInside(const PointerEventData&, bool inside) override { inside_ = inside; }
  void OnPointerUp(const PointerEventData&) override { down_ = false; }

 protected:
  void Awake() override;
  void LateUpdate() override { UpdateTint(); }
  void OnDisable() override;
  void UpdateTint();

 private:
  bool down_ = false, inside_ = false;
};

// ---------------------------------------------------------------------------
class Button : public Selectable {
 public:
  /// A finger went down on the button.
  UIEvent<> onPress;
  /// A finger went down and came up over the button.
  UIEvent<> onClick;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
};

// ---------------------------------------------------------------------------
class Toggle : public Selectable {
 public:
  /// Shown while on (the check mark).
  Handle<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets and tells the listeners when it changed.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void Start() override { UpdateGraphic(); }

 private:
  void UpdateGraphic();
  bool isOn_ = false;
};

// ---------------------------------------------------------------------------
class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  /// Stretched from the start to the value; the handle sits at the value.
  Handle<RectTransform> fillRect, handleRect;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds for whole numbers), then tells the listeners when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 between min and max.
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override { FollowPointer(e.position); }
  void OnDrag(const PointerEventData& e) override { FollowPointer(e.position); }

 protected:
  void Start() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  void FollowPointer(Vec2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

// ---------------------------------------------------------------------------
class InputField : public Selectable, public IFocusable {
 public:
  /// Shows the text; the placeholder shows while it is empty.
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  /// Longest text in characters (code points); 0 = no limit.
  int characterLimit = 0;
  UIEvent<const std::string&> onValueChanged;
  /// Editing ended (Return, or the focus went elsewhere).
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Update() override;
  void Start() override { Refresh(); }
  void OnDisable() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace nf
