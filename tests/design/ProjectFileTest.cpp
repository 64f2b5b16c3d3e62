// Projects: the whole work of a mesh design window saved and read back exactly, newer files
// refused, damaged files refused without harm, and the importer reading a project as a model.
#include "design/ProjectFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../flatten/FaceModelFixtures.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "design/MeshPartSplit.h"
#include "design/MeshPatternPart.h"
#include "design/SeamPartners.h"
#include "design/UnfoldDesign.h"
#include "facemodel/ZelFaceModelCheck.h"
#include "layout/LayoutNest.h"

using fixtures::Grid;
using fixtures::NodeAt;
using fixtures::OpenRidgeCount;

namespace {

double Wave(double x, double y) { return 0.4 * std::sin(x * 0.7) + 0.2 * std::cos(y * 0.9); }

MeshPartyp* Mesh(Assemblytyp& design, int index) { return dynamic_cast<MeshPartyp*>(design.Part(index)); }
MeshPatternPartyp* Pattern(Assemblytyp& layout, int index) { return dynamic_cast<MeshPatternPartyp*>(layout.Part(index)); }

// A mesh design worked on as a user would: a curved sheet cut into two pieces, one piece with
// a face deleted and its own flatten and draw settings, a flat sheet with a slit that leaves it
// in one piece (a seam: its faces stay side by side, the ridges between them open), a chosen
// node left on it; unfolded, one pattern moved, one turned, one duplicated.
struct Work {
  std::unique_ptr<Assemblytyp> design = std::make_unique<Assemblytyp>();
  std::unique_ptr<LayoutAssemblytyp> layout;
  int seamOpenRidges = 0;

  void Build() {
    design->AddPart(std::make_unique<MeshPartyp>(Grid(8, 6, {}, Wave)));
    design->AddPart(std::make_unique<MeshPartyp>(Grid(4, 4)));
    MeshPartyp* sheet = Mesh(*design, 1);
    sheet->Patterns().ToggleNode(NodeAt(sheet->FaceModel(), 3, 0));
    sheet->Patterns().ToggleNode(NodeAt(sheet->FaceModel(), 3, 6));
    EXPECT_EQ(SplitMeshPart(*design, *sheet).Outcome, TzvMeshSplitOutcome::Split);
    ASSERT_EQ(design->Count(), 3);  // the flat sheet, then the two pieces

    MeshPartyp* flat = Mesh(*design, 1);
    const int closedOpen = OpenRidgeCount(flat->FaceModel());
    flat->Patterns().ToggleNode(NodeAt(flat->FaceModel(), 0, 2));
    flat->Patterns().ToggleNode(NodeAt(flat->FaceModel(), 2, 2));
    EXPECT_EQ(SplitMeshPart(*design, *flat).Outcome, TzvMeshSplitOutcome::OnePiece);
    seamOpenRidges = OpenRidgeCount(Mesh(*design, 1)->FaceModel());
    EXPECT_GT(seamOpenRidges, closedOpen);
    Mesh(*design, 1)->Patterns().ToggleNode(NodeAt(Mesh(*design, 1)->FaceModel(), 1, 1));

    MeshPartyp* piece = Mesh(*design, 2);
    piece->Patterns().ToggleFace(piece->FaceModel().FaceAt(0));
    piece->Patterns().DeleteChosenFaces();
    piece->Patterns().Options.Passes = 2;
    piece->Patterns().Options.Curvature = true;
    piece->SetDrawMode(MeshPartyp::DrawLocal);
    piece->SetDrawFlag(MeshPartyp::DrawMeshLinesBit, true);

    layout = UnfoldDesign(*design, nullptr, nullptr);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->Count(), 3);
    Pattern(*layout, 1)->ApplyTransform(Translation(12.5, -3.0, 0.0));
    Pattern(*layout, 2)->ApplyTransform(RotationZ(0.6));
    layout->AddPart(Pattern(*layout, 3)->Clone());
    Pattern(*layout, 4)->ApplyTransform(Translation(0.0, 40.0, 0.0));
  }

  std::string Bytes() const {
    return WriteProject("sheet.obj", *design, {{"Pattern 1", layout.get(), TzvProjectPageGrid{3, 2, 297.0, 210.0}, true}});
  }
};

