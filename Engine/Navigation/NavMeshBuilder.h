// Turns boxes of walkable ground and boxes of carved obstacles into single-tile Detour mesh data
// (Recast voxelisation, regions, contours, polygons, detail mesh). Pure function of its inputs,
// so a build can be cached under InputHash() and reused while nothing changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

// How Recast splits the walkable area into regions before making polygons.
enum class NavMeshPartition { Watershed, Monotone, Layers };

// Everything about the mesh build that scenes author (through NavMesh_Settings).
struct NavMeshBuildSettings {
  float cellSize = 0.3f;         // voxel width and depth, metres
  float cellHeight = 0.2f;       // voxel height, metres
  float agentRadius = 0.5f;      // clearance kept from walls and obstacles
  float agentHeight = 2.0f;      // headroom needed to walk under something
  float agentMaxClimb = 0.4f;    // highest step walked over
  float agentMaxSlope = 45.0f;   // steepest walkable ground, degrees
  int regionMinSize = 8;         // islands smaller than this many cells squared are dropped
  int regionMergeSize = 20;      // regions smaller than this many cells squared merge into neighbours
  float edgeMaxLength = 12.0f;   // longest polygon edge along a border, metres
  float edgeMaxError = 1.3f;     // how far a simplified border may stray from the voxels, cells
  int vertsPerPoly = 6;          // Detour takes at most 6
  float detailSampleDistance = 6.0f;  // in cells; below 0.9 no height detail is sampled
  float detailSampleMaxError = 1.0f;  // in cell heights
  NavMeshPartition partition = NavMeshPartition::Watershed;
};

// A box in world space: the object's world matrix applied to a box of `size` around `centre`
// (both in the object's local space).
struct NavMeshBox {
  Mat4 localToWorld{1.0f};
  Vec3 centre{0, 0, 0};
  Vec3 size{1, 1, 1};
};

class NavMeshBuilder {
 public:
  // Bumped whenever the build code changes what it produces, so old caches stop matching.
  static constexpr uint32_t kFormatVersion = 1;

  // Hash of the settings and every box; equal hashes mean the build would come out the same.
  static uint64_t InputHash(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& surfaces,
                            const std::vector<NavMeshBox>& obstacles);

  // Builds Detour tile data into `out`. Returns false with `error` set when there is no ground,
  // nothing walkable is left, or a Recast stage fails.
  static bool Build(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& surfaces,
                    const std::vector<NavMeshBox>& obstacles, std::vector<unsigned char>& out,
                    std::string& error);

  // The settings with every value clamped to what Recast and Detour accept.
  static NavMeshBuildSettings Sanitised(const NavMeshBuildSettings& s);

  // The eight world corners of a box.
  static void Corners(const NavMeshBox& box, Vec3 out[8]);
};
