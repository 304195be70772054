# Writes a C++ source holding one file's bytes, so that the program carries
# the file and reads nothing from disk.
# Usage: cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DSYMBOL=<function> -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
if(hex STREQUAL "")
    message(FATAL_ERROR "${INPUT} is empty")
endif()
get_filename_component(name "${INPUT}" NAME)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line (CMake's regular expressions have no counted repeats).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Made from ${name} at build time; do not edit.
#include <cstdint>
#include <span>

namespace mirutena::assets::stored {
namespace {

// Aligned as a 32-bit word: a picture file whose pixel rows start at a
// multiple of 4 bytes into it can then be used in place.
alignas(std::uint32_t) constexpr std::uint8_t bytes[] = {
    ${bytes}
};

} // namespace

std::span<const std::uint8_t> ${SYMBOL}()
{
    return bytes;
}

} // namespace mirutena::assets::stored
")