std::string WorkBytes() {
  Work work;
  work.Build();
  return work.Bytes();
}

// Every face corner, ridge pairing and node fan in model order.
void ExpectSameModel(TzvFACModel& a, TzvFACModel& b) {
  ASSERT_EQ(a.FaceCount(), b.FaceCount());
  ASSERT_EQ(a.RidgeCount(), b.RidgeCount());
  ASSERT_EQ(a.NodeCount(), b.NodeCount());
  EXPECT_EQ(a.BorderCount(), b.BorderCount());
  for (int i = 0; i < a.FaceCount(); ++i) {
    ASSERT_EQ(a.FaceAt(i)->PointCount(), b.FaceAt(i)->PointCount());
    for (int k = 0; k < a.FaceAt(i)->PointCount(); ++k)
      EXPECT_TRUE(SamePoint(a.FaceAt(i)->GetPosition(k), b.FaceAt(i)->GetPosition(k)));
  }
  for (int i = 0; i < a.RidgeCount(); ++i) {
    EXPECT_EQ(a.RidgeAt(i)->IsOpen(), b.RidgeAt(i)->IsOpen());
    EXPECT_EQ(a.RidgeAt(i)->FirstFace()->Index(), b.RidgeAt(i)->FirstFace()->Index());
    EXPECT_EQ(a.RidgeAt(i)->StartNode()->Index(), b.RidgeAt(i)->StartNode()->Index());
    EXPECT_EQ(a.RidgeAt(i)->EndNode()->Index(), b.RidgeAt(i)->EndNode()->Index());
  }
  for (int i = 0; i < a.BorderCount(); ++i) {
    ASSERT_EQ(a.BorderAt(i)->RidgeEndCount(), b.BorderAt(i)->RidgeEndCount());
    for (int k = 0; k < a.BorderAt(i)->RidgeEndCount(); ++k)
      EXPECT_EQ(a.BorderAt(i)->RidgeEnd(k)->RidgeIndex(), b.BorderAt(i)->RidgeEnd(k)->RidgeIndex());
  }
  TzvFACCheckOptions edited;
  edited.Connected = false;
  edited.Sorted = false;
  EXPECT_EQ(FACCheckModel(a, edited), FACCheckModel(b, edited));
}

// The dome of the sample library cut into automatic pieces at 3 % (a per-part setting), one
// piece duplicated, then nested on sheets a little larger than the largest piece.
struct PieceWork {
  std::unique_ptr<Assemblytyp> design;
  std::unique_ptr<LayoutAssemblytyp> layout;
  TzvProjectNest nest;

  void Build() {
    const std::filesystem::path file =
        std::filesystem::path(OVENNA_FIXTURES).parent_path().parent_path() / "Library" / "dome.stl";
    TzvMeshDesignImporter importer;
    ASSERT_TRUE(importer.ImportFile(file.string(), design)) << importer.FailureText();
    MeshPartyp* dome = Mesh(*design, 1);
    dome->LocalOptions().LocalOptions = 1;
    dome->LocalOptions().AutoPieces = true;
    dome->LocalOptions().StrainLimit = 0.03;
    layout = UnfoldDesign(*design, nullptr, nullptr);
    ASSERT_TRUE(layout);
    ASSERT_GE(layout->Count(), 3);
    layout->AddPart(Pattern(*layout, 2)->Clone());
    const TmvVector largest = layout->LargestPartSize();
    nest.Options.SheetWidth = 1.3 * std::max(largest.x, largest.y);
    nest.Options.SheetHeight = nest.Options.SheetWidth;
    nest.Options.Spacing = 2.0;
    const LayoutNestReport report = NestLayout(*layout, nest.Options, {}, 1);
    ASSERT_TRUE(report.Unplaced.empty());
    ASSERT_GE(report.Material.size(), 2u) << "the pieces fill more than one sheet";
    nest.Sheets = report.Material;
  }

  std::string Bytes() const {
    return WriteProject("dome.stl", *design, {{"Pattern 1", layout.get(), TzvProjectPageGrid{}, false, nest}});
  }
};

