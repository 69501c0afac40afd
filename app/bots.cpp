#include "app/bots.h"

#include <map>

namespace app {
namespace {

std::map<std::string, std::function<std::unique_ptr<Bot>()>>& bot_table() {
    static std::map<std::string, std::function<std::unique_ptr<Bot>()>> t;
    return t;
}

}  // namespace

bool register_bot(const std::string& name, std::function<std::unique_ptr<Bot>()> make) {
    bot_table()[name] = std::move(make);
    return true;
}

std::unique_ptr<Bot> make_plan_bot(const std::string& file, std::string& error);

std::unique_ptr<Bot> make_bot(const std::string& name, std::string* error) {
    if (name.rfind("plan:", 0) == 0) {
        std::string why;
        auto bot = make_plan_bot(name.substr(5), why);
        if (error) *error = why;
        return bot;
    }
    auto& t = bot_table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second();
}

}  // namespace app
