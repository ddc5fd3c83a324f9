#include "menus/HighScore.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameStatic.h"
#include "foundation/StringUtils.h"

namespace nf {

std::string HighScore::Label(int high) { return "Highscore: " + StringUtils::getNumberDot(high); }

void HighScore::RefreshInfo(const std::string& songId) {
  id = songId;
  int high = GameStatic::getHighScore(id);
  // A label made without its text still hides and shows; it just has nothing to write.
  if (Text* text = gameObject().GetComponentInChildren<Text>(true))
    text->text = Label(high);
  else
    Log::Warning("HighScore on " + gameObject().name + " has no text");
  gameObject().SetActive(high > 0);
}

}  // namespace nf
