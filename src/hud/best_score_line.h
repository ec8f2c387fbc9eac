#pragma once
// The results screen's line about the best score: the best of all battles, and a mark when this
// battle has just beaten it. Reads the record before the results screen offers it the new score.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Text;

class BestScoreLine : public Component {
 public:
  Ref<Text> best;       // "最高分：" and the best score after this battle
  Ref<Text> newRecord;  // shown only when this battle set the record

  // Must start before the results controller (create it first), which stores the new score.
  void OnStart() override;
};

}  // namespace hf
