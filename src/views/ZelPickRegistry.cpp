/*
 * Runs each registered item's tagged drawing in order, and builds those drawings into entities
 * through the design building stream.
 */
#include "views/ZelPickRegistry.h"

#include "views/ZelDesignCADStream.h"
#include "views/ZelEntity.h"

void TzvPickRegistry::Draw(TzvCADStream& stream) const {
  for (const Entry& e : fEntries) e.Draw(stream, e.Item);
}

std::unique_ptr<TzvEntities> TzvPickRegistry::BuildEntities() const {
  return TzvDesignCADStream::BuildEntities([this](TzvCADStream& stream) { Draw(stream); });
}
