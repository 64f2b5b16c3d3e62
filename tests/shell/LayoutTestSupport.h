#pragma once
// What the layout window tests share: two flat pieces unfolded into a layout.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "design/MeshDesignImporter.h"
#include "design/UnfoldDesign.h"
#include "layout/LayoutPart.h"

// Two flat mesh pieces unfolded: a 100 x 100 square and a 200 x 300 rectangle.
inline std::unique_ptr<LayoutAssemblytyp> UnfoldedLayout() {
  const std::string obj =
      "v 0 0 0\nv 100 0 0\nv 100 100 0\nv 0 100 0\n"
      "v 500 0 0\nv 700 0 0\nv 700 300 0\nv 500 300 0\n"
      "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";
  TzvMeshDesignImporter importer;
  std::unique_ptr<Assemblytyp> design;
  EXPECT_TRUE(importer.ImportBytes("pieces.obj", obj, design)) << importer.FailureText();
  if (!design) return nullptr;
  static std::unique_ptr<Assemblytyp> keep;  // patterns refer to their mesh parts
  keep = std::move(design);
  return UnfoldDesign(*keep, nullptr, nullptr);
}