// The sheet a pattern lies on (its box inside the sheet's), -1 on none.
int SheetOf(const Partyp& part, const std::vector<NestBox>& sheets) {
  const TzvExtents box = part.Extents();
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (box.Min.x >= sheets[i].MinX - 1e-6 && box.Max.x <= sheets[i].MaxX + 1e-6 && box.Min.y >= sheets[i].MinY - 1e-6 &&
        box.Max.y <= sheets[i].MaxY + 1e-6)
      return static_cast<int>(i);
  return -1;
}

void ExpectSameSide(const TzvSeamSide& a, const TzvSeamSide& b) {
  EXPECT_EQ(a.Piece, b.Piece);
  EXPECT_EQ(a.Loop, b.Loop);
  EXPECT_EQ(a.Nodes, b.Nodes);
  EXPECT_EQ(a.FlatLength, b.FlatLength);
}

}  // namespace

TEST(ProjectFile, ReadingGivesBackTheWholeWorkExactly) {
  Work work;
  work.Build();
  ASSERT_FALSE(HasFatalFailure());
  const std::string bytes = work.Bytes();
  TzvProject project;
  std::string error;
  ASSERT_TRUE(ReadProject(bytes, "work.ovenna", project, error)) << error;
  EXPECT_EQ(project.Version, kProjectVersion);
  EXPECT_EQ(project.ModelFile, "sheet.obj");

  Assemblytyp& design = *project.Design;
  ASSERT_EQ(design.Count(), work.design->Count());
  for (int i = 1; i <= design.Count(); ++i) {
    MeshPartyp* saved = Mesh(*work.design, i);
    MeshPartyp* read = Mesh(design, i);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ID(), saved->ID());
    EXPECT_EQ(read->DrawMode(), saved->DrawMode());
    EXPECT_EQ(read->DrawFlags(), saved->DrawFlags());
    EXPECT_EQ(read->Patterns().Options.Passes, saved->Patterns().Options.Passes);
    EXPECT_EQ(read->Patterns().Options.Curvature, saved->Patterns().Options.Curvature);
    ASSERT_EQ(read->Patterns().NodeCount(), saved->Patterns().NodeCount());
    for (int k = 0; k < read->Patterns().NodeCount(); ++k)
      EXPECT_EQ(read->Patterns().Node(k)->Index(), saved->Patterns().Node(k)->Index());
    ExpectSameModel(saved->FaceModel(), read->FaceModel());
  }
  // The seam stays open: a model rebuilt from its faces would have closed it again.
  EXPECT_EQ(OpenRidgeCount(Mesh(design, 1)->FaceModel()), work.seamOpenRidges);

  ASSERT_EQ(project.Layouts.size(), 1u);
  const TzvProjectLayout& layout = project.Layouts.front();
  EXPECT_EQ(layout.Caption, "Pattern 1");
  EXPECT_TRUE(layout.OwnWindow);
  ASSERT_TRUE(layout.Grid);
  EXPECT_EQ(layout.Grid->Wide, 3);
  EXPECT_EQ(layout.Grid->High, 2);
  EXPECT_EQ(layout.Grid->PageWidth, 210.0);
  ASSERT_EQ(layout.Layout->Count(), 4);
  for (int i = 1; i <= 4; ++i) {
    MeshPatternPartyp* saved = Pattern(*work.layout, i);
    MeshPatternPartyp* read = Pattern(*layout.Layout, i);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ID(), saved->ID());
    EXPECT_EQ(read->Source(), design.PartByID(saved->SourceID()));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(read->GetTransform().m[k], saved->GetTransform().m[k]);
    ASSERT_NE(read->FlatMesh(), nullptr);
    ASSERT_EQ(read->FlatMesh()->NodeCount(), saved->FlatMesh()->NodeCount());
    for (int k = 0; k < read->FlatMesh()->NodeCount(); ++k) {
      const TmvPoint p = saved->FlatMesh()->Node(k)->FlatPosition();
      const TmvPoint q = read->FlatMesh()->Node(k)->FlatPosition();
      EXPECT_EQ(p.x, q.x);
      EXPECT_EQ(p.y, q.y);
      EXPECT_EQ(read->FlatMesh()->Node(k)->Source != nullptr, saved->FlatMesh()->Node(k)->Source != nullptr);
    }
    EXPECT_EQ(read->FlatMesh()->BorderCount(), saved->FlatMesh()->BorderCount());
    EXPECT_DOUBLE_EQ(read->FlatMesh()->FlatPerimeter(), saved->FlatMesh()->FlatPerimeter());
  }
  // Saving what was read writes the same bytes: nothing was lost or changed on the way.
  std::vector<TzvProjectLayoutRef> refs{{layout.Caption, layout.Layout.get(), layout.Grid, layout.OwnWindow}};
  EXPECT_EQ(WriteProject(project.ModelFile, design, refs), bytes);
}

