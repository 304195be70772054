#pragma once

#include "platform/zone_watch.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace mirutena::qt {

// Re-reads the time zone from the event loop whenever the system's zone
// changes, so that the next tick shows the new local time. Make it before
// the first clock reading; with TZ set it does nothing.
class ZoneFollower : public QObject
{
public:
    explicit ZoneFollower(QObject *parent = nullptr);

private:
    platform::ZoneWatch watch_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace mirutena::qt
