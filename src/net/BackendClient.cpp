#include "net/BackendClient.h"

#include "engine/base/Log.h"
#include "engine/storage/JsonValue.h"
#include "wire/Backend.h"

namespace Net {

namespace Backend = Wire::Backend;
using Engine::JsonValue;

BackendClient::BackendClient(std::shared_ptr<Engine::HttpClient> http, std::string root)
    : http(std::move(http)), root(std::move(root)) {}

template <class T, class Read>
void BackendClient::Queue(const std::string& route, const std::string& body, Done<T> done, Read read) {
    calls.push_back(
        {.route = route,
         .body = body,
         .answer = [done = std::move(done), read](const JsonValue* reply, const std::string& failure, int code) {
             Engine::BackendResult<T> result{.value = std::nullopt, .failure = failure, .code = code};
             if (reply) {
                 try {
                     result.value = read(*reply);
                 } catch (const std::exception& invalid) {
                     result.failure = std::string("The server's reply does not read: ") + invalid.what();
                 }
             }
             if (done)
                 done(result);
         }});
    if (!sending)
        SendNext();
}

void BackendClient::SendNext() {
    if (calls.empty()) {
        sending = false;
        return;
    }
    sending = true;
    Engine::HttpRequest request{.method = "POST",
                                .url = root + "/backend/v1/" + calls.front().route,
                                .headers = {},
                                .body = calls.front().body};
    if (!token.empty())
        request.headers.emplace_back("Authorization", "Bearer " + token);
    http->Send(std::move(request), [this, alive = std::weak_ptr(alive)](const Engine::HttpResponse& response) {
        if (alive.expired())
            return;
        Call call = std::move(calls.front());
        calls.pop_front();
        std::optional<JsonValue> reply;
        std::string failure = response.failure;
        int code = 0;
        try {
            if (failure.empty())
                reply = JsonValue::Parse(response.body);
        } catch (const Engine::JsonError&) {
            failure = "The server's reply is not JSON";
        }
        if (reply && !response.Succeeded()) {
            try {
                const Backend::ErrorReply error = Backend::ErrorReply::Read(*reply);
                failure = error.error;
                code = error.code;
            } catch (const Wire::Invalid&) {
                failure = "The server answered " + std::to_string(response.status);
            }
            reply.reset();
        }
        Engine::Guarded([&] { call.answer(reply ? &*reply : nullptr, failure, code); });
        SendNext();
    });
}

Engine::BackendLogin BackendClient::TakeLogin(const JsonValue& reply) {
    Backend::LoginReply read = Backend::LoginReply::Read(reply);
    token = read.token;
    Engine::BackendLogin result{.playerId = read.playerId, .token = read.token, .newlyCreated = read.newlyCreated};
    for (auto& [key, record] : read.userData)
        result.userData[key] = std::move(record.value);
    return result;
}

void BackendClient::LoginWithDevice(const std::string& deviceId, bool createAccount, Done<Engine::BackendLogin> done) {
    const Backend::LoginRequest login{.deviceId = deviceId, .createAccount = createAccount};
    Queue("login", login.Write().Dump(), std::move(done), [this](const JsonValue& reply) { return TakeLogin(reply); });
}

void BackendClient::LoginWithCustomId(const std::string& customId, bool createAccount,
                                      Done<Engine::BackendLogin> done) {
    const Backend::LoginRequest login{.customId = customId, .createAccount = createAccount};
    Queue("login", login.Write().Dump(), std::move(done), [this](const JsonValue& reply) { return TakeLogin(reply); });
}

void BackendClient::GetTitleData(const std::vector<std::string>& keys, Done<std::map<std::string, std::string>> done) {
    Queue("title-data", Backend::TitleDataRequest{.keys = keys}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::TitleDataReply::Read(reply).data; });
}

void BackendClient::UpdateUserData(const std::map<std::string, std::optional<std::string>>& data,
                                   Done<Engine::BackendNothing> done) {
    Queue("user-data/update", Backend::UserDataUpdate{.data = data}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) {
              Backend::UserDataUpdateReply::Read(reply);
              return Engine::BackendNothing{};
          });
}

void BackendClient::GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                Done<std::map<std::string, std::string>> done) {
    Queue("user-data/get", Backend::UserDataGet{.playerId = playerId, .keys = keys}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::UserDataGetReply::Read(reply).data; });
}

void BackendClient::GetServerTime(Done<std::int64_t> done) {
    Queue("cloud-script", Backend::CloudScriptRequest{.functionName = "GetServerTime"}.Write().Dump(), std::move(done),
          [](const JsonValue& reply) { return Backend::ServerTimeReply::Read(reply).result; });
}

void BackendClient::WritePlayerEvent(const std::string& name, const std::string& bodyJson,
                                     Done<Engine::BackendNothing> done) {
    Backend::PlayerEvent event{.eventName = name};
    try {
        event.body = JsonValue::Parse(bodyJson);
    } catch (const Engine::JsonError&) {
        Engine::Log::Error("A player event's body is not JSON; it is not sent");
        return;
    }
    Queue("player-events", event.Write().Dump(), std::move(done),
          [](const JsonValue&) { return Engine::BackendNothing{}; });
}

}  // namespace Net
