#include "core/placement.h"

#include <algorithm>

namespace mirutena::core {

Rect startPlace(Size client, const FrameMargins &frame, const Rect &available)
{
    Rect place = centredIn(client, available);
    place.x = std::max(place.x, available.x + frame.left);
    place.y = std::max(place.y, available.y + frame.top);
    return place;
}

} // namespace mirutena::core
