#include "headless/ver_info_dialog.h"

#include <sstream>
#include <string>

namespace mirutena::headless {

namespace {

std::ostream &operator<<(std::ostream &out, const core::Rect &place)
{
    return out << place.width << 'x' << place.height << '+' << place.x << '+' << place.y;
}

} // namespace

void showVerInfoDialog(Console &console, const common::VerInfoLayout &layout)
{
    std::ostringstream said;
    said << "dialog " << layout.caption << ' ' << layout.placeOver(1) << '\n';
    said << "  Image1 " << layout.logoPlace << ' ' << layout.logoName << '\n';
    // Label3, the title, is read first.
    for (const std::size_t label : { 2u, 0u, 1u }) {
        const common::DialogText &text = layout.labels[label];
        said << "  " << text.name << ' ' << text.place << ' ' << text.text << " (" << text.pixelSize
             << " px)\n";
    }
    said << "  " << layout.button.name << ' ' << layout.button.place << ' ' << layout.button.text;
    console.say(said.str());
    while (const std::optional<std::string> line = console.nextLine()) {
        if (*line == "ok")
            break;
        console.say("dialog: only \"ok\" closes it");
    }
    console.say("dialog closed");
}

} // namespace mirutena::headless
