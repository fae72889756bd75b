// Draw data for a mesh asset read from a model file: one sub-mesh per primitive of its node, in
// file order, so primitive i is drawn with the renderer's material slot i.
#pragma once

#include "engine/render/mesh_builder.h"
#include "engine/scene/model_file.h"

namespace vorn::render {

void appendModel(MeshData& d, const ModelNode& node);

}  // namespace vorn::render
