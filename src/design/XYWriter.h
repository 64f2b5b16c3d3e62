#pragma once
// XY coordinates of the patterns: per pattern a heading with its name, then one "X Y" line
// per border node in walking order (placement on the layout applied), with the decimals of
// "Report Decimals". Several border loops of one pattern are separated by an empty line.

#include "design/PatternOutline.h"

#include <span>
#include <string>

/// `nonFinite` (optional) receives how many coordinates were not finite (written as 0).
std::string PatternXYText(std::span<const TzvPatternOutline> patterns, int decimals,
                          std::size_t* nonFinite = nullptr);
/// Writes the text atomically; false with a message naming the file.
bool WritePatternXY(const std::string& path, std::span<const TzvPatternOutline> patterns, int decimals,
                    std::string& error);
