#pragma once
#include "api/BaseApiClient.h"
#include "dto/auth/DeviceCodeResponse.h"
#include "dto/auth/DeviceInfo.h"
#include "dto/auth/JwtTokenResponse.h"
#include "dto/auth/LoginPhoneRequest.h"
#include "dto/auth/LoginWithAppleRequest.h"
#include "dto/auth/OnetimeTokenResponse.h"
#include "dto/auth/RefreshTokenRequest.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace quenvia {

// Sign-in and tokens: phone and platform-account login, the token store's refresh, device-code login, the
// one-time web token and the calls that send a login code. The anonymous authorisation and the adapter's own
// refresh go out on the token session instead.
// Stateless; make one per call. Calls with a result throw ApiError; calls without one
// return whether a 2xx answer arrived.
class AuthApiClient : public BaseApiClient
{
public:
    using BaseApiClient::BaseApiClient;

    QCoro::Task<JwtTokenResponse> loginByPhone(const QString &phone, const QString &code, const DeviceInfo &device) const;
    QCoro::Task<JwtTokenResponse> loginWithApple(const QString &idToken, const DeviceInfo &device) const;
    QCoro::Task<JwtTokenResponse> refreshToken(const QString &accessToken, const QString &refreshToken,
                                                const DeviceInfo &device) const;
    QCoro::Task<DeviceCodeResponse> generateDeviceCode(const DeviceInfo &device) const;
    // None while the code is not confirmed yet (the answer is JSON null).
    QCoro::Task<std::optional<JwtTokenResponse>> checkDeviceCodeStatus(const DeviceInfo &device) const;
    QCoro::Task<OnetimeTokenResponse> generateOnetimeToken() const;
    QCoro::Task<bool> sendPhoneCode(const QString &phone) const;
    QCoro::Task<bool> sendSmsCode(const QString &phone) const;
    QCoro::Task<bool> sendWhatsappCode(const QString &phone) const;
};

} // namespace quenvia
