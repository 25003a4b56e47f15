#pragma once
#include "api/BaseApiClient.h"
#include "dto/account/AccountDto.h"
#include "dto/account/DeviceDto.h"
#include "dto/account/ProfileDto.h"
#include "dto/auth/ChangeProfileRequest.h"
#include "dto/subscription/SubscriptionDto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// The signed-in account: profiles, devices, subscriptions, the device's profile, PIN calls and the platform-account link.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class AccountApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<std::vector<ProfileDto>> getProfiles() const;
    QCoro::Task<AccountDto> getAccount() const;
    QCoro::Task<std::vector<DeviceDto>> getDevices() const;
    QCoro::Task<std::vector<SubscriptionDto>> getSubscriptions() const;
    QCoro::Task<bool> connectApple(const QString &idToken) const;
    QCoro::Task<bool> disconnectApple() const;
    QCoro::Task<bool> deleteProfile(const QUuid &profileId) const;
    QCoro::Task<bool> changeProfile(const QUuid &profileId) const;
    QCoro::Task<bool> saveProfile(const ProfileDto &profile) const;
    QCoro::Task<bool> sendPin(const QUuid &profileId) const;
};

} // namespace quenvia
