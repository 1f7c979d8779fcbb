/*
 * Checks that backend messages survive being written and read, and that a faulty message is
 * refused with the name of the field at fault. RefusedField turns either outcome into a string, so
 * a refusal and a successful read are compared in the same way. The last test reads numbers back
 * out of the wording of a refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "wire/Backend.h"

using Engine::JsonValue;
namespace Backend = Wire::Backend;

namespace {

// Returns the field named by Wire::Invalid, or "(read)" when nothing was thrown. An exception of
// another type passes through and fails the test.
std::string RefusedField(const std::string& text, auto read) {
    try {
        read(JsonValue::Parse(text));
    } catch (const Wire::Invalid& invalid) {
        return invalid.Field();
    }
    return "(read)";
}

}  // namespace

TEST(BackendMessages, ALoginReplyReadsBackWhatWasWritten) {
    const Backend::LoginReply reply{.playerId = "0123456789ABCDEF",
                                    .token = std::string(43, 'x'),
                                    .newlyCreated = true,
                                    .userData = {{"dp_u", {"Player#1", Backend::Permission::Public}}}};
    // Going through Dump and Parse covers the message as text, not just the JSON value in memory.
    const Backend::LoginReply read = Backend::LoginReply::Read(JsonValue::Parse(reply.Write().Dump()));
    EXPECT_EQ(read.playerId, reply.playerId);
    EXPECT_EQ(read.token, reply.token);
    EXPECT_TRUE(read.newlyCreated);
    EXPECT_EQ(read.userData.at("dp_u").value, "Player#1");
    EXPECT_EQ(read.userData.at("dp_u").permission, Backend::Permission::Public);
}

TEST(BackendMessages, AReplyFromTheServerIsCheckedAsClosely) {
    const auto read = [](const JsonValue& message) { Backend::LoginReply::Read(message); };
    // A token of valid length is used wherever another field is under test, so that the token
    // cannot be the reason for the refusal.
    const std::string token(43, 't');
    EXPECT_EQ(RefusedField("[]", read), "message");
    EXPECT_EQ(RefusedField(R"({"token":")" + token + R"("})", read), "message.playerId");
    // The same digits in capitals are accepted, so lower case alone is enough to refuse the id.
    EXPECT_EQ(RefusedField(R"({"playerId":"0123456789abcdef","token":")" + token + R"("})", read), "message.playerId");
    EXPECT_EQ(RefusedField(R"({"playerId":"0123456789ABCDEF","token":"short"})", read), "message.token");
    EXPECT_EQ(RefusedField(R"({"playerId":"0123456789ABCDEF","token":")" + token + R"(","userData":{"k":{"value":1}}})",
                           read),
              "message.userData.k.value");
    EXPECT_EQ(RefusedField(R"({"playerId":"0123456789ABCDEF","token":")" + token +
                               R"(","userData":{"k":{"value":"v","permission":"Everyone"}}})",
                           read),
              "permission");
}

TEST(BackendMessages, AnUpdateKeepsAKeyWithoutValue) {
    const auto update = Backend::UserDataUpdate::Read(JsonValue::Parse(R"({"data":{"a":null,"b":"x"}})"));
    // A null has to stay as a key without a value, since dropping it would make it look like a key
    // that was never sent. Writing and reading the update again must keep that difference.
    ASSERT_TRUE(update.data.contains("a"));
    EXPECT_FALSE(update.data.at("a").has_value());
    EXPECT_EQ(update.data.at("b"), "x");
    EXPECT_EQ(Backend::UserDataUpdate::Read(update.Write()).data, update.data);
}

TEST(BackendMessages, ALoginNamesExactlyOneIdentity) {
    const auto read = [](const JsonValue& message) { Backend::LoginRequest::Read(message); };
    const std::string id(20, 'a');
    // With no identity, or with two, no single field is at fault, so the refusal names the whole
    // message.
    EXPECT_EQ(RefusedField("{}", read), "message");
    EXPECT_EQ(RefusedField(R"({"deviceId":")" + id + R"(","customId":")" + id + R"("})", read), "message");
    EXPECT_EQ(RefusedField(R"({"deviceId":")" + id + R"(","createAccount":1})", read), "message.createAccount");
    EXPECT_EQ(RefusedField(R"({"customId":")" + id + R"("})", read), "(read)");
}

TEST(BackendMessages, ARefusalOfKeptValuesNamesTheServersValuesByKey) {
    using Values = std::map<std::string, std::int64_t>;
    const std::string both = Backend::KeptValueText("dp_r", 90) + "; " + Backend::KeptValueText("dp_mR", 170);
    struct Case {
        std::string reason;
        Values values;
    };
    // Both orders of the keys give the same map. A number beyond 64 bits, an empty key and a
    // sentence that does not have the form of KeptValueText each yield no entry, and none of them
    // may throw.
    for (const Case& each : {
             Case{both, {{"dp_r", 90}, {"dp_mR", 170}}},
             Case{"SERVER_KEEPS: " + Backend::KeptValueText("dp_mR", 0), {{"dp_mR", 0}}},
             // A value that does not read is left out, and the others still count.
             Case{"dp_r is the server's, which holds ; " + Backend::KeptValueText("dp_mR", 5), {{"dp_mR", 5}}},
             Case{"dp_r is the server's, which holds 99999999999999999999", {}},
             Case{" is the server's, which holds 4", {}},
             Case{"Wins and losses are the server's, which holds 3 and 1", {}},
             Case{"", {}},
         }) {
        EXPECT_EQ(Backend::ReadKeptValues(each.reason), each.values) << each.reason;
    }
}
