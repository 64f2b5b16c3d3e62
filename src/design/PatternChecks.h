#pragma once
// Whether unfolded patterns can be cut as they are: faces that lie upside down (they overlap
// their neighbours), places where a pattern's outline crosses itself, and faces strained beyond
// the allowed strain ("Mesh Strain Limit"). The pattern page shows the counts with the remedies.

#include <vector>

#include "design/PatternOutline.h"

class Assemblytyp;
class MeshPatternPartyp;

struct TzvPatternChecks {
  int Flipped = 0;      // faces upside down
  int Crossings = 0;    // pairs of outline sides that cross
  int BeyondLimit = 0;  // faces with a side strained beyond the limit
  int NotDisc = 0;      // patterns whose mesh had to be cut to lie flat and was not
  int UnevenSeams = 0;  // seams whose two sides differ by more than the allowed strain
  bool Clean() const { return Flipped == 0 && Crossings == 0 && BeyondLimit == 0 && UnevenSeams == 0; }
  TzvPatternChecks& operator+=(const TzvPatternChecks& other);
};

/// Pairs of sides of the outline's border loops that cross (sides of one loop that meet at a
/// shared corner do not count; touching without crossing does not count). O(sides) for
/// outlines whose sides are of similar length.
int CountOutlineCrossings(const TzvPatternOutline& outline);

/// The checks of one unfolded pattern part (all zero before its first unfold).
TzvPatternChecks CheckPattern(const MeshPatternPartyp& pattern, double strainLimit);
/// The sum over the design's pattern parts.
TzvPatternChecks CheckPatterns(const Assemblytyp& design, double strainLimit);
