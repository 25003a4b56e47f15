#pragma once
#include "viewmodels/shell/AppCalls.h"

#include <QCoroTimer>
#include <QList>
#include <QStringList>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace quenvia::test {

// The start-up load as a test scripts it: the sections' uris, whether a user is
// signed in, the profiles, failures, the picker's switch; it counts and records the calls.
class FakeAppCalls
{
public:
    QStringList sectionUris;
    // Every sections request fails; or only the first failFirstSections ones.
    bool sectionsFail = false;
    int failFirstSections = 0;
    bool authorized = false;
    bool profilesFail = false;
    std::vector<ProfileDto> profiles;
    // The profile the stored token names.
    std::optional<QUuid> storedProfile;
    // Each request first waits this long, as a real one does; zero answers at once.
    std::chrono::milliseconds delay{1};
    // The nth sections request waits the nth of these instead (then `delay` again).
    std::vector<std::chrono::milliseconds> sectionDelays;

    int sectionCalls = 0;
    int profileCalls = 0;
    int logoutCalls = 0;
    // The order of the calls, for checking that sections always come first.
    QStringList calls;
    // The owner each request was given.
    QList<QObject *> owners;

    QCoro::Task<std::vector<MainSectionDto>> getSections(QObject *owner)
    {
        const size_t index = static_cast<size_t>(sectionCalls++);
        calls << QStringLiteral("sections");
        owners << owner;
        // What a request answers is settled when it is asked, not when it ends.
        const bool fail = sectionsFail || failFirstSections-- > 0;
        const QStringList uris = sectionUris;
        const auto wait = index < sectionDelays.size() ? sectionDelays[index] : delay;
        if (wait.count() > 0)
            co_await QCoro::sleepFor(wait);
        if (fail)
            throw std::runtime_error("sections failed");
        std::vector<MainSectionDto> list;
        for (const QString &uri : uris) {
            MainSectionDto section;
            section.id = uri;
            section.uri = uri;
            list.push_back(section);
        }
        co_return list;
    }

    bool isAuthorized()
    {
        calls << QStringLiteral("isAuthorized");
        return authorized;
    }

    QCoro::Task<std::vector<ProfileDto>> getProfiles(QObject *owner)
    {
        ++profileCalls;
        calls << QStringLiteral("profiles");
        owners << owner;
        const bool fail = profilesFail;
        // QCoro moves what co_return names: hand over a copy.
        std::vector<ProfileDto> copy = profiles;
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        if (fail)
            throw std::runtime_error("profiles failed");
        co_return copy;
    }

    void logout()
    {
        ++logoutCalls;
        calls << QStringLiteral("logout");
    }

    std::optional<QUuid> storedProfileId() { return storedProfile; }

    // The picker's switches asked for; a switch that is taken makes the stored token name that profile.
    QList<QUuid> switches;
    bool switchFails = false;

    QCoro::Task<bool> changeProfile(QUuid id)
    {
        switches << id;
        const bool fails = switchFails;
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        if (!fails)
            storedProfile = id;
        co_return !fails;
    }
};

// The start-up load's calls answered by the fake, which lives as long as any of them.
inline AppCalls appCalls(const std::shared_ptr<FakeAppCalls> &fake)
{
    AppCalls calls;
    calls.getSections = [fake](QObject *owner) { return fake->getSections(owner); };
    calls.isAuthorized = [fake] { return fake->isAuthorized(); };
    calls.getProfiles = [fake](QObject *owner) { return fake->getProfiles(owner); };
    calls.logout = [fake] { fake->logout(); };
    calls.storedProfileId = [fake] { return fake->storedProfileId(); };
    calls.changeProfile = [fake](QUuid id) { return fake->changeProfile(id); };
    return calls;
}

} // namespace quenvia::test
