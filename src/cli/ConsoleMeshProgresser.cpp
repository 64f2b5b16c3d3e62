/*
 * Draws the unfold progress as one console line that is rewritten in place with a carriage return.
 * Begin resets the maximum, both phase positions and the remembered label and percentage. Each
 * phase setter stores its position and calls Show, which redraws only when the label or the
 * percentage differs from the last one drawn. End blanks the drawn line.
 */
#include "cli/ConsoleMeshProgresser.h"

#include <unistd.h>

#include <iostream>

#include "cli/TerminalProgress.h"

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
  // Forgetting the shown label and percentage makes the first Show of a new run draw, even at the
  // percentage the previous run ended on.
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
  const int percent = ProgressPercent(position, fMax);
  // Labels are compared by address; each caller passes its own string literal.
  if (label == fShownLabel && percent == fShownPercent) return;
  fShownLabel = label;
  fShownPercent = percent;
  std::string line;
  if (!fCaption.empty()) line += fCaption + ' ';
  line += label;
  line += ' ' + ProgressBar(percent) + ' ' + std::to_string(percent) + '%';
  // Pad over the rest of a longer previous line.
  std::string padded = line;
  if (fLine.size() > line.size()) padded.append(fLine.size() - line.size(), ' ');
  fOut << '\r' << padded << std::flush;
  fLine = std::move(line);
}
