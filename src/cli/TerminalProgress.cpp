/*
 * Terminal progress for the batch tool. One TzvTerminalBar is shared by reference between the file
 * and face-model progressers that the factory hands out. The bar draws nothing until kMoment after
 * the last Restart, then redraws at most every kRedraw. Each draw rewrites the same line with a
 * carriage return and an erase-to-end-of-line escape. Restart must come before each file so that
 * the delay counts from that file's start.
 */
#include "cli/TerminalProgress.h"

#include <algorithm>
#include <ostream>

namespace {

// Files that finish within this time after Restart never show a bar.
constexpr auto kMoment = std::chrono::milliseconds(300);
constexpr auto kRedraw = std::chrono::milliseconds(100);

class TFileProgress : public TzvFileProgresser {
 public:
  // Refresh reads Position() and Maximum() from the base progresser and draws them under the
  // current caption.
  TFileProgress(TzvTerminalBar& bar, std::string caption) : FBar(bar), FCaption(std::move(caption)) {}
  std::string GetCaption() const override { return FCaption; }
  void SetCaption(const std::string& caption) override { FCaption = caption; }
  void Refresh() override { FBar.Show(FCaption, Position(), Maximum()); }
  void Finish() override { FBar.Clear(); }

 private:
  TzvTerminalBar& FBar;
  std::string FCaption;
};

/// The four phases of building a face model, each shown as its own bar.
class TModelProgress : public TzvFACProgresser {
 public:
  explicit TModelProgress(TzvTerminalBar& bar) : FBar(bar) {}
  void SetRidgesMax(int n) override { Phase("Create Ridges", n); }
  void SetRidgesPosition(int n) override { FBar.Show(FLabel, n, FMax); }
  void SetNodesMax(int n) override { Phase("Create Nodes", n); }
  void SetNodesPosition(int n) override { FBar.Show(FLabel, n, FMax); }
  void SetSortedNodesMax(int n) override { Phase("Sort Nodes", n); }
  // A position that comes before any SetSortedNodesMax switches to the "Sort Nodes" label with a
  // maximum of 0, so the bar shows that phase with no percent.
  void SetSortedNodesPosition(int n) override {
    if (FLabel != "Sort Nodes") Phase("Sort Nodes", 0);
    FBar.Show(FLabel, n, FMax);
  }
  void SetSeparateMax(int n) override { Phase("Separate", n); }
  void SetSeparatePosition(int n) override { FBar.Show(FLabel, n, FMax); }
  void Finish() override { FBar.Clear(); }

 private:
  // Stores the label and maximum that the Set...Position calls then draw against; the draw at 0 is
  // still subject to the bar's throttling.
  void Phase(const char* label, int maximum) {
    FLabel = label;
    FMax = maximum;
    FBar.Show(FLabel, 0, FMax);
  }
  TzvTerminalBar& FBar;
  std::string FLabel;
  int64_t FMax = 0;
};

}  // namespace

// The percent is clamped before scaling; 50 fills 50 * 30 / 100 = 15 places with '#', and 33 fills
// 990 / 100 = 9.
std::string ProgressBar(int percent) {
  const int filled = std::clamp(percent, 0, 100) * kProgressBarWidth / 100;
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(kProgressBarWidth - filled), '.') + "]";
}

int ProgressPercent(int64_t position, int64_t maximum) {
  // Truncates: position 1 of 3 gives 100 / 3 = 33; a negative position gives 0.
  return maximum > 0 ? static_cast<int>(std::clamp<int64_t>(position * 100 / maximum, 0, 100)) : 0;
}

TzvTerminalBar::TzvTerminalBar(std::ostream& out, bool enabled) : FOut(out), FEnabled(enabled) {}

void TzvTerminalBar::Restart() {
  Clear();
  FStart = Clock::now();
  // Resetting the last draw time lets the first draw after kMoment through at once.
  FLastDraw = {};
}

void TzvTerminalBar::Show(const std::string& label, int64_t position, int64_t maximum) {
  if (!FEnabled) return;
  Clock::time_point now = Clock::now();
  // FLastDraw advances only when a line is drawn, so skipped calls do not push the next draw back.
  if (now - FStart < kMoment || now - FLastDraw < kRedraw) return;
  FLastDraw = now;
  const int percent = ProgressPercent(position, maximum);
  FOut << "\r" << label << " " << ProgressBar(percent) << " ";
  if (maximum > 0) {
    FOut << percent << "%";
  }
  // Erases what is left of a longer earlier line after the new text.
  FOut << "\x1b[K" << std::flush;
  // Lets Clear write only when there is a line to remove.
  FDrawn = true;
}

void TzvTerminalBar::Clear() {
  if (!FDrawn) return;
  FOut << "\r\x1b[K" << std::flush;
  FDrawn = false;
}

std::unique_ptr<TzvFileProgresser> TzvTerminalProgressFactory::NewFileProgresser(const std::string& caption) {
  return std::make_unique<TFileProgress>(FBar, caption);
}

std::unique_ptr<TzvFACProgresser> TzvTerminalProgressFactory::NewFaceModelProgresser() {
  return std::make_unique<TModelProgress>(FBar);
}
