#pragma once
// Shared fixtures of the command tests: a square part, a window that counts what the panel
// asks of it, a displayer that records prompts and a transcript that keeps its lines.
#include <memory>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "design/DesignCADPanel.h"
#include "foundation/TranscriptUnit.h"
#include "layout/LayoutPart.h"
#include "views/ZelRecordingCanvas.h"

/// A layout part drawing the outline of a w x h rectangle whose lower left corner is at
/// (x, y) in its own coordinates.
class SquarePart : public LayoutPartyp {
 public:
  SquarePart(double x = 0, double y = 0, double w = 10, double h = 10) : fX(x), fY(y), fW(w), fH(h) {}
  std::unique_ptr<Partyp> Clone() const override {
    auto copy = std::make_unique<SquarePart>(fX, fY, fW, fH);
    copy->Assign(*this);
    return copy;
  }

 protected:
  void DrawOwn(TzvCADStream& s) const override {
    s.MoveTo(MakePoint(fX, fY, 0));
    s.LineTo(MakePoint(fX + fW, fY, 0));
    s.LineTo(MakePoint(fX + fW, fY + fH, 0));
    s.LineTo(MakePoint(fX, fY + fH, 0));
    s.LineTo(MakePoint(fX, fY, 0));
  }

 private:
  double fX, fY, fW, fH;
};

class RecordingDisplayer : public TzvCommandDisplayer {
 public:
  RecordingDisplayer() { Register(); }
  void Show(const std::string& text) override { shown.push_back(text); }
  std::string Last() const { return shown.empty() ? std::string() : shown.back(); }
  std::vector<std::string> shown;
};

class CountingWindow : public TzvCADPanelHost {
 public:
  int redraws = 0, beeps = 0;
  int timerStarts = 0, timerStops = 0;
  void Redraw() override { ++redraws; }
  void Beep() override { ++beeps; }
  void StartTimer(int) override { ++timerStarts; }
  void StopTimer() override { ++timerStops; }
};

class TranscriptCapture {
 public:
  TranscriptCapture() { TzvTranscript::SetCurrent(&fTranscript); }
  ~TranscriptCapture() { TzvTranscript::SetCurrent(nullptr); }
  const std::vector<std::string>& Lines() const { return fMemo.Lines(); }
  bool Has(const std::string& line) const {
    for (const std::string& l : fMemo.Lines())
      if (l.find(line) != std::string::npos) return true;
    return false;
  }

 private:
  TzvTranscriptMemo fMemo;
  TzvWindowTranscript fTranscript{&fMemo};
};

/// A 200 x 100 panel whose canvas records what is drawn.
inline std::unique_ptr<TzvDesignCADPanel> MakePanel(TzvCADPanelHost* window) {
  return std::make_unique<TzvDesignCADPanel>(window, std::make_unique<TzvRecordingCanvas>(TzvRect2D{0, 0, 200, 100}));
}

/// A mouse record at (x, y) with the left button.
inline TzvMouseEvent LeftAt(double x, double y, bool shift = false) {
  TzvMouseEvent e;
  e.Button = zvLeftButton;
  e.X = x;
  e.Y = y;
  e.Shift.Left = true;
  e.Shift.Shift = shift;
  return e;
}

inline TzvMouseEvent MoveTo(double x, double y) {
  TzvMouseEvent e;
  e.X = x;
  e.Y = y;
  return e;
}
