/*
 * Runs one prefs command against the save in a data directory and turns the outcome into an exit
 * status. The arguments are checked in full before the store is opened, so bad usage never touches
 * the save. Commands that change something alter the store's memory first and then end in saved(),
 * which commits. Results go to `out`, problems to `err`.
 */
#include "engine/prefs/prefs_cli.h"

#include <charconv>
#include <cstdint>

#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

// Keeps one entry per line whatever the key or text holds.
std::string escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    static const char* hex = "0123456789abcdef";
    for (char c : s) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative
        // control characters and pass through unchanged.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            // Doubled so that a backslash followed by "t" in the text stays distinct from an
            // escaped tab.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\x";
                    // High half first: byte 0x1b gives digits 1 and b, written as \x1b.
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

bool parse_int32(const std::string& text, std::int32_t& value, std::string& error) {
    std::int64_t wide = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, wide);
    // from_chars skips no spaces and stops at the first foreign character, so "12a" fails on
    // `ptr`. A number too long for 64 bits still consumes its digits and falls through to the
    // range test, as does 3000000000, which fits 64 bits but not 32.
    if (text.empty() || ec == std::errc::invalid_argument || ptr != last) {
        error = "value \"" + text + "\" is not an integer";
        return false;
    }
    if (ec == std::errc::result_out_of_range || wide < INT32_MIN || wide > INT32_MAX) {
        error = "value \"" + text + "\" is out of range (-2147483648 to 2147483647)";
        return false;
    }
    value = static_cast<std::int32_t>(wide);
    return true;
}

int usage(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << "\n" << prefs_usage();
    return 2;
}

int saved(PrefsStore& store, std::ostream& err) {
    // commit() also succeeds when nothing is dirty, so setting a key to the value it already has
    // exits with 0.
    if (store.commit()) return 0;
    err << "prefs: could not save to " << store.db_path().string() << " (see the warning above); nothing changed\n";
    return 1;
}

}  // namespace

const char* prefs_usage() {
    return "usage: velmora prefs dump [--data-dir DIR]\n"
           "       velmora prefs get KEY [--data-dir DIR]\n"
           "       velmora prefs set KEY INTEGER [--data-dir DIR]\n"
           "       velmora prefs set-string KEY TEXT [--data-dir DIR]\n"
           "       velmora prefs delete KEY [--data-dir DIR]\n"
           "       velmora prefs reset [--data-dir DIR]\n";
}

int prefs_command(const std::vector<std::string>& args, const std::filesystem::path& data_dir, std::ostream& out,
                  std::ostream& err) {
    if (args.empty()) return usage(err, "missing command");
    const std::string& cmd = args[0];
    struct Shape {
        const char* name;
        std::size_t operands;
    };
    static constexpr Shape shapes[] = {{"dump", 0},       {"get", 1},    {"set", 2},
                                       {"set-string", 2}, {"delete", 1}, {"reset", 0}};
    const Shape* shape = nullptr;
    for (const auto& s : shapes)
        if (cmd == s.name) shape = &s;
    if (!shape) return usage(err, "unknown command \"" + cmd + "\"");
    // From here on args[1] and args[2] exist for the commands that read them. "set volume" has one
    // operand where two are needed and stops here.
    if (args.size() - 1 != shape->operands)
        return usage(err, "\"" + cmd + "\" takes " + std::to_string(shape->operands) + " argument(s), got " +
                              std::to_string(args.size() - 1));
    // Only the key is checked; set-string accepts an empty text.
    if (shape->operands > 0 && args[1].empty()) return usage(err, "the key must not be empty");

    std::int32_t number = 0;
    if (cmd == "set") {
        std::string problem;
        // Parsed before the store is opened, so a bad number neither waits for a lock nor creates
        // a database.
        if (!parse_int32(args[2], number, problem)) return usage(err, problem);
    }

    PrefsStore store;
    // A command is run by a person or a script that expects it to land: it
    // waits out other processes' locks far longer than a frame could.
    store.set_busy_timeout_ms(30000);
    // open() waits for the larger of its own two seconds and the timeout already set, so the
    // timeout has to come first.
    if (!store.open(data_dir)) {
        err << "prefs: could not read " << store.db_path().string() << " (see the warning above)\n";
        return 1;
    }

    if (cmd == "dump") {
        for (const auto& e : store.entries()) {
            out << escaped(e.key) << '\t';
            if (const auto* n = std::get_if<std::int32_t>(&e.value))
                out << "int\t" << *n << '\n';
            else
                out << "string\t" << escaped(std::get<std::string>(e.value)) << '\n';
        }
        return 0;
    }
    if (cmd == "get") {
        const auto* v = store.find(args[1]);
        if (!v) {
            err << "prefs: no key \"" << args[1] << "\"\n";
            return 1;
        }
        // Printed raw, unlike in dump: a string holding newlines spans several lines.
        if (const auto* n = std::get_if<std::int32_t>(v))
            out << *n << '\n';
        else
            out << std::get<std::string>(*v) << '\n';
        return 0;
    }
    if (cmd == "set") {
        // Replaces whatever the key held, a string included.
        store.set_int(args[1], number);
        return saved(store, err);
    }
    if (cmd == "set-string") {
        store.set_string(args[1], args[2]);
        return saved(store, err);
    }
    if (cmd == "delete") {
        // delete_key() ignores a missing key silently, so without this test a mistyped key would
        // exit with 0.
        if (!store.has_key(args[1])) {
            err << "prefs: no key \"" << args[1] << "\"\n";
            return 1;
        }
        store.delete_key(args[1]);
        return saved(store, err);
    }
    // reset
    store.delete_all();
    // Resetting an empty store leaves nothing to write and still exits with 0.
    return saved(store, err);
}

}  // namespace engine
