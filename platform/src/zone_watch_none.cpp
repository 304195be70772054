#include "platform/zone_watch.h"

#include <utility>

namespace mirutena::platform {

// Where the system tells of no zone change: nothing is watched, and the
// clock keeps the zone rules it read first.
ZoneWatch::ZoneWatch(std::string zoneFile)
    : zoneFile_(std::move(zoneFile))
{
}

ZoneWatch::~ZoneWatch() = default;

bool ZoneWatch::refresh(std::chrono::sys_seconds)
{
    return false;
}

} // namespace mirutena::platform
