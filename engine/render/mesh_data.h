#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// CPU-side triangle mesh. Primitives use the sizes a designer expects from a
// unit object: box 1 m, sphere 1 m across, cylinder and capsule 2 m tall and
// 1 m across, cone 1 m tall, plane 10 x 10 m on XZ, quad 1 x 1 m on XY.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 min{0.0f}, max{0.0f};  // bounds, filled by finish()
    void finish();
};

// Names of the built-in primitives, in a fixed order.
const std::vector<std::string>& primitive_names();
bool is_primitive(std::string_view name);
// Flat-shaded (faceted) primitive; nullopt for an unknown name.
std::optional<MeshData> make_primitive(std::string_view name);

// A Wavefront OBJ file (v / vn / f, polygons fanned into triangles; faces
// without normals get flat ones). Errors name the file and line.
std::optional<MeshData> load_obj(const std::filesystem::path& file, std::string* error);

}  // namespace engine::render
