#include "app/web_storage.h"

#include <emscripten.h>

#include <system_error>

#include "engine/core/log.h"

namespace app {

namespace {

// State kept on the JS side: 0 reading back, 1 ready; whether a flush runs
// and whether the storage has refused one (reported once, not every frame).
EM_JS(void, web_storage_mount, (const char* dir), {
    const path = UTF8ToString(dir);
    Module.velmoraStorage = {ready : false, flushing : false, refused : false};
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn("storage: the saved state stays in memory (" + e + ")");
        Module.velmoraStorage.ready = true;
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) console.warn("storage: earlier saved state could not be read (" + err + "); starting fresh");
            Module.velmoraStorage.ready = true;
        });
});

EM_JS(int, web_storage_ready, (), { return Module.velmoraStorage && Module.velmoraStorage.ready ? 1 : 0; });

EM_JS(int, web_storage_flush, (), {
    const s = Module.velmoraStorage;
    if (!s || s.flushing) return 0;
    s.flushing = true;
    FS.syncfs(
        false, function(err) {
            s.flushing = false;
            if (err && !s.refused) {
                s.refused = true;
                console.warn("storage: the browser refused to keep the saved state (" + err + "); it stays in memory");
            }
            if (!err) s.refused = false;
        });
    return 1;
});

EM_JS(double, web_now_seconds, (), { return performance.now() / 1000; });

// Size and modification time of every file under `dir`, folded into one number.
unsigned long long signature(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    unsigned long long sig = 1469598103934665603ull;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto size = it->file_size(ec);
        const auto time = it->last_write_time(ec).time_since_epoch().count();
        const unsigned long long parts[] = {std::hash<std::string>{}(it->path().string()), size,
                                            static_cast<unsigned long long>(time)};
        for (unsigned long long part : parts) sig = (sig ^ part) * 1099511628211ull;
    }
    return sig;
}

}  // namespace

WebStorage::WebStorage(std::filesystem::path dir) : dir_(std::move(dir)) { web_storage_mount(dir_.c_str()); }

bool WebStorage::ready() {
    if (loaded_) return true;
    if (!web_storage_ready()) return false;
    loaded_ = true;
    flushed_signature_ = signature(dir_);
    return true;
}

void WebStorage::flush_if_changed() { flush_changed(false); }
void WebStorage::flush_now() { flush_changed(true); }

void WebStorage::flush_changed(bool force) {
    // Commits come in bursts (a level's end writes several keys); a quarter
    // second between looks groups them into one flush.
    const double now = web_now_seconds();
    if (!loaded_ || (!force && now < next_check_)) return;
    next_check_ = now + 0.25;
    const auto sig = signature(dir_);
    if (sig == flushed_signature_) return;
    if (web_storage_flush()) flushed_signature_ = sig;
}

}  // namespace app
