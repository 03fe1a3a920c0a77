#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
SKY_COMPONENT(TextMesh, Component);
} // namespace engine
