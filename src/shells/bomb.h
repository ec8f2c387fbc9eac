#pragma once
// Sits beside a Bullet: on touching the ground it cuts an extra crater of fixed size.
#include "platform/core/component.h"

namespace hf {

struct Contact;

class Bomb : public Component {
 public:
  static constexpr int kCraterRadius = 30;  // ground pixels

  void OnContact(const Contact& contact) override;

 private:
  bool done_ = false;  // its crater is cut once, at the first ground contact
};

}  // namespace hf
