#include "platform/local_time.h"
#include "platform/windows_local_time.h"

#include <windows.h>

namespace mirutena::platform {

LocalTime localTimeOf(const SYSTEMTIME &reading)
{
    return LocalTime {
        .hour = reading.wHour,
        .minute = reading.wMinute,
        .second = reading.wSecond,
        .millisecond = reading.wMilliseconds,
        .month = reading.wMonth,
        .day = reading.wDay,
        .weekday = reading.wDayOfWeek + 1, // SYSTEMTIME counts from Sunday = 0
    };
}

// GetLocalTime applies the zone Windows has now, so a change of the time zone
// counts from the next reading; the C runtime's localtime would follow TZ.
LocalTime SystemClock::now()
{
    SYSTEMTIME reading;
    ::GetLocalTime(&reading);
    return localTimeOf(reading);
}

int SystemClock::millisecond()
{
    SYSTEMTIME reading;
    ::GetSystemTime(&reading); // zone offsets are whole minutes
    return reading.wMilliseconds;
}

} // namespace mirutena::platform
