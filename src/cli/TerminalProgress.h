#pragma once
// Progress of the batch tool: a bar on stderr for imports that take longer than a
// moment, drawn only when stderr is a terminal.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "design/MeshDesignImporter.h"

/// The bar both progress lines draw: "[####......]", 30 places, filled to percent.
inline constexpr int kProgressBarWidth = 30;
std::string ProgressBar(int percent);
/// position of maximum in whole percent, 0 to 100; 0 without a maximum.
int ProgressPercent(int64_t position, int64_t maximum);

/// Draws one bar line, at most ten times a second, once an import has run for a moment.
class TzvTerminalBar {
 public:
  /// out: where the bar goes; enabled: false draws nothing (stderr is not a terminal).
  TzvTerminalBar(std::ostream& out, bool enabled);
  /// Starts timing a new file.
  void Restart();
  void Show(const std::string& label, int64_t position, int64_t maximum);
  /// Removes the bar line when one was drawn.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& FOut;
  bool FEnabled;
  bool FDrawn = false;
  Clock::time_point FStart = Clock::now();
  Clock::time_point FLastDraw{};
};

/// Progressers that report to a terminal bar.
class TzvTerminalProgressFactory : public TzvImportProgressFactory {
 public:
  explicit TzvTerminalProgressFactory(TzvTerminalBar& bar) : FBar(bar) {}
  std::unique_ptr<TzvFileProgresser> NewFileProgresser(const std::string& caption) override;
  std::unique_ptr<TzvFACProgresser> NewFaceModelProgresser() override;

 private:
  TzvTerminalBar& FBar;
};
