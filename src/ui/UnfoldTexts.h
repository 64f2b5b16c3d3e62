#pragma once
// The texts of the flatten options page, the strain map and the warning bar of an unfold:
// text keys with their default English texts, registered (and so translatable) when first
// shown.
#include <QString>

#include "foundation/ZelGlobalsConverters.h"
#include "ui/QtPlatform.h"

struct TzvKeyedText {
  const char* key;
  const char* text;
};

inline QString TextOf(const TzvKeyedText& t) { return ToQString(ZelTextOf(t.key, t.text)); }

namespace zvUnfoldTexts {
inline constexpr TzvKeyedText Flatten{"FLATTEN_STR", "Flatten"};
inline constexpr TzvKeyedText Iterations{"NODE_ITERATIONS_MESH_STR", "Iterations"};
inline constexpr TzvKeyedText StrainLimit{"STRAIN_LIMIT_MESH_STR", "Strain Limit"};
inline constexpr TzvKeyedText StrainMap{"STRAIN_MAP_MESH_STR", "Strain Map"};
inline constexpr TzvKeyedText StrainPeaks{"STRAIN_PEAKS_MESH_STR", "Strain Peaks"};
inline constexpr TzvKeyedText NotReady{"UNFOLD_WARNING_MESH_STR", "The pattern is not ready to cut:"};
inline constexpr TzvKeyedText Crossings{"OUTLINE_CROSSINGS_MESH_STR", "Outline Crossings"};
inline constexpr TzvKeyedText BeyondLimit{"BEYOND_STRAIN_LIMIT_MESH_STR", "Faces Beyond Strain Limit"};
inline constexpr TzvKeyedText UnevenSeams{"UNEVEN_SEAMS_MESH_STR", "Uneven Seams"};
inline constexpr TzvKeyedText Relax{"RELAX_REMEDY_MESH_STR", "Relax"};
inline constexpr TzvKeyedText AutoCut{"AUTO_CUT_REMEDY_MESH_STR", "Auto Cut"};
inline constexpr TzvKeyedText ShowStrainMap{"SHOW_STRAIN_MAP_MESH_STR", "Show Strain Map"};
inline constexpr TzvKeyedText Dismiss{"DISMISS_STR", "Dismiss"};
}  // namespace zvUnfoldTexts
