// Input scripts: any bytes either parse or name a line.
#include <cstdint>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::ScriptError err;
    auto cmds = app::parse_input_script(text, err);
    if (!cmds && err.line <= 0) __builtin_trap();  // a failure must name its line
    return 0;
}
