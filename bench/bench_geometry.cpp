// Geometry hot paths: transforming points, inverting matrices, building frames.
// Inputs cycle through a small table so that nothing folds into a constant.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "foundation/ZelLine.h"
#include "foundation/ZelMath.h"

namespace {

// Every index below is taken modulo kCount, so the counters can grow without bound and still pick
// entries 0 to 63.
constexpr std::size_t kCount = 64;

const std::array<TmvPoint, kCount>& Points() {
  static const auto points = [] {
    std::array<TmvPoint, kCount> p{};
    for (std::size_t i = 0; i < kCount; ++i) p[i] = MakePoint(i * 0.37 - 5, 3 - i * 0.11, i * 0.05 + 1);
    return p;
  }();
  return points;
}

// Vector i is (1 + 0.2i, −0.5 + 0.13i, 2 − 0.07i); x is at least 1, so no vector is zero length.
const std::array<TmvVector, kCount>& Vectors() {
  static const auto vectors = [] {
    std::array<TmvVector, kCount> v{};
    for (std::size_t i = 0; i < kCount; ++i) v[i] = MakeVector(1 + i * 0.2, -0.5 + i * 0.13, 2 - i * 0.07);
    return v;
  }();
  return vectors;
}

// Transform i combines a rotation by 0.1·i about the line through point i along vector i with a
// translation by vector 63 − i. It calls Points() and Vectors(), so those tables are built before
// this one.
const std::array<TmvTransform, kCount>& Transforms() {
  static const auto transforms = [] {
    std::array<TmvTransform, kCount> t{};
    for (std::size_t i = 0; i < kCount; ++i)
      t[i] = Multiply(RotationAboutLine(Points()[i], Vectors()[i], 0.1 * i), Translation(Vectors()[kCount - 1 - i]));
    return t;
  }();
  return transforms;
}

void BM_TransformPoint(benchmark::State& state) {
  // The matrix is fetched once outside the loop; only the input point changes from one iteration
  // to the next.
  const TmvTransform& m = Transforms()[3];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransformPoint(m, Points()[i++ % kCount]));
  }
}
BENCHMARK(BM_TransformPoint);

void BM_TransformVector(benchmark::State& state) {
  const TmvTransform& m = Transforms()[3];
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(TransformVector(m, Vectors()[i++ % kCount]));
}
BENCHMARK(BM_TransformVector);

void BM_Multiply(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // Pairs neighbouring transforms; at i = 63 the second index wraps to 0.
    benchmark::DoNotOptimize(Multiply(Transforms()[i % kCount], Transforms()[(i + 1) % kCount]));
    ++i;
  }
}
BENCHMARK(BM_Multiply);

void BM_Inverse(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Inverse(Transforms()[i++ % kCount]));
}
BENCHMARK(BM_Inverse);

void BM_Frame(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // The two directions are vectors i and i + 7, which are never the same entry: i = 60 pairs 60
    // with 3.
    benchmark::DoNotOptimize(Frame(Points()[i % kCount], Vectors()[i % kCount], Vectors()[(i + 7) % kCount]));
    ++i;
  }
}
BENCHMARK(BM_Frame);

void BM_FrameFromNormal(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FrameFromNormal(Points()[i % kCount], Vectors()[i % kCount]));
    ++i;
  }
}
BENCHMARK(BM_FrameFromNormal);

void BM_RotationAboutLine(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // The angle runs 0.00, 0.01, … 0.63 and then starts again.
    benchmark::DoNotOptimize(RotationAboutLine(Points()[i % kCount], Vectors()[i % kCount], 0.01 * (i % kCount)));
    ++i;
  }
}
BENCHMARK(BM_RotationAboutLine);

void BM_CommonPerpendicular(benchmark::State& state) {
  std::size_t i = 0;
  // Declared outside the loop because CommonPerpendicular writes its result into it;
  // DoNotOptimize(out) keeps that write from being dropped.
  TmvLine out;
  for (auto _ : state) {
    const TmvRay a = RayFromPointDirection(Points()[i % kCount], Vectors()[i % kCount]);
    // The point is offset by 5 and the direction by 9, so the two rays come from different
    // entries.
    const TmvRay b = RayFromPointDirection(Points()[(i + 5) % kCount], Vectors()[(i + 9) % kCount]);
    benchmark::DoNotOptimize(CommonPerpendicular(a, b, out));
    benchmark::DoNotOptimize(out);
    ++i;
  }
}
BENCHMARK(BM_CommonPerpendicular);

}  // namespace

// Supplies main, which reads the benchmark flags and runs every benchmark registered above.
BENCHMARK_MAIN();