// Automatic pieces keep their names, faces, measures and the seams between them (one record
// shared by every piece and copy, as before), and a nested layout keeps its sheets, its nest
// settings and every pattern on the sheet it was nested on.
TEST(ProjectFile, PiecesSeamsAndSheetsReadBackEqual) {
  PieceWork work;
  work.Build();
  ASSERT_FALSE(HasFatalFailure());
  const std::string bytes = work.Bytes();
  TzvProject project;
  std::string error;
  ASSERT_TRUE(ReadProject(bytes, "dome.ovenna", project, error)) << error;

  // The part keeps its automatic-pieces setting: unfolding it again cuts pieces again.
  const TzvMESHOptionsData& options = Mesh(*project.Design, 1)->Patterns().Options;
  EXPECT_TRUE(options.AutoPieces);
  EXPECT_EQ(options.StrainLimit, 0.03);

  ASSERT_EQ(project.Layouts.size(), 1u);
  const TzvProjectLayout& layout = project.Layouts.front();
  ASSERT_TRUE(layout.Nest);
  EXPECT_EQ(layout.Nest->Options.SheetWidth, work.nest.Options.SheetWidth);
  EXPECT_EQ(layout.Nest->Options.SheetHeight, work.nest.Options.SheetHeight);
  EXPECT_EQ(layout.Nest->Options.Spacing, 2.0);
  EXPECT_EQ(layout.Nest->Options.Rotation, work.nest.Options.Rotation);
  ASSERT_EQ(layout.Nest->Sheets.size(), work.nest.Sheets.size());
  for (std::size_t i = 0; i < work.nest.Sheets.size(); ++i) {
    EXPECT_EQ(layout.Nest->Sheets[i].MinX, work.nest.Sheets[i].MinX);
    EXPECT_EQ(layout.Nest->Sheets[i].MaxY, work.nest.Sheets[i].MaxY);
  }

  ASSERT_EQ(layout.Layout->Count(), work.layout->Count());
  const TzvMeshPieceSet* readSet = Pattern(*layout.Layout, 1)->PieceSet().get();
  ASSERT_NE(readSet, nullptr);
  std::vector<int> sheetsUsed;
  for (int i = 1; i <= work.layout->Count(); ++i) {
    SCOPED_TRACE(i);
    const MeshPatternPartyp* saved = Pattern(*work.layout, i);
    const MeshPatternPartyp* read = Pattern(*layout.Layout, i);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name(), saved->Name());
    EXPECT_EQ(read->Name().rfind("Mesh-1 P", 0), 0u) << read->Name();
    EXPECT_EQ(read->PieceNumber(), saved->PieceNumber());
    EXPECT_EQ(read->PieceFaces(), saved->PieceFaces());
    EXPECT_EQ(read->PieceSet().get(), readSet);
    EXPECT_EQ(read->Measure().MaxStrain, saved->Measure().MaxStrain);
    EXPECT_EQ(read->Measure().WorstNode, saved->Measure().WorstNode);
    EXPECT_EQ(read->OutlineCrossings(), saved->OutlineCrossings());
    EXPECT_EQ(read->FlippedFaces(), saved->FlippedFaces());
    EXPECT_EQ(read->IsDiscPattern(), saved->IsDiscPattern());
    EXPECT_EQ(read->LeftAsGrown(), saved->LeftAsGrown());
    EXPECT_EQ(read->UnfoldSeconds(), saved->UnfoldSeconds());
    EXPECT_EQ(read->FlatMesh()->Options.AutoPieces, saved->FlatMesh()->Options.AutoPieces);
    EXPECT_EQ(read->FlatMesh()->Options.StrainLimit, saved->FlatMesh()->Options.StrainLimit);
    const int sheet = SheetOf(*read, layout.Nest->Sheets);
    EXPECT_GE(sheet, 0);
    EXPECT_EQ(sheet, SheetOf(*saved, work.nest.Sheets));
    sheetsUsed.push_back(sheet);
  }
  EXPECT_GT(*std::max_element(sheetsUsed.begin(), sheetsUsed.end()), 0) << "a pattern on the second sheet";

  const TzvMeshPieceSet& savedSet = *Pattern(*work.layout, 1)->PieceSet();
  EXPECT_EQ(readSet->Count, savedSet.Count);
  EXPECT_EQ(readSet->StrainLimit, savedSet.StrainLimit);
  EXPECT_EQ(readSet->CurvatureBound, savedSet.CurvatureBound);
  ASSERT_EQ(readSet->Seams.size(), savedSet.Seams.size());
  ASSERT_FALSE(savedSet.Seams.empty());
  for (std::size_t k = 0; k < savedSet.Seams.size(); ++k) {
    EXPECT_EQ(readSet->Seams[k].Id, savedSet.Seams[k].Id);
    EXPECT_EQ(readSet->Seams[k].SameWay, savedSet.Seams[k].SameWay);
    EXPECT_EQ(readSet->Seams[k].Length3D, savedSet.Seams[k].Length3D);
    for (int side = 0; side < 2; ++side) ExpectSameSide(readSet->Seams[k].Sides[side], savedSet.Seams[k].Sides[side]);
  }

  // Selecting a piece shows the same seam partners, at the same places, as before saving.
  for (int chosen : {1, work.layout->Count()}) {
    Partyp* savedSelection[] = {work.layout->Part(chosen)};
    Partyp* readSelection[] = {layout.Layout->Part(chosen)};
    const std::vector<TzvSeamPartnerSide> before = SeamPartners(*work.layout, savedSelection);
    const std::vector<TzvSeamPartnerSide> after = SeamPartners(*layout.Layout, readSelection);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_FALSE(before.empty());
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(after[k].SeamId, before[k].SeamId);
      EXPECT_EQ(after[k].Pattern->IndexInOwner(), before[k].Pattern->IndexInOwner());
      ASSERT_EQ(after[k].Points.size(), before[k].Points.size());
      for (std::size_t p = 0; p < before[k].Points.size(); ++p) EXPECT_TRUE(SamePoint(after[k].Points[p], before[k].Points[p]));
    }
  }

  // A copy of a read piece is the same piece (a duplicate on the layout keeps its name).
  const std::unique_ptr<Partyp> copy = Pattern(*layout.Layout, 2)->Clone();
  const auto* copied = dynamic_cast<const MeshPatternPartyp*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->PieceNumber(), 2);
  EXPECT_EQ(copied->PieceSet().get(), readSet);
  EXPECT_EQ(copied->Measure().MaxStrain, Pattern(*layout.Layout, 2)->Measure().MaxStrain);

  std::vector<TzvProjectLayoutRef> refs{{layout.Caption, layout.Layout.get(), layout.Grid, layout.OwnWindow, layout.Nest}};
  EXPECT_EQ(WriteProject(project.ModelFile, *project.Design, refs), bytes);
}

