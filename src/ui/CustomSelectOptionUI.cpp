/*
 * Keeps one index into a row of option objects and brings the objects and arrows in line with it
 * after each change. Start counts the options, wires the buttons and selects the first option, so
 * the list has to be filled before then. The step methods call their callbacks last, when the
 * display already matches the new index.
 */
#include "ui/CustomSelectOptionUI.h"

namespace nf {

void CustomSelectOptionUI::Start() {
  optionCount = static_cast<int>(optionObjs.size());
  // Listeners the scene configured stay; those code added before go.
  if (btnNext) {
    btnNext->onClick.RemoveAllListeners();
    btnNext->onClick.AddListener([this] { SelectNext(); }, this);
  }
  if (btnPrevious) {
    btnPrevious->onClick.RemoveAllListeners();
    btnPrevious->onClick.AddListener([this] { SelectPrevious(); }, this);
  }
  if (btnSelection) {
    btnSelection->onClick.RemoveAllListeners();
    btnSelection->onClick.AddListener([this] { SelectNext(); }, this);
  }
  // currentSelection begins at -1, so 0 counts as a new index and gets shown; with no options it
  // is rejected and -1 stays.
  SetCurrentSelection(0);
}

void CustomSelectOptionUI::SetCurrentSelection(int index) {
  if (index < 0 || index >= optionCount || index == currentSelection) return;
  currentSelection = index;
  ShowCurrent();
  UpdateButtons();
}

void CustomSelectOptionUI::SelectNext() {
  // With no options a wrap would land on an index that does not exist.
  if (optionCount <= 0) return;
  if (!isCircleLoop && currentSelection >= optionCount - 1) return;
  // With three options, 2 + 1 equals the count and wraps to 0.
  currentSelection = currentSelection + 1 == optionCount ? 0 : currentSelection + 1;
  UpdateButtons();
  ShowCurrent();
  if (onNextAction) onNextAction(currentSelection);
}

void CustomSelectOptionUI::SelectPrevious() {
  if (optionCount <= 0) return;
  if (!isCircleLoop && currentSelection <= 0) return;
  // With three options, stepping back from 0 gives -1, which becomes 2.
  if (--currentSelection < 0) currentSelection = optionCount - 1;
  UpdateButtons();
  ShowCurrent();
  if (onPreviousAction) onPreviousAction(currentSelection);
}

void CustomSelectOptionUI::ShowCurrent() {
  // The count dates from Start, so the list's present size is checked too in case it has shrunk.
  for (int i = 0; i < optionCount && i < static_cast<int>(optionObjs.size()); ++i)
    if (SceneObject* o = optionObjs[static_cast<size_t>(i)].get()) o->SetActive(i == currentSelection);
}

void CustomSelectOptionUI::UpdateButtons() {
  // A looping selector has no ends, so its arrows are left as they are.
  if (isCircleLoop) return;
  if (btnNext) btnNext->gameObject().SetActive(currentSelection < optionCount - 1);
  if (btnPrevious) btnPrevious->gameObject().SetActive(currentSelection > 0);
}

}  // namespace nf
