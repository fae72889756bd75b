// The assets a scene names and the library that holds them (kept as one include for callers).
#pragma once

#include "engine/scene/asset_library.h"
