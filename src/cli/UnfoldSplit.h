#pragma once
// The batch tool's --split-nodes: the chain of face-model nodes is chosen on the first mesh part
// to unfold as node mode chooses it (a click per node: a node next to the chain is appended, any
// other is reached by the straightest walk over ridges), then the part is cut along it and its
// pieces take its place among the parts to unfold.
#include <string>
#include <vector>

#include "cli/UnfoldArguments.h"

class Assemblytyp;
class Partyp;

struct TzvUnfoldSplit {
  bool Done = false;  ///< a part was split
  int ChainLength = 0;  ///< nodes in the chain after the walks
  int Pieces = 0;
};

/// Splits when the options name a chain. False with a message (a usage error) when a node does
/// not exist or is given twice, a node cannot be reached, or the chain does not cut the part
/// into pieces; the caller writes nothing then.
bool SplitFirstPart(Assemblytyp& design, std::vector<Partyp*>& parts, const TzvUnfoldToolOptions& options,
                    TzvUnfoldSplit& split, std::string& error);

/// {"chain": n, "pieces": k}
std::string UnfoldSplitJson(const TzvUnfoldSplit& split);
