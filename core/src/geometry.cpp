#include "core/geometry.h"

#include <algorithm>

namespace mirutena::core {

Rect Rect::intersected(const Rect &other) const
{
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int r = std::min(right(), other.right());
    const int b = std::min(bottom(), other.bottom());
    if (r <= left || b <= top)
        return {};
    return { left, top, r - left, b - top };
}

Rect centredIn(Size size, const Rect &area)
{
    return { area.x + area.width / 2 - size.width / 2, area.y + area.height / 2 - size.height / 2,
        size.width, size.height };
}

} // namespace mirutena::core
