#include "assets/pictures.h"

#include "assets/decode.h"
#include "assets/stored_files.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace mirutena::assets {
namespace {

constexpr std::string_view windowIconName = "symbol4_pig.ico";

core::Picture icon(std::string_view name)
{
    return decodeIcon(storedFile(name));
}

core::Picture bitmap(std::string_view name)
{
    return decodeBitmap(storedFile(name));
}

[[noreturn]] void noSuchElement(core::ElementId id)
{
    throw std::out_of_range("the main window has no element " + core::elementName(id));
}

// The picture at `id.index - first` of a store array.
template <std::size_t N>
const core::Picture *inStore(
    const std::array<core::Picture, N> &store, core::ElementId id, int first = 0)
{
    const int at = id.index - first;
    if (at < 0 || at >= static_cast<int>(N)) {
        noSuchElement(id);
    }
    return &store[static_cast<std::size_t>(at)];
}

} // namespace

Form1Pictures::Form1Pictures()
    : symbols_ { icon("symbol0_sun.ico"), icon("symbol1_cloud.ico"), icon("symbol2_umbrella.ico"),
        icon("symbol3_snowman.ico"), icon(windowIconName) }
    , firstEye_ { icon("eye1_start.ico"), icon("eye1_open.ico"), icon("eye1_closed.ico") }
    , secondEye_ { icon("eye2_start.ico"), icon("eye2_open.ico"), icon("eye2_closed.ico") }
    , portraits_ { bitmap("portrait1.bmp"), bitmap("portrait2.bmp"), bitmap("portrait3.bmp"),
        bitmap("portrait4.bmp"), bitmap("portrait5.bmp"), bitmap("portrait6.bmp") }
{
}

const core::Picture *Form1Pictures::designPicture(core::ElementId id) const
{
    using enum core::ElementName;
    switch (id.name) {
    case Image1:
        return inStore(symbols_, id);
    case Image3:
        return inStore(firstEye_, id);
    case Image4:
        return inStore(secondEye_, id);
    case Image5:
        // Image5(0), the shown portrait, starts empty.
        return id.index == 0 ? nullptr : inStore(portraits_, id, 1);
    case Image2:
        if (id.index < 0 || id.index > 5) {
            noSuchElement(id);
        }
        return nullptr;
    case Label1:
    case Label2:
        if (id.index != 0) {
            noSuchElement(id);
        }
        return nullptr;
    }
    noSuchElement(id);
}

const core::Picture &Form1Pictures::windowIcon() const
{
    return symbols_[4];
}

core::Picture versionLogo()
{
    return bitmap("logo.bmp");
}

std::span<const std::uint8_t> windowIconFile()
{
    return storedFile(windowIconName);
}

} // namespace mirutena::assets
