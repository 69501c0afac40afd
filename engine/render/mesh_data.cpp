/*
 * Builds triangle meshes on the CPU, either from a fixed set of primitive names or from the text
 * of an OBJ file. The shape builders append to a MeshData through add_quad and add_triangle, which
 * work out a flat normal per facet, so the order of the corners decides which way a surface faces.
 * Both make_primitive and load_obj call finish() last, because the bounds are not kept up to date
 * while vertices are added.
 */
#include "engine/render/mesh_data.h"

#include "engine/core/file_read.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Every triangle gets its own vertices so that facets read clearly under one light.
void add_triangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The normal points to the side from which a, b, c run counter-clockwise: (0,0,0), (1,0,0),
    // (0,1,0) gives +z.
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle with almost no area has no direction, and dividing by its length would put NaNs
    // into the mesh, so it is dropped.
    if (len < 1e-12f) return;
    n /= len;
    auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, n});
    m.vertices.push_back({b, n});
    m.vertices.push_back({c, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Splits along the a-c diagonal. The corners must go round the outline in order, and a quad that
// is not flat gets two different normals.
void add_quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    add_triangle(m, a, b, c);
    add_triangle(m, a, c, d);
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                      {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    add_quad(m, p[4], p[5], p[6], p[7]);  // +z
    add_quad(m, p[1], p[0], p[3], p[2]);  // -z
    add_quad(m, p[5], p[1], p[2], p[6]);  // +x
    add_quad(m, p[0], p[4], p[7], p[3]);  // -x
    add_quad(m, p[7], p[6], p[2], p[3]);  // +y
    add_quad(m, p[0], p[1], p[5], p[4]);  // -y
    return m;
}

// Point i of a circle round the y axis, starting at +z and turning towards +x: with 16 segments, i
// = 4 lies on +x. i may equal segments, which closes the circle.
glm::vec3 ring(float radius, float y, int i, int segments) {
    float a = 2 * kPi * float(i) / float(segments);
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

MeshData cylinder(int segments = 16) {
    MeshData m;
    for (int i = 0; i < segments; ++i) {
        glm::vec3 b0 = ring(0.5f, -1, i, segments), b1 = ring(0.5f, -1, i + 1, segments);
        glm::vec3 t0 = ring(0.5f, 1, i, segments), t1 = ring(0.5f, 1, i + 1, segments);
        add_quad(m, b0, b1, t1, t0);
        // The caps are fans round the axis. The top runs t0 to t1 and the bottom b1 to b0, so that
        // one normal points up and the other down.
        add_triangle(m, {0, 1, 0}, t0, t1);
        add_triangle(m, {0, -1, 0}, b1, b0);
    }
    return m;
}

MeshData cone(int segments = 16) {
    MeshData m;
    for (int i = 0; i < segments; ++i) {
        glm::vec3 b0 = ring(0.5f, -0.5f, i, segments), b1 = ring(0.5f, -0.5f, i + 1, segments);
        add_triangle(m, b0, b1, {0, 0.5f, 0});
        add_triangle(m, {0, -0.5f, 0}, b1, b0);
    }
    return m;
}

// Latitude rings from the north pole; `stretch` pushes the upper half up and
// the lower half down (a capsule is a sphere with a cylinder in the middle).
MeshData rounded(int segments, int rings, float stretch) {
    MeshData m;
    auto point = [&](int ring_i, int seg) {
        // ring_i runs from 0 at the north pole to rings at the south pole; with 10 rings, ring 5
        // is the equator.
        float phi = kPi * float(ring_i) / float(rings);
        float y = 0.5f * std::cos(phi);
        float r = 0.5f * std::sin(phi);
        glm::vec3 p = ring(r, y, seg, segments);
        // The sine of a float pi is not exactly zero, so the poles are set outright; otherwise the
        // segments would not meet in one point.
        if (ring_i == 0) p = {0, 0.5f, 0};
        if (ring_i == rings) p = {0, -0.5f, 0};
        p.y += (ring_i * 2 < rings) ? stretch : (ring_i * 2 > rings ? -stretch : 0.0f);
        return p;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // At a pole two of the four corners coincide (a and b at the top, c and d at the
            // bottom), so one triangle is enough.
            if (r == 0)
                add_triangle(m, a, d, c);
            else if (r == rings - 1)
                add_triangle(m, a, d, b);
            else
                add_quad(m, a, d, c, b);
        }
    }
    if (stretch > 0) {
        int mid = rings / 2;
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = point(mid, s), b = point(mid, s + 1);
            glm::vec3 a2 = a, b2 = b;
            a.y = b.y = stretch;
            a2.y = b2.y = -stretch;
            add_quad(m, a, a2, b2, b);
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    // This order gives a normal of +y. There is no underside, so with back faces culled the plane
    // shows from above only.
    add_quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    return m;
}

MeshData quad() {
    MeshData m;
    // Faces -z: seen by a camera looking down +z, as a billboard usually is.
    add_quad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return m;
}

}  // namespace

// Recomputes the bounds from scratch, so it may be called again after vertices change. An empty
// mesh gets a zero box, since front() needs an element.
void MeshData::finish() {
    if (vertices.empty()) {
        min = max = glm::vec3(0);
        return;
    }
    min = max = vertices.front().position;
    for (auto& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

// Each name here needs a branch in make_primitive: the renderer dereferences the result for every
// entry without testing it.
const std::vector<std::string>& primitive_names() {
    static const std::vector<std::string> names = {"box", "cylinder", "sphere", "capsule", "cone", "plane", "quad"};
    return names;
}

bool is_primitive(std::string_view name) {
    auto& n = primitive_names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

std::optional<MeshData> make_primitive(std::string_view name) {
    MeshData m;
    if (name == "box")
        m = box();
    else if (name == "cylinder")
        m = cylinder();
    else if (name == "sphere")
        m = rounded(16, 10, 0);
    else if (name == "capsule")
        m = rounded(16, 10, 0.5f);
    else if (name == "cone")
        m = cone();
    else if (name == "plane")
        m = plane();
    else if (name == "quad")
        m = quad();
    else
        return std::nullopt;
    m.finish();
    return m;
}

// Parses line by line and skips tags other than v, vn and f. The first bad line ends the load with
// nullopt, so no partial mesh is returned.
std::optional<MeshData> load_obj(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](int line, const std::string& what) -> std::optional<MeshData> {
        if (error) *error = file.string() + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what;
        return std::nullopt;
    };
    std::string whole;
    if (auto why = read_file_capped(file, file_caps::kMedia, whole); !why.empty()) return fail(0, why);
    std::istringstream in(whole);
    std::vector<glm::vec3> pos, nrm;
    MeshData m;
    std::string text;
    int line_no = 0;
    while (std::getline(in, text)) {
        ++line_no;
        std::istringstream ls(text);
        std::string tag;
        ls >> tag;
        if (tag == "v" || tag == "vn") {
            glm::vec3 v;
            if (!(ls >> v.x >> v.y >> v.z)) return fail(line_no, "expected three numbers");
            (tag == "v" ? pos : nrm).push_back(v);
        } else if (tag == "f") {
            struct Corner {
                int p;
                int n;
            };
            std::vector<Corner> corners;
            std::string item;
            while (ls >> item) {
                // n stays 0 when a corner names no normal, which becomes -1 once stored. For
                // "7//3" the first pattern reads one value and the second both; "7/2" is taken by
                // the last, which ignores what follows the 7.
                int p = 0, t = 0, n = 0;
                // v, v/t, v//n, v/t/n
                if (std::sscanf(item.c_str(), "%d/%d/%d", &p, &t, &n) != 3 &&
                    std::sscanf(item.c_str(), "%d//%d", &p, &n) != 2 && std::sscanf(item.c_str(), "%d", &p) != 1)
                    return fail(line_no, "bad face corner \"" + item + "\"");
                // Negative indices count back from the latest entry, so they must be resolved
                // against the lists as they stand at this line: with 8 positions read, -1 becomes
                // 8 and -3 becomes 6.
                if (p < 0) p = int(pos.size()) + p + 1;
                if (n < 0) n = int(nrm.size()) + n + 1;
                if (p < 1 || p > int(pos.size())) return fail(line_no, "vertex index out of range");
                if (n > int(nrm.size())) return fail(line_no, "normal index out of range");
                corners.push_back({p - 1, n - 1});
            }
            if (corners.size() < 3) return fail(line_no, "a face needs three corners");
            // Corners 0 to 4 give (0,1,2), (0,2,3) and (0,3,4), which fits convex polygons.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                Corner c[3] = {corners[0], corners[i], corners[i + 1]};
                // The file's normals are used only when all three corners have one; otherwise the
                // triangle gets a flat normal.
                if (c[0].n >= 0 && c[1].n >= 0 && c[2].n >= 0) {
                    auto base = std::uint32_t(m.vertices.size());
                    for (auto& k : c)
                        m.vertices.push_back({pos[std::size_t(k.p)], glm::normalize(nrm[std::size_t(k.n)])});
                    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
                } else {
                    add_triangle(m, pos[std::size_t(c[0].p)], pos[std::size_t(c[1].p)], pos[std::size_t(c[2].p)]);
                }
            }
        }
    }
    // Also reached when every face had no area, since add_triangle drops those.
    if (m.indices.empty()) return fail(0, "no faces");
    m.finish();
    return m;
}

}  // namespace engine::render
