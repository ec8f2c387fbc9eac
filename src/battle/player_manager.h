#pragma once
// The round scheduler: builds the roster (the human's tank first, then computer tanks,
// enemies and allies by turns) and hands out one turn per round, round mod roster length.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace hf {

class GameObject;

class PlayerManager : public Component {
 public:
  static inline Ref<PlayerManager> instance;

  // Scene data.
  Ref<GameObject> player;            // the human's tank, already in the scene
  std::vector<TemplateRef> firends;  // ally templates, used first to last
  std::vector<TemplateRef> enemys;   // enemy templates, used first to last
  TemplateRef plane;                 // the air-drop plane
  // Hot-seat battles: the enemy and ally places played by people, used as the two lists above.
  std::vector<TemplateRef> personEnemys;
  std::vector<TemplateRef> personFirends;

  void OnCreate() override;
  void OnStart() override;

  // Starts the next round: drops a destroyed tank found at the turn index, checks for the end
  // of the battle and gives the picked tank its turn.
  void BeginRound();
  // One more round start, `s` seconds from now. Calls add up; none cancels another.
  void WaitForRound(float s);

  // Read-only views for tools and tests.
  const std::vector<Ref<GameObject>>& roster() const { return players; }
  int round() const { return round_; }
  int playerNum() const { return playerNum_; }
  // Round starts asked for and not yet run.
  int pendingRounds() const { return pendingRounds_; }

  // The tanks fall onto the ground from their start positions; by this time every one stands,
  // save one still on its way down: a new outline can raise a crest beside a sheer drop under a
  // start position, and a tank that lands there topples over and falls the rest of the way.
  // Such a tank is looked at again until it is down or at rest, for at most kLateSettleTime more.
  static constexpr float kSettleTime = 2;
  static constexpr float kLateSettleTime = 3;
  static constexpr float kAtRestSpeed = 0.3f;  // units a second: slower than this, a tank is not falling

 private:
  void CreateBot();
  // A hot-seat battle: who plays which place, from the match settings; empty otherwise.
  std::vector<int> personAt_;
  // Makes a copy at `place` a person's tank, sharing the human's controls and guide.
  void MakePerson(GameObject* copy, int person);
  void CheckPlayer();
  void CreatePlane();
  // Writes to the event log where every tank stands, whether it stands on the ground and
  // whether it is still moving.
  void ReportStanding();
  // The same for the tanks that were still falling at the first report, once each is down or at
  // rest (or the late time is up).
  void ReportLateStanding();
  // An entry that takes no more turns: its object is gone, or it is a wreck about to go.
  static bool Gone(const Ref<GameObject>& entry);

  int round_ = 0;                        // round starts so far: the number of the next round
  std::vector<Ref<GameObject>> players;  // turn order; destroyed entries stay until a round lands on them
  int playerNum_ = 0;                    // the modulus of the turn order
  int pendingRounds_ = 0;
  std::vector<Ref<GameObject>> settling_;  // still falling at the first standing report
  int lateChecks_ = 0;
};

}  // namespace hf
