// The root of a stage: its singers, music, chart texts, note and effect
// templates, sequences and health rules. Almost all of it is data the stage
// template sets; the behaviour here picks a singer by note tag and swaps the
// two sides. Singer and object references are handles, so a singer replaced
// or destroyed during loading reads as empty instead of dangling.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/StageClips.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "songs/NoteMappingData.h"

namespace nf {

class AudioClip;
class AnimatorController;
class Character;
class TextScoreBonusEffect;

/// Something that loads further stages into this one and says when it is done.
class IMapLoader {
 public:
  virtual ~IMapLoader() = default;
  virtual bool isLoadMapDone() const = 0;
  virtual void SetCurrentMap() = 0;
};

/// Its song tracks (musicInst, musicVoice) come from StageClips.
class MapData : public Component, public StageClips {
 public:
  Handle<Character> myPlayer;
  Handle<Character> opPlayer;
  Handle<Character> partnerPlayer;
  std::vector<Handle<Character>> myPlayers;
  std::vector<Handle<Character>> opPlayers;
  Handle<TextScoreBonusEffect> textScoreBonusEffect;
  std::vector<Handle<SceneObject>> listStartAnimation;
  std::vector<Handle<SceneObject>> listEndAnimation;
  std::vector<Handle<SceneObject>> listLoseAnimation;
  std::vector<Handle<SceneObject>> listTick;
  /// Template paths; "" when the stage has none of its own.
  std::string tapArea;
  std::string shortNote;
  std::string longNote;
  std::string tapEffect;
  std::shared_ptr<AudioClip> backgroundMusicStart;
  std::shared_ptr<AudioClip> backgroundMusicEnd;
  /// Chart texts, one per difficulty (easy, normal, hard); may be empty.
  std::vector<std::string> noteDatas;
  std::shared_ptr<NoteMappingData> noteMappingData;
  float enemyDamage = 0;
  int maxHealth = 0;
  bool isAllowChangeCharacter = true;
  bool isAllowSwapPosition = true;
  std::shared_ptr<AnimatorController> animCustomGameOver;
  IMapLoader* allModLoader = nullptr;
  /// Template path of the stage's own health bar; "" for the default one.
  std::string healthBarCustom;

  /// The player-side singer for a note tag ("" = the main one).
  Character* GetMyPlayer(const std::string& tag) const;
  Character* GetOpPlayer(const std::string& tag) const;
  /// Puts `a` where `b` stands and `b` where `a` stood. With
  /// `useSelectionScale` the sizes follow the two templates' selection scales.
  static void SwapCharacter(Character* a, Character* b, bool useSelectionScale);
  /// Exchanges the player's and the opponent's sides.
  void SwapCharacter();
};

}  // namespace nf
