#pragma once
// What a mesh part keeps around its face model for unfolding and cutting: the node selection
// (seeds and cut line), the face selection, the central pattern that seeds every unfold of the
// part, the placement order of the part's nodes, and the part's flatten options.
//
// The mesh part owns one of these over its face model and forwards its node, face, split and
// flatten operations to it.

#include <memory>
#include <optional>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "flatten/ZelFaceModelFacePattern.h"
#include "flatten/ZelFaceModelNodePattern.h"
#include "flatten/ZelFaceModelSplitter.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshPatterns.h"

class TzvMESHFlattener;

class TzvMeshPartPatterns : public TzvEventObject {
 public:
  // model: the part's face model (not owned). Starts with a snapshot of the global flatten
  // options. The first order pass runs when the order is first asked for, with the options of
  // this moment: the same order as a pass run here, without its cost for a part whose order is
  // never looked at (a model that is only imported, counted or exported).
  explicit TzvMeshPartPatterns(TzvFACModel* model);
  ~TzvMeshPartPatterns() override;

  TzvFACModel* Model() const { return fModel; }
  TzvFACNodePatch& NodePatch() { return *fNodePatch; }
  TzvFACFacePatch& FacePatch() { return *fFacePatch; }
  TzvMESHCentralPattern& CentralPattern() { return *fCentralPattern; }
  // The part's flatten parameters; with LocalOptions = 0 the flat mesh reads the globals.
  TzvMESHOptionsData Options;

  // ---- chosen nodes (the node patch)
  int NodeCount() const { return fNodePatch->Count(); }
  TzvFACNode* Node(int i) const { return fNodePatch->Node(i); }
  void ClearNodes();
  // The node patch's toggle; a change of the chosen nodes reorders the placement order.
  bool ToggleNode(TzvFACNode* node);

  // ---- placement order of the face-model nodes (from the last order pass or unfold)
  int OrderedNodeCount() const { return static_cast<int>(OrderedNodes().size()); }
  TzvFACNode* OrderedNode(int i) const;  // null outside 0..OrderedNodeCount()-1
  const std::vector<TzvFACNode*>& OrderedNodes() const;

  // ---- chosen faces (the face patch)
  int FaceCount() const { return fFacePatch->Count(); }
  TzvFACFace* Face(int i) const { return fFacePatch->Face(i); }
  void ClearFaces() { fFacePatch->Clear(); }
  bool HasChosenFaces() const { return fFacePatch->HasAny(); }
  bool ToggleFace(TzvFACFace* face) { return fFacePatch->ToggleFace(face); }
  // The model deletes the chosen faces; the node selection and placement order are dropped
  // with them (they may refer to nodes that went with the faces) and the order is rebuilt.
  void DeleteChosenFaces();
  bool ModelIsEmpty() const { return !fModel || fModel->IsEmpty(); }

  // ---- flattening
  // A new flat mesh of the face model with the part's options (its own record when LocalOptions
  // is 1, else a fresh snapshot of the globals). O(nodes + ridge ends)
  std::unique_ptr<TzvMESHFlatMesh> MakeFlatMesh() const;
  // The flatten options a pass started now uses: the part's own record with LocalOptions 1,
  // else a fresh snapshot of the globals.
  TzvMESHOptionsData PassOptions() const;
  // Runs an order flattener over a new flat mesh with the central pattern and records the
  // placement order; the mesh and the flattener are freed at once.
  void Reorder();
  // The first order pass has not run yet (it waits for the first question about the order).
  bool OrderPending() const { return fPendingOrder.has_value(); }
  // Records the placement order of a flattener that ran over a flat mesh of this model.
  void TakeOrderFrom(const TzvMESHFlattener& flattener);

  // ---- split and recombine
  bool HasSplit() const { return NodeCount() > 1; }
  // With HasSplit, a separate splitter over the model along the chosen nodes (it takes the
  // progresser); otherwise the progresser is freed and the result is null.
  std::unique_ptr<TzvFACSeparateSplitter> CreateSplitter(std::unique_ptr<TzvFACProgresser> progresser);
  std::unique_ptr<TzvFACRecombineSplitter> CreateRecombineSplitter(std::unique_ptr<TzvFACProgresser> progresser);

 private:
  // The central pattern's seed handler: the flat-mesh node of every chosen node, in selection
  // order, becomes a seed of the flattener.
  void AddChosenSeeds(TzvMESHFlattener& flattener);
  void RunOrderPass(const TzvMESHOptionsData& options) const;
  void StoreOrder(const TzvMESHFlattener& flattener) const;

  TzvFACModel* fModel;
  std::unique_ptr<TzvFACNodePatch> fNodePatch;
  std::unique_ptr<TzvFACFacePatch> fFacePatch;
  std::unique_ptr<TzvMESHCentralPattern> fCentralPattern;
  // The order is a cache of the last pass: filled by the first question after construction.
  mutable std::vector<TzvFACNode*> fOrderedNodes;
  mutable std::optional<TzvMESHOptionsData> fPendingOrder;  // options of the deferred first pass
};
