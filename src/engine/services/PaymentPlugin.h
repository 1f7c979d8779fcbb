#pragma once

#include <string>

namespace Engine {

/// The maker's payment plugin, which pays by text message through the maker's payment service app. A reply to a
/// message comes later on the main thread, as a call of a method with one text, of a top scene object: both named by
/// the game in the call, and nothing else is ever called.
class PaymentPlugin {
public:
    virtual ~PaymentPlugin() = default;

    /// Hands the plugin the running app, once, before anything else.
    virtual void Attach() = 0;
    /// Sends one message with the price code. The reply calls `replyMethod` of `replyObject` with the service's answer,
    /// or `unknownMethod` when the message could not be sent at all.
    virtual void SendSms(const std::string& smsCode, const std::string& replyObject, const std::string& replyMethod,
                         const std::string& unknownMethod, const std::string& message) = 0;
    virtual bool IsServiceInstalled() = 0;
    /// Starts downloading and installing the service's app.
    virtual void DownloadAndInstallApp() = 0;
    virtual void CancelDownload() = 0;
    /// Where the service is reached, for the price codes: an address without a path.
    virtual std::string ServiceAddress() const = 0;
};

}  // namespace Engine
