#pragma once
// A headless runtime with one screen canvas and injected pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"

namespace hf::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    rt.Service<InputSystem>().SetPollSdl(false);
    rt.Service<UiSystem>();
    canvasObject = rt.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override { Screen::SetSize(1280, 720); }

  // A widget of kind W on a new object under `parent` (the canvas by default), at canvas units
  // `x, y` (bottom-left corner from the canvas's bottom-left), `w` by `h`.
  template <class W>
  W* Add(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject* o = rt.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    W* wd = o->AddComponent<W>();
    wd->Place({0, 0}, {x, y}, {w, h});
    return wd;
  }
  // Records the four pointer events of a widget as "name.kind".
  void Record(Widget* w, const std::string& name) {
    w->onPointerDown.AddListener([this, name] { log.push_back(name + ".down"); });
    w->onPointerUp.AddListener([this, name] { log.push_back(name + ".up"); });
    w->onClick.AddListener([this, name] { log.push_back(name + ".click"); });
    w->onPointerExit.AddListener([this, name] { log.push_back(name + ".exit"); });
  }
  void Frame() { rt.Frame(1.0f / 60.0f); }
  void Tap(int id, Vec2 p) {
    InputInjector::PointerDown(id, p);
    Frame();
    InputInjector::PointerUp(id);
    Frame();
  }

  Runtime rt;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace hf::test
