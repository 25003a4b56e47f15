#pragma once
#include "demo/Util.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Profile {
    std::string id, name, iconAvatar;
    bool isChild = false;
    std::string parentLockMpaaRating; // empty: none
    std::string pinCode;              // empty: none
};

struct Device {
    std::string id;
    TimePoint createdDate, lastActivityDate;
    std::string uniqueId, deviceType, name, model, manufacturer, osName, osVersion, appVersion;
};

struct ExternalLogin {
    std::string provider, providerKey, providerEmail;
};

struct UserSubscription {
    std::string subscriptionUri;
    std::string status = "active";
    std::string provider = "Apple";
    TimePoint connectedDate, cycleStart, cycleEnd;
    bool promo = false; // given free for a while; the offer then reads as a promotion
};

struct Bookmark {
    int position = 0;
    TimePoint createdDate;
};

// What one profile has done.
struct ProfileState {
    std::map<std::string, Bookmark> bookmarks;       // asset id
    std::map<std::string, TimePoint> favorites;      // asset id -> added
    std::map<std::string, TimePoint> watched;        // asset id -> last watched
};

struct Account {
    std::string id, email, username, phone;
    bool emailConfirmed = false, phoneConfirmed = false;
    TimePoint createdDate;
    int countryId = 1;
    std::vector<Profile> profiles;
    std::vector<Device> devices;
    std::vector<ExternalLogin> externalLogins;
    std::vector<UserSubscription> subscriptions;
    std::map<std::string, ProfileState> state; // profile id

    Profile *profile(const std::string &id);
    bool subscribed(const std::string &uri) const;
    std::string subscriptionClaim() const; // active subscription uris, comma-separated
};

// One plan of the service's subscription offer.
struct Plan {
    std::string id, uri, title, description, unit, appleId, googleId;
    int period = 1;
    int priceRub = 0;
    int trialDays = 0;
};

struct Offer {
    std::string id, uri, title, description, appleId, googleId;
    std::vector<Plan> plans;
};

// The subscription the demo sells.
const Offer &demoOffer();

Json profileDto(const Profile &profile);
Json deviceDto(const Device &device);
Json subscriptionDto(const Offer &offer, const Account *account);
Json userSubscriptionDto(const UserSubscription &subscription, const Account &account);
Json accountDto(const Account &account);
// Maps a device description's free-text kind onto a device kind of the API.
std::string deviceTypeFor(const std::string &deviceInfoType);

} // namespace devserver
