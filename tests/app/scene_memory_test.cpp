/*
 * Loads the scenes of the build list in turn, a thousand times in one engine, and compares the
 * process's resident memory near the start with that at the end. Three frames run after each load,
 * so objects get to start and update before the next load replaces them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "app/app_options.h"
#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace {

// The first two numbers in statm are total and resident pages; with pages of 4096 bytes, 250
// resident pages give 1000 KiB. An unreadable file gives 0.
long resident_kb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Loading scenes over and over must not grow memory: everything a scene
// builds goes with it (objects, bodies, timed calls, routines, UI state).
TEST(SceneMemory, FlatOverAThousandSceneLoads) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "ASan's quarantine holds freed memory on purpose";
#endif
    engine::set_log_echo(false);
    app::AppOptions o;
    o.content_dir = VELMORA_SOURCE_DIR "/content";
    o.data_dir = ::testing::TempDir() + "velmora-memory-" + std::to_string(getpid());
    std::string error;
    auto e = app::make_engine(o, true, error);
    ASSERT_TRUE(e) << error;
    const auto& list = e->scenes().build_list();
    ASSERT_FALSE(list.empty());
    long baseline = 0;
    for (int load = 0; load < 1000; ++load) {
        e->scenes().load_scene(int(load % list.size()));
        for (int f = 0; f < 3; ++f) e->frame(1.0 / 60);
        // Measured after 101 loads, so one-time growth from first use stays out of the comparison.
        if (load == 100) baseline = resident_kb();
        // Kept log lines would otherwise count as growth.
        engine::clear_log();
    }
    const long growth_kb = resident_kb() - baseline;
    // 16 MiB over some 900 loads allows about 18 KiB a load.
    EXPECT_LT(growth_kb, 16 * 1024) << "resident memory grew by " << growth_kb << " KiB over 900 loads";
    engine::set_log_echo(true);
}

}  // namespace
