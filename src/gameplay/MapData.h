// The root of a stage: its singers, music, chart texts, note and effect
// templates, sequences and health rules. Almost all of it is data the stage
// template sets; the behaviour here picks a singer by note tag and swaps the
// two sides. Singer and object references are handles, so a singer replaced
// or destroyed during loading reads as empty instead of dangling.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "gameplay/Ref.h"
#include "engine/core/Object.h"
#include "songs/NoteEvents.h"

namespace nf {

class AudioClip;
class AnimatorController;
class Character;
class TextScoreBonusEffect;
class VideoPlayer;

/// Something that loads further stages into this one and says when it is done.
class IMapLoader {
 public:
  virtual ~IMapLoader() = default;
  virtual bool isLoadMapDone() const = 0;
  virtual void SetCurrentMap() = 0;
};

class MapData : public Component {
 public:
  Ref<Character> myPlayer;
  Ref<Character> opPlayer;
  Ref<Character> partnerPlayer;
  std::vector<Ref<Character>> myPlayers;
  std::vector<Ref<Character>> opPlayers;
  Ref<TextScoreBonusEffect> textScoreBonusEffect;
  std::vector<Ref<SceneObject>> listStartAnimation;
  std::vector<Ref<SceneObject>> listEndAnimation;
  std::vector<Ref<SceneObject>> listLoseAnimation;
  std::vector<Ref<SceneObject>> listTick;
  /// Template paths; "" when the stage has none of its own.
  std::string tapArea;
  std::string shortNote;
  std::string longNote;
  std::string tapEffect;
  std::shared_ptr<AudioClip> backgroundMusicStart;
  std::shared_ptr<AudioClip> backgroundMusicEnd;
  /// The song's instrumental track (or the whole song), and its vocal track.
  std::shared_ptr<AudioClip> musicInst;
  std::shared_ptr<AudioClip> musicVoice;
  /// Chart texts, one per difficulty (easy, normal, hard); may be empty.
  std::vector<std::string> noteDatas;
  std::shared_ptr<NoteMappingData> noteMappingData;
  /// The stage's video player, when it has one.
  Ref<VideoPlayer> videoPlayer;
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
