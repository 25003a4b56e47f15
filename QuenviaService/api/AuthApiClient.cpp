/*
 * Exchanges credentials, device details and tokens for answers from the v1/auth endpoints. Calls
 * that need an answer go through request() and throw ApiError on failure; the three that send a
 * login code go through send() and report just true or false. Returned tokens are passed to the
 * caller; nothing here stores them.
 */
#include "api/AuthApiClient.h"

namespace quenvia {

QCoro::Task<JwtTokenResponse> AuthApiClient::loginByPhone(const QString &phone, const QString &code, const DeviceInfo &device) const
{
    // The login data travels as a JSON body, because prepare() puts the parameters of a non-GET
    // call there and not in the address.
    return request<JwtTokenResponse>("v1/auth/login/phone", HttpMethod::post,
                                     ApiParameters::fromRecord(LoginPhoneRequest(phone, code, device)));
}

QCoro::Task<JwtTokenResponse> AuthApiClient::loginWithApple(const QString &idToken, const DeviceInfo &device) const
{
    return request<JwtTokenResponse>("v1/auth/login/apple", HttpMethod::post,
                                     ApiParameters::fromRecord(LoginWithAppleRequest(idToken, device)));
}

QCoro::Task<JwtTokenResponse> AuthApiClient::refreshToken(const QString &accessToken, const QString &refreshToken,
    const DeviceInfo &device) const
{
    return request<JwtTokenResponse>("v1/auth/refresh-token", HttpMethod::post,
                                     ApiParameters::fromRecord(RefreshTokenRequest(accessToken, refreshToken, device)));
}

QCoro::Task<DeviceCodeResponse> AuthApiClient::generateDeviceCode(const DeviceInfo &device) const
{
    return request<DeviceCodeResponse>("v1/auth/device-codes/generate", HttpMethod::post, ApiParameters::fromRecord(device));
}

QCoro::Task<std::optional<JwtTokenResponse>> AuthApiClient::checkDeviceCodeStatus(const DeviceInfo &device) const
{
    // The optional result type lets a JSON null decode to none, so a code still waiting for
    // confirmation is an ordinary result and not an exception.
    return request<std::optional<JwtTokenResponse>>("v1/auth/device-codes/status", HttpMethod::post,
                                                    ApiParameters::fromRecord(device));
}

QCoro::Task<OnetimeTokenResponse> AuthApiClient::generateOnetimeToken() const
{
    return request<OnetimeTokenResponse>("v1/auth/generate/onetime-token", HttpMethod::get);
}

QCoro::Task<bool> AuthApiClient::sendPhoneCode(const QString &phone) const
{
    // False covers a refusal, a missing answer and a call that could not be built alike;
    // sendReporting() is the variant that separates a missing answer from a refusal.
    return send("v1/auth/send-phone-code", HttpMethod::post, ApiParameters().set("phone", phone));
}

QCoro::Task<bool> AuthApiClient::sendSmsCode(const QString &phone) const
{
    return send("v1/auth/send-sms-code", HttpMethod::post, ApiParameters().set("phone", phone));
}

QCoro::Task<bool> AuthApiClient::sendWhatsappCode(const QString &phone) const
{
    return send("v1/auth/send-whatsapp-code", HttpMethod::post, ApiParameters().set("phone", phone));
}

} // namespace quenvia
