#pragma once
// What the layout window tests share: two flat pieces unfolded into a layout.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "design/MeshDesignImporter.h"
#include "design/UnfoldDesign.h"
#include "layout/LayoutPart.h"

// Two flat mesh pieces: a 100 x 100 square and a 200 x 300 rectangle.
inline const std::string kTwoPiecesObj =
    "v 0 0 0\nv 100 0 0\nv 100 100 0\nv 0 100 0\n"
    "v 500 0 0\nv 700 0 0\nv 700 300 0\nv 500 300 0\n"
    "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";

// Imports the OBJ text into `source` and unfolds it into a layout; null when the import fails.
// The patterns refer to the mesh parts of `source`: it must outlive the layout.
inline std::unique_ptr<LayoutAssemblytyp> UnfoldedLayoutOf(const std::string& obj,
                                                           std::unique_ptr<Assemblytyp>& source) {
  TzvMeshDesignImporter importer;
  EXPECT_TRUE(importer.ImportBytes("pieces.obj", obj, source)) << importer.FailureText();
  return source ? UnfoldDesign(*source, nullptr, nullptr) : nullptr;
}

// The two pieces unfolded, their source kept for the rest of the process.
inline std::unique_ptr<LayoutAssemblytyp> UnfoldedLayout() {
  std::unique_ptr<Assemblytyp> source;
  std::unique_ptr<LayoutAssemblytyp> layout = UnfoldedLayoutOf(kTwoPiecesObj, source);
  // Made after the first import, so destroyed at exit before the program-wide objects that
  // import created and that the mesh parts still use when they go.
  static std::unique_ptr<Assemblytyp> keep;
  keep = std::move(source);
  return layout;
}
