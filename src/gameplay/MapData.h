// A stage as the chart reader and the music player see it: its chart texts
// and its music. The stage set-up builds on this.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "gameplay/Character.h"
#include "songs/NoteEvents.h"

namespace nf {

class AudioClip;
class AnimatorController;
class TextScoreBonusEffect;

class MapData : public Component {
 public:
  /// Chart texts, one per difficulty (easy, normal, hard); may be empty.
  std::vector<std::string> noteDatas;
  /// The song's instrumental track (or the whole song), and its vocal track.
  std::shared_ptr<AudioClip> musicInst;
  std::shared_ptr<AudioClip> musicVoice;
  /// Music of the opening sequence, and of the closing ones (won or lost).
  std::shared_ptr<AudioClip> backgroundMusicStart;
  std::shared_ptr<AudioClip> backgroundMusicEnd;
  /// The stage's own game-over animation, when it has one.
  std::shared_ptr<AnimatorController> animCustomGameOver;
  /// The stage's video player, when it has one.
  Component* videoPlayer = nullptr;

  // What the match reads of a stage: its singers, its judgement text, its
  // note and effect templates (resource paths, "" for the defaults) and its
  // health rules.
  Character* myPlayer = nullptr;
  Character* opPlayer = nullptr;
  Character* partnerPlayer = nullptr;
  std::vector<Character*> myPlayers;
  std::vector<Character*> opPlayers;
  TextScoreBonusEffect* textScoreBonusEffect = nullptr;
  std::vector<SceneObject*> listStartAnimation;
  std::vector<SceneObject*> listEndAnimation;
  std::vector<SceneObject*> listLoseAnimation;
  std::vector<SceneObject*> listTick;
  std::string tapArea;
  std::string shortNote;
  std::string longNote;
  std::string tapEffect;
  std::shared_ptr<NoteMappingData> noteMappingData;
  float enemyDamage = 0;
  int maxHealth = 0;

  /// The singer of the player's side for a note tag ("" is the main one).
  Character* GetMyPlayer(const std::string& tag) const { return ByTag(myPlayers, myPlayer, tag); }
  Character* GetOpPlayer(const std::string& tag) const { return ByTag(opPlayers, opPlayer, tag); }

 private:
  static Character* ByTag(const std::vector<Character*>& list, Character* main, const std::string& tag) {
    if (tag.empty()) return main;
    for (Character* c : list)
      if (c && c->tag == tag) return c;
    return main;
  }
};

}  // namespace nf
