/*
 * Owns a scene object's components and finds them by type. AddComponent builds a component, and
 * Attach then sets its owner, stores it and reports it to the runtime, in that order. The searches
 * walk the components in the order they were added, and the one through children follows the
 * transform tree. Scheduled calls are tied to the object by its life token.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and the components it owns.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace hf {

class Runtime;

class GameObject {
 public:
  GameObject(Runtime& rt, std::string name);
  // Marks the life token dead first and then destroys the components, last added first, so they
  // can tell that their object is going.
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Runtime& runtime() const { return *runtime_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on) {
    // Setting the same value again returns early and notes no change.
    if (on == active_) return;
    active_ = on;
    Transform::NoteChange();
  }
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Removal requested (it happens at the end of the frame); the object still works until then.
  bool destroyRequested() const { return destroyRequested_; }
  bool keepAcrossLoads() const { return keepAcrossLoads_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    // The constructor runs before the component has an owner, so it must not use gameObject(),
    // transform() or runtime(); OnCreate is the place for that. The returned pointer is not owned
    // by the caller.
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    // The cast also matches kinds derived from T; with several matches the first one added wins.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    // Checked again at each level, so an inactive child is passed over together with everything
    // below it.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  void Attach(std::unique_ptr<Component> c);

  Runtime* runtime_;
  // Shared, so whoever holds it can still read it after the object is gone.
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyRequested_ = false;
  bool keepAcrossLoads_ = false;
};

}  // namespace hf
