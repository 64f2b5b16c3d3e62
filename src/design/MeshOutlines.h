#pragma once
// What the mesh exports take from a mesh design: the faces and ridges of each mesh part.

#include "design/MeshDxfWriter.h"

#include <vector>

class Assemblytyp;
class MeshPartyp;

/// The part's name (as its 999 "EXT=" comment names it), every face's corners and every ridge.
/// O(faces + ridges)
TzvMeshOutline MeshOutlineOf(const MeshPartyp& part);
/// One outline per mesh part of the design, in design order.
std::vector<TzvMeshOutline> DesignMeshOutlines(const Assemblytyp& design);
