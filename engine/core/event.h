/*
 * Keeps handlers in subscription order and calls them with raise's arguments. Entries are held by
 * shared pointer, so the live flag that unsubscribe or clear turns off is seen by a raise already
 * walking its copy of the list.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Subscribing or unsubscribing while raise() runs is safe: raise walks a
// snapshot and skips handlers removed in the meantime.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token subscribe(Handler h) {
        // Tokens count up from 1, so 0 can stand for "no subscription".
        auto e = std::make_shared<Entry>(Entry{++next_, std::move(h), true});
        entries_.push_back(e);
        return e->token;
    }
    void unsubscribe(Token t) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->token == t) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
    }
    void raise(Args... args) {
        // A handler subscribed during this walk is not in the copy and first runs at the next
        // raise.
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live) e->handler(args...);
    }
    std::size_t size() const { return entries_.size(); }
    void clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token next_ = 0;
};

}  // namespace engine
