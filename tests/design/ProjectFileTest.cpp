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
#include "design/UnfoldDesign.h"
#include "facemodel/ZelFaceModelCheck.h"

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
