#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/base/Tracked.h"
#include "engine/services/PaymentPlugin.h"

namespace Engine {
class BackendService;
class HttpClient;
}  // namespace Engine

namespace Net {

/// The payment plugin of development runs: each message goes to the development payment routes of the game's server,
/// with the token of this device's login, and the service's reply reaches the scene object and method that the game
/// named, after the delay that the server gives, in game time. A message that the service never answers gets no reply.
class LoopbackPaymentPlugin final : public Engine::PaymentPlugin, public Engine::Tracked {
public:
    /// `root` is the server's address, such as http://127.0.0.1:47300.
    LoopbackPaymentPlugin(std::shared_ptr<Engine::HttpClient> http, std::string root);

    void Attach() override {}
    void SendSms(const std::string& smsCode, const std::string& replyObject, const std::string& replyMethod,
                 const std::string& unknownMethod, const std::string& message) override;
    bool IsServiceInstalled() override { return installed; }
    void DownloadAndInstallApp() override;
    void CancelDownload() override;
    std::string ServiceAddress() const override { return root; }

    /// Calls the method of one text on a top scene object by their names; false where there is no such pair.
    static bool Deliver(const std::string& object, const std::string& method, const std::string& text);

private:
    struct Post {
        std::string route;
        std::string body;
        std::string replyObject;
        std::string replyMethod;
        std::string unknownMethod;
    };

    void Queue(Post post);
    void LogIn();
    void SendNext();
    void Answer(const Post& post, int status, const std::string& body, const std::string& failure);
    void DeliverAt(double due, std::string object, std::string method, std::string text);

    std::shared_ptr<Engine::HttpClient> http;
    std::string root;
    /// The device's login; a secret, never logged.
    std::string token;
    bool loggingIn = false;
    bool installed = false;
    std::deque<Post> waiting;
};

}  // namespace Net
