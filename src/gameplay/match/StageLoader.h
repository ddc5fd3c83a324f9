// Builds the stage of the song: the stage (the song's own, a harness stage or
// one the player picked, with the song's own kept hidden as the donor of
// music and singers), the chosen singers and note theme, the tap area and its
// lane receptors, the music clock, the health bar and the play field.
//
// The pictures decode on workers first; the templates are C++ builders, so the
// build itself is immediate, split over frames only in a window when a frame
// gets busy. The task ends by opening the start gate itself, so play cannot
// begin on a half-built stage.
//
// It fills the parts it builds for: the note templates of the field, the lane
// receptors, the travel distance of the notes and the focus's beat interval.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Task.h"

namespace nf {

class CameraFocus;
class CutScenes;
class LaneEffects;
class MapData;
struct MatchChoice;
class MatchEnd;
class MatchSink;
class NoteSpeed;
class SceneObject;
class Song;
struct MatchScene;
struct NoteField;

/// Loads the stage of one match in named steps.
class StageLoader {
 public:
  /// The player's copy of the singer the opponent also is.
  static constexpr Color kPlayerCopyTint{0.70f, 0.84f, 1.0f, 1};
  StageLoader(MatchScene& scene, NoteField& field, LaneEffects& lanes, NoteSpeed& speed, CameraFocus& focus,
              CutScenes& cutScenes, MatchEnd& end, MatchSink& sink)
      : scene_(scene),
        field_(field),
        lanes_(lanes),
        speed_(speed),
        focus_(focus),
        cutScenes_(cutScenes),
        end_(end),
        sink_(sink) {}

  /// The whole load; a missing stage or an unreadable chart stops it with
  /// the scene's loadError set and sends the player home.
  Task Load(Song* song);

  /// The player's picks from the shop screens ("default-…" when none).
  struct Choices {
    std::string map, note, player, op, partner;
    std::string suffix;  // the difficulty's stage variant
  };
  /// The selectors' in-use items and the stage variant of the match's difficulty.
  static Choices ReadChoices(const MatchChoice& match);

 private:
  /// The stage template to build and, for a picked stage, the song's own to
  /// build under it as donor. An empty path: nothing to build (loadError set).
  struct Pick {
    std::string path, donorPath;
  };
  Pick PickStage(const Song& song, const Choices& chosen);
  /// Every picture the stage, its donor, the chosen singers and the note
  /// theme will ask for, to decode them together ahead of the build.
  std::vector<std::string> PicturesFor(const Pick& pick, const Choices& chosen) const;
  /// The stage and, for a picked stage, the song's own as donor.
  struct Placed {
    MapData* map = nullptr;
    SceneObject* donorObject = nullptr;
    MapData* donor = nullptr;
  };
  /// Builds the stage at `path` beside the donor already built (or none).
  Placed PlaceStage(const Song& song, const std::string& path, SceneObject* donorObject);
  /// The match's stage parent, made when missing.
  SceneObject* Background();
  /// The template of the song's own stage: shipped, or from the loaded pack of
  /// its week. "" (logged, loadError set, the toast shown) when no such pack is loaded.
  std::string OwnStagePath(const Song& song, const std::string& suffix);
  /// The music clock reads the chart; false (loadError set) when it cannot.
  bool StartClock(Song& song, Placed& placed);
  void PlaceSingers(Placed& placed, const Choices& chosen);
  void ApplySwap(const Song& song, MapData& md);
  void MarkPlayerSide(MapData& md);
  void BuildTapArea(MapData& md, const Choices& chosen);
  void FitHealthBar(MapData& md);
  void FitPlayField();
  void FinishLoading(Song& song);

  MatchScene& scene_;
  NoteField& field_;
  LaneEffects& lanes_;
  NoteSpeed& speed_;
  CameraFocus& focus_;
  CutScenes& cutScenes_;
  MatchEnd& end_;
  MatchSink& sink_;
};

}  // namespace nf
