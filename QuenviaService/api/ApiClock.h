#pragma once
#include <QDateTime>

#include <functional>

namespace quenvia {

// "Now" for the API date rule. Tests set a fixed or stepping clock; the
// default is the system clock. Main thread only.
class ApiClock
{
public:
    static QDateTime now();
    // An empty function restores the system clock.
    static void setForTesting(std::function<QDateTime()> clock);
};

} // namespace quenvia
