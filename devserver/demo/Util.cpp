/*
 * Supplies the demo back end's helpers: UUIDs and random secrets, date and base64url conversion,
 * text splitting and HTML escaping, and a reader for tab-separated tables. The functions share no
 * state; the only things kept between calls are constants such as regexes built on first use.
 * Random values come from OpenSSL through randomBytes, and both UUID makers stamp their version
 * and variant bits before hexUuid prints them. Text of a wrong form gives an empty optional from
 * the two decoding functions, while failing randomness or an unreadable table throws
 * std::runtime_error.
 */
#include "demo/Util.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <regex>

namespace devserver {

namespace {

// Reads exactly 16 bytes from b. The 32 digits, 4 hyphens and closing zero fill the 37 characters,
// and the digits come out in lower case.
std::string hexUuid(const unsigned char *b)
{
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

void randomBytes(unsigned char *out, size_t n)
{
    // RAND_bytes returns 1 only on success; throwing otherwise keeps an unfilled buffer from
    // becoming a token. The length must fit in an int.
    if (RAND_bytes(out, static_cast<int>(n)) != 1)
        throw std::runtime_error("no random bytes");
}

} // namespace

std::string uuidFromKey(const std::string &key)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    // The prefix is hashed with the key, so changing it changes every derived id.
    const std::string input = "quenvia-demo/" + key;
    SHA1(reinterpret_cast<const unsigned char *>(input.data()), input.size(), digest);
    // Marks version 5 in the high half of byte 6 and the variant in the top two bits of byte 8:
    // 0xa7 becomes 0x57, and 0xff becomes 0xbf. SHA-1 yields 20 bytes, of which hexUuid prints the
    // first 16.
    digest[6] = static_cast<unsigned char>((digest[6] & 0x0f) | 0x50);
    digest[8] = static_cast<unsigned char>((digest[8] & 0x3f) | 0x80);
    return hexUuid(digest);
}

std::string randomUuid()
{
    unsigned char b[16];
    randomBytes(b, sizeof b);
    // Version 4 denotes a random UUID; the remaining 122 bits stay as drawn.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    return hexUuid(b);
}

std::string randomToken(size_t bytes)
{
    // The result is longer than the byte count, as three bytes become four characters: 24 bytes
    // give a 32-character token.
    std::string raw(bytes, '\0');
    randomBytes(reinterpret_cast<unsigned char *>(raw.data()), bytes);
    return base64UrlEncode(raw);
}

std::string randomDigits(int n)
{
    std::string digits;
    // Draws one byte per attempt. Values 0 to 249 hold each final digit 25 times; keeping 250 to
    // 255 would favour 0 to 5. Nothing is drawn when n is zero or less.
    while (static_cast<int>(digits.size()) < n) {
        unsigned char b;
        randomBytes(&b, 1);
        if (b < 250) // no modulo bias
            digits.push_back(static_cast<char>('0' + b % 10));
    }
    return digits;
}

// Checks the form alone, in either letter case, and not the version or variant bits.
bool isUuid(const std::string &text)
{
    static const std::regex pattern("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    return std::regex_match(text, pattern);
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (auto &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string isoDate(TimePoint time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Rounds down rather than towards zero, so that millis stays within 0 to 999 before 1970. For
    // -1 ms, (-1 - 999) / 1000 is -1 and millis is 999, giving 23:59:59.999.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<long long>(seconds) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::optional<TimePoint> parseDate(const std::string &text)
{
    static const std::regex iso(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[Tt](\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?([Zz]|[+-]\d{2}:?\d{2}))?$)");
    static const std::regex seconds(R"(^-?\d+(\.\d+)?$)");
    std::smatch m;
    // Plain numbers are tried first, so "2024" means 2024 seconds after the epoch and not a year.
    // A fraction counts down to milliseconds: "1.5" gives 1500.
    if (std::regex_match(text, m, seconds)) {
        const double value = std::stod(text);
        return TimePoint(std::chrono::milliseconds(static_cast<long long>(value * 1000)));
    }
    if (!std::regex_match(text, m, iso))
        return std::nullopt;
    // The zeroed fields make a date without a time mean midnight UTC.
    std::tm tm{};
    tm.tm_year = std::stoi(m[1]) - 1900;
    tm.tm_mon = std::stoi(m[2]) - 1;
    tm.tm_mday = std::stoi(m[3]);
    if (m[4].matched) {
        tm.tm_hour = std::stoi(m[4]);
        tm.tm_min = std::stoi(m[5]);
        tm.tm_sec = std::stoi(m[6]);
    }
    if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    long long epoch = timegm(&tm);
    long long millis = 0;
    if (m[7].matched) {
        std::string fraction = m[7].str();
        // Pads or cuts to exactly three digits: "5" becomes "500" and "123456789" becomes "123".
        fraction.resize(3, '0');
        millis = std::stoll(fraction);
    }
    if (m[8].matched && m[8].str() != "Z" && m[8].str() != "z") {
        std::string offset = m[8].str();
        offset.erase(std::remove(offset.begin(), offset.end(), ':'), offset.end());
        const int sign = offset[0] == '-' ? -1 : 1;
        const int minutes = std::stoi(offset.substr(1, 2)) * 60 + std::stoi(offset.substr(3, 2));
        // The offset is how far local time runs ahead of UTC, so it is subtracted: 12:00 at +03:00
        // loses 180 minutes and becomes 09:00 UTC. With the colon removed above, +0300 reads the
        // same.
        epoch -= sign * minutes * 60LL;
    }
    return TimePoint(std::chrono::milliseconds(epoch * 1000 + millis));
}

std::string base64UrlEncode(const std::string &bytes)
{
    static const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    // Each three bytes form a 24-bit number cut into four 6-bit indexes, so "Man" becomes "TWFu".
    // The casts to unsigned char stop bytes above 127 from sign-extending over their neighbours.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                           | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One leftover byte gives two characters and two give three; no "=" padding is added.
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> base64UrlDecode(const std::string &text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '-')
            return 62;
        if (c == '_')
            return 63;
        return -1;
    };
    // A single character beyond whole groups of four carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0)
            return std::nullopt;
        // Older bits may shift out of the buffer, as output needs only the lowest 12 at most. Bits
        // left at the end are dropped, and "=" is refused like any other foreign character.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// Returns at least one part and keeps empty ones: "a;;b" gives "a", "" and "b", and empty text
// gives one empty part.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string htmlEscape(const std::string &text)
{
    // Works character by character, so the "&" of an inserted entity is not escaped again.
    // Covering both quote marks lets the result stand inside a quoted attribute.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<std::vector<std::string>> readTable(const std::string &path, size_t columns)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("devserver: cannot read " + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF line in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trim(line).empty() || line.front() == '#')
            continue;
        auto cells = split(line, '\t');
        for (auto &cell : cells)
            cell = trim(cell);
        // Only widens the row: cells beyond the requested number are kept, and callers may index
        // up to columns - 1.
        cells.resize(std::max(columns, cells.size()));
        rows.push_back(std::move(cells));
    }
    return rows;
}

} // namespace devserver