// A file of the first version (no pieces, no nest, no automatic-pieces setting) is read with
// those left at their defaults, and saved again in the newest form, which reads back equal.
TEST(ProjectFile, AFirstVersionFileIsUpgraded) {
  TzvProject project;
  std::string error;
  ASSERT_TRUE(LoadProject(std::string(OVENNA_FIXTURES) + "/projects/wave-v1.ovenna", project, error)) << error;
  EXPECT_EQ(project.Version, 1u);
  EXPECT_EQ(project.ModelFile, "wave.obj");
  ASSERT_EQ(project.Design->Count(), 1);
  EXPECT_EQ(Mesh(*project.Design, 1)->FaceModel().FaceCount(), 24);
  EXPECT_FALSE(Mesh(*project.Design, 1)->Patterns().Options.AutoPieces);
  ASSERT_EQ(project.Layouts.size(), 1u);
  TzvProjectLayout& layout = project.Layouts.front();
  EXPECT_FALSE(layout.Nest);
  ASSERT_TRUE(layout.Grid);
  ASSERT_EQ(layout.Layout->Count(), 1);
  const MeshPatternPartyp* pattern = Pattern(*layout.Layout, 1);
  ASSERT_NE(pattern->FlatMesh(), nullptr);
  EXPECT_EQ(pattern->FlatMesh()->NodeCount(), 20);
  EXPECT_EQ(pattern->PieceNumber(), 0);
  EXPECT_EQ(pattern->Name(), "Pattern-1");

  std::vector<TzvProjectLayoutRef> refs{{layout.Caption, layout.Layout.get(), layout.Grid, layout.OwnWindow, layout.Nest}};
  const std::string upgraded = WriteProject(project.ModelFile, *project.Design, refs);
  TzvProject again;
  ASSERT_TRUE(ReadProject(upgraded, "wave.ovenna", again, error)) << error;
  EXPECT_EQ(again.Version, kProjectVersion);
  std::vector<TzvProjectLayoutRef> againRefs{{again.Layouts[0].Caption, again.Layouts[0].Layout.get(), again.Layouts[0].Grid,
                                              again.Layouts[0].OwnWindow, again.Layouts[0].Nest}};
  EXPECT_EQ(WriteProject(again.ModelFile, *again.Design, againRefs), upgraded);
}

