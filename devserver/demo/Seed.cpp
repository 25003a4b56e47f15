/*
 * Fills the back end with two accounts: one with two profiles, two devices and some viewing
 * history, and one with a running subscription. addAccount stores each account and returns a
 * reference to it, so what follows edits the stored one. Dates are counted back from now(), so the
 * data looks recent at every start.
 */
#include "demo/DemoBackendImpl.h"

// The demo accounts a fresh back end starts with (README: the demo back end).
namespace devserver {

void DemoBackend::Impl::seed()
{
    Account &demo = addAccount("demo", kDemoPhone);
    demo.email = "demo@quenvia.example";
    demo.emailConfirmed = true;
    demo.username = "demo";
    // The order matters: newSession selects the first profile, and the state below is attached by
    // position.
    demo.profiles = {
        {uuidFromKey("profile/demo-adult"), "Андрей", "avatar1", false, "", ""},
        {uuidFromKey("profile/demo-child"), "Маша", "avatar5", true, "PG", "1234"},
    };
    demo.externalLogins = {{"apple", "demo-apple-user", "demo@privaterelay.example"}};
    Device phone;
    // The counter is the one registerDevice uses, so devices added later get other ids.
    phone.id = "device-" + std::to_string(++deviceNumber);
    phone.createdDate = demo.createdDate;
    phone.lastActivityDate = now() - std::chrono::hours(30);
    phone.uniqueId = uuidFromKey("device/demo-phone");
    phone.deviceType = "androidPhone";
    phone.name = "Pixel";
    phone.model = "Pixel 7";
    phone.manufacturer = "Google";
    phone.osName = "Android";
    phone.osVersion = "14";
    phone.appVersion = "2.3.1";
    demo.devices.push_back(phone);
    // A web session too: the TV's device list leaves browsers out.
    Device browser;
    browser.id = "device-" + std::to_string(++deviceNumber);
    browser.createdDate = demo.createdDate;
    browser.lastActivityDate = now() - std::chrono::hours(5);
    browser.uniqueId = uuidFromKey("device/demo-browser");
    browser.deviceType = "browser";
    browser.name = "Firefox";
    browser.osName = "Windows";
    browser.osVersion = "11";
    demo.devices.push_back(browser);
    // Something to continue and something already liked, so the personal rows are not empty.
    ProfileState &state = demo.state[demo.profiles[0].id];
    // The keys used from here on must exist in the catalogue, as the results are dereferenced
    // directly.
    const Asset *film = catalogue().assetByKey("f04");
    const Asset *episode = catalogue().assetByKey("s01-1-2");
    state.bookmarks[film->id] = {1520, now() - std::chrono::hours(2)};
    state.bookmarks[episode->id] = {610, now() - std::chrono::hours(100)};
    // The series was added 20 hours ago and the film 48, so the favourites list shows the series
    // first.
    state.favorites[catalogue().assetByKey("f16")->id] = now() - std::chrono::hours(48);
    state.favorites[catalogue().assetByKey("s08")->id] = now() - std::chrono::hours(20);
    state.watched[catalogue().assetByKey("f09")->id] = now() - std::chrono::hours(72);
    // State is kept per profile, so this favourite does not appear in the first profile's list.
    demo.state[demo.profiles[1].id].favorites[catalogue().assetByKey("f15")->id] = now() - std::chrono::hours(5);

    Account &premium = addAccount("premium", kPremiumPhone);
    premium.username = "premium";
    premium.profiles = {{uuidFromKey("profile/premium-adult"), "Ольга", "avatar2", false, "", ""}};
    UserSubscription s;
    s.subscriptionUri = demoOffer().uri;
    s.connectedDate = now() - std::chrono::hours(24 * 40);
    // The 30-day cycle began 10 days ago and so has 20 left. Connecting 40 days ago puts one full
    // cycle before it.
    s.cycleStart = now() - std::chrono::hours(24 * 10);
    s.cycleEnd = s.cycleStart + std::chrono::hours(24 * 30);
    premium.subscriptions.push_back(s);
}

} // namespace devserver
