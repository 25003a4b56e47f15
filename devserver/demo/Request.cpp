/*
 * Turns the raw parts of a request into checked values: query parameters, paging, JSON bodies and
 * their members, device descriptions and phone numbers. Bad input leaves as an HttpError, 400 in
 * all cases but a wrong media type, so handlers need no error paths of their own. Query parses the
 * target once and its typed readers all go through get; the JSON readers treat a null member as an
 * absent one, and the more specific of them build on stringMember.
 */
#include "demo/Request.h"

#include "core/Http.h"

#include <httplib.h>

#include <cctype>

namespace devserver {

const std::set<std::string> kMpaaRatings = {"G", "PG", "PG13", "R", "NC17"};
const std::set<std::string> kComplaintTypes = {"nonPlaying", "videoQualityBad", "noVideo", "noSound",
                                               "videoAndSoundDesync"};
const std::set<std::string> kPersonRoles = {"unknown", "actor", "director", "producer", "writer", "host", "guestStar"};
const std::set<std::string> kSearchTypes = {"channel", "epg", "movie", "serial", "season", "episode", "person"};

Query::Query(const std::string &target)
{
    const auto mark = target.find('?');
    if (mark == std::string::npos)
        return;
    // Splitting comes before decoding, so an encoded "&" or "=" stays inside its value: "a=1%262"
    // gives "1&2" for "a".
    for (const auto &pair : split(target.substr(mark + 1), '&')) {
        if (pair.empty())
            continue;
        // Only the first "=" separates: "a=b=c" gives "b=c". A key without "=" is present with an
        // empty value.
        const auto eq = pair.find('=');
        const std::string key = percentDecode(pair.substr(0, eq), true);
        const std::string value = eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
        m_values.emplace(key, value); // the first of repeated keys counts
    }
}

std::optional<std::string> Query::get(const std::string &key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::string Query::required(const std::string &key) const
{
    const auto value = get(key);
    if (!value)
        throw HttpError(400, "the query parameter \"" + key + "\" is required");
    return *value;
}

// The fallback is returned as it is, without being held against `min` and `max`.
int Query::integer(const std::string &key, int fallback, int min, int max) const
{
    const auto value = get(key);
    if (!value)
        return fallback;
    const std::string &text = *value;
    // Nine characters at most keep std::stoi from overflowing: the largest is 999999999. A lone
    // "-" is ruled out separately because all_of is true for the empty range after it. "007" is
    // read as 7, while "+5" and "" are refused.
    const bool digits = !text.empty() && text.size() < 10
                        && std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })
                        && text != "-";
    if (!digits)
        throw HttpError(400, "the query parameter \"" + key + "\" must be a whole number");
    const int number = std::stoi(text);
    if (number < min || number > max)
        throw HttpError(400, "the query parameter \"" + key + "\" must lie between " + std::to_string(min) + " and "
                                 + std::to_string(max));
    return number;
}

std::optional<bool> Query::boolean(const std::string &key) const
{
    const auto value = get(key);
    if (!value)
        return std::nullopt;
    if (*value == "true")
        return true;
    if (*value == "false")
        return false;
    throw HttpError(400, "the query parameter \"" + key + "\" must be true or false");
}

// Matching is exact, including case. The fallback need not be in `allowed`, so a caller can tell
// "absent" by a value of its own.
std::string Query::oneOf(const std::string &key, const std::set<std::string> &allowed,
                         const std::string &fallback) const
{
    const auto value = get(key);
    if (!value)
        return fallback;
    if (!allowed.count(*value))
        throw HttpError(400, "the query parameter \"" + key + "\" has an unknown value");
    return *value;
}

// Absent and empty differ for callers: nothing means no filter, an empty list means a filter that
// lets nothing through. One bad id fails the whole request.
std::optional<std::vector<std::string>> Query::uuids(const std::string &key) const
{
    const auto value = get(key);
    if (!value)
        return std::nullopt;
    std::vector<std::string> ids;
    if (value->empty())
        return ids;
    for (const auto &id : split(*value, ',')) {
        if (!isUuid(id))
            throw HttpError(400, "the query parameter \"" + key + "\" must list UUIDs separated by commas");
        ids.push_back(lowerCase(id));
    }
    return ids;
}

Paging paging(const Query &query, int defaultTake)
{
    Paging p;
    // The bounds keep both numbers non-negative, which the casts in page depend on. A `take` of 0
    // is allowed and yields just the total.
    p.skip = query.integer("skip", 0, 0, 1000000);
    p.take = query.integer("take", defaultTake, 0, 200);
    return p;
}

