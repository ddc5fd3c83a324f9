// The objects the match builds a stage from, registered as templates that
// read the packaged content data:
//   "chars/<id>"            a singer (sprite, animator, Character)
//   "maps/<song id>"        a stage (background, singers, judgement text, music
//                           and chart texts when it carries them, note mapping)
//   "notes/<theme>"         a note theme (NoteThemeData naming the three below)
//   "notes/<theme>-taparea" four lane receptors
//   "notes/<theme>-short", "notes/<theme>-long"   note boxes
//   "notes/wave-note"       the mapped note of stages with tags
//   "effects/touch"         the hit effect
//   "ui/healthbar"          the default health bar
#pragma once
#include <map>
#include <string>
#include <vector>

namespace nf {

class StageTemplates {
 public:
  /// Registers every template above for the content found in the assets
  /// folder. Safe to call again (re-registers).
  static void RegisterAll();
  /// Registers them once, leaving any path already registered alone (tests
  /// register their own small stages first).
  static void EnsureRegistered();
  /// The packaged pictures the stage at `stagePath` ("maps/<id>") draws: its
  /// background, its singers' sheets and icons, its judgement texts and its
  /// own note theme, for decoding them all at
  /// once before the templates ask for them one by one.
  static std::vector<std::string> PicturesOf(const std::string& stagePath);
  /// The backdrop picture of the stage at `stagePath`; "" when it has none.
  static std::string BackgroundOf(const std::string& stagePath);
  /// The pictures of the singer "chars/<id>": its sheet and icons.
  static std::vector<std::string> PicturesOfSinger(const std::string& id);
  /// The pictures of a note theme ("notes/<id>") or of one of its parts
  /// ("notes/<id>-taparea", "-short", "-long"); none for anything else.
  static std::vector<std::string> PicturesOfNotes(const std::string& notesPath);
  /// Adds the paths of `more` to `pictures`, each once; empty ones are skipped.
  static void AddPictures(std::vector<std::string>& pictures, std::vector<std::string> more);
  /// Ids found by the last RegisterAll.
  static const std::vector<std::string>& stageIds();
  static const std::vector<std::string>& singerIds();
  static const std::vector<std::string>& themeIds();
  /// Why the packaged "maps/<id>" could not be taken as a stage (it is not
  /// JSON); "" when it was, or when there is no such file.
  static std::string StageProblem(const std::string& id);
  /// The template of a stage that a loaded week pack carries, "packs/<week>/<id>"
  /// (its files are read through the pack's mounted folder). Registered on
  /// first use.
  static std::string PackStagePath(const std::string& weekId, const std::string& id);

 private:
  static void RegisterAll(bool keepExisting);
};

}  // namespace nf