TEST(ProjectFile, ANewerVersionIsRefusedNamingBothVersions) {
  std::string bytes = WorkBytes();
  bytes[8] = static_cast<char>(kProjectVersion + 1);  // the version follows the 8-byte magic
  TzvProject project;
  std::string error;
  EXPECT_FALSE(ReadProject(bytes, "later.ovenna", project, error));
  EXPECT_NE(error.find("newer version"), std::string::npos) << error;
  EXPECT_NE(error.find("later.ovenna"), std::string::npos);
  EXPECT_NE(error.find(std::to_string(kProjectVersion + 1)), std::string::npos);
  EXPECT_FALSE(project.Design);
}

TEST(ProjectFile, DamagedOrForeignBytesAreRefusedWithoutHarm) {
  const std::string bytes = WorkBytes();
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(~flipped[bytes.size() / 2]);
  std::string zeroVersion = bytes;
  zeroVersion[8] = 0;
  const Case cases[] = {
      {"empty", ""},
      {"another file", "solid cube\nendsolid cube\n"},
      {"magic only", bytes.substr(0, 8)},
      {"cut in the design", bytes.substr(0, bytes.size() / 3)},
      {"cut in the layout", bytes.substr(0, bytes.size() - 100)},
      {"end mark missing", bytes.substr(0, bytes.size() - 4)},
      {"extra bytes", bytes + "x"},
      {"version 0", zeroVersion},
  };
  for (const Case& c : cases) {
    TzvProject project;
    std::string error;
    EXPECT_FALSE(ReadProject(c.bytes, "bad.ovenna", project, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_FALSE(project.Design) << c.what;
  }
  // A flipped byte may land in a coordinate (still a readable project); it must not crash.
  TzvProject project;
  std::string error;
  ReadProject(flipped, "flipped.ovenna", project, error);
}

TEST(ProjectFile, SavedAtomicallyAndOpenedThroughTheImporter) {
  Work work;
  work.Build();
  ASSERT_FALSE(HasFatalFailure());
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ovenna-project-test";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "work.OVENNA").string();
  std::string error;
  ASSERT_TRUE(SaveProject(file, "sheet.obj", *work.design, {{"Pattern 1", work.layout.get(), {}}}, error)) << error;
  EXPECT_TRUE(IsProjectFileName(file));
  EXPECT_FALSE(IsProjectFileName("work.obj"));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  ASSERT_TRUE(importer.ImportFile(file, design)) << importer.FailureText();
  ASSERT_EQ(design->Count(), work.design->Count());
  for (int i = 1; i <= design->Count(); ++i) ExpectSameModel(Mesh(*work.design, i)->FaceModel(), Mesh(*design, i)->FaceModel());

  // A write that cannot happen leaves the saved file as it was.
  const auto before = std::filesystem::file_size(file);
  EXPECT_FALSE(SaveProject(file + "/inside.ovenna", "", *work.design, {}, error));  // a file is no folder
  EXPECT_NE(error.find("inside.ovenna"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(file), before);
  std::filesystem::remove_all(folder);
}
