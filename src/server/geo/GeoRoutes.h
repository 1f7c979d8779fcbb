#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Server {

class Router;

/// The country lookup under /geo/v1: the country of the caller's address, from a table of address ranges that the
/// operator provides, or the default country for an address of this machine or of a private network.
class GeoLookup {
public:
    using Address = std::array<std::uint8_t, 16>;

    struct Range {
        Address start{};
        Address end{};
        std::string code;
    };

    /// `defaultCountry` is a two-letter code of the built-in table, or empty for none. Throws for another.
    explicit GeoLookup(std::string defaultCountry = "");

    /// Reads a table of ranges, a line each: first address, last address and country code, separated by commas. Blank
    /// lines and lines that start with '#' are skipped. Throws naming the line of a fault: an address that does not
    /// read, a range that ends before it starts or overlaps another, or a code that names no country.
    void LoadRanges(const std::string& file);

    /// The country code for an address as text, or empty for none.
    std::string CountryOf(const std::string& text) const;

    void AddTo(Router& router) const;

private:
    std::string defaultCountry;
    /// Sorted by start; none overlaps another.
    std::vector<Range> ranges;
};

/// An address as 16 bytes: IPv4 as its IPv6 mapping. Gives false for a text that is no address.
bool ReadAddress(const std::string& text, GeoLookup::Address& address);
/// Whether an address belongs to this machine, a private network or a link.
bool IsLocalAddress(const GeoLookup::Address& address);

}  // namespace Server
