#pragma once
// The texts of the flatten options page, the strain map and the warning bar of an unfold:
// text keys with their default English texts, registered (and so translatable) when first
// shown.
#include "ui/UiTexts.h"

namespace zvUnfoldTexts {
inline constexpr TzvUiText Flatten{"FLATTEN_STR", "Flatten"};
inline constexpr TzvUiText Iterations{"NODE_ITERATIONS_MESH_STR", "Iterations"};
inline constexpr TzvUiText StrainLimit{"STRAIN_LIMIT_MESH_STR", "Strain Limit"};
inline constexpr TzvUiText StrainMap{"STRAIN_MAP_MESH_STR", "Strain Map"};
inline constexpr TzvUiText StrainPeaks{"STRAIN_PEAKS_MESH_STR", "Strain Peaks"};
inline constexpr TzvUiText NotReady{"UNFOLD_WARNING_MESH_STR", "The pattern is not ready to cut:"};
inline constexpr TzvUiText Crossings{"OUTLINE_CROSSINGS_MESH_STR", "Outline Crossings"};
inline constexpr TzvUiText BeyondLimit{"BEYOND_STRAIN_LIMIT_MESH_STR", "Faces Beyond Strain Limit"};
inline constexpr TzvUiText UnevenSeams{"UNEVEN_SEAMS_MESH_STR", "Uneven Seams"};
inline constexpr TzvUiText Relax{"RELAX_REMEDY_MESH_STR", "Relax"};
inline constexpr TzvUiText AutoCut{"AUTO_CUT_REMEDY_MESH_STR", "Auto Cut"};
inline constexpr TzvUiText ShowStrainMap{"SHOW_STRAIN_MAP_MESH_STR", "Show Strain Map"};
inline constexpr TzvUiText Dismiss{"DISMISS_STR", "Dismiss"};
}  // namespace zvUnfoldTexts
