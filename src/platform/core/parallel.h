#pragma once
// A few threads kept for the run, for whole-picture work inside a frame whose parts do not depend
// on each other (the bands of rows of a battle ground's picture). The calling thread works too,
// and the call returns once every part is done, so the work stays inside the frame that asked
// for it, only shorter. Which thread takes which part changes from run to run: a part must write
// only what is its own (its rows), so the result never depends on it.
#include <functional>

namespace hf::Parallel {

// How many threads For works on at once, the caller's included: up to 4, never more than the
// machine has (1 where there are no threads to be had, and For then runs every part in turn).
int Lanes();

// Makes the kept threads now (at a scene load), so the first For in a frame does not pay for it.
void Start();

// Calls part(k) once for each k in [0, parts), spread over Lanes() threads; returns when all
// have returned. Not to be called from inside a part.
void For(int parts, const std::function<void(int)>& part);

}  // namespace hf::Parallel
