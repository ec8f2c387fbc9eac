#pragma once
// Scene 2, the results screen: the landscape of the ground just played, a card with the outcome
// ("Title"), the score ("ScoreText") and a closing line ("KillnumText"), and the controls
// "HomeButton" and "RestartButton".
namespace hf {

class Runtime;

void BuildResultsScene(Runtime& rt);

}  // namespace hf
