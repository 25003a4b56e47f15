#pragma once
#include "demo/Util.h"

#include <map>
#include <set>

namespace httplib {
struct Request;
}

namespace devserver {

// The query of a request, read strictly: a value that is present must have the form its parameter asks for.
class Query {
public:
    explicit Query(const std::string &target);

    bool has(const std::string &key) const { return m_values.count(key) != 0; }
    std::optional<std::string> get(const std::string &key) const;
    std::string required(const std::string &key) const;
    int integer(const std::string &key, int fallback, int min, int max) const;
    std::optional<bool> boolean(const std::string &key) const;
    // One of `allowed`, or `fallback` when absent.
    std::string oneOf(const std::string &key, const std::set<std::string> &allowed, const std::string &fallback) const;
    // A comma-separated list of UUIDs, lower-cased; an empty value is an empty list.
    std::optional<std::vector<std::string>> uuids(const std::string &key) const;

private:
    std::map<std::string, std::string> m_values;
};

struct Paging {
    int skip = 0;
    int take = 20;
};
Paging paging(const Query &query, int defaultTake = 20);
// {"totalCount", "skip", "take", "items"} over the whole list `all`.
Json page(const Json &all, const Paging &paging);

// The JSON object of a request body; 400 without one, 415 for another media type.
Json jsonBody(const httplib::Request &req);
std::string stringMember(const Json &object, const std::string &key, bool required, bool allowEmpty = true);
std::optional<bool> boolMember(const Json &object, const std::string &key);
std::optional<long long> intMember(const Json &object, const std::string &key, bool required);
std::string uuidMember(const Json &object, const std::string &key);
std::string enumMember(const Json &object, const std::string &key, const std::set<std::string> &allowed,
                       bool required);
// A device description as the client sends it, checked and copied.
Json deviceInfo(const Json &value);
// "+" and digits only, 10 to 15 digits; spaces, dashes and brackets dropped. 400 otherwise.
std::string normalisePhone(const std::string &phone);

extern const std::set<std::string> kMpaaRatings;
extern const std::set<std::string> kComplaintTypes;
extern const std::set<std::string> kPersonRoles;
extern const std::set<std::string> kSearchTypes;

} // namespace devserver
