/*
 * Lets gtest show geometry values, and wraps tolerant comparisons as named predicates.
 * EXPECT_PRED2 needs a callable predicate, and the printers let its failure message show each
 * argument's value.
 */
#pragma once
// Printing and tolerant comparison of geometry values for the geometry tests: a failed
// EXPECT_SAME_* shows both values in full.

#include <gtest/gtest.h>

#include <ostream>

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"

inline std::ostream& operator<<(std::ostream& os, const TmvPoint& p) {
  return os << "P(" << p.x << ", " << p.y << ", " << p.z << "; " << p.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TmvVector& v) {
  return os << "V(" << v.x << ", " << v.y << ", " << v.z << "; " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const TmvLine& l) {
  return os << "Line{" << l.start << " dir " << l.direction << " len " << l.length << "}";
}
inline std::ostream& operator<<(std::ostream& os, const TmvTransform& t) {
  os << "[";
  // Prints the 16 entries of m in index order, with " | " after every fourth.
  for (int i = 0; i < 16; ++i) os << t.m[i] << (i == 15 ? "]" : i % 4 == 3 ? " | " : " ");
  return os;
}

// Vectors compare component by component (SameDirection would ignore the length).
inline bool SameVectorTol(const TmvVector& a, const TmvVector& b) {
  // x, y and z are compared with IsEqual's tolerance, but w must match exactly.
  return IsEqual(a.x, b.x) && IsEqual(a.y, b.y) && IsEqual(a.z, b.z) && a.w == b.w;
}
// These wrappers give EXPECT_PRED2 a plain function name to call and print.
inline bool SamePointTol(const TmvPoint& a, const TmvPoint& b) { return SamePoint(a, b); }
inline bool SameTransformTol(const TmvTransform& a, const TmvTransform& b) { return SameTransform(a, b); }
inline bool SameLineTol(const TmvLine& a, const TmvLine& b) { return SameLine(a, b); }

#define EXPECT_SAME_POINT(a, b) EXPECT_PRED2(SamePointTol, a, b)
#define EXPECT_SAME_VECTOR(a, b) EXPECT_PRED2(SameVectorTol, a, b)
#define EXPECT_SAME_TRANSFORM(a, b) EXPECT_PRED2(SameTransformTol, a, b)
#define EXPECT_SAME_LINE(a, b) EXPECT_PRED2(SameLineTol, a, b)
