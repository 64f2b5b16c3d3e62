// Face data records, the element arena and the models' element lists.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "facemodel/ZelFaceModel.h"
#include "facemodel/ZelFaceModelArena.h"

// ---------------------------------------------------------------------------------------------
// TzvFACFaceData

void TzvFACFaceData::Clear() {
  CornerCount = 0;
  Name.clear();
}

int TzvFACFaceData::AddPoint(const TmvPoint& p) {
  // The four slots are a hard bound: a fifth corner is refused like a repeated one.
  if (ContainsPoint(p) || CornerCount >= kMaxCorners) return -1;
  Corners[CornerCount] = p;
  return CornerCount++;
}

int TzvFACFaceData::AddOrFindPoint(const TmvPoint& p) {
  const int i = IndexOfPoint(p);
  return i >= 0 ? i : AddPoint(p);
}

TmvPoint TzvFACFaceData::GetCorner(int i) const {
  return Corners[WrapInteger(i, 0, std::max(CornerCount, 1) - 1)];
}

void TzvFACFaceData::SetCorner(int i, const TmvPoint& p) {
  Corners[WrapInteger(i, 0, std::max(CornerCount, 1) - 1)] = p;
}

int TzvFACFaceData::IndexOfPoint(const TmvPoint& p) const {
  for (int i = 0; i < CornerCount; ++i)
    if (SamePoint(Corners[i], p)) return i;
  return -1;
}

TmvLine TzvFACFaceData::GetSideLineOf(int i) const { return LineFromPoints(GetCorner(i), GetCorner(i + 1)); }

namespace {

// True when p is plainly off the line through a and b: farther from it than a margin that dwarfs
// both the tolerance and the rounding of the exact test, which then answers "off the line" too.
// The exact test builds the line and the foot of the perpendicular; this costs a cross product,
// and importing a million facets asks it three million times.
bool PlainlyOffLine(const TmvPoint& a, const TmvPoint& b, const TmvPoint& p) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
  const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
  const double un = std::max({std::fabs(ux), std::fabs(uy), std::fabs(uz)});
  if (!(un > 0)) return false;
  const double wn = std::max({std::fabs(wx), std::fabs(wy), std::fabs(wz)});
  const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x), std::fabs(b.y),
                                 std::fabs(b.z), std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // The rounding of both tests grows with the coordinates' size and, through the direction of
  // a short side, with how far p lies compared with that side's length.
  const double margin = 1e-6 + 1e-12 * scale * (1 + wn / un);
  // distance^2 = |u x w|^2 / |u|^2
  return cx * cx + cy * cy + cz * cz > margin * margin * (ux * ux + uy * uy + uz * uz);
}

}  // namespace

bool TzvFACFaceData::IsValid() const {
  if (CornerCount < 3 || CornerCount > kMaxCorners) return false;
  for (int i = 0; i < CornerCount; ++i)
    for (int j = i + 1; j < CornerCount; ++j)
      if (SamePoint(Corners[i], Corners[j])) return false;
  for (int i = 0; i < CornerCount; ++i) {
    const TmvPoint a = GetCorner(i - 1), b = GetCorner(i), p = GetCorner(i + 1);
    if (!PlainlyOffLine(a, b, p) && PointOnInfiniteLine(LineFromPoints(a, b), p)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TzvFACArena

void* TzvFACArena::Allocate(size_t size, size_t align) {
  size_t pad = fNext ? (align - reinterpret_cast<uintptr_t>(fNext) % align) % align : 0;
  if (!fNext || pad + size > fLeft) {
    // Chunks grow with the model (64 KiB up to 8 MiB), so small models stay small; the large
    // ones are whole huge pages.
    size_t chunk = std::max(size + align, std::clamp<size_t>(fReserved / 4, 64 << 10, 8 << 20));
    if (chunk >= kBigBlockAlignment) chunk = (chunk + kBigBlockAlignment - 1) / kBigBlockAlignment * kBigBlockAlignment;
    fChunks.push_back(Chunk(static_cast<std::byte*>(AllocateBig(chunk)), ChunkDeleter{chunk}));
    fNext = fChunks.back().get();
    fLeft = chunk;
    fReserved += chunk;
    pad = (align - reinterpret_cast<uintptr_t>(fNext) % align) % align;
  }
  std::byte* p = fNext + pad;
  fNext = p + size;
  fLeft -= pad + size;
  return p;
}

// ---------------------------------------------------------------------------------------------
// TzvFACElementList

template <class T>
T* TzvFACElementList<T>::At(int i) {
  if (i < 0 || i >= static_cast<int>(fLive)) return nullptr;
  if (fHoles) {
    if (i == 0) {
      while (!fItems[fHead]) ++fHead;
      return fItems[fHead];
    }
    Compact();
  }
  return fItems[i];
}

template <class T>
int TzvFACElementList<T>::IndexOf(const T* item) {
  if (!item || item->fListIndex >= fItems.size() || fItems[item->fListIndex] != item) return -1;
  if (fHoles) Compact();
  return static_cast<int>(item->fListIndex);
}

template <class T>
void TzvFACElementList<T>::Add(T* item) {
  item->fListIndex = static_cast<uint32_t>(fItems.size());
  fItems.push_back(item);
  ++fLive;
}

template <class T>
void TzvFACElementList<T>::Remove(T* item) {
  const uint32_t i = item->fListIndex;
  if (i >= fItems.size() || fItems[i] != item) return;
  fItems[i] = nullptr;
  if (--fLive == 0) {
    // An emptied list gives its memory back (splitting empties the source model's lists).
    TzvBigVector<T*>().swap(fItems);
    fHoles = false;
    fHead = 0;
    return;
  }
  if (i + 1 == fItems.size()) {
    while (!fItems.back()) fItems.pop_back();
  } else {
    fHoles = true;
  }
}

template <class T>
void TzvFACElementList<T>::Compact() {
  uint32_t n = 0;
  for (uint32_t i = fHead; i < fItems.size(); ++i)
    if (T* item = fItems[i]) {
      item->fListIndex = n;
      fItems[n++] = item;
    }
  fItems.resize(n);
  fHoles = false;
  fHead = 0;
}

template class TzvFACElementList<TzvFACFace>;
template class TzvFACElementList<TzvFACRidge>;
template class TzvFACElementList<TzvFACNode>;
