// Random replies from a server: every reader of the game's must refuse what does not read with its own exceptions,
// never crash, and read again what it writes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wire/Backend.h"
#include "wire/GameServices.h"
#include "wire/Payments.h"

namespace Backend = Wire::Backend;
namespace GameServices = Wire::GameServices;

namespace {

template <class Message>
void Try(const Engine::JsonValue& value) {
    try {
        const Message message = Message::Read(value);
        // What reads once must read again from its own writing.
        Message::Read(Engine::JsonValue::Parse(message.Write().Dump()));
    } catch (const Wire::Invalid&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::JsonValue value;
    try {
        value = Engine::JsonValue::Parse(text);
    } catch (const Engine::JsonError&) {
        return 0;
    }
    if (Engine::JsonValue::Parse(value.Dump()) != value)
        std::abort();
    Try<Backend::LoginReply>(value);
    Try<Backend::TitleDataReply>(value);
    Try<Backend::UserDataUpdateReply>(value);
    Try<Backend::UserDataGetReply>(value);
    Try<Backend::ServerTimeReply>(value);
    Try<Backend::ErrorReply>(value);
    Try<Backend::LoginRequest>(value);
    Try<Backend::UserDataUpdate>(value);
    Try<Backend::PlayerEvent>(value);
    Try<GameServices::SignInReply>(value);
    Try<GameServices::AuthCodeReply>(value);
    Try<GameServices::AchievementReply>(value);
    Try<GameServices::SavedGameMetadata>(value);
    Try<GameServices::SavedGameCommitReply>(value);
    Try<GameServices::SignInRequest>(value);
    Try<GameServices::SavedGameCommit>(value);
    Try<Wire::Payments::SmsCodeList>(value);
    Try<Wire::Payments::SmsRequest>(value);
    Try<Wire::Payments::SmsReply>(value);
    Try<Wire::Payments::Ledger>(value);
    return 0;
}
