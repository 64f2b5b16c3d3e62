// The flatten settings, read from the global variables.

#include "flatten/ZelMeshSettings.h"

#include "foundation/ZelOptions.h"

namespace MeshSettings {
namespace {
// Each getter below goes back to the shared option instance on every call and keeps no value of
// its own, so a changed variable shows at the next call.
TzvOptionVariables& Vars() { return TzvOptionVariables::Instance(); }
}  // namespace

double Thickness() { return Vars().MeshThickness.Value(); }
bool Curvature() { return Vars().MeshCurvature.Value(); }
int Passes() { return Vars().MeshPasses.Value(); }
int UnfoldType() { return Vars().MeshUnfoldType.Value(); }
bool Relaxation() { return Vars().MeshRelaxation.Value(); }
bool AutoCut() { return Vars().MeshAutoCut.Value(); }
bool AutoPieces() { return Vars().MeshAutoPieces.Value(); }
double StrainLimit() { return Vars().MeshStrainLimit.Value(); }
int NodeIterations() { return Vars().MeshNodeIterations.Value(); }
double DampingFactor() { return Vars().MeshDampingFactor.Value(); }
int StrainValue() { return Vars().MeshStrainValue.Value(); }
double StrainMagnify() { return Vars().MeshStrainMagnify.Value(); }
bool DrawLines() { return Vars().DrawMeshLines.Value(); }
bool DrawBorder() { return Vars().DrawMeshBorder.Value(); }
bool DrawIdeals() { return Vars().DrawMeshIdeals.Value(); }
bool DrawPeaks() { return Vars().DrawMeshPeaks.Value(); }
bool DrawStrain() { return Vars().DrawMeshStrain.Value(); }
bool DrawPattern() { return Vars().DrawMeshPattern.Value(); }
bool DrawStrainMap() { return Vars().DrawMeshStrainMap.Value(); }

// The pointers point into the shared instance. Callers that read the array by position depend on
// this order: lines, ideals, border, peaks, strain, pattern. The strain map option is not one of
// the six.
std::array<TzvGlobalVariable*, 6> DrawOptions() {
  TzvOptionVariables& v = Vars();
  return {&v.DrawMeshLines, &v.DrawMeshIdeals, &v.DrawMeshBorder, &v.DrawMeshPeaks, &v.DrawMeshStrain, &v.DrawMeshPattern};
}

}  // namespace MeshSettings
