#pragma once
// The face-model builder: a source (one per file format) feeds facets to a TzvFACImporter, which
// puts each into the model of its group, optionally snaps its corners onto corners already
// there, then connects all faces, splits them into connected models and finds their borders,
// reporting to a TzvFACProgresser and stopping when it is cancelled.
//
// Calling order for an import:
//   TzvFACImporter builder(std::make_unique<MySource>(...), progresser, options);
//   if (builder.Execute()) { for i < ModelCount(): take ModelAt(i); then ReleaseModels(); }
//   (destroying the builder frees the source and every model still listed)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "facemodel/ZelFaceModel.h"

class TzvFACImporter;

// The import options ("ImportModelCombine", "UseFaceModelTolerance", "FaceModelTolerance").
// The import dispatcher fills them from the settings before every build.
struct TzvFACImportOptions {
  // Join faces of different groups of one build (partner search over the builder's open ridges).
  bool CombineModels = false;
  // Snap every accepted facet's corners onto corners already in its model.
  bool UseTolerance = false;
  // Snapping distance: a corner moves when its distance to an existing corner is less than this.
  double Tolerance = 1e-9;
  // Partner search, snapping, border starts and group lookup through indexes (default) or the
  // plain linear scans; both give identical models (the scans are kept to prove it in tests).
  bool IndexedSearch = true;
};

// Four progress bars (ridges, nodes, sorted nodes, separation) and a cancel flag. The base class
// shows nothing; the desktop and the batch tool derive their own.
class TzvFACProgresser : public TzvEventObject {
 public:
  bool CancelRequested = false;

  virtual int RidgesMax() { return 0; }
  virtual void SetRidgesMax(int) {}
  virtual int RidgesPosition() { return 0; }
  virtual void SetRidgesPosition(int) {}
  virtual int NodesMax() { return 0; }
  virtual void SetNodesMax(int) {}
  virtual int NodesPosition() { return 0; }
  virtual void SetNodesPosition(int) {}
  virtual int SortedNodesMax() { return 0; }
  virtual void SetSortedNodesMax(int) {}
  virtual int SortedNodesPosition() { return 0; }
  virtual void SetSortedNodesPosition(int) {}
  virtual int SeparateMax() { return 0; }
  virtual void SetSeparateMax(int) {}
  virtual int SeparatePosition() { return 0; }
  virtual void SetSeparatePosition(int) {}
  virtual void Refresh() {}
  virtual void Cancel() { CancelRequested = true; }
  virtual void Start() {}
  virtual void Finish() {}
};

// A format-specific reader that feeds the builder. Owned by the builder.
class TzvFACSourceImporter : public TzvEventObject {
 public:
  TzvFACImporter* Builder = nullptr;  // set by the builder's constructor

  TzvFACFace* AddFace(const TzvFACFaceData& data);
  TzvFACFace* AddPolygon(const TzvFACPolygonSource& polygon);
  TzvFACModel* ModelForObject();
  virtual TzvFACModel* BeginObject() { return ModelForObject(); }
  // Reads the whole source and feeds the builder; false when the source could not be read.
  virtual bool Import() = 0;
};

// Rebuilds models from a list of existing faces (recombination): each face's first four corners
// go to the first model; faces with more than four corners are left out.
class TzvFACFacesListSourceImporter : public TzvFACSourceImporter {
 public:
  explicit TzvFACFacesListSourceImporter(const std::vector<TzvFACFace*>& faces) : FaceList(faces) {}
  bool Import() override;
  std::vector<TzvFACFace*> FaceList;
};

class TzvFACImporter : public TzvEventObject {
 public:
  TzvFACImporter(std::unique_ptr<TzvFACSourceImporter> source, TzvFACProgresser* progresser,
                 const TzvFACImportOptions& options = {});
  ~TzvFACImporter() override;
  TzvFACImporter(const TzvFACImporter&) = delete;
  TzvFACImporter& operator=(const TzvFACImporter&) = delete;

  TzvFACMultiModel& MultiModel() { return *fMultiModel; }
  TzvFACSourceImporter& Source() { return *fSource; }
  TzvFACProgresser* Progresser() const { return fProgresser; }
  const TzvFACImportOptions& Options() const { return fOptions; }
  int EdgesCreated() const { return fEdgesCreated; }
  int EdgesConnected() const { return fEdgesConnected; }
  int EndsAttached() const { return fEndsAttached; }
  int NodesSorted() const { return fNodesSorted; }
  int SeparationTotal() const { return fSeparationTotal; }
  // The ridges of all models of this build that have only a first edge, in the order they were
  // opened. Valid until the models are changed after the build.
  int OpenRidgeCount() const;
  TzvFACRidge* OpenRidgeAt(int i);

  bool Cancelled() const { return fProgresser && fProgresser->CancelRequested; }
  void BeginBuild();
  void EndBuild();
  void BeginRidges();
  void BeginSeparation();
  void BeginNodes();
  void EdgeCreated() { ++fEdgesCreated; }
  void EdgeConnected();
  void EndAttached();
  void NodeSorted();
  void ElementMoved();
  void RidgeOpened(TzvFACRidge* ridge);
  void RidgeClosed(TzvFACRidge* ridge);
  // Literal scan of the open ridges: the first whose first edge's line is `line`. O(open ridges).
  TzvFACRidge* FindOpenRidgeInList(const TmvLine& line);
  bool CombineModels() const { return fOptions.CombineModels; }
  int ModelCount() const { return fMultiModel->ModelCount(); }
  TzvFACModel* ModelAt(int i) const { return fMultiModel->ModelAt(i); }
  void ReleaseModels() { fMultiModel->ReleaseModels(); }
  TzvFACModel* ModelForName(std::string_view name);
  // One facet: dropped (none) when invalid, before or after snapping.
  TzvFACFace* AddFace(const TzvFACFaceData& data);
  // A face from any polygon in the last model: no validation, no snapping, no group.
  TzvFACFace* AddPolygon(const TzvFACPolygonSource& polygon);
  TzvFACModel* ModelForObject();
  bool Execute();

  // The index of open ridges used by the partner search (none with IndexedSearch off).
  TzvFACOpenRidgeIndex* OpenRidgeIndex() const { return fOpenIndex.get(); }

 private:
  void CompactOpenRidges();
  void SnapIndexed(TzvFACModel* model, TzvFACFaceData& data);
  void NoteFaceAdded(TzvFACModel* model, TzvFACFace* face);
  TzvFACFace* AddValidFace(TzvFACModel* model, const TzvFACFaceData& data);

  std::unique_ptr<TzvFACMultiModel> fMultiModel;
  std::unique_ptr<TzvFACSourceImporter> fSource;
  TzvFACProgresser* fProgresser;
  TzvFACImportOptions fOptions;
  int32_t fEdgesCreated = 0;
  int32_t fEdgesConnected = 0;
  TzvBigVector<TzvFACRidge*> fOpenRidges;  // opening order; closed ones leave a hole (nullptr)
  int32_t fOpenRidgeHoles = 0;
  int32_t fEndsAttached = 0;
  int32_t fNodesSorted = 0;
  int32_t fSeparationTotal = 0;
  std::unique_ptr<TzvFACOpenRidgeIndex> fOpenIndex;
  std::unordered_map<std::string, TzvFACModel*> fModelByGroup;  // first model holding the group
  struct SnapGrid;
  std::unordered_map<TzvFACModel*, std::unique_ptr<SnapGrid>> fSnapGrids;
};
