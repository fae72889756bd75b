/*
 * Builds ground meshes from physics height grids and keeps one per shape for reuse. meshFor()
 * stamps the shape's entry with the current frame, compares the grid's key values with those
 * stored at the last build and builds again only when they differ; endFrame() advances the frame
 * count and drops entries with old stamps. A returned mesh lives in its entry, so its pointer ends
 * when the entry is erased.
 */
#include "engine/render/terrain_meshes.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/scene_object.h"

namespace vorn::render {

bool TerrainMeshes::sameGrid(const Entry& e, const TerrainShape& s) {
  if (e.columns != s.columns || e.rows != s.rows || e.spacing != s.spacing ||
      e.heightScale != s.heightScale || e.heightCount != s.heights.size() ||
      e.textureSpan != s.textureSpan)
    return false;
  return e.heightData == s.heights.data() && e.revision == s.revision;
}

const Mesh* TerrainMeshes::meshFor(TerrainShape& shape) {
  auto [it, fresh] = map_.try_emplace(&shape);
  Entry& e = it->second;
  e.lastUsed = frame_;
  if (!fresh && sameGrid(e, shape)) return e.failed ? nullptr : &e.mesh;
  bool imageRead = true;
  // The image is tried once per entry, so a failed read is not repeated each time the grid
  // changes.
  if (!shape.valid() && !shape.image.empty() && !e.imageTried) {
    e.imageTried = true;
    imageRead = shape.loadImage();  // warns itself when the image cannot be read
  }
  // Stored after loadImage(), so that the heights it brings in do not look like a change on the
  // next call.
  e.columns = shape.columns;
  e.rows = shape.rows;
  e.spacing = shape.spacing;
  e.heightScale = shape.heightScale;
  e.heightCount = shape.heights.size();
  e.heightData = shape.heights.data();
  e.revision = shape.revision;
  e.textureSpan = shape.textureSpan;
  // Written as a negation so that a NaN spacing fails too.
  e.failed = !shape.valid() || !(shape.spacing > 0);
  if (e.failed) {
    e.mesh = {};
    if (imageRead)
      Log::warning("TerrainShape on " + shape.object().path() + " has no grid to draw (" +
                   std::to_string(shape.columns) + "x" + std::to_string(shape.rows) + ", " +
                   std::to_string(shape.heights.size()) + " heights, spacing " +
                   std::to_string(shape.spacing) + "): its Renderer draws nothing");
    return nullptr;
  }
  e.mesh = terrainMesh(shape.object().path(), shape.columns, shape.rows, shape.spacing,
                       shape.heightScale, shape.heights, shape.textureSpan);
  e.mesh.changed();
  return &e.mesh;
}

void TerrainMeshes::endFrame(int frames) {
  ++frame_;
  std::erase_if(map_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > frames; });
}

}  // namespace vorn::render
