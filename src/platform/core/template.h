#pragma once
// A template: a function that builds an object tree with its values. Copies are made with
// Runtime::Instantiate, which places the copy and then runs OnCreate of its components.
#include <functional>
#include <memory>
#include <string>

namespace hf {

class GameObject;
class Runtime;

struct Template {
  std::string name;
  std::function<GameObject*(Runtime&)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<GameObject*(Runtime&)> build) {
  return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace hf
