/*
 * Makes new scene files for the fuzzer by changing the JSON tree instead of loose bytes.
 * mutate_scene_json parses the input, lets Mutator change a randomly picked node and writes the
 * new text back over the buffer. What a tree can't hold goes in as marker strings, which
 * Mutator::text swaps for the real thing after the dump, so the two sides must agree on the
 * markers. The tree changes depend only on the input and the seed. Where the tree route fails,
 * libFuzzer's own byte mutation takes over.
 */
#include "tests/fuzz/scene_mutator.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using nlohmann::json;

// Written into the tree, replaced in the text afterwards: what a json value
// cannot hold (a repeated key, a number past a double) has to be spliced in.
constexpr const char* kDupKey =
    "\x01"
    "dup";
constexpr const char* kHuge =
    "\x01"
    "huge";

const char* const kNames[] = {"name",     "prefab",   "children",      "components",       "type", "fields",
                              "position", "rotation", "scale",         "active",           "tag",  "layer",
                              "objects",  "enabled",  "sibling_index", "keep_across_loads"};
const char* const kPrefabs[] = {"helicopter", "ambulance",     "level_ui",    "world_city",
                                "helipad",    "heli_controls", "pickup_site", "hospital_bay"};

struct Mutator {
    std::mt19937 rng;
    // Pointers into the tree being changed. A mutation can leave them dangling, so the caller
    // clears the list before each try and mutate() collects it afresh.
    std::vector<json*> nodes;

    // An index below n, or 0 for n == 0, where the remainder would divide by zero.
    std::size_t pick(std::size_t n) { return n ? std::size_t(rng() % n) : 0; }

    // Adds the node itself before its children, so the list is never empty afterwards and the root
    // can be picked too.
    void collect(json& j) {
        nodes.push_back(&j);
        if (j.is_object())
            for (auto& [k, v] : j.items()) collect(v);
        else if (j.is_array())
            for (auto& v : j) collect(v);
    }

    json odd_value() {
        switch (pick(11)) {
            case 0:
                return nullptr;
            case 1:
                return bool(rng() & 1);
            case 2:
                // One past the largest 32-bit int, or with the minus sign the smallest, which
                // still fits.
                return std::int64_t(2147483648LL) * (rng() & 1 ? 1 : -1);
            case 3:
                // The largest unsigned 64-bit number, too big for a signed one.
                return std::uint64_t(18446744073709551615ULL);
            case 4:
                // Just past the largest float, about 3.4e38, yet an ordinary double.
                return 3.5e38 * (rng() & 1 ? 1 : -1);
            case 5:
                return kHuge;
            case 6:
                return std::string(kNames[pick(std::size(kNames))]);
            case 7:
                return json::array({1, 2});
            case 8:
                return json::object({{"type", "Probe"}});
            case 9:
                return -1;
            default:
                return std::string(1 + pick(300), 'x');
        }
    }

    // Mutates `root` in place; false when nothing applied.
    bool mutate(json& root) {
        collect(root);
        json& n = *nodes[pick(nodes.size())];
        switch (pick(8)) {
            case 0:  // a value of another type
                n = odd_value();
                return true;
            case 1: {  // a key given twice
                if (!n.is_object() || n.empty()) return false;
                auto it = n.begin();
                std::advance(it, std::ptrdiff_t(pick(n.size())));
                // Kept for text(), which renames the marker key to this one, so the dumped object
                // has the key twice.
                dup_key_ = it.key();
                n[kDupKey] = odd_value();
                return true;
            }
            case 2:  // a number past a double
                if (!n.is_number()) return false;
                n = kHuge;
                return true;
            case 3: {  // deep: the node inside itself
                if (!n.is_object()) return false;
                // A copy, because n itself is overwritten at the end; 2 to 41 levels of "children"
                // are then wrapped around it.
                json inner = n;
                for (std::size_t i = 0, depth = 2 + pick(40); i < depth; ++i) {
                    json outer = json::object();
                    outer["children"] = json::array({inner});
                    inner = std::move(outer);
                }
                n = inner;
                return true;
            }
            case 4: {  // wide: many copies of a child or a prefab
                if (!n.is_object()) return false;
                // Copied before n's children are cleared, so the 2 to 31 copies keep the old ones.
                // Half the time a bare prefab object is repeated instead.
                json child = n;
                if (rng() & 1) {
                    child = json::object();
                    child["prefab"] = kPrefabs[pick(std::size(kPrefabs))];
                }
                n["children"] = json::array();
                for (std::size_t i = 0, width = 2 + pick(30); i < width; ++i) n["children"].push_back(child);
                return true;
            }
            case 5:  // a prefab where an object was
                if (!n.is_object()) return false;
                // A name from kPrefabs three times in four, otherwise a value that may not even be
                // a string.
                n["prefab"] = rng() & 3 ? json(kPrefabs[pick(std::size(kPrefabs))]) : odd_value();
                return true;
            case 6:  // a key removed or added
                if (!n.is_object()) return false;
                // An empty object has nothing to erase, so it always gets a key.
                if (!n.empty() && rng() & 1)
                    n.erase(n.begin());
                else
                    n[kNames[pick(std::size(kNames))]] = odd_value();
                return true;
            default: {  // one subtree copied over another
                json& from = *nodes[pick(nodes.size())];
                if (&from == &n) return false;
                // One node may lie inside the other, so assigning directly could destroy the
                // source while it is being read.
                json copy = from;
                n = std::move(copy);
                return true;
            }
        }
    }

    std::string text(const json& root) const {
        // With the replace handler, invalid UTF-8 becomes a substitute character; the default
        // handler would throw.
        std::string out = root.dump(-1, ' ', false, json::error_handler_t::replace);
        // The search goes on after the inserted text, so a replacement is never itself searched.
        auto splice = [&](const std::string& from, const std::string& to) {
            for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
                out.replace(at, from.size(), to);
        };
        // dump() writes the control character as an escape, so the escaped form is what has to be
        // found. Dumping the key gives it back its quotes and escapes.
        splice("\"\\u0001dup\"", json(dup_key_).dump());
        // The marker's quotes are replaced too, which leaves a bare number; the largest double is
        // about 1.8e308.
        splice("\"\\u0001huge\"", "1e400");
        return out;
    }

    std::string dup_key_ = "name";
};

}  // namespace

std::size_t mutate_scene_json(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed) {
    // The byte mutations stay in the mix: they find what a tree cannot express.
    if (seed % 3 == 0) return LLVMFuzzerMutate(data, size, max_size);
    // The last argument turns exceptions off, so text that is not JSON comes back as a discarded
    // value.
    json root = json::parse(data, data + size, nullptr, false);
    if (root.is_discarded()) return LLVMFuzzerMutate(data, size, max_size);
    Mutator m{std::mt19937(seed), {}};
    bool changed = false;
    // A mutation that doesn't suit the picked node returns false and leaves the tree as it was, so
    // another pick can be tried.
    for (int tries = 0; tries < 4 && !changed; ++tries) {
        m.nodes.clear();
        changed = m.mutate(root);
    }
    if (!changed) return LLVMFuzzerMutate(data, size, max_size);
    const std::string out = m.text(root);
    // An oversized result is dropped whole, since cutting it would break the JSON. The buffer is
    // still untouched here, so the byte mutation gets the original input.
    if (out.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
