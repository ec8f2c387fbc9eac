#include "platform/core/game_object.h"

#include "platform/core/runtime.h"

namespace hf {

GameObject::GameObject(Runtime& rt, std::string n) : name(std::move(n)), runtime_(&rt) {}

GameObject::~GameObject() {
  token_->alive = false;
  // Components go in reverse order of addition (a body after the colliders added to it).
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->active_) return false;
  return true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  runtime_->ComponentAdded(raw);
}

}  // namespace hf
