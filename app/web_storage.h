#pragma once
#include <filesystem>

namespace app {

// The data directory on the browser's persistent storage: IndexedDB behind
// emscripten's file system. The SQLite store and the analytics files write
// to it as to any folder; what they wrote reaches IndexedDB when the folder
// is flushed. A refused or full storage only costs persistence: the game
// keeps running on the in-memory copy, as the desktop does when its disk
// refuses a write.
class WebStorage {
public:
    // Mounts the folder and starts reading back what an earlier visit kept.
    explicit WebStorage(std::filesystem::path dir);
    // True once the earlier visit's files are in place (or could not be read);
    // what is there then counts as flushed.
    bool ready();
    // Flushes to IndexedDB when a file under the folder changed since the last
    // flush; at most one flush is in flight, a change during it is caught by
    // the next call. Cheap enough to call every frame.
    void flush_if_changed();
    // The same at once, whatever the time since the last look: the page is
    // being hidden or closed, and may get no other chance.
    void flush_now();
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    unsigned long long flushed_signature_ = 0;
    bool loaded_ = false;
    double next_check_ = 0;
    void flush_changed(bool force);
};

}  // namespace app
