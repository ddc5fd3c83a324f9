// Sprite-frame clips and the state machine that plays them, read from our
// JSON controller format:
//   atlas          packaged path of the XML atlas whose frames the clips name
//   pivot, pixelsPerUnit   optional: frame pivot (in the untrimmed frame) and scale
//   parameters     [{name, type: trigger|bool|int|float, default}]
//   defaultState   state entered first (else the first state)
//   clips          {name: {frames: [frame names], fps, loop}}
//   states         [{name, clip, speed, speedParameter?, events: [{time (0..1 of
//                  the clip), function, int, float, string}]}]
//   transitions    [{from: state|"any", to, conditions: [{param, mode, value}],
//                  hasExitTime, exitTime}]
// A state's speed is `speed` times the float parameter `speedParameter` when set.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace nf {

class SpriteAtlas;

/// Frames shown one after another at `frameRate` frames a second.
class AnimationClip {
 public:
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;  // null where the atlas lacked a frame
  float frameRate = 12;
  bool loop = false;

  /// Seconds for one pass; 1 for a clip without frames (as an empty state lasts).
  float length() const;
  /// The frame shown at a normalised time (wraps when looping, else holds the last).
  std::shared_ptr<Sprite> FrameAt(float normalizedTime) const;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// An animation event: calls the handler named `function` when the state's
/// clip passes `time` (0..1 of one pass).
struct AnimationEvent {
  float time = 0;
  std::string function;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  std::string speedParameter;
  std::vector<AnimationEvent> events;  // sorted by time
};

enum class AnimatorConditionMode { Trigger, True, False, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into parameters; -1 never holds
  AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
  float value = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state, counted over every pass
};

/// Shared, read-only description; each Animator keeps its own parameter values.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::map<std::string, std::shared_ptr<AnimationClip>> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;
  std::shared_ptr<SpriteAtlas> atlas;

  /// Packaged controller by path without extension (".json"); cached, so
  /// animators loading the same path share it. Null and a log line on failure.
  static std::shared_ptr<AnimatorController> Load(std::string_view packagedPath);
  /// Reads a controller; frames come from `atlas` when given, else from the
  /// atlas the text names. Null (with `error`) for text that is not a
  /// controller; unknown frames, clips or parameters are logged and skipped.
  static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string* error = nullptr,
                                                   std::shared_ptr<SpriteAtlas> atlas = nullptr);

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view paramName) const;
  std::shared_ptr<AnimationClip> FindClip(std::string_view clipName) const;
};

}  // namespace nf
