#pragma once
// The batch tool's unfold progresser: a one-line progress bar on the console for the local
// ideals ("Independent") and the placement ("Locate"). It draws only when told to (the tool
// tells it to when stderr is a terminal), and then only when the shown percentage changes.

#include <iosfwd>
#include <memory>
#include <string>

#include "flatten/MeshProgresser.h"

class TzvConsoleMeshProgresser : public TzvMESHProgresser {
 public:
  // out: where the bar is drawn; draw: whether anything is drawn at all.
  TzvConsoleMeshProgresser(std::ostream& out, bool draw);
  // A progresser on stderr that draws when stderr is a terminal.
  static std::unique_ptr<TzvConsoleMeshProgresser> ForStderr();

  std::string Caption() override { return fCaption; }
  void SetCaption(const std::string& text) override { fCaption = text; }
  int Max() override { return fMax; }
  void SetMax(int n) override;
  int Phase1Position() override { return fPhase1; }
  void SetPhase1Position(int n) override;
  int Phase2Position() override { return fPhase2; }
  void SetPhase2Position(int n) override;
  void Begin(int n) override;
  void End() override;

  // The line as drawn now ("Mesh-1 Locate [#######.......] 50%"); empty before the first draw.
  const std::string& Line() const { return fLine; }

 private:
  void Show(const char* label, int position);

  std::ostream& fOut;
  bool fDraw;
  std::string fCaption;
  int fMax = 0;
  int fPhase1 = 0;
  int fPhase2 = 0;
  const char* fShownLabel = nullptr;
  int fShownPercent = -1;
  std::string fLine;
};
