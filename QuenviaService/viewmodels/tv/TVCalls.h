#pragma once
#include "models/ChannelModel.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <vector>

namespace quenvia {

struct AppServices;

// What the TV tab is built on besides the programme client.
struct TVCalls
{
    // The channel list (the run's cached one); throws ApiError. The owner's
    // going away aborts the request.
    std::function<QCoro::Task<std::vector<ChannelModelPtr>>(QObject *owner)> allChannels;
    // How often the list is read again while the tab shows it.
    std::chrono::milliseconds refreshInterval{60000};

    static TVCalls from(const AppServices &services);
};

} // namespace quenvia
