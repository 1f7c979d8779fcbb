/*
 * Posts payment messages to the server one at a time and passes the answers to methods of scene
 * nodes, found by name. `Queue` collects the messages, `LogIn` obtains the token they need, and
 * `SendNext` sends the front one, whose response starts the next. `Answer` reads the outcome,
 * `DeliverAt` holds it until its game time has come, and `Deliver` makes the call. A message stays
 * at the front of `waiting` while its request is under way, so the queue's length also tells
 * whether the sender is busy.
 */
#include "net/LoopbackPaymentPlugin.h"

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Backend.h"
#include "engine/services/Http.h"
#include "engine/storage/JsonValue.h"
#include "wire/Payments.h"

namespace Net {

namespace Payments = Wire::Payments;

LoopbackPaymentPlugin::LoopbackPaymentPlugin(std::shared_ptr<Engine::HttpClient> http, std::string root)
    : http(std::move(http)), root(std::move(root)) {}

void LoopbackPaymentPlugin::SendSms(const std::string& smsCode, const std::string& replyObject,
                                    const std::string& replyMethod, const std::string& unknownMethod,
                                    const std::string& message) {
    // `replyMethod` receives the text of the server's reply; `unknownMethod` is called instead
    // when the message could not be sent or its answer does not read.
    Queue({.route = "/dev/payments/sms",
           .body = Payments::SmsRequest{.code = smsCode, .message = message}.Write().Dump(),
           .replyObject = replyObject,
           .replyMethod = replyMethod,
           .unknownMethod = unknownMethod});
}

void LoopbackPaymentPlugin::DownloadAndInstallApp() {
    installed = true;
    // Without a reply object `Answer` only logs a refusal and calls nothing in the scene.
    Queue({.route = "/dev/payments/install", .body = "{}", .replyObject = {}, .replyMethod = {}, .unknownMethod = {}});
}

void LoopbackPaymentPlugin::CancelDownload() {
    Queue({.route = "/dev/payments/install/cancel",
           .body = "{}",
           .replyObject = {},
           .replyMethod = {},
           .unknownMethod = {}});
}

void LoopbackPaymentPlugin::Queue(Post post) {
    waiting.push_back(std::move(post));
    // With a token held, a length of 1 means the queue was empty before and nothing is under way,
    // so sending starts here. At 2 or more the response to the front message carries on with the
    // rest; a second send now would post the front one twice.
    if (token.empty()) {
        LogIn();
    } else if (waiting.size() == 1) {
        SendNext();
    }
}

void LoopbackPaymentPlugin::LogIn() {
    // One login serves all the messages that gather while it runs.
    if (loggingIn) {
        return;
    }
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    // The messages stay in `waiting`, and the next `Queue` tries the login again.
    if (backend == nullptr) {
        Engine::Log::Warning("The payment service needs the backend's login");
        return;
    }
    loggingIn = true;
    backend->LoginWithDevice(Engine::Shared<Engine::Device>().deviceKey, true,
                             Engine::TiedTo(*this, [this](const Engine::BackendResult<Engine::BackendLogin>& login) {
                                 loggingIn = false;
                                 if (!login.Succeeded()) {
                                     Engine::Log::Warning("The payment service's login failed: " + login.failure);
                                     // Each message waiting is told that it could not be sent.
                                     for (const Post& post : std::exchange(waiting, {})) {
                                         Answer(post, 0, "", "no login");
                                     }
                                     return;
                                 }
                                 token = login.value->token;
                                 SendNext();
                             }));
}

void LoopbackPaymentPlugin::SendNext() {
    if (waiting.empty()) {
        return;
    }
    Engine::HttpRequest request{.method = "POST",
                                .url = root + waiting.front().route,
                                .headers = {{"Authorization", "Bearer " + token}},
                                .body = waiting.front().body};
    http->Send(std::move(request), Engine::TiedTo(*this, [this](const Engine::HttpResponse& response) {
                   // Taken off the queue before anything else, so that the check below sees only
                   // messages still to be sent.
                   const Post post = std::move(waiting.front());
                   waiting.pop_front();
                   // The message that met the 401 is not sent again but answered as failed.
                   // Clearing the token here makes the step below choose `LogIn` for those behind
                   // it.
                   if (response.status == 401) {
                       // The session lapsed; the next message logs in again.
                       token.clear();
                   }
                   Answer(post, response.status, response.body, response.failure);
                   if (!waiting.empty()) {
                       token.empty() ? LogIn() : SendNext();
                   }
               }));
}

void LoopbackPaymentPlugin::Answer(const Post& post, int status, const std::string& body, const std::string& failure) {
    if (post.replyObject.empty()) {
        if (!failure.empty() || status < 200 || status >= 300) {
            Engine::Log::Warning(Engine::Format("The payment service refused {}: {}", post.route,
                                                failure.empty() ? Engine::Format("status {}", status) : failure));
        }
        return;
    }
    // Only 200 to 299 counts as sent: 204 passes, 302 does not.
    if (!failure.empty() || status < 200 || status >= 300) {
        Engine::Log::Warning(Engine::Format("A payment message was not sent: {}",
                                            failure.empty() ? Engine::Format("status {}", status) : failure));
        DeliverAt(Engine::Time::Now(), post.replyObject, post.unknownMethod, "");
        return;
    }
    Payments::SmsReply reply;
    try {
        reply = Payments::SmsReply::Read(Engine::JsonValue::Parse(body));
    } catch (const std::exception&) {
        Engine::Log::Warning("The payment service's answer does not read");
        DeliverAt(Engine::Time::Now(), post.replyObject, post.unknownMethod, "");
        return;
    }
    // The server may accept a message and have nothing to say to it; then neither method is
    // called.
    if (!reply.reply) {
        return;
    }
    // An answer read at game time 10 with `afterSeconds` 2 is due at 12.
    DeliverAt(Engine::Time::Now() + static_cast<double>(reply.afterSeconds), post.replyObject, post.replyMethod,
              *reply.reply);
}

void LoopbackPaymentPlugin::DeliverAt(double due, std::string object, std::string method, std::string text) {
    // Waits in game time, a fixed step at a time, as a phone's service would answer while the game runs.
    Engine::MainThread::Post(Engine::TiedTo(
        *this, [this, due, object = std::move(object), method = std::move(method), text = std::move(text)]() mutable {
            // Until the time has come the call posts itself anew, moving the strings along, which
            // is why the lambda is `mutable`.
            if (Engine::Time::Now() < due) {
                DeliverAt(due, std::move(object), std::move(method), std::move(text));
                return;
            }
            // An empty method name means that no call is wanted, so it gives no warning.
            if (!method.empty() && !Deliver(object, method, text)) {
                Engine::Log::Warning(Engine::Format("Nothing hears {}.{}", object, method));
            }
        }));
}

// Looks only at the root's direct children, not deeper. A node of the right name whose components
// lack the method is passed over and the search goes on to the next of that name. The first
// component with a match gets the call, and no other.
bool LoopbackPaymentPlugin::Deliver(const std::string& object, const std::string& method, const std::string& text) {
    Engine::Node& root = Engine::Shared<Engine::Scene>().Root();
    for (int i = 0; i < root.ChildCount(); ++i) {
        Engine::Node& node = root.Child(i);
        if (node.Name() != object) {
            continue;
        }
        for (const auto& component : node.Components()) {
            const Engine::Value owner = Engine::Value::Of(*component);
            // The 1 asks for a method with one parameter, which takes the text.
            const Engine::Method* called = owner.GetType().FindMethod(method, 1);
            if (called == nullptr) {
                continue;
            }
            Engine::Box argument = Engine::Box::Of(text);
            called->Call(owner, {&argument, 1});
            return true;
        }
    }
    return false;
}

}  // namespace Net
