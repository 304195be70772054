#include "platform/zone_watch.h"

#include <utility>

namespace mirutena::platform {

// Where the system tells of no zone change: nothing is watched, fd() stays -1.
ZoneWatch::ZoneWatch(std::string zoneFile)
    : zoneFile_(std::move(zoneFile))
{
}

ZoneWatch::~ZoneWatch() = default;

void ZoneWatch::watchFile() { }

void ZoneWatch::refresh() { }

} // namespace mirutena::platform
