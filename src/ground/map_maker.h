#pragma once
// Gives a spline-shaped ground a new hilly top every time it is first enabled: five control points
// with random whole-number positions go in after the template's point 1, each smoothed so the
// outline passes through it without a corner. The template's point 1 is the left end of the top
// edge (x below -20) and its point 2 the right end (x above 19).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class SpriteShapeController;
class Spline;

class MapMaker : public Component {
 public:
  // Which ground of the battle this is, for the event log's ground line (scene data).
  int map = -1;
  // Scene data, set while the scene is being built: make the new outline when the component is
  // created (once the scene is built) rather than at its first frame, so that the ground's
  // picture can be made at the scene's load too. Nothing draws from the random source between
  // the two, so the outline is the same; its log lines and event-log line still come at the
  // first frame.
  bool buildAtCreate = false;

  void OnCreate() override;
  void OnStart() override;

  // Edits the outline by a list of points given from right to left (at least three): inserts each
  // into the first gap of the outline that takes it and removes the old points between the first
  // and the third given point. Nothing in the game calls it.
  void DestructibleGround(const std::vector<Vec2>& DesPoints);

  // Index arithmetic on a closed list of points.
  static int Mod(int x, int m);
  static int NextIndex(int index, int pointCount);
  static int PreviousIndex(int index, int pointCount);

 private:
  // The new outline (once), then its report at the first frame.
  void Build();
  void Report();
  void Note(std::string line);
  void CreateGround();
  void Smoothen(SpriteShapeController* sc, int pointIndex);
  void ViewA();
  // Inserts, logging a refusal instead of letting a bad template stop the battle.
  bool Insert(int index, Vec3 position);

  SpriteShapeController* ssc = nullptr;
  Spline* s = nullptr;
  bool built_ = false;
  bool madeOutline_ = false;
  std::vector<std::string> notes_;  // the build's log lines, written by Report
};

}  // namespace hf
