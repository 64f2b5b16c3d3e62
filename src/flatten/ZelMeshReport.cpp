// Reports of the flat mesh and its nodes, and the mesh's change signal.

#include <string>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshSettings.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"

// Writes the flat mesh's settings and state as labelled lines on a report stream, and signals its
// change listeners. The abstract mesh reports its thickness, curvature, passes and unfold type,
// turning the numeric choices into translated labels. The flat mesh reports its vertex count and
// the fixed headers of the mesh, residual strain and distance sections. Each 2D node reports its
// strain as a percentage, its flat position and its ideal count and level. RaiseChanged sends
// SignalChanged with its two integers as arguments.
void TzvMESHAbstractMesh::RaiseChanged(int a, int b) { Emit(SignalChanged, TzvArguments::Of(a, b)); }

void TzvMESHAbstractMesh::ReportOptions(TzvStream& report) const {
  auto label = [](TzvTextKey key) { return ZelText(key) + ": "; };
  report.WriteFloat(label(TzvTextKey::THICKNESS_MESH_STR), Thickness(), true);
  report.WriteBoolean(label(TzvTextKey::CURVATURE_MESH_STR), Curvature(), true);
  // Only 0 and 1 have their own labels; any other value, negative ones included, gets the extended
  // label.
  const TzvTextKey passes = Passes() == 0   ? TzvTextKey::PASSES_SINGLE_MESH_STR
                            : Passes() == 1 ? TzvTextKey::PASSES_MEDIUM_MESH_STR
                                            : TzvTextKey::PASSES_EXTENDED_MESH_STR;
  report.WriteLine(label(TzvTextKey::PASSES_MESH_STR) + ZelText(passes));
  // Only 0 means 3D to 2D; every other value reports as 2D to 3D.
  const TzvTextKey unfold = UnfoldType() == 0 ? TzvTextKey::UNFOLD_3DTO2D_MESH_STR : TzvTextKey::UNFOLD_2DTO3D_MESH_STR;
  report.WriteLine(label(TzvTextKey::UNFOLD_MESH_STR) + ZelText(unfold));
}

void TzvMESHFlatMesh::ReportOptions(TzvStream& report) const { report.WriteInteger("Mesh Vertices:", NodeCount(), true); }

void TzvMESHFlatMesh::ReportMesh(TzvStream& report) const {
  report.WriteLine("REPORT MESH");
  report.WriteLine("COMPLETE");
}

void TzvMESHFlatMesh::ReportResidualStrain(TzvStream& report) const {
  report.WriteLine("RESIDUAL STRAIN");
  // The multiplier comes from the global settings, not from this mesh's own options.
  report.WriteFloat("Multiply: ", MeshSettings::StrainMagnify(), true);
  report.WriteLine("COMPLETE");
}

void TzvMESHFlatMesh::ReportDistances(TzvStream& report) const {
  report.WriteLine("DISTANCES");
  report.WriteLine("COMPLETE");
}

// Strain is a fraction, so 0.025 is written as 2.5.
void TzvMESH2DNode::ReportStrain(TzvStream& report) const { report.WriteFloat("   Strain(%) ", Strain() * 100, true); }

void TzvMESH2DNode::ReportPosition(TzvStream& report) const {
  const TmvPoint p = FlatPosition();
  // Indent and Outdent must stay paired, or every later line of the report keeps the extra indent.
  report.Indent();
  report.WriteFloat("X: ", p.x, true);
  report.WriteFloat("Y: ", p.y, true);
  report.Outdent();
}

void TzvMESH2DNode::ReportIdeals(TzvStream& report) const {
  report.Indent();
  report.WriteInteger("Ideals: ", ReceivedCount(), true);
  report.WriteInteger("Level: ", Level, true);
  report.Outdent();
}
