#pragma once

namespace mogu {

class GameObj;

// The collision pass: refreshes every object's world transform from the root, buckets area
// objects into a spatial hash grid of `cellSize` pixels and raises "collideUpdate" on both
// objects of every overlapping pair (the later-visited object first).
void checkFrame(GameObj& root, double cellSize);

} // namespace mogu
