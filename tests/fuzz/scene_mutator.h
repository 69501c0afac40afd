#pragma once
#include <cstddef>
#include <cstdint>

// A structure-aware mutation of scene JSON: parses the input, changes the tree
// the way a damaged or hostile file would differ from a good one, and writes
// it back. Input that does not parse gets libFuzzer's byte mutations.
std::size_t mutate_scene_json(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed);
