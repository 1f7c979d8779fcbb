#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/content/Asset.h"
#include "engine/scene/Component.h"
#include "foundation/core/Testable.h"
#include "goods/player/PlayerRecords.h"

/// Paying an offer's local price by text messages, through the maker's payment service: the local prices, the price
/// codes and their download, the charge, and the service's app.
namespace Dough {

/// The local price of each product, in one local currency.
class LocalPriceSet : public Engine::Asset {
public:
    struct LocalPrice {
        static void Describe(Engine::TypeBuilder<LocalPrice>& type);

        std::string productId;
        float localPrice = 0;
    };

    static void Describe(Engine::TypeBuilder<LocalPriceSet>& type);

    /// The first entry's price, whole; none for a product without an entry.
    std::optional<float> GetPrice(std::string_view productId) const;
    /// The price and the currency's name; "--" for a product without a price.
    std::string GetPriceString(std::string_view productId) const;

    std::string currencyName;
    std::vector<LocalPrice> localPrices;
};

/// The price codes: each pays for one message of its amount.
class SmsCodeSet : public Engine::Asset {
public:
    using PriceCode = ::PriceCode;
    using SMSCodeProvider = ::SMSCodeProvider;

    static void Describe(Engine::TypeBuilder<SmsCodeSet>& type);

    /// The messages that pay exactly the amount, largest first; none where the codes do not cover it exactly, so that
    /// nothing is sold for less than its price.
    std::optional<std::vector<PriceCode>> GetCodes(float amount) const;
    /// The downloaded codes where the provider holds any, else the set's own.
    const std::vector<PriceCode>& CodesInForce() const;

    /// Keeps the downloaded codes; cleared when it does not.
    Engine::Ref<Engine::Asset> provider;
    std::vector<PriceCode> codes;

private:
    void WhenLoaded() override;
};

/// One code of the downloaded list.
struct SMSCode {
    int amount = 0;
    std::string code;
};

struct SMSCodeResponse {
    std::vector<SMSCode> codes;
};

/// The price codes of a downloaded list, without the entries that cannot be charged, each of which is logged. None
/// when the body is no such list, or when no entry in it can be charged.
std::optional<std::vector<PriceCode>> ReadPriceCodes(std::string_view body);

/// Fetches the price codes when it starts, and keeps them in the provider.
class SMSAcquirer : public Engine::Component, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<SMSAcquirer>& type);

    void GetCode();

private:
    void WhenLoaded() override;
    void WhenStarted() override { GetCode(); }

    Engine::Ref<Engine::Asset> smsCodeProvider;
    /// A path is on the payment service's own address.
    std::string url;
};

/// The scene object that the payment plugin replies to, by its name. It makes itself on first use.
class PaymentServiceAwaiter : public Engine::Component {
public:
    class ReceiveCallbackListener {
    public:
        virtual ~ReceiveCallbackListener() = default;
        virtual void OnReceiveCallback(bool success) = 0;
    };

    static constexpr std::string_view kObjectName = "PaymentServiceAwaiter";
    static constexpr std::string_view successMessage = "Success";

    static void Describe(Engine::TypeBuilder<PaymentServiceAwaiter>& type);
    static Engine::Ref<PaymentServiceAwaiter> Instance();

    void RecievedCallback(const std::string& paymentdetails);
    void UnknownCallback(const std::string& /*details*/) {}

    void AddReceiveCallbackListener(Engine::Ref<ReceiveCallbackListener> listener);
    void RemoveReceiveCallbackListener(Engine::Ref<ReceiveCallbackListener> listener);

private:
    void WhenCreated() override { instance = this; }

    static inline Engine::Ref<PaymentServiceAwaiter> instance;
    Engine::Listeners<ReceiveCallbackListener> ReceiveCallbackListeners;
};

/// One charge: the messages of an amount, sent one at a time, each awaiting its reply for a while. It ends once, by
/// success, by failure, or by a refund of what its confirmed messages took.
class VupaCharger : public Engine::Tracked, public PaymentServiceAwaiter::ReceiveCallbackListener {
public:
    class ChargeListener {
    public:
        virtual ~ChargeListener() = default;
        virtual void OnChargeProgressUpdated(float progress) = 0;
        virtual void OnChargeSuccessful() = 0;
        virtual void OnChargeFailed() = 0;
        /// The charge failed after its confirmed messages took this much, in the local currency.
        virtual void OnChargeReimbursed(float amount) = 0;
    };

    static constexpr float kDefaultSendTimeOut = 20;
    static constexpr std::string_view kMessageFormat = "Ulvaro SMSUnit:{}|{}";

    /// Throws without a code set. A charge whose amount the codes do not cover exactly fails at once, and sends
    /// nothing.
    static void Charge(float amount, Engine::Ref<ChargeListener> listener);
    static void SetSMSCodeSet(Engine::Ref<SmsCodeSet> set);
    static float SendTimeOut();
    static void SetSendTimeOut(float seconds);
    /// Charges not yet ended.
    static int Running();

    void OnReceiveCallback(bool success) override;
    void OnChargeProgressUpdated(float progress);

private:
    void Start(float amount);
    void NextStep();
    void Send();
    void OnTimeOut(std::size_t queuedWhenSent);
    void Complete();
    void Refund();
    void End();

    Engine::Listeners<ChargeListener> ChargeListeners;
    std::vector<PriceCode> codeQueue;
    bool timedOut = false;
    bool successful = false;
    bool ended = false;
    float sentAmountStack = 0;
    int sentCount = 0;
    int totalCount = 0;
    std::optional<PriceCode> awaitingCode;
    std::string timeoutRunnerId;
};

/// The payment plugin as the game calls it. In a development run the installation check answers the test setting,
/// and each message also shows some progress after a while.
class VupaPaymentServicePluginWrapper {
public:
    static constexpr float kSimulatedProgress = 0.7f;
    static constexpr float kSimulatedProgressDelay = 3;

    static bool& TestIsInstalled();
    static bool& TestServiceIsAvailable();

    /// Only in a development run whose test setting says so.
    static bool IsAvailable();
    static bool IsVupaPaymentServiceInstalled();
    static void DownloadAndInstallVupaPayService();
    static void CancelDownload();
    static void SendSMS(const std::string& smsCode, std::string_view callbackObjectName,
                        std::string_view callbackMethodName, const std::string& message, VupaCharger& charger);
    static void Initialize();
};

/// Installs the payment service's app, and tells one listener when it is there.
class VupaPaymentServiceCheck {
public:
    class InstallListener {
    public:
        virtual ~InstallListener() = default;
        virtual void OnInstall() = 0;
    };

    static constexpr float kPollInterval = 1;

    static bool IsServiceInstalled();
    static void InstallService(Engine::Ref<InstallListener> listener);
    static void StopInstalling();
};

}  // namespace Dough
