// Fonts, images and sounds from anywhere: every decoder sees every input (each
// refuses what is not its format at once). A decoder may refuse; it may not
// crash, read outside the input or exhaust memory.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/render/font.h"
#include "engine/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string err;
    if (auto font = engine::render::FontFile::from_bytes({data, data + size}, "fuzz", &err)) {
        auto atlas = font->bake(16);
        if (atlas) (void)atlas->glyph('A');
    }
    if (auto img = engine::render::decode_png(bytes, &err)) {
        if (img->rgba.size() != std::size_t(img->width) * std::size_t(img->height) * 4) __builtin_trap();
    }
    for (auto decode : {&engine::audio::decode_wav, &engine::audio::decode_ogg}) {
        engine::audio::AudioClip clip;
        if (decode(bytes, clip, err) &&
            (clip.channels < 1 || clip.channels > 2 || clip.sample_rate <= 0 || clip.frames() == 0))
            __builtin_trap();  // what the decoders promise every accepted clip
    }
    return 0;
}