Json page(const Json &all, const Paging &paging)
{
    Json items = Json::array();
    // With 25 entries, skip 20 and take 10, this copies entries 20 to 24 and the total stays 25. A
    // skip past the end gives no items, not an error.
    for (size_t i = static_cast<size_t>(paging.skip); i < all.size() && items.size() < static_cast<size_t>(paging.take);
         ++i)
        items.push_back(all[i]);
    Json j;
    j["totalCount"] = all.size();
    j["skip"] = paging.skip;
    j["take"] = paging.take;
    j["items"] = items;
    return j;
}

Json jsonBody(const httplib::Request &req)
{
    if (req.body.empty())
        throw HttpError(400, "a JSON body is required");
    const std::string type = lowerCase(req.get_header_value("Content-Type"));
    // Only the start is compared, so "application/json; charset=utf-8" passes too.
    if (type.rfind("application/json", 0) != 0)
        throw HttpError(415, "the body must be application/json");
    // The last argument turns parse exceptions off; broken JSON comes back as a discarded value,
    // tested next.
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded())
        throw HttpError(400, "the body is not valid JSON");
    if (!body.is_object())
        throw HttpError(400, "the body must be a JSON object");
    return body;
}

// An optional member that is absent or null comes back as "", the same as an explicit empty
// string. Callers that need the difference must look at the object themselves.
std::string stringMember(const Json &object, const std::string &key, bool required, bool allowEmpty)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required)
            throw HttpError(400, "\"" + key + "\" is required");
        return {};
    }
    if (!it->is_string())
        throw HttpError(400, "\"" + key + "\" must be a string");
    const std::string value = it->get<std::string>();
    if (!allowEmpty && value.empty())
        throw HttpError(400, "\"" + key + "\" must not be empty");
    return value;
}

std::optional<bool> boolMember(const Json &object, const std::string &key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_boolean())
        throw HttpError(400, "\"" + key + "\" must be true or false");
    return it->get<bool>();
}

std::optional<long long> intMember(const Json &object, const std::string &key, bool required)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required)
            throw HttpError(400, "\"" + key + "\" is required");
        return std::nullopt;
    }
    // The JSON type decides, not the value: 5 passes, but 5.0 and "5" are refused.
    if (!it->is_number_integer())
        throw HttpError(400, "\"" + key + "\" must be a whole number");
    return it->get<long long>();
}

std::string uuidMember(const Json &object, const std::string &key)
{
    const std::string value = stringMember(object, key, true);
    if (!isUuid(value))
        throw HttpError(400, "\"" + key + "\" must be a UUID");
    // Lower-cased like the ids from Query::uuids, so the spelling of the request does not affect
    // look-ups.
    return lowerCase(value);
}

std::string enumMember(const Json &object, const std::string &key, const std::set<std::string> &allowed, bool required)
{
    const std::string value = stringMember(object, key, required);
    // Only an absent or null optional member is let through here. An explicit "" goes on to the
    // check against `allowed`.
    if (value.empty() && !required && (object.find(key) == object.end() || object.at(key).is_null()))
        return {};
    if (!allowed.count(value))
        throw HttpError(400, "\"" + key + "\" has an unknown value");
    return value;
}

// Copies only the members named here, so anything else the client sends is dropped. The seven in
// the loop must be present but may be empty.
Json deviceInfo(const Json &value)
{
    if (!value.is_object())
        throw HttpError(400, "the device description must be a JSON object");
    Json device;
    for (const char *key : {"uniqueId", "deviceType", "name", "model", "manufacturer", "osName", "osVersion"})
        device[key] = stringMember(value, key, true);
    const std::string appVersion = stringMember(value, "appVersion", false);
    // Keeps the member out of the copy when the client gave none, instead of storing "".
    if (value.contains("appVersion") && !value.at("appVersion").is_null())
        device["appVersion"] = appVersion;
    return device;
}

std::string normalisePhone(const std::string &phone)
{
    std::string out;
    for (size_t i = 0; i < phone.size(); ++i) {
        const char c = phone[i];
        if (std::isdigit(static_cast<unsigned char>(c)))
            out.push_back(c);
        else if (c == '+' && out.empty())
            out.push_back(c);
        else if (c != ' ' && c != '-' && c != '(' && c != ')')
            throw HttpError(400, "\"phone\" is not a phone number");
    }
    // The plus sign is not counted as a digit. The check below also guarantees that `out` is not
    // empty when front() is called.
    const size_t digits = out.size() - (out.rfind('+', 0) == 0 ? 1 : 0);
    if (digits < 10 || digits > 15)
        throw HttpError(400, "\"phone\" is not a phone number");
    // A Russian number written with a leading 8 is the same number as +7.
    if (out.front() == '8' && out.size() == 11)
        out = "+7" + out.substr(1);
    // "8 (000) 000-00-00" has become "+70000000000" by now. Other numbers without a plus just gain
    // one, so each number has a single spelling for look-ups.
    if (out.front() != '+')
        out = "+" + out;
    return out;
}

} // namespace devserver
