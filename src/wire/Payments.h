#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "wire/Fields.h"

/// The messages of the payment service that development runs pay through by text message: the price codes, one message
/// sent, and the ledger of what was taken. Each is read with `Read`, which checks every field and throws `Invalid`.
namespace Wire::Payments {

inline constexpr TextRule kSmsCode{.minLength = 1, .maxLength = 32, .letters = TextRule::Letters::Key};
inline constexpr TextRule kSmsMessage{.minLength = 1, .maxLength = 64};
/// The service's answer to one message: "Success", or why it failed.
inline constexpr TextRule kSmsReply{.minLength = 0, .maxLength = 128};
inline constexpr std::size_t kMaxCodes = 32;
inline constexpr std::int64_t kMaxAmount = 1'000'000;
inline constexpr std::int64_t kMaxAfterSeconds = 60;
/// The most entries that one ledger reply holds, newest kept.
inline constexpr std::size_t kMaxLedgerEntries = 1000;
/// The largest body that a payment route reads.
inline constexpr std::size_t kMaxBody = 4096;
/// Every message names its place in its charge: "Ulvaro SMSUnit:n|m", 1 <= n <= m.
inline constexpr std::string_view kMessagePrefix = "Ulvaro SMSUnit:";
inline constexpr int kMaxMessagesInCharge = 999;

/// Throws `Invalid` for a message text that does not name its place in its charge.
void CheckSmsMessage(std::string_view message);

struct SmsCode {
    std::int64_t amount = 0;
    std::string code;
};

/// The codes that the service takes, each with the price of one message.
struct SmsCodeList {
    std::vector<SmsCode> codes;

    static SmsCodeList Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// One message to send.
struct SmsRequest {
    std::string code;
    std::string message;

    static SmsRequest Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

/// How the service will answer a message, and after how long; no reply means that it never answers.
struct SmsReply {
    std::optional<std::string> reply;
    std::int64_t afterSeconds = 0;

    static SmsReply Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

struct LedgerEntry {
    /// "sms", "install" or "cancel".
    std::string kind;
    std::string code;
    std::int64_t amount = 0;
    std::string message;
    std::optional<std::string> reply;
    /// Whether the money of the message was taken.
    bool charged = false;
};

/// What the caller's device sent, oldest first, and the sum that was taken.
struct Ledger {
    std::vector<LedgerEntry> entries;
    std::int64_t charged = 0;

    static Ledger Read(const Engine::JsonValue& message);
    Engine::JsonValue Write() const;
};

}  // namespace Wire::Payments
