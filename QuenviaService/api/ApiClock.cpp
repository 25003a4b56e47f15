/*
 * Supplies the current UTC time from one shared function slot, falling back to the system clock
 * while the slot is empty.
 */
#include "api/ApiClock.h"

namespace quenvia {

namespace {

std::function<QDateTime()> &clockOverride()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime ApiClock::now()
{
    const auto &clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTimeUtc();
}

void ApiClock::setForTesting(std::function<QDateTime()> clock)
{
    clockOverride() = std::move(clock);
}

} // namespace quenvia
