#pragma once
// Automatic cut: opens a face model that is not a disc so that it can lie flat.
//
// A surface with several borders (a tube, a funnel, a sheet with holes) has its
// borders joined one after another by the shortest path along the ridges from the
// first border to the nearest other border, through inner nodes only. A closed surface
// is opened along the shortest path from one node to the node farthest from it
// (a surface with handles would need more than that; it stays closed after that cut
// and is reported as not a disc).
//
// Every cut is a node chain run through the separate splitter, exactly as a chain
// chosen in node mode: its ridges are separated and the nodes along it split.

#include <vector>

class TzvFACModel;

struct TzvFACAutoCutResult {
  // The node chains cut, in order; each as face-model node indexes at the time of
  // its cut (the cut itself adds nodes at the end of the model's list).
  std::vector<std::vector<int>> Chains;
  bool Disc = false;  // the model has one border afterwards
};

// O(cuts * (nodes + ridges) log nodes)
TzvFACAutoCutResult CutToDisc(TzvFACModel& model);
