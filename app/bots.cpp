/*
 * Finds or builds a bot from its name. Names starting with "plan:" or "keys:" build one from a
 * plan; other names are looked up in a table of factories that register_bot fills.
 */
#include "app/bots.h"

#include <map>

namespace app {
namespace {

std::map<std::string, std::function<std::unique_ptr<Bot>()>>& bot_table() {
    // Created on first use, so bots can register during static initialisation, whatever order the
    // source files are initialised in.
    static std::map<std::string, std::function<std::unique_ptr<Bot>()>> t;
    return t;
}

}  // namespace

bool register_bot(const std::string& name, std::function<std::unique_ptr<Bot>()> make) {
    bot_table()[name] = std::move(make);
    return true;
}

std::unique_ptr<Bot> make_plan_bot(const std::string& file, const std::string& script_out, std::string& error);

std::unique_ptr<Bot> make_bot(const std::string& name, std::string* error) {
    std::string why;
    std::unique_ptr<Bot> bot;
    if (name.rfind("plan:", 0) == 0) {
        bot = make_plan_bot(name.substr(5), "", why);
        if (error) *error = why;
        return bot;
    }
    // keys:PLAN,SCRIPT  the plan played from the keyboard, written down as a script
    if (name.rfind("keys:", 0) == 0) {
        const std::string rest = name.substr(5);
        // The last comma splits, so a plan's path may hold commas: "keys:a,b,out" gives plan "a,b"
        // and script "out".
        const auto comma = rest.rfind(',');
        if (comma == std::string::npos || comma + 1 >= rest.size()) {
            if (error) *error = "keys: expects PLAN,SCRIPT";
            return nullptr;
        }
        bot = make_plan_bot(rest.substr(0, comma), rest.substr(comma + 1), why);
        if (error) *error = why;
        return bot;
    }
    auto& t = bot_table();
    auto it = t.find(name);
    // An unknown name leaves error untouched; run_desktop words its own message when it is empty.
    return it == t.end() ? nullptr : it->second();
}

}  // namespace app
