#pragma once
// A blast scorches the ground it has just cut: solid pixels within a few pixels of open air, near
// the blast, are darkened, so a crater has a visible rim on snow and sand alike (without it a
// crater shows only as a hole with the hills behind it). Only colours change, never which pixels
// are solid, so the ground's shape and collider are the destructible sprite's alone. The colours
// it darkens on the battle's kept picture are kept first (battle_ground_supply.h): the next battle
// on that picture shows none of this one's rims.
#include "platform/core/component.h"

namespace hf {

class CraterScorch : public Component {
 public:
  float reachPixels = 95;  // how far from the blast the rim is scorched, ground pixels
  float rimPixels = 9;     // how deep into the solid ground the darkening goes

  // The crater is cut in the frame of the impact, before this blast starts.
  void OnStart() override;
};

}  // namespace hf
