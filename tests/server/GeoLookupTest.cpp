/*
 * Checks how an IP address is turned into a country code, once over HTTP through the fixture's
 * server and otherwise on a lookup object directly. The direct tests write a small CSV table to
 * the temporary folder, load it and ask for addresses at and beyond the edges of its ranges. The
 * object's default country answers for local addresses, and for readable public ones only while no
 * table is loaded. Bad tables and bad defaults must end in an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestServer.h"
#include "server/geo/GeoRoutes.h"

namespace {

// The process id in the name keeps test processes that run at once apart. The stream is a
// temporary, so it is flushed and closed before the path is returned, and a second call with the
// same name replaces the text.
std::string WriteTable(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("ulvaro-geo-" + std::to_string(getpid()) + name);
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST(GeoLookup, AnswersTheDefaultCountryOnLoopbackWithItsNameAndUnion) {
    const auto answer = TestServer().Send("GET", "/geo/v1");
    ASSERT_EQ(answer.status, 200) << answer.text;
    // The fixture's server answers Germany for this machine.
    EXPECT_EQ(answer.body,
              Engine::JsonValue::MakeObject({{"country_code2", "DE"}, {"country_name", "Germany"}, {"is_eu", true}}));
}

TEST(GeoLookup, PlacesPublicAddressesByTheTableAndLocalOnesByTheDefault) {
    Server::GeoLookup lookup("NO");
    lookup.LoadRanges(WriteTable("ranges.csv",
                                 "# first, last, country\n"
                                 "1.0.0.0, 1.0.0.255, AU\n"
                                 "\n"
                                 "81.0.0.0,81.255.255.255,FR\r\n"
                                 "2001:db8::,2001:db8::ffff,JP\n"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.0.0.0", "AU"},      {"1.0.0.255", "AU"},
        {"1.0.1.0", ""},        {"81.12.3.4", "FR"},
        {"2001:db8::10", "JP"}, {"2001:db8::1:0", ""},
        {"8.8.8.8", ""},        {"127.0.0.1", "NO"},
        {"10.1.2.3", "NO"},     {"172.31.0.1", "NO"},
        {"172.32.0.1", ""},     {"192.168.4.4", "NO"},
        {"::1", "NO"},          {"fd00::1", "NO"},
        {"fe80::1", "NO"},      {"::ffff:81.0.0.1", "FR"},
        {"not an address", ""}, {"", ""},
    };
    for (const auto& [address, country] : cases)
        EXPECT_EQ(lookup.CountryOf(address), country) << address;
    // Without a table every address takes the default.
    EXPECT_EQ(Server::GeoLookup("NO").CountryOf("8.8.8.8"), "NO");
    EXPECT_EQ(Server::GeoLookup().CountryOf("127.0.0.1"), "");
}

TEST(GeoLookup, RefusesATableOrDefaultThatDoesNotRead) {
    EXPECT_THROW(Server::GeoLookup("XX"), std::runtime_error);
    EXPECT_THROW(Server::GeoLookup("de"), std::runtime_error);
    // In order: a missing field, a field too many, an unreadable address, a range that runs
    // backwards, an unknown code, a code in small letters, and two ranges that share 1.0.0.9.
    for (const std::string& table :
         {std::string("1.0.0.0,1.0.0.9\n"), std::string("1.0.0.0,1.0.0.9,AU,x\n"), std::string("1.0.0.x,1.0.0.9,AU\n"),
          std::string("1.0.0.9,1.0.0.0,AU\n"), std::string("1.0.0.0,1.0.0.9,ZZ\n"), std::string("1.0.0.0,1.0.0.9,au\n"),
          std::string("1.0.0.0,1.0.0.9,AU\n1.0.0.9,1.0.0.20,NZ\n")}) {
        Server::GeoLookup lookup;
        EXPECT_THROW(lookup.LoadRanges(WriteTable("bad.csv", table)), std::runtime_error) << table;
    }
    Server::GeoLookup lookup;
    EXPECT_THROW(lookup.LoadRanges("/nonexistent/ranges.csv"), std::runtime_error);
}
