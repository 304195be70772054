#include "qt/zone_follower.h"

namespace mirutena::qt {

ZoneFollower::ZoneFollower(QObject *parent)
    : QObject(parent)
{
    if (watch_.fd() < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(watch_.fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { watch_.refresh(); });
}

} // namespace mirutena::qt
