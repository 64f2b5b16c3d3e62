// The mesh part's flatten and draw settings (parameter groups and their bindings), its drawing
// and its copy.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "../flatten/FaceModelFixtures.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "foundation/ZelOptions.h"

using fixtures::Grid;
using fixtures::NodeAt;

namespace {

// This is the single shared option set. Any test that changes its draw options must put them back,
// which GlobalDrawScope does.
TzvOptionVariables& Vars() { return TzvOptionVariables::Instance(); }

// Counts the segments drawn in each colour.
class CountingStream : public TzvCADStream {
 public:
  // Remembers the current colour so that LineTo can add each segment under the colour in force
  // when it is drawn.
  void SetColor(TzvColor c) override { FColor = c; }
  TzvColor Color() const override { return FColor; }
  void LineTo(const TmvPoint&) override { ++Segments[FColor]; }
  // Logs the group title in brackets and returns null, so the part being drawn gets no dimension
  // entities back.
  TzvDimensionEntities* BeginDimensions(std::string_view text) override {
    Values.push_back("[" + std::string(text) + "]");
    return nullptr;
  }
  TzvEntity* ValueDimension(std::string_view label, double value, std::string_view, const TmvPoint&) override {
    return Value(label, std::to_string(value));
  }
  TzvEntity* BooleanValue(std::string_view label, bool value, const TmvPoint&) override {
    return Value(label, value ? "yes" : "no");
  }
  TzvEntity* OptionValue(std::string_view label, int index, std::span<const std::string> options,
                         const TmvPoint&) override {
    // Logs the text of the chosen option. The index is used without a range check.
    return Value(label, options[static_cast<size_t>(index)]);
  }
  std::map<TzvColor, int> Segments;
  std::vector<std::string> Values;  // "[group title]", "caption=value"

 private:
  TzvEntity* Value(std::string_view label, const std::string& value) {
    Values.push_back(std::string(label) + "=" + value);
    return nullptr;
  }
  // White is the starting colour until the part sets one.
  TzvColor FColor = zvColors::White;
};

// Counts the part's change signals, with the parameter they name.
struct ChangeListener : TzvEventObject {
  std::vector<TzvEventObject*> parameters;
  // Argument 1 of the change signal is the parameter that changed.
  void On(const TzvArguments& args) { parameters.push_back(args.Object(1)); }
};

// Sets the global 3D draw options for one test and puts them back.
class GlobalDrawScope {
 public:
  // Reads the current globals in the initializer list before Set overwrites them. The destructor
  // then restores them even when an ASSERT leaves the test early.
  GlobalDrawScope(bool lines, bool border, bool pattern)
      : FLines(Vars().Draw3DMeshLines.Value()), FBorder(Vars().Draw3DMeshBorder.Value()),
        FPattern(Vars().Draw3DMeshPattern.Value()) {
    Set(lines, border, pattern);
  }
  ~GlobalDrawScope() { Set(FLines, FBorder, FPattern); }
  static void Set(bool lines, bool border, bool pattern) {
    Vars().Draw3DMeshLines.SetValue(lines);
    Vars().Draw3DMeshBorder.SetValue(border);
    Vars().Draw3DMeshPattern.SetValue(pattern);
  }

