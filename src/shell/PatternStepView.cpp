/*
 * Adjusts the flattener's program-wide pattern step count, never below zero (count 1 plus step -3
 * gives 0), and lets the user pick one node to view, which resets that count.
 */
#include "shell/PatternStepView.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "flatten/ZelMeshFlattener.h"
#include "platform/TzvPlatform.h"

void AddPatternSteps(int step) {
  TzvMESHFlattener::PatternStepCount = std::max(0, TzvMESHFlattener::PatternStepCount + step);
}

bool AskSingleNodeView() {
  std::string text = std::to_string(TzvMESHFlattener::SingleNodeIndex);
  if (!TzvPlatform::Dialogs().InputText("Node Value", "Node", text)) return false;
  // Only spaces are trimmed, so " 12 " parses as 12; an all-space reply leaves an empty range,
  // which from_chars rejects.
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  const char* begin = first == std::string::npos ? text.data() : text.data() + first;
  const char* end = last == std::string::npos ? text.data() : text.data() + last + 1;
  int node = 0;
  const auto [stop, ec] = std::from_chars(begin, end, node);
  // Text after the number, as in "12a", stops parsing short of end and is refused.
  if (ec != std::errc() || stop != end) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "Node Value", "Node: " + text, TzvMessageButtons::Ok);
    return false;
  }
  TzvMESHFlattener::PatternStepCount = 0;
  TzvMESHFlattener::SingleNodeIndex = node;
  return true;
}
