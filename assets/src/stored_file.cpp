#include "assets/stored_files.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mirutena::assets {

std::span<const std::uint8_t> storedFile(std::string_view name)
{
    const std::span<const StoredFile> files = storedFiles();
    const auto found = std::ranges::find(files, name, &StoredFile::name);
    if (found == files.end()) {
        throw std::out_of_range("no built-in picture file " + std::string(name));
    }
    return found->bytes;
}

} // namespace mirutena::assets
