#pragma once
// Projects: one file (".ovenna") that keeps the whole work of a mesh design window, so that
// opening it gives back exactly what was saved: the mesh parts with their face models as they
// stand after cuts and face deletions, each part's chosen nodes, flatten settings and draw
// settings, and every unfolded layout with its patterns (their flat meshes, node for node),
// their placements (moves, turns, duplicates) and the printer page grid of each layout.
//
// File layout (little-endian; see ZelBinary.h, ZelFaceModelStore.h and ZelMeshStore.h for the
// records named here):
//   magic     8 bytes "OVENNAPJ"
//   version   u32 (kProjectVersion is the newest this program reads and the one it writes)
//   body:
//     model file name (text: u32 length + UTF-8)
//     design:  part count, then per part: kind (u8, 1 mesh part), identity (i32), placement
//              (16 f64), flatten options (thickness f64, curvature, passes, unfold type,
//              local draw, local options, relaxation, auto cut: u8 each), [2: automatic
//              pieces (u8), strain limit (f64)], draw mode (u8), draw flags (u8), chosen node
//              count + node indexes (i32), face model record
//     [2: piece sets: count, then per set (the pieces "Mesh Auto Pieces" cut one part
//              into): piece count (i32), strain limit (f64), curvature bound (f64), seam count,
//              then per seam: id (i32), same way (u8), 3D length (f64), and its two sides,
//              each: piece (i32), border loop (i32), flat length (f64), node count + flat-mesh
//              node indexes (i32)]
//     layouts: count, then per layout: caption (text), shown in a window of its own (u8; 0 a
//              page of the design window), page grid present (u8) and, when
//              present, wide (i32), high (i32), page height (f64), page width (f64),
//              follows the layout (u8); [2: nest present (u8) and, when present, sheet width,
//              sheet height (0 a roll), spacing (f64 each), rotation (u8), sheet count, per
//              sheet min x, min y, max x, max y (f64 each)]; part
//              count, then per part: kind (u8, 1 pattern), identity (i32), identity of its
//              mesh part (i32, 0 none), placement (16 f64), overlapping faces (i32), disc (u8),
//              flat mesh present (u8) and its record; [2: with a flat mesh, its automatic
//              pieces (u8) and strain limit (f64), which its record lacks; piece number (i32,
//              0 the whole part), piece set (i32, index in the piece sets, -1 none), piece face count +
//              the mesh part's face indexes (i32); what the unfold found: relaxed (u8), largest
//              edge strain (f64), its two nodes (i32 each), outline crossings (i32), label
//              point x, y (f64), unfold seconds (f64), auto-cut chain count, per chain node
//              count + node indexes (i32)]
//   end mark  4 bytes "END." (a file cut short is refused, not half read)
// Fields marked [2: ...] are in files of version 2 and later. A file of a newer version is
// refused with a message naming both versions; an older file is read into the current data
// (what it lacks takes its defaults: no pieces, no nest, automatic pieces off), so it is
// saved back in the newest form.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/LayoutNest.h"
#include "layout/LayoutPart.h"

inline constexpr std::uint32_t kProjectVersion = 2;
inline constexpr const char* kProjectExtension = ".ovenna";

struct TzvProjectPageGrid {
  int Wide = 2;
  int High = 2;
  double PageHeight = 297.0;
  double PageWidth = 215.0;
  bool FollowsLayout = true;  ///< arranged over the layout after every change
};

/// The material a layout was nested on: the nest's options and the sheets (or the roll as
/// far as it is used) as the layout draws them. Which sheet a pattern lies on is its placement.
struct TzvProjectNest {
  LayoutNestOptions Options;
  std::vector<NestBox> Sheets;
};

/// One layout to save: the design of a pattern page or layout window, as its window shows it.
struct TzvProjectLayoutRef {
  std::string Caption;
  const Assemblytyp* Layout = nullptr;
  std::optional<TzvProjectPageGrid> Grid;
  bool OwnWindow = false;  ///< a layout window of its own, else a page of the design window
  std::optional<TzvProjectNest> Nest{};  ///< the layout was nested
};

/// A read layout.
struct TzvProjectLayout {
  std::string Caption;
  std::unique_ptr<LayoutAssemblytyp> Layout;
  std::optional<TzvProjectPageGrid> Grid;
  bool OwnWindow = false;
  std::optional<TzvProjectNest> Nest;
};

/// A read project. The patterns of the layouts refer to the mesh parts of the design.
struct TzvProject {
  std::uint32_t Version = 0;  ///< the version of the file it was read from
  std::string ModelFile;
  std::unique_ptr<Assemblytyp> Design;
  std::vector<TzvProjectLayout> Layouts;
};

/// The project file's bytes. Parts other than mesh parts (design) and mesh patterns (layouts)
/// have no record and are left out. O(elements)
std::string WriteProject(const std::string& modelFile, const Assemblytyp& design,
                         const std::vector<TzvProjectLayoutRef>& layouts);
/// Reads the bytes of a project file. False with a message (for the user; `name` names the file
/// in it) when the bytes are no project, come from a newer version or are damaged; `project`
/// is then left empty.
bool ReadProject(std::string_view bytes, const std::string& name, TzvProject& project, std::string& error);

/// Writes the file through a temporary name and a rename: a failure leaves the previous file.
bool SaveProject(const std::string& fileName, const std::string& modelFile, const Assemblytyp& design,
                 const std::vector<TzvProjectLayoutRef>& layouts, std::string& error);
/// The same with bytes made by WriteProject (an undo state kept in memory).
bool SaveProjectBytes(const std::string& fileName, std::string_view bytes, std::string& error);
bool LoadProject(const std::string& fileName, TzvProject& project, std::string& error);
/// The file name ends in ".ovenna" (any case).
bool IsProjectFileName(const std::string& fileName);
