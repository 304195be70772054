// libFuzzer entry: any input must either decode to a consistent picture or
// be refused with a DecodeError, never read out of bounds or crash.
#include "assets/decode.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void tryDecode(mirutena::core::Picture (*decode)(std::span<const std::uint8_t>),
    std::span<const std::uint8_t> input)
{
    try {
        const mirutena::core::Picture picture = decode(input);
        const auto side
            = [](int value) { return value >= 1 && value <= mirutena::assets::maxPictureSide; };
        const std::size_t size = static_cast<std::size_t>(picture.width())
            * static_cast<std::size_t>(picture.height());
        if (!side(picture.width()) || !side(picture.height())
            || (picture.indexed() ? picture.indices().size() : picture.pixels().size()) != size) {
            __builtin_trap();
        }
        // Every index names a palette entry.
        for (const std::uint8_t index : picture.indices()) {
            if (index >= picture.palette().size())
                __builtin_trap();
        }
    } catch (const mirutena::assets::DecodeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    tryDecode(mirutena::assets::decodeBitmap, input);
    tryDecode(mirutena::assets::decodeIcon, input);
    return 0;
}
