#pragma once
// Picking: the state of one pick and its measuring stream, which keeps the entity drawn
// nearest to the pick line within the tolerance.

#include "views/ZelEntity.h"

// ---------------------------------------------------------------------------------------------
// Picking

class TzvSelectEntityPacketCADStream;

// The state of one pick.
class TzvSelectEntityPacket : public TzvEventObject {
 public:
  // Takes the panel (may be null), computes the pick line through `point` along the panel
  // view's direction and the tolerance ("Selection_Tolerance" x the panel's world size of one
  // output unit, or x 1 without a panel).
  TzvSelectEntityPacket(TzvEntity* root, const TzvPickPanel* panel, const TmvPoint& point,
                        const TzvBoxMargins& screenPoint);
  ~TzvSelectEntityPacket() override;

  TzvEntity* Root() const { return FRoot; }
  const TzvPickPanel* Panel() const { return FPanel; }
  const TzvBoxMargins& ScreenPoint() const { return FScreenPoint; }
  const TmvPoint& PickPoint() const { return FPickPoint; }
  const TmvLine& PickLine() const { return FPickLine; }
  double Tolerance() const { return FTolerance; }
  TzvEntity* Best() const { return FBest; }
  double BestDistance() const { return FBestDistance; }
  // True when the nearest segment point lies nearer the segment's end than its start.
  bool NearEnd() const { return FNearEnd; }
  // From the found entity up to the outermost selectable collection around it.
  const std::vector<TzvEntity*>& Path() const { return FPath; }
  const TzvEntityFilter& Filter() const { return FFilter; }
  void SetFilter(TzvEntityFilter filter) { FFilter = std::move(filter); }
  int Depth() const { return FDepth; }
  // The selectable entities around the root when the pick starts inside a tree.
  void SetDepth(int depth) { FDepth = depth; }
  std::uint8_t Mode() const { return FMode; }
  void SetMode(std::uint8_t mode) { FMode = mode; }
  std::uint8_t Flag() const { return FFlag; }
  void SetFlag(std::uint8_t flag) { FFlag = flag; }

  // Draws the root into the measuring stream; answers Best.
  TzvEntity* Run();

 private:
  friend class TzvSelectEntityPacketCADStream;
  // Accepts (entity, d) when |d| is within the tolerance and nearer than Best.
  void Candidate(TzvEntity* entity, double d, bool nearEnd);
  void AddToPath(TzvEntity* entity);

  TzvEntity* FRoot;
  const TzvPickPanel* FPanel;
  TzvBoxMargins FScreenPoint;
  TmvPoint FPickPoint;
  TmvLine FPickLine;
  double FTolerance;
  TzvEntity* FBest = nullptr;
  double FBestDistance = 0.0;
  bool FNearEnd = false;
  std::vector<TzvEntity*> FPath;
  TzvEntityFilter FFilter;
  int FDepth = 0;
  std::uint8_t FMode = 0, FFlag = 0;
  long FAccepted = 0;  // counts accepted candidates, so a visit sees whether its drawing hit
};

// The measuring stream of one pick: markers and line segments are measured against the pick
// line; the other calls take no part.
class TzvSelectEntityPacketCADStream : public TzvCADStream {
 public:
  explicit TzvSelectEntityPacketCADStream(TzvSelectEntityPacket& packet, TzvEntity* current)
      : FPacket(packet), FCurrent(current) {}
  TzvView* View() const override;
  bool VisitEntity(const TzvEntity& entity) override;
  void Marker(const TmvPoint& p, double size) override;
  void MoveTo(const TmvPoint& p) override { FLast = p; }
  void LineTo(const TmvPoint& p) override;

 private:
  TzvSelectEntityPacket& FPacket;
  TzvEntity* FCurrent;
  TmvPoint FLast = MakePoint(0.0, 0.0, 0.0);
};

// Shortest distance between the infinite line and the segment from a to b; `fraction` receives
// where along the segment (0 at a, 1 at b) the nearest point lies.
double LineSegmentDistance(const TmvLine& line, const TmvPoint& a, const TmvPoint& b, double& fraction);
