// Saved-state files: whatever bytes sit in prefs.db, the store opens (setting
// a damaged file aside) and keeps working.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression runs the call once, as the initialiser of a static, and not again for
    // later inputs.
    static bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    static const auto dir = std::filesystem::temp_directory_path() / ("velmora-prefs-fuzz-" + std::to_string(getpid()));
    // Starts from an empty folder, so files left by the previous input can't affect this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The block closes the stream, so the bytes are in the file before the store opens it.
        std::ofstream out(dir / "prefs.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        engine::PrefsStore store;
        store.open(dir);
        for (auto& e : store.entries()) (void)e;
        store.set_int("k", 1);
        store.set_string("s", "v");
        store.commit();
        if (store.get_int("k") != 1) __builtin_trap();
    }
    engine::clear_log();
    return 0;
}
