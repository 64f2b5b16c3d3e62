#include "cli/ConsoleMeshProgresser.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

TzvConsoleMeshProgresser::TzvConsoleMeshProgresser(std::ostream& out, bool draw) : fOut(out), fDraw(draw) {}

std::unique_ptr<TzvConsoleMeshProgresser> TzvConsoleMeshProgresser::ForStderr() {
  return std::make_unique<TzvConsoleMeshProgresser>(std::cerr, isatty(STDERR_FILENO) == 1);
}

void TzvConsoleMeshProgresser::SetMax(int n) {
  fMax = n;
  fPhase1 = 0;
  fPhase2 = 0;
}

void TzvConsoleMeshProgresser::SetPhase1Position(int n) {
  fPhase1 = n;
  Show("Independent", n);
}

void TzvConsoleMeshProgresser::SetPhase2Position(int n) {
  fPhase2 = n;
  Show("Locate", n);
}

void TzvConsoleMeshProgresser::Begin(int n) {
  TzvMESHProgresser::Begin(n);
  SetMax(n);
  fShownLabel = nullptr;
  fShownPercent = -1;
}

void TzvConsoleMeshProgresser::End() {
  if (fDraw && !fLine.empty()) {
    // Wipe the bar so that what follows starts on a clean line.
    fOut << '\r' << std::string(fLine.size(), ' ') << '\r' << std::flush;
  }
  fLine.clear();
  fShownLabel = nullptr;
  fShownPercent = -1;
}

void TzvConsoleMeshProgresser::Show(const char* label, int position) {
  if (!fDraw) return;
  const int percent = fMax > 0 ? std::clamp(static_cast<int>(100LL * position / fMax), 0, 100) : 0;
  if (label == fShownLabel && percent == fShownPercent) return;
  fShownLabel = label;
  fShownPercent = percent;
  const int filled = percent * kBarWidth / 100;
  std::string line;
  if (!fCaption.empty()) line += fCaption + ' ';
  line += label;
  line += " [";
  line.append(static_cast<size_t>(filled), '#');
  line.append(static_cast<size_t>(kBarWidth - filled), '.');
  line += "] " + std::to_string(percent) + '%';
  // Pad over the rest of a longer previous line.
  std::string padded = line;
  if (fLine.size() > line.size()) padded.append(fLine.size() - line.size(), ' ');
  fOut << '\r' << padded << std::flush;
  fLine = std::move(line);
}
