// A file dropped on the window reaches the game as an event with its path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace nf {
namespace {

TEST(FileDrop, EachDroppedFileIsRaisedOnceWithItsPath) {
  std::vector<std::string> got;
  int owner = 0;
  Input::fileDropped().Add([&](const std::string& p) { got.push_back(p); }, &owner);
  Input::Internal::FileDropped("/music/my song.mp3");
  Input::Internal::FileDropped("/music/second.ogg");
  Input::fileDropped().RemoveAll(&owner);
  Input::Internal::FileDropped("/music/unheard.wav");
  EXPECT_EQ(got, (std::vector<std::string>{"/music/my song.mp3", "/music/second.ogg"}));
}

}  // namespace
}  // namespace nf
