/*
 * Maps account operations onto server paths, one call per method. Reads name the type that request
 * decodes the answer into, while changes go through send and report just success or failure. No
 * method keeps state for another.
 */
#include "api/AccountApiClient.h"

namespace quenvia {

QCoro::Task<std::vector<ProfileDto>> AccountApiClient::getProfiles() const
{
    return request<std::vector<ProfileDto>>("v1/account/profiles", HttpMethod::get);
}

QCoro::Task<AccountDto> AccountApiClient::getAccount() const
{
    return request<AccountDto>("v1/account", HttpMethod::get);
}

QCoro::Task<std::vector<DeviceDto>> AccountApiClient::getDevices() const
{
    return request<std::vector<DeviceDto>>("v1/account/devices", HttpMethod::get);
}

QCoro::Task<std::vector<SubscriptionDto>> AccountApiClient::getSubscriptions() const
{
    return request<std::vector<SubscriptionDto>>("v1/account/subscriptions", HttpMethod::get);
}

QCoro::Task<bool> AccountApiClient::connectApple(const QString &idToken) const
{
    // As a POST parameter the token travels in the JSON body and stays out of the address.
    return send("v1/account/external-logins/apple/connect", HttpMethod::post, ApiParameters().set("idToken", idToken));
}

QCoro::Task<bool> AccountApiClient::disconnectApple() const
{
    return send("v1/account/external-logins/apple/disconnect", HttpMethod::post);
}

QCoro::Task<bool> AccountApiClient::deleteProfile(const QUuid &profileId) const
{
    // segment writes the id as upper-case text and adds no separator, so the literal before it has
    // to end in "/".
    return send(ApiPath("v1/account/profiles/").segment(profileId), HttpMethod::del);
}

QCoro::Task<bool> AccountApiClient::changeProfile(const QUuid &profileId) const
{
    return send("v1/account/devices/change-profile", HttpMethod::post,
                ApiParameters::fromRecord(ChangeProfileRequest(profileId)));
}

QCoro::Task<bool> AccountApiClient::saveProfile(const ProfileDto &profile) const
{
    return send("v1/account/profiles", HttpMethod::post, ApiParameters::fromRecord(profile));
}

QCoro::Task<bool> AccountApiClient::sendPin(const QUuid &profileId) const
{
    // append adds its text unescaped, which suits a fixed literal like this one.
    return send(ApiPath("v1/account/profiles/").segment(profileId).append(u"/send-pin/phone"), HttpMethod::post);
}

} // namespace quenvia
