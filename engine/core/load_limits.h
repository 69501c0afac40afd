#pragma once
#include <cstddef>

namespace engine::scene_loader {

// Bounds on the work one scene or prefab file can ask for. Every one is far
// above what the game's own content needs (a few thousand objects, prefabs
// three deep, files under 1 MiB), so only a damaged or hostile file meets them.
struct Limits {
    std::size_t max_objects = 100000;  // objects of one file once its prefabs are expanded
    int max_prefab_depth = 16;         // prefabs inside prefabs
    std::size_t max_file_bytes = std::size_t(16) << 20;
};

}  // namespace engine::scene_loader
