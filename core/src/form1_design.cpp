#include "core/form1_design.h"

namespace mirutena::core {

const LabelStyle &clockLabelStyle()
{
    static const LabelStyle style { designFamily, 27, true, false, 0xFFFFFF, Alignment::Left };
    return style;
}

const LabelStyle &dateLabelStyle()
{
    static const LabelStyle style { designFamily, 24, true, true, 0xFF00FF, Alignment::Right };
    return style;
}

namespace {

struct Row
{
    ElementName name;
    int index;
    int left, top, width, height; // twips
};

using enum ElementName;

// Topmost first. Timer1 heads the design's stack but has no place, so it is
// not an element here. The stores outside the client area are never seen.
constexpr Row design[] = {
    { Image5, 6, 0, 3000, 3840, 2880 },
    { Image4, 2, 5040, 840, 480, 480 },
    { Image3, 2, 4560, 840, 480, 480 },
    { Image4, 1, 5040, 240, 480, 480 },
    { Image4, 0, 3000, 1120, 480, 480 },
    { Image3, 1, 4560, 240, 480, 480 },
    { Image3, 0, 2535, 1125, 480, 480 },
    { Image2, 5, 1920, 960, 495, 495 },
    { Label2, 0, 3600, 2400, 135, 360 },
    { Image2, 4, 240, 1800, 495, 495 },
    { Image2, 3, 1080, 1320, 495, 495 },
    { Image2, 2, 1200, 2280, 495, 495 },
    { Image2, 1, 2040, 1560, 495, 495 },
    { Image2, 0, 2520, 120, 495, 495 },
    { Image1, 4, 3960, 2160, 480, 480 },
    { Image1, 3, 3960, 1680, 480, 480 },
    { Image1, 2, 3960, 1200, 480, 480 },
    { Image1, 1, 3960, 720, 480, 480 },
    { Image1, 0, 3960, 240, 480, 480 },
    { Label1, 0, 0, 0, 150, 405 },
    { Image5, 0, 0, 0, 3855, 2895 },
    { Image5, 1, 0, 0, 3840, 2880 },
    { Image5, 2, 0, 3000, 3840, 2880 },
    { Image5, 3, 0, 3000, 3840, 2880 },
    { Image5, 4, 0, 3000, 3840, 2880 },
    { Image5, 5, 0, 3000, 3840, 2880 },
};

} // namespace

std::vector<Element> form1Elements(const DesignPictures &pictures)
{
    std::vector<Element> elements;
    elements.reserve(std::size(design));
    for (const Row &row : design) {
        Element element;
        element.id = { row.name, row.index };
        element.left = row.left;
        element.top = row.top;
        element.width = row.width;
        element.height = row.height;
        if (row.name == Label1 || row.name == Label2) {
            element.kind = ElementKind::Label;
            element.style = row.name == Label1 ? &clockLabelStyle() : &dateLabelStyle();
        } else if (const Picture *picture = pictures(element.id)) {
            element.picture = picture;
            element.width = picture->width() * twipsPerPixel;
            element.height = picture->height() * twipsPerPixel;
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

} // namespace mirutena::core
