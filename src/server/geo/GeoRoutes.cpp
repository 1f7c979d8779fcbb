/*
 * Answers which country a caller's address belongs to. Addresses of both kinds become 16 bytes in
 * network order, so that one array comparison sorts them, checks ranges and finds the country.
 * `LoadRanges` checks the operator's table and sorts it, and `CountryOf` relies on that order for
 * its binary search. Local addresses, and all readable ones while the table is empty, get the
 * default country instead. The route turns the resulting code into a JSON reply.
 */
#include "server/geo/GeoRoutes.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "server/geo/Countries.h"
#include "server/http/Router.h"

namespace Server {

namespace {

std::string Trim(std::string_view text) {
    // The carriage return counts as blank so that a table with Windows line ends reads the same;
    // `std::getline` has already taken the newline.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

/// The first `bits` bits of `address` against those of `prefix`.
bool InNetwork(const GeoLookup::Address& address, const GeoLookup::Address& prefix, int bits) {
    for (int i = 0; bits > 0; ++i, bits -= 8) {
        // Whole bytes compare under 0xFF, and a last partial byte under its high bits. For 96 + 12
        // = 108 bits, 13 bytes compare whole and 4 bits remain, giving the mask 0xF0: a second
        // IPv4 octet of 16 to 31 matches the prefix's 16, while 32 does not. `bits` may be at most
        // 128, or the index would leave the array.
        const auto mask = static_cast<std::uint8_t>(bits >= 8 ? 0xFF : 0xFF << (8 - bits));
        if ((address[static_cast<std::size_t>(i)] & mask) != (prefix[static_cast<std::size_t>(i)] & mask))
            return false;
    }
    return true;
}

GeoLookup::Address Parse(const std::string& text) {
    GeoLookup::Address address{};
    if (!ReadAddress(text, address))
        throw std::invalid_argument("not an address: " + text);
    return address;
}

}  // namespace

bool ReadAddress(const std::string& text, GeoLookup::Address& address) {
    boost::system::error_code error;
    const boost::asio::ip::address read = boost::asio::ip::make_address(text, error);
    if (error)
        return false;
    // The mapping puts the four IPv4 bytes last, behind a fixed 96-bit prefix, so an IPv4 address
    // and its mapped IPv6 spelling give the same bytes. On failure above, `address` is left as it
    // was.
    address = read.is_v4() ? boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped, read.to_v4()).to_bytes()
                           : read.to_v6().to_bytes();
    return true;
}

bool IsLocalAddress(const GeoLookup::Address& address) {
    struct Network {
        const char* prefix;
        int bits;
    };
    // IPv4 as mapped into IPv6: 96 bits of the mapping, then the network's own.
    static const std::vector<std::pair<GeoLookup::Address, int>> kLocal = [] {
        // Built once, at the first call, and only read afterwards. `Parse` throws on a prefix that
        // does not read, so a mistake in this list shows at that first call.
        std::vector<std::pair<GeoLookup::Address, int>> networks;
        for (const Network& network :
             {Network{"127.0.0.0", 96 + 8}, Network{"10.0.0.0", 96 + 8}, Network{"172.16.0.0", 96 + 12},
              Network{"192.168.0.0", 96 + 16}, Network{"169.254.0.0", 96 + 16}, Network{"100.64.0.0", 96 + 10},
              Network{"0.0.0.0", 96 + 8}, Network{"::1", 128}, Network{"::", 128}, Network{"fc00::", 7},
              Network{"fe80::", 10}}) {
            networks.emplace_back(Parse(network.prefix), network.bits);
        }
        return networks;
    }();
    return std::ranges::any_of(kLocal,
                               [&](const auto& network) { return InNetwork(address, network.first, network.second); });
}

GeoLookup::GeoLookup(std::string defaultCountry) : defaultCountry(std::move(defaultCountry)) {
    // `this->` is needed: the parameter of the same name has been moved from by now.
    if (!this->defaultCountry.empty() && !Geo::FindCountry(this->defaultCountry))
        throw std::runtime_error("The default country " + this->defaultCountry + " is no ISO 3166 code in capitals");
}

void GeoLookup::LoadRanges(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("Cannot read the table of address ranges " + file);
    // Rows collect here and replace `ranges` only at the end, so a table that fails any check
    // leaves the one already loaded in place.
    std::vector<Range> read;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.starts_with('#'))
            continue;
        const auto fail = [&](const std::string& reason) {
            throw std::runtime_error(file + ":" + std::to_string(number) + ": " + reason);
        };
        const std::size_t first = trimmed.find(',');
        // Without a first comma this stays `npos`, so the test below refuses lines with too few
        // fields as well as those with a third comma.
        const std::size_t second = first == std::string::npos ? first : trimmed.find(',', first + 1);
        if (second == std::string::npos || trimmed.find(',', second + 1) != std::string::npos)
            fail("a line needs three fields: first address, last address, country");
        Range range{.code = Trim(std::string_view(trimmed).substr(second + 1))};
        if (!ReadAddress(Trim(std::string_view(trimmed).substr(0, first)), range.start) ||
            !ReadAddress(Trim(std::string_view(trimmed).substr(first + 1, second - first - 1)), range.end)) {
            fail("an address does not read");
        }
        if (range.end < range.start)
            fail("the range ends before it starts");
        if (!Geo::FindCountry(range.code))
            fail("no ISO 3166 code in capitals: " + range.code);
        read.push_back(std::move(range));
    }
    std::ranges::sort(read, {}, &Range::start);
    for (std::size_t i = 1; i < read.size(); ++i) {
        // After the sort, comparing neighbours is enough to find any overlap. Ends are inclusive,
        // so a range that starts on the very address where the previous one ends counts as
        // overlapping; it must start at least one later.
        if (!(read[i - 1].end < read[i].start))
            throw std::runtime_error(file + ": two ranges overlap, one of them for " + read[i].code);
    }
    ranges = std::move(read);
}

std::string GeoLookup::CountryOf(const std::string& text) const {
    Address address{};
    if (!ReadAddress(text, address))
        return "";
    // Nothing in a table places this machine or a private network; the operator's default does.
    if (IsLocalAddress(address) || ranges.empty())
        return defaultCountry;
    // Finds the first range that starts after the address; the one before it is the only one that
    // can hold it. With ranges 10-20 and 30-40, 25 leads back to 10-20, whose end is too low, so
    // the answer is empty; 5 lies before every start.
    const auto after = std::ranges::upper_bound(ranges, address, {}, &Range::start);
    if (after == ranges.begin())
        return "";
    const Range& range = *std::prev(after);
    return address <= range.end ? range.code : "";
}

void GeoLookup::AddTo(Router& router) const {
    // The handler keeps `this`, so the lookup must outlive the router's use of it. An address
    // without a country still gets a normal reply, with empty texts and false.
    router.Add("GET", "/geo/v1", kPublic, [this](const Request& request) {
        const Geo::Country* country = Geo::FindCountry(CountryOf(request.remote));
        return Reply::Json(Engine::JsonValue::MakeObject({
            {"country_code2", country ? country->code : ""},
            {"country_name", country ? country->name : ""},
            {"is_eu", country && country->eu},
        }));
    });
}

}  // namespace Server
