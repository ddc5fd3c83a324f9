// One note of a chart section, as the chart reader builds it and the music
// clock hands it out.
#pragma once

namespace nf {

/// A note of a chart section; `isTaken` marks the group it heads as handed out.
struct NoteInfo {
  float startTime = 0;
  int noteId = 0;
  float volume = 0;
  float length = 0;
  int offsetTime = 0;
  float subSizeY = 0;
  bool isTaken = false;
  bool isTakenForTest = false;

  NoteInfo() = default;
  NoteInfo(int noteId, float volume, float startTime, float length, int offsetTime = 0, float subSizeY = 0)
      : startTime(startTime),
        noteId(noteId),
        volume(volume),
        length(length),
        offsetTime(offsetTime),
        subSizeY(subSizeY) {}

  void ResetTaken() {
    isTaken = false;
    isTakenForTest = false;
  }
};

}  // namespace nf