 private:
  bool FLines, FBorder, FPattern;
};

class MeshPartSettingsTest : public ::testing::Test {
 protected:
  // Builds each test's part from a fresh 4 × 3 grid. The ASSERT ends the test at once if Grid
  // returns null.
  void SetUp() override {
    auto model = Grid(4, 3);
    ASSERT_NE(model, nullptr);
    part = std::make_unique<MeshPartyp>(std::move(model));
  }
  // Group 0 holds the flatten settings and group 1 the draw settings.
  DimensionGrouptyp& Flatten() { return part->Group(0); }
  DimensionGrouptyp& Draw() { return part->Group(1); }
  std::vector<std::string> CaptionsOf(DimensionGrouptyp& group) {
    std::vector<std::string> captions;
    for (int i = 0; i < group.Count(); ++i) captions.push_back(group.Parameter(i).Caption());
    return captions;
  }
  // Segments drawn per colour.
  std::map<TzvColor, int> Drawn() {
    CountingStream stream;
    part->Draw(stream);
    return stream.Segments;
  }
  static int Total(const std::map<TzvColor, int>& segments) {
    int n = 0;
    for (const auto& [colour, count] : segments) n += count;
    return n;
  }
  std::unique_ptr<MeshPartyp> part;
};

using Captions = std::vector<std::string>;

TEST_F(MeshPartSettingsTest, FlattenGroupComesBeforeDrawGroupWithTheirTextsAndChoices) {
  ASSERT_EQ(part->GroupCount(), 2);
  // A new part starts Local with the global flatten values of the moment.
  EXPECT_EQ(part->LocalOptions().LocalOptions, 1);
  EXPECT_EQ(part->LocalOptions().Passes, TzvMESHOptionsData::SnapshotOptions().Passes);
  // With no owner the part has no name yet, so the title begins with the separator.
  EXPECT_EQ(Flatten().Title(), ": Variable");  // no owner, no name yet
  EXPECT_EQ(CaptionsOf(Flatten()),
            (Captions{"Options", "Thickness", "Curvature", "Passes", "Unfold", "Relaxation", "Auto Cut", "Auto Pieces",
                      "Strain Limit"}));
  // Index 1 of the Options parameter is Local, the mode a new part starts in.
  EXPECT_EQ(Flatten().Parameter(0).Choices(), (Captions{"Global", "Local"}));
  EXPECT_EQ(Flatten().Parameter(0).AsInteger(), 1);
  EXPECT_EQ(Flatten().FindTag(MeshPartyp::TagPasses)->Choices(), (Captions{"Single", "Medium", "Extended"}));
  EXPECT_EQ(Flatten().FindTag(MeshPartyp::TagUnfold)->Choices(), (Captions{"3D-to-2D", "2D-to-3D"}));
  // The draw group starts Global: only the mode is shown.
  EXPECT_EQ(CaptionsOf(Draw()), (Captions{"Draw Options"}));
  EXPECT_EQ(Draw().Parameter(0).AsInteger(), MeshPartyp::DrawGlobal);

  Assemblytyp design;
  design.AddPart(std::make_unique<MeshPartyp>(Grid(1, 1)));
  // AddPart returns the new index. This part goes in second, so it becomes Mesh-2. RefreshGroups
  // has to run after the part is added for the titles to pick up that name.
  auto* owned = static_cast<MeshPartyp*>(design.Part(design.AddPart(std::move(part))));
  owned->RefreshGroups();
  EXPECT_EQ(owned->Group(0).Title(), "Mesh-2: Variable");
  EXPECT_EQ(owned->Group(1).Title(), "Mesh-2: Draw");
}

TEST_F(MeshPartSettingsTest, EditingAParameterSetsThePartsRecordAndSignalsOnce) {
  ChangeListener listener;
  part->Connect(&listener, &ChangeListener::On, Partyp::SignalChanged);
  struct Edit {
    int tag;
    double value;
  };
  for (const Edit& edit : {Edit{MeshPartyp::TagThickness, 1.5}, Edit{MeshPartyp::TagCurvature, 1},
                           Edit{MeshPartyp::TagPasses, 2}, Edit{MeshPartyp::TagUnfold, 0},
                           Edit{MeshPartyp::TagRelaxation, 0}, Edit{MeshPartyp::TagAutoCut, 0},
                           Edit{MeshPartyp::TagAutoPieces, 1}, Edit{MeshPartyp::TagStrainLimit, 0.03}}) {
    listener.parameters.clear();
    Dimensiontyp* parameter = Flatten().FindTag(edit.tag);
    ASSERT_NE(parameter, nullptr) << edit.tag;
    const double before = parameter->Value();
    // Setting a parameter writes into the part's local record and raises exactly one change signal
    // that names that parameter.
    parameter->SetValue(edit.value);
    ASSERT_NE(before, parameter->Value()) << "the table must change every value";
    ASSERT_EQ(listener.parameters.size(), 1u) << edit.tag;
    EXPECT_EQ(listener.parameters[0], parameter);
  }
  const TzvMESHOptionsData& o = part->LocalOptions();
  EXPECT_EQ(o.Thickness, 1.5);
  EXPECT_TRUE(o.Curvature);
  EXPECT_EQ(o.Passes, 2);
  EXPECT_EQ(o.UnfoldType, 0);
  EXPECT_FALSE(o.Relaxation);  // both on by default, so the table switches them off
  EXPECT_FALSE(o.AutoCut);
  EXPECT_TRUE(o.AutoPieces);
  EXPECT_EQ(o.StrainLimit, 0.03);
  // The local record is what the flattening uses.
  EXPECT_EQ(part->Patterns().MakeFlatMesh()->Options.Passes, 2);
  EXPECT_FALSE(part->Patterns().MakeFlatMesh()->Relaxation());

  // Global hides the four and leaves the record; Local shows them again with its values.
  listener.parameters.clear();
  // Choosing Global (0) hides the eight value parameters but keeps their values in the record.
  Flatten().Parameter(0).SetValue(0);
  EXPECT_EQ(listener.parameters.size(), 1u);
  EXPECT_EQ(o.LocalOptions, 0);
  EXPECT_EQ(CaptionsOf(Flatten()), (Captions{"Options"}));
  EXPECT_EQ(o.Passes, 2);
  Flatten().Parameter(0).SetValue(1);
  // Switching back to Local shows all 9 parameters again, still holding the earlier values such as
  // thickness 1.5.
  ASSERT_EQ(Flatten().Count(), 9);
  EXPECT_EQ(Flatten().FindTag(MeshPartyp::TagThickness)->Value(), 1.5);
  part->Disconnect(&listener, &ChangeListener::On, Partyp::SignalChanged);
}

TEST_F(MeshPartSettingsTest, ChoosingLocalDrawCopiesTheGlobalsAndTheBooleansSetTheBits) {
  // Sets the globals: lines off, border on, pattern on.
  GlobalDrawScope globals(false, true, true);
  // The flag bits, as the case table below bears out, are 1 for border, 2 for mesh lines and 4 for
  // pattern.
  EXPECT_EQ(part->DrawFlags(), 2);  // at creation: mesh lines only
  // Bits outside the three in use, such as 8 or -1, read as false.
  EXPECT_FALSE(part->DrawFlag(8));
  EXPECT_FALSE(part->DrawFlag(-1));
  ChangeListener listener;
  part->Connect(&listener, &ChangeListener::On, Partyp::SignalChanged);
  // Choosing Local copies the lines and border globals into the flags. The pattern bit stays
  // clear, because after the two edits below the flags come to exactly 2.
  Draw().Parameter(0).SetValue(MeshPartyp::DrawLocal);
  EXPECT_EQ(listener.parameters.size(), 1u);
  EXPECT_EQ(part->DrawMode(), MeshPartyp::DrawLocal);
  EXPECT_FALSE(part->DrawFlag(MeshPartyp::DrawMeshLinesBit));
  EXPECT_TRUE(part->DrawFlag(MeshPartyp::DrawBorderBit));
  ASSERT_EQ(CaptionsOf(Draw()), (Captions{"Draw Options", "Mesh Lines", "Border"}));
  EXPECT_FALSE(Draw().FindTag(MeshPartyp::TagMeshLines)->AsBoolean());

  Draw().FindTag(MeshPartyp::TagMeshLines)->SetValue(1);
  Draw().FindTag(MeshPartyp::TagBorder)->SetValue(0);
  // That makes three signals: one for the mode change and one for each boolean.
  EXPECT_EQ(listener.parameters.size(), 3u);
  EXPECT_EQ(part->DrawFlags(), 2);

  // Global keeps the bits.
  Draw().Parameter(0).SetValue(MeshPartyp::DrawGlobal);
  EXPECT_EQ(part->DrawMode(), MeshPartyp::DrawGlobal);
  EXPECT_EQ(part->DrawFlags(), 2);
  EXPECT_EQ(Draw().Count(), 1);
  part->Disconnect(&listener, &ChangeListener::On, Partyp::SignalChanged);
}

TEST_F(MeshPartSettingsTest, DrawingFollowsTheFlagsWhenLocalAndTheGlobalsOtherwise) {
  const TzvFACModel& model = part->FaceModel();
  const int ridges = model.RidgeCount();
  ASSERT_EQ(model.BorderCount(), 1);
  const int borderSegments = 14;  // the 4 x 3 grid's outline
  // Two chosen nodes: the pattern layer draws their chain and markers.
  ASSERT_TRUE(part->Patterns().ToggleNode(NodeAt(part->FaceModel(), 0, 0)));
  ASSERT_TRUE(part->Patterns().ToggleNode(NodeAt(part->FaceModel(), 2, 0)));

  struct Case {
    std::uint8_t mode;
    int flags;
    bool lines, border, pattern;  // the globals
    bool drawsLines, drawsBorder, drawsPattern;
  };
  // In Local mode only the flags decide what is drawn, whatever the globals say. In Global mode
  // only the globals decide. For example, the last case sets flags 7, but with the lines global
  // off no mesh lines are drawn.
  const Case cases[] = {
      {MeshPartyp::DrawLocal, 2, true, true, true, true, false, false},  // the initial flags
      {MeshPartyp::DrawLocal, 1, true, false, false, false, true, false},
      {MeshPartyp::DrawLocal, 4, true, true, false, false, false, true},
      {MeshPartyp::DrawLocal, 0, true, true, true, false, false, false},
      {MeshPartyp::DrawGlobal, 0, true, false, false, true, false, false},
      {MeshPartyp::DrawGlobal, 7, false, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    GlobalDrawScope globals(c.lines, c.border, c.pattern);
    part->SetDrawMode(c.mode);
    // Sets each of the three bits from c.flags, for example 4 sets only the pattern bit.
    for (int bit = 0; bit < 3; ++bit) part->SetDrawFlag(bit, (c.flags >> bit) & 1);
    const std::map<TzvColor, int> segments = Drawn();
    const auto count = [&segments](TzvColor colour) {
      auto it = segments.find(colour);
      return it == segments.end() ? 0 : it->second;
    };
    // Mesh lines are drawn in red, the border in magenta and the pattern chain in cyan.
    const int lines = count(MakeColor(255, 0, 0));
    const int border = count(MakeColor(255, 0, 255));
    const int pattern = count(MakeColor(0, 255, 255));
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " flags " << c.flags);
    EXPECT_EQ(lines, c.drawsLines ? ridges : 0);
    EXPECT_EQ(border, c.drawsBorder ? borderSegments : 0);
    EXPECT_EQ(pattern > 0, c.drawsPattern);
    // A total equal to the three counts shows that nothing is drawn in any other colour.
    EXPECT_EQ(Total(segments), lines + border + pattern);
  }
}

TEST_F(MeshPartSettingsTest, DrawingShowsTheParameterGroupsInOrder) {
  // These fields are changed directly on the record, so RefreshGroups has to run before drawing
  // for the groups to show them.
  part->LocalOptions().Passes = 2;
  part->LocalOptions().Curvature = true;
  part->SetDrawMode(MeshPartyp::DrawLocal);
  part->SetDrawFlag(MeshPartyp::DrawBorderBit, true);
  part->RefreshGroups();
  CountingStream stream;
  part->Draw(stream);
  const TzvMESHOptionsData& o = part->LocalOptions();
  // The unfold choice is looked up from the parameter's own choices, so the expected text follows
  // whatever the default UnfoldType is.
  const std::string unfold = part->Group(0).FindTag(MeshPartyp::TagUnfold)->Choices()[o.UnfoldType];
  const std::vector<std::string> expected{
      "[: Variable]",  "Options=Local",   "Thickness=" + std::to_string(o.Thickness),
      "Curvature=yes", "Passes=Extended", "Unfold=" + unfold,
      "Relaxation=yes", "Auto Cut=yes",
      "Auto Pieces=no", "Strain Limit=" + std::to_string(o.StrainLimit),
      "[: Draw]",      "Draw Options=Local", "Mesh Lines=yes", "Border=yes"};
  // The flatten group is logged before the draw group. Passes 2 appears as "Extended", and each
  // boolean is logged as yes or no.
  EXPECT_EQ(stream.Values, expected);
}

TEST_F(MeshPartSettingsTest, GlobalDrawOptionChangesAreAnnouncedByThePart) {
  GlobalDrawScope globals(true, true, true);
  ChangeListener listener;
  part->Connect(&listener, &ChangeListener::On, Partyp::SignalChanged);
  // Each change to a global draw option makes the part raise a change signal, one per change.
  Vars().Draw3DMeshLines.SetValue(false);
  Vars().Draw3DMeshBorder.SetValue(false);
  EXPECT_EQ(listener.parameters.size(), 2u);
  // The pattern global is still on, but with no chosen nodes and the other two globals off,
  // nothing is drawn.
  EXPECT_EQ(Total(Drawn()), 0);  // no chosen nodes: the pattern layer draws nothing
  part->Disconnect(&listener, &ChangeListener::On, Partyp::SignalChanged);
}

TEST_F(MeshPartSettingsTest, CloneCopiesTheModelIdentityAndSettings) {
  Assemblytyp design;
  auto* owned = static_cast<MeshPartyp*>(design.Part(design.AddPart(std::move(part))));
  // Options 0 is Global, so the copy's flatten group shows only the mode, while its Local draw
  // group shows three parameters.
  owned->LocalOptions().Passes = 0;
  owned->LocalOptions().Thickness = 2.5;
  owned->LocalOptions().LocalOptions = 0;
  owned->SetDrawMode(MeshPartyp::DrawLocal);
  owned->SetDrawFlag(MeshPartyp::DrawPatternBit, true);
  owned->RefreshGroups();

  std::unique_ptr<Partyp> copy = owned->Clone();
  ASSERT_NE(copy, nullptr);
  auto* mesh = dynamic_cast<MeshPartyp*>(copy.get());
  ASSERT_NE(mesh, nullptr);
  // The clone owns its own face model, whose Owner points back at the clone, and it keeps the
  // original part's ID.
  EXPECT_NE(&mesh->FaceModel(), &owned->FaceModel());
  EXPECT_EQ(mesh->FaceModel().FaceCount(), owned->FaceModel().FaceCount());
  EXPECT_EQ(mesh->FaceModel().NodeCount(), owned->FaceModel().NodeCount());
  EXPECT_EQ(mesh->FaceModel().Owner, mesh);
  EXPECT_EQ(mesh->ID(), owned->ID());
  EXPECT_EQ(mesh->LocalOptions().Passes, 0);
  EXPECT_EQ(mesh->LocalOptions().Thickness, 2.5);
  EXPECT_EQ(mesh->LocalOptions().LocalOptions, 0);
  EXPECT_EQ(mesh->DrawMode(), MeshPartyp::DrawLocal);
  // 6 is the initial mesh-lines bit 2 plus the pattern bit 4.
  EXPECT_EQ(mesh->DrawFlags(), 6);
  // The copy's groups show its settings.
  EXPECT_EQ(mesh->Group(0).Count(), 1);
  EXPECT_EQ(mesh->Group(1).Count(), 3);

  // And an assembly copy now succeeds with mesh parts.
  Assemblytyp other;
  // CopyFrom copies the design along with its mesh part, and the copy keeps the part's flags.
  ASSERT_TRUE(other.CopyFrom(design));
  ASSERT_EQ(other.Count(), 1);
  EXPECT_EQ(static_cast<MeshPartyp*>(other.Part(1))->DrawFlags(), 6);
}

}  // namespace
