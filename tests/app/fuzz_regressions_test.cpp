// The fuzzers' regression corpus, replayed through the same loaders in the
// ordinary suite (and so under the sanitizer build): each file once crashed,
// hung or aborted something, or stands for a class of input that did.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/clip.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/render/font.h"
#include "engine/render/image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRegressions = fs::path(VELMORA_SOURCE_DIR) / "tests" / "fuzz" / "regressions";

std::vector<fs::path> corpus(const char* target) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(kRegressions / target)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegressions, HostileScenesLoadOrAreRefusedByTheChecksWithTheirFileNamed) {
    engine::set_log_echo(false);
    for (const auto& file : corpus("scene")) {
        SCOPED_TRACE(file.filename().string());
        std::string text;
        ASSERT_EQ(engine::read_file_capped(file, engine::file_caps::kContentJson, text), "");
        engine::EngineConfig cfg;
        cfg.content_dir = fs::path(VELMORA_SOURCE_DIR) / "content";
        engine::Engine e(cfg);
        std::vector<engine::LoadError> errors;
        auto doc = engine::scene_loader::parse_text(cfg.content_dir, text, "scenes/Hostile.json", errors);
        // Some are merely odd and load; the rest must be refused by the checks, with the file named.
        const bool built = doc && engine::scene_loader::build(e, *doc, errors);
        if (built) e.frame(1.0 / 60);
        EXPECT_EQ(built, errors.empty());
        for (auto& err : errors) {
            EXPECT_FALSE(err.message.starts_with(engine::scene_loader::kUnexpectedError)) << err.text();
            EXPECT_FALSE(err.file.empty()) << err.text();
        }
    }
    engine::set_log_echo(true);
}

TEST(FuzzRegressions, DamagedMediaIsRefusedByEveryDecoder) {
    for (const auto& file : corpus("media")) {
        SCOPED_TRACE(file.filename().string());
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(engine::read_file_capped(file, engine::file_caps::kMedia, bytes), "");
        std::string err;
        EXPECT_EQ(engine::render::FontFile::from_bytes(bytes, "regression", &err), nullptr);
        EXPECT_FALSE(engine::render::decode_png(bytes, &err));
        engine::audio::AudioClip clip;
        EXPECT_FALSE(engine::audio::decode_wav(bytes, clip, err));
        EXPECT_FALSE(engine::audio::decode_ogg(bytes, clip, err));
    }
}

}  // namespace
