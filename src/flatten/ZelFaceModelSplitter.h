#pragma once
// Splitters: cut a face model into connected pieces.
//
// The separate splitter cuts the model open along a chain of selected nodes and returns the
// pieces the cut produced as new models (none when the cut leaves the surface in one piece).
// The recombine splitter rebuilds every connected group of faces through the face-list importer,
// so faces that touch at coincident corners are joined again and disconnected groups come apart.
//
// A splitter is made for one command, executed once and then freed. The result models belong
// to the splitter until the caller takes them with ClearResults.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelImporter.h"

class TzvFACSplitter : public TzvEventObject {
 public:
  static constexpr uint8_t kModeCopy = 0;    // pieces are moved out of the model into sub-models
  static constexpr uint8_t kModeImport = 1;  // pieces are rebuilt through the face-list importer

  // progresser: owned by the splitter, handed to the face-list importer (may be null).
  TzvFACSplitter(TzvFACModel* model, std::unique_ptr<TzvFACProgresser> progresser, uint8_t mode,
                 std::vector<TzvFACNode*> chain = {});
  ~TzvFACSplitter() override;

  TzvFACModel* Model() const { return fModel; }
  TzvFACProgresser* Progresser() const { return fProgresser.get(); }
  uint8_t Mode() const { return fMode; }
  const std::vector<TzvFACNode*>& Nodes() const { return fNodes; }
  const std::vector<TzvFACRidge*>& CutRidges() const { return fCutRidges; }

  bool IsCutRidge(const TzvFACRidge* ridge) const;  // O(cut ridges)
  // The ridges between consecutive chain nodes, and the closing ridge when the last chain node is
  // joined to the first; false for an empty chain.
  bool CollectCutRidges();
  // One result model from the faces (by mode); false when the import fails.
  bool MakeModel(const std::vector<TzvFACFace*>& faces);
  bool MakeModelCopy(const std::vector<TzvFACFace*>& faces);
  bool MakeModelImport(const std::vector<TzvFACFace*>& faces);
  // Whether the model has faces outside the group (the recombine splitter always answers true,
  // so that even a model in one piece is rebuilt).
  virtual bool HasFacesOutside(const std::vector<TzvFACFace*>& faces) const;
  // Collects the connected groups of faces in model order and makes a model of every group but a
  // first one that covers the whole model. False when a MakeModel fails.
  bool FormGroups();
  // Borders of the source model and of every result are rebuilt.
  void Finish();

  // The caller takes the result models; the splitter keeps none.
  [[nodiscard]] std::vector<std::unique_ptr<TzvFACModel>> ClearResults();
  void AddResult(std::unique_ptr<TzvFACModel> model);
  int ResultCount() const { return static_cast<int>(fResults.size()); }
  TzvFACModel* Result(int i) const;  // null outside 0..ResultCount()-1

  // Adds to the group, unless present, both faces of every ridge of the face's edges.
  void AddNeighbourFaces(TzvFACFace* face);
  // AddNeighbourFaces for every face of the group, including faces added on the way.
  void GrowGroup();
  // The first face, in model order, not yet grouped; false when every face is grouped.
  bool FirstUngroupedFace(TzvFACFace*& face);
  const std::vector<TzvFACFace*>& Group() const { return fGroup; }

  virtual bool Execute();

 private:
  TzvFACModel* fModel;
  std::unique_ptr<TzvFACProgresser> fProgresser;
  uint8_t fMode;
  std::vector<TzvFACNode*> fNodes;
  std::vector<TzvFACRidge*> fCutRidges;
  std::vector<TzvFACFace*> fGroup;
  std::unordered_set<const TzvFACFace*> fInGroup;
  std::unordered_set<const TzvFACFace*> fGrouped;
  std::vector<std::unique_ptr<TzvFACModel>> fResults;
  int fScan = 0;  // no ungrouped face lies before this index of the model's faces
};

// Cuts the model open along the selected chain, then collects the pieces.
class TzvFACSeparateSplitter : public TzvFACSplitter {
 public:
  TzvFACSeparateSplitter(TzvFACModel* model, std::vector<TzvFACNode*> chain,
                         std::unique_ptr<TzvFACProgresser> progresser = nullptr)
      : TzvFACSplitter(model, std::move(progresser), kModeCopy, std::move(chain)) {}
  // Separates every collected ridge (each becomes two open ridges, one per face).
  void CutAlongChain();
  bool Execute() override;
};

// Rebuilds every connected group of the model through the importer.
class TzvFACRecombineSplitter : public TzvFACSplitter {
 public:
  explicit TzvFACRecombineSplitter(TzvFACModel* model,
                                   std::unique_ptr<TzvFACProgresser> progresser = nullptr)
      : TzvFACSplitter(model, std::move(progresser), kModeImport) {}
  bool HasFacesOutside(const std::vector<TzvFACFace*>&) const override { return true; }
  bool Execute() override;
};
