#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mirutena::assets {

// A picture file as built into the program, byte for byte.
struct StoredFile
{
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

// Every built-in picture file, each stored once.
std::span<const StoredFile> storedFiles();

// The built-in file of that name; std::out_of_range for any other name.
std::span<const std::uint8_t> storedFile(std::string_view name);

} // namespace mirutena::assets
