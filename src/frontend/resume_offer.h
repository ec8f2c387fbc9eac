#pragma once
// A battle the program was stopped in (closed, killed, the page reloaded) can be taken up again
// where it was: the program finds its replay at start-up and offers it; the menu shows a control
// for it while offered, and a press asks for it. The program takes the request between frames.
namespace hf {

class ResumeOffer {
 public:
  static bool offered();
  static void Offer(bool on);
  // The menu's control: asks for the offered battle (and withdraws the offer).
  static void Request();
  // True once after a request.
  static bool TakeRequest();
};

}  // namespace hf
