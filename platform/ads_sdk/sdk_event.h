#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::ads {

// An SDK event. It is raised on the SDK's thread while the game subscribes and
// unsubscribes on its own, so the handler list is locked; clear() waits for a
// delivery in progress, so after it returns no handler runs any more.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token subscribe(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++next_, std::move(h));
        return next_;
    }
    Token operator+=(Handler h) { return subscribe(std::move(h)); }
    void unsubscribe(Token t) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [t](const auto& e) { return e.first == t; });
    }
    // Handlers may subscribe or unsubscribe from inside a delivery.
    void raise(Args... args) {
        std::lock_guard lock(mutex_);
        auto snapshot = handlers_;
        for (auto& [token, h] : snapshot)
            if (h) h(args...);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 0;
};

}  // namespace platform::ads
