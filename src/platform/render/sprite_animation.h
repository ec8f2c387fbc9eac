#pragma once
// Flips the object's SpriteRenderer through a list of frames at a frame rate while enabled.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace hf {

class SpriteAnimation : public Component {
 public:
  std::vector<SpritePtr> frames;
  float frameRate = 12;  // frames per second
  bool loop = true;      // otherwise it stops on the last frame

  void OnStart() override;
  void OnFrame() override;

  // Back to the first frame.
  void Restart();
  int currentFrame() const { return current_; }
  // A non-looping animation that has shown its last frame for its full time.
  bool finished() const;

 private:
  void Show();
  float elapsed_ = 0;
  int current_ = 0;
};

}  // namespace hf
