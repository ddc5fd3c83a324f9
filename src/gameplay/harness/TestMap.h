// Developer harness: starts a free-play match of one stage without the menus.
#pragma once
#include <string>

#include "engine/core/Task.h"
#include "foundation/SingletonComponent.h"

namespace nf {

class TestMap : public SingletonComponent<TestMap> {
 public:
  /// The stage to play, by its id (the stage template "maps/" + id); its id
  /// must be a song id of the level controller's list.
  std::string mapData;
  /// False when the caller loads the game scene itself (the importer shows
  /// the load's progress).
  bool loadsScene = true;

  /// The live harness, or null (never creates one).
  static TestMap* Current();

 protected:
  void Start() override;

 private:
  Task Begin();
};

}  // namespace nf
