#pragma once
// A headless battlefield for shell tests: real physics, a destructible ground, an explosion
// template, the cues the shells play, and the event log captured.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/audio_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "shells/bullet.h"
#include "shells/explosion.h"
#include "terrain/destructible_sprite.h"

namespace hf::test {

class ShellWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    rt.logs().SetCapture(true);
    rt.logs().SetKeepDebugLines(true);
    Runtime::BuildScope scope(rt);
    audio = rt.CreateObject("AudioManager")->AddComponent<AudioManager>();
    for (const char* cue : {"hit", "bubble", "buff"}) {
      Sound s;
      s.name = cue;
      s.clip = AudioClip::FromSamples(cue, std::vector<float>(24000, 0.1f), 8000);  // 3 s
      audio->sounds.push_back(s);
    }
    explosion = MakeTemplate("Explosion", [this](Runtime& r) {
      ++explosionsMade;
      GameObject* o = r.CreateObject("Explosion");
      o->tag = "Explosion";
      o->AddComponent<CircleCollider2D>()->SetTrigger(true);
      o->AddComponent<Explosion>();
      return o;
    });
  }

  AudioSource* Cue(const std::string& name) {
    for (const Sound& s : audio->sounds)
      if (s.name == name) return s.source();
    return nullptr;
  }

  // A solid ground sprite `w` x `h` pixels (100 per unit) centred on `centre`.
  DestructibleSprite* MakeGround(Vec3 centre, int w = 400, int h = 100, std::string tag = "Ground",
                                 std::string layer = "Ground") {
    GameObject* o = rt.CreateObject("Ground");
    o->tag = tag;
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(centre);
    TexturePtr tex = Texture::Create(w, h);
    std::vector<Color32> px(static_cast<size_t>(w * h), Color32{120, 200, 80, 255});
    tex->SetPixels32(px);
    tex->Apply();
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 100);
    // Its first outline is scene data; every crater retraces it.
    auto* poly = o->AddComponent<PolygonCollider2D>();
    const float hw = w / 200.0f, hh = h / 200.0f;
    const std::vector<Vec2> outline{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    poly->SetPathCount(1);
    poly->SetPath(0, outline);
    return o->AddComponent<DestructibleSprite>();
  }

  // A solid box standing in for a tank or any other obstacle.
  GameObject* MakeBox(const std::string& name, Vec3 centre, Vec2 size, std::string tag, std::string layer) {
    GameObject* o = rt.CreateObject(name);
    o->tag = tag;
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(centre);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }

  // A shell object of kind K fired with `v`; `extra` adds to it before its creation step runs.
  template <class K>
  K* MakeShell(Vec3 at, Vec2 v, int radius = 45, const std::function<void(GameObject*)>& extra = {},
               std::string layer = "Player") {
    Runtime::BuildScope scope(rt);
    GameObject* o = rt.CreateObject("Shell");
    o->tag = "Bullet";
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetVelocity(v);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    K* k = o->AddComponent<K>();
    k->explosionPrefab = explosion;
    k->explosionRadius = radius;
    k->velocity = Vec3{v.x, v.y, 0};
    if (extra) extra(o);
    return k;
  }

  std::vector<nlohmann::json> Impacts() { return rt.logs().CapturedOfType("impact"); }
  std::vector<GameObject*> Explosions() { return rt.FindWithTag("Explosion"); }
  // Opaque texture pixels left in the ground.
  static long SolidPixels(const DestructibleSprite* g) {
    long n = 0;
    for (const Color32& c : g->tex->GetPixels32()) n += c.a > 0;
    return n;
  }
  // Frames until the reference is gone, at most `limit`; -1 if it never went.
  template <class T>
  int FramesUntilGone(const Ref<T>& ref, int limit) {
    for (int i = 1; i <= limit; ++i) {
      rt.Frame(kDt);
      if (!ref) return i;
    }
    return -1;
  }

  Runtime rt;
  AudioManager* audio = nullptr;
  TemplateRef explosion;
  int explosionsMade = 0;
};

}  // namespace hf::test
