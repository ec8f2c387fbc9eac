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
  // Read only once the components are whole: the list itself holds the roster part of each,
  // since a component is not yet of its kind while the roster part is being made.
  template <class Visit>
  static void ForEach(Visit&& visit) {
    for (KindRoster* r : List()) visit(static_cast<Kind*>(r));
  }

 protected:
  KindRoster() { List().push_back(this); }
  ~KindRoster() { std::erase(List(), this); }
  KindRoster(const KindRoster&) = delete;
  KindRoster& operator=(const KindRoster&) = delete;

 private:
  static std::vector<KindRoster*>& List() {
    static std::vector<KindRoster*> list;
    return list;
  }
};

}  // namespace hf
