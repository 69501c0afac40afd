/*
 * Parses JSON text into a tree and converts its values with range checks, reporting failures as
 * text. parse feeds the library's event parser into StrictBuilder, where a callback that returns
 * false stops the parse, and the first message recorded is the one reported. The read overloads
 * lean on each other: int goes through the 64-bit version and float through double, so each adds
 * only its own narrower range.
 */
#include "engine/core/json_read.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine::json_read {
namespace {

// Builds the tree the way nlohmann's own DOM parser does, but answers every
// error by stopping with a message instead of throwing.
class StrictBuilder {
public:
    StrictBuilder(json& root, const ParseLimits& limits) : root_(root), limits_(limits) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(json::number_integer_t v) { return value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) {
        // The parser already refuses overflow; a NaN or infinity never gets in.
        if (!std::isfinite(v)) return fail("number out of range");
        return value(v);
    }
    bool string(json::string_t& v) { return value(std::move(v)); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }

    // The key waits in pending_key_ until its value arrives and place stores it. Earlier members
    // are already in the object by then, so {"a":1,"a":2} fails at the second "a".
    bool key(json::string_t& k) {
        json& obj = *stack_.back();
        if (obj.contains(k)) return fail("key \"" + k + "\" appears twice in one object");
        pending_key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (message_.empty()) {
            std::string what = ex.what();
            // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." reads better without its tag.
            if (auto p = what.find("] "); what.rfind("[json.exception", 0) == 0 && p != std::string::npos)
                what = what.substr(p + 2);
            message_ = what;
        }
        return false;
    }

    const std::string& message() const { return message_; }

private:
    bool fail(std::string why) {
        if (message_.empty()) message_ = std::move(why);
        return false;
    }
    // Runs before a value is stored. With max_values 2, [1,2] fails at its last element, because
    // the array itself was the first value counted.
    bool count() {
        if (++values_ > limits_.max_values) return fail("more than " + std::to_string(limits_.max_values) + " values");
        return true;
    }
    // Returns the address where the value now lives in the tree, which open needs in order to fill
    // a container after it has been moved in.
    json* place(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[pending_key_];
        slot = std::move(v);
        return &slot;
    }
    template <class V>
    bool value(V&& v) {
        if (!count()) return false;
        place(json(std::forward<V>(v)));
        return true;
    }
    bool open(json&& container) {
        if (!count()) return false;
        // The stack holds the containers already open, so with max_depth 128 the 129th nested one
        // is refused.
        if (int(stack_.size()) >= limits_.max_depth)
            return fail("nested deeper than " + std::to_string(limits_.max_depth));
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    json& root_;
    const ParseLimits& limits_;
    // Open containers, outermost first, as pointers into the tree under root_. They stay valid
    // because only the innermost one gains members, so the storage holding the outer ones does not
    // move while they are open.
    std::vector<json*> stack_;
    std::string pending_key_;
    std::size_t values_ = 0;
    std::string message_;
};

}  // namespace

std::optional<json> parse(std::string_view text, std::string& error, const ParseLimits& limits) {
    json root;
    StrictBuilder sb(root, limits);
    bool ok = false;
    try {
        // The last two arguments make text after the first value an error and do not let comments
        // through.
        ok = json::sax_parse(text.begin(), text.end(), &sb, json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        // Allocation failure or a limit inside the library itself.
        error = std::string("cannot be parsed (") + e.what() + ")";
        return std::nullopt;
    }
    if (!ok) {
        error = sb.message().empty() ? "bad JSON" : sb.message();
        return std::nullopt;
    }
    return root;
}

std::string read(const json& j, bool& out) {
    if (!j.is_boolean()) return "expected bool";
    out = j.get<bool>();
    return {};
}

// The parser stores non-negative integers as unsigned, so that case comes first and is checked
// against the signed maximum: 9223372036854775807 passes, one more is refused. A number written as
// 3.0 is a float and gives "expected int".
std::string read(const json& j, std::int64_t& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<json::number_unsigned_t>();
        if (u > json::number_unsigned_t(std::numeric_limits<std::int64_t>::max())) return "integer out of range";
        out = std::int64_t(u);
        return {};
    }
    if (!j.is_number_integer()) return "expected int";
    out = j.get<json::number_integer_t>();
    return {};
}

std::string read(const json& j, int& out) {
    std::int64_t v = 0;
    if (auto err = read(j, v); !err.empty()) return err;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return "integer " + j.dump() + " out of range";
    out = int(v);
    return {};
}

// Integers are accepted too, so 3 reads as 3.0.
std::string read(const json& j, double& out) {
    if (!j.is_number()) return "expected double";
    const double v = j.get<double>();
    if (!std::isfinite(v)) return "number out of range";
    out = v;
    return {};
}

std::string read(const json& j, float& out) {
    double v = 0;
    // Only the type message is reworded; a range message passes through unchanged.
    if (auto err = read(j, v); !err.empty()) return err == "expected double" ? "expected float" : err;
    // The test is on magnitude alone: 1e39 is refused, while 1e-50 passes and rounds to zero.
    if (std::abs(v) > double(std::numeric_limits<float>::max())) return "number " + j.dump() + " out of range";
    out = float(v);
    return {};
}

std::string read(const json& j, std::string& out) {
    if (!j.is_string()) return "expected string";
    out = j.get_ref<const std::string&>();
    return {};
}

// The pointer leads into `j`, so it must not be used after `j` is changed or destroyed.
const json* find(const json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Nothing is converted: a member holding the number 5 gives the fallback, not "5".
std::string string_or(const json& j, std::string_view key, std::string fallback) {
    const json* v = find(j, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

}  // namespace engine::json_read
