#pragma once
// Every living component of one kind, in the order they were made. For the few kinds the battle
// looks up every frame (tanks, the plane, crates): reading this short list replaces a search of
// every object in the scene. A kind joins by deriving from `KindRoster<Kind>` beside `Component`;
// a component enters the list when it is made and leaves it when it is destroyed, so the list
// never holds a dangling pointer.
#include <algorithm>
#include <vector>

namespace hf {

template <class Kind>
class KindRoster {
 public:
  // In the order made; components of every runtime alive (callers pick theirs by runtime).
  static const std::vector<Kind*>& All() { return List(); }

 protected:
  KindRoster() { List().push_back(static_cast<Kind*>(this)); }
  ~KindRoster() { std::erase(List(), static_cast<Kind*>(this)); }
  KindRoster(const KindRoster&) = delete;
  KindRoster& operator=(const KindRoster&) = delete;

 private:
  static std::vector<Kind*>& List() {
    static std::vector<Kind*> list;
    return list;
  }
};

}  // namespace hf
