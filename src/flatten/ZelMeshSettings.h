#pragma once
// The global settings the flat mesh and the flattener read, in one place.

#include <array>

class TzvGlobalVariable;

namespace MeshSettings {

double Thickness();      // "Mesh Thickness"
bool Curvature();        // "Mesh Curvature"
int Passes();            // "Mesh Passes"
int UnfoldType();        // "Mesh Unfold Type"
bool Relaxation();       // "Mesh Relaxation"
bool AutoCut();          // "Mesh Auto Cut"
bool AutoPieces();       // "Mesh Auto Pieces"
double StrainLimit();    // "Mesh Strain Limit"
int NodeIterations();    // "Mesh Node Iterations"
double DampingFactor();  // "Mesh Damping Factor"
int StrainValue();       // "Mesh Strain Value"
double StrainMagnify();  // "Mesh Strain Magnify"
bool DrawLines();        // "Draw Mesh Lines"
bool DrawBorder();       // "Draw Mesh Border"
bool DrawIdeals();       // "Draw Mesh Ideals"
bool DrawPeaks();        // "Draw Mesh Peaks"
bool DrawStrain();       // "Draw Mesh Strain"
bool DrawPattern();      // "Draw Mesh Pattern"
bool DrawStrainMap();    // "Draw Mesh Strain Map"

// The six mesh draw options whose changes a flat mesh follows.
std::array<TzvGlobalVariable*, 6> DrawOptions();

}  // namespace MeshSettings
