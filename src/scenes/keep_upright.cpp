/*
 * Sets the world rotation to identity, whatever the parent's rotation is.
 */
#include "scenes/keep_upright.h"

#include "platform/core/transform.h"

namespace hf {

void KeepUpright::Level() { transform()->SetRotation(Quat{}); }

}  // namespace hf
