# cmake -DIN=file -DOUT=file.cpp -DSYMBOL=name -P embed_file.cmake
# Writes a C++ source holding the bytes of IN as `const std::uint8_t SYMBOL[]`
# and its size as `SYMBOL_size`, for data the program must have even when the
# file on disk is gone or damaged.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.tmp"
  "// Generated at build time from ${name}; not edited by hand.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "extern const std::uint8_t ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\n"
  "const std::uint8_t ${SYMBOL}[] = {${body}};\n"
  "const std::size_t ${SYMBOL}_size = sizeof(${SYMBOL});\n")
file(RENAME "${OUT}.tmp" "${OUT}")
