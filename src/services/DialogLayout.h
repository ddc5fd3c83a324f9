// The pieces the online screens build their dialogs from: a full-screen
// canvas scaled for the portrait layout, a dialog panel parked off screen
// with its show and hide markers, and a labelled button.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace nf {

class Button;
class Popup;
class SceneObject;
class Text;

namespace dialog {

/// A root canvas of `order`, scaled from 1080 x 1920 to the screen's shape.
SceneObject* ScreenCanvas(const std::string& name, SceneObject* parent, int order);
/// A panel of `size` under `canvas`, with markers for `popup` (parked at first).
SceneObject* Panel(SceneObject& canvas, const std::string& name, Vec2 size);
void ParkAndMark(Popup& popup, SceneObject& canvas);
/// Centred text of `fontSize` that takes no touches.
Text* Label(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize);
/// A coloured button whose label is its first text.
Button* LabelledButton(SceneObject& parent, const std::string& name, const std::string& label, Vec2 position, Vec2 size,
                       Color color);

}  // namespace dialog
}  // namespace nf
