/*
 * Runs one line typed by the developer against the demo state and returns the text to show. The
 * line is split at white space into a command name and up to two arguments, the state's mutex is
 * taken, and a chain of comparisons picks the branch that reads or changes accounts, sessions and
 * codes. Branches write into one stream that is returned at the end, while refusals return their
 * text at once.
 */
#include "demo/DemoBackendImpl.h"

#include <sstream>

namespace devserver {

std::string DemoBackend::command(const std::string &line)
{
    std::istringstream words(line);
    std::string name, first, second;
    // Words after the third are dropped, so a phone number has to be typed without spaces.
    words >> name >> first >> second;
    // Held until the answer is built. The branches therefore call Impl's methods, not the public
    // ones such as approveDeviceCode, which lock this same non-recursive mutex and would deadlock.
    std::lock_guard lock(d->mutex);
    std::ostringstream out;
    // An omitted phone means the demo account. A phone that normalisePhone rejects becomes an
    // empty string, so the HttpError does not leave the console command.
    auto phoneOr = [&](const std::string &text) {
        try {
            return text.empty() ? std::string(kDemoPhone) : normalisePhone(text);
        } catch (const HttpError &) {
            return std::string();
        }
    };
    if (name.empty()) {
        return {};
    } else if (name == "help") {
        out << "approve [CODE] [PHONE]  confirm a device login code (the only pending one when CODE is left out)\n"
               "codes                   list pending device login codes and phone login codes\n"
               "accounts                list accounts, profiles and PIN codes\n"
               "subscribe [PHONE]       activate the subscription of an account (the demo account by default)\n"
               "unsubscribe [PHONE]     end it\n"
               "promo [PHONE]           give an account a free 14-day promotional subscription\n"
               "expire                  revoke every access token issued so far (refresh tokens stay valid)\n"
               "complaints              list content complaints\n"
               "bookmarks [PHONE]       list the bookmarks of an account's profiles (the demo account by default)\n";
    } else if (name == "approve") {
        std::string code = first;
        std::string phone = second;
        // Lets the code be left out while a phone is given: "approve +79000000001" has 12
        // characters and a leading plus, so it is the phone. A code of up to eight characters
        // stays a code even if it starts with a digit.
        if (!code.empty() && (code.front() == '+' || std::isdigit(static_cast<unsigned char>(code.front()))) && code.size() > 8) {
            phone = code;
            code.clear();
        }
        if (code.empty()) {
            std::vector<std::string> pending;
            for (const auto &[c, entry] : d->deviceCodes)
                if (entry.approvedAccountId.empty() && entry.expires > d->now())
                    pending.push_back(c);
            // Guessing is allowed only when one unexpired, unapproved code exists.
            if (pending.size() != 1)
                return pending.empty() ? "no device code is waiting\n" : "several codes are waiting; name one\n";
            code = pending.front();
        }
        out << (d->approve(code, phoneOr(phone)) ? "approved\n" : "no such code or account\n");
    } else if (name == "codes") {
        for (const auto &[c, entry] : d->deviceCodes)
            out << "device " << c << (entry.approvedAccountId.empty() ? " waiting" : " approved") << ", expires "
                << isoDate(entry.expires) << "\n";
        for (const auto &[phone, entry] : d->phoneCodes)
            out << "phone " << phone << " code " << entry.code << ", expires " << isoDate(entry.expires) << "\n";
    } else if (name == "accounts") {
        for (const auto &[id, a] : d->accounts) {
            out << a.phone << " account " << id << (a.subscribed(demoOffer().uri) ? " subscribed" : "") << "\n";
            for (const auto &p : a.profiles)
                out << "  " << p.name << " " << p.id << (p.isChild ? " child" : "")
                    << (p.pinCode.empty() ? "" : " PIN " + p.pinCode) << "\n";
        }
    } else if (name == "subscribe" || name == "unsubscribe" || name == "promo") {
        Account *a = d->accountByPhone(phoneOr(first));
        if (!a)
            return "no such account\n";
        // The two flags are (true, false) for subscribe, (true, true) for promo and (false, false)
        // for unsubscribe.
        d->setSubscribed(*a, name != "unsubscribe", name == "promo");
        out << "done; the app sees it after its next token refresh\n";
    } else if (name == "expire") {
        // No list of tokens is kept here; raising each session's generation is the whole
        // revocation.
        for (auto &[id, s] : d->sessions)
            ++s.generation;
        out << "every access token issued so far is now rejected\n";
    } else if (name == "bookmarks") {
        Account *a = d->accountByPhone(phoneOr(first));
        if (!a)
            return "no such account\n";
        for (const auto &p : a->profiles) {
            const auto state = a->state.find(p.id);
            // A profile may have no stored state yet; it is passed over.
            if (state == a->state.end())
                continue;
            for (const auto &[assetId, b] : state->second.bookmarks) {
                const Asset *asset = catalogue().asset(assetId);
                out << p.name << " " << assetId << " " << (asset ? asset->title : std::string("?")) << " at "
                    << b.position << " s, " << isoDate(b.createdDate) << "\n";
            }
        }
    } else if (name == "complaints") {
        for (const auto &c : d->complaints)
            out << c.dump() << "\n";
    } else {
        out << "unknown command; try help\n";
    }
    return out.str();
}

} // namespace devserver
