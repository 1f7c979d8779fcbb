#include "economy/shop/SmsCharging.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/services/Http.h"
#include "engine/services/PaymentPlugin.h"
#include "engine/storage/JsonValue.h"
#include "foundation/core/Poller.h"
#include "foundation/core/Print.h"
#include "foundation/core/Timer.h"
#include "foundation/localization/TranslateField.h"

ULVARO_REGISTER(Dough::LocalPriceSet);
ULVARO_REGISTER(Dough::SmsCodeSet);
ULVARO_REGISTER(Dough::SMSAcquirer);
ULVARO_REGISTER(Dough::PaymentServiceAwaiter);

namespace Dough {

namespace {

/// The largest list of codes that is read; a longer body is no list of codes.
constexpr std::size_t kMaxCodeListBytes = 64 << 10;
constexpr std::size_t kMaxCodes = 32;
constexpr std::int64_t kMaxCodeAmount = 1'000'000;
constexpr std::size_t kMaxCodeLength = 32;
/// The most of a downloaded body that reaches the log.
constexpr std::size_t kLoggedBodyBytes = 256;

bool IsCodeText(std::string_view code) {
    return !code.empty() && code.size() <= kMaxCodeLength && std::ranges::all_of(code, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

/// The price of one message as the split counts it.
std::int64_t Whole(float amount) {
    return std::isfinite(amount) ? static_cast<std::int64_t>(amount) : 0;
}

SMSCodeProvider* ProviderOf(const Engine::Ref<Engine::Asset>& asset) {
    return dynamic_cast<SMSCodeProvider*>(asset.Get());
}

/// What every charge shares.
struct Charging {
    Engine::Ref<SmsCodeSet> smsCodeSet;
    float smsSendTimeOut = VupaCharger::kDefaultSendTimeOut;
    /// The charges under way; each is dropped at the first charge after it ended.
    std::vector<std::unique_ptr<VupaCharger>> running;
};

struct PluginState {
    bool testIsInstalled = false;
    bool testServiceIsAvailable = false;
    bool attached = false;
};

struct InstallState {
    std::string installPollId;
    Engine::Listeners<VupaPaymentServiceCheck::InstallListener> InstallListeners;
};

Engine::PaymentPlugin* Plugin() {
    Engine::PaymentPlugin* plugin = Engine::Provided<Engine::PaymentPlugin>();
    if (plugin != nullptr && !Engine::Shared<PluginState>().attached) {
        Engine::Shared<PluginState>().attached = true;
        plugin->Attach();
    }
    return plugin;
}

}  // namespace

void LocalPriceSet::LocalPrice::Describe(Engine::TypeBuilder<LocalPrice>& type) {
    type.Field("productId", &LocalPrice::productId).Field("localPrice", &LocalPrice::localPrice);
}

void LocalPriceSet::Describe(Engine::TypeBuilder<LocalPriceSet>& type) {
    type.Base<Engine::Asset>()
        .Field("currencyName", &LocalPriceSet::currencyName, Redadaz::TranslateField{})
        .Field("localPrices", &LocalPriceSet::localPrices);
}

std::optional<float> LocalPriceSet::GetPrice(std::string_view productId) const {
    const auto found = std::ranges::find(localPrices, productId, &LocalPrice::productId);
    if (found == localPrices.end()) {
        return std::nullopt;
    }
    return std::trunc(found->localPrice);
}

std::string LocalPriceSet::GetPriceString(std::string_view productId) const {
    const auto price = GetPrice(productId);
    return price ? Engine::Format("{} {}", static_cast<std::int64_t>(*price), currencyName) : "--";
}

void SmsCodeSet::Describe(Engine::TypeBuilder<SmsCodeSet>& type) {
    type.Base<Engine::Asset>().Field("provider", &SmsCodeSet::provider).Field("codes", &SmsCodeSet::codes);
}

void SmsCodeSet::WhenLoaded() {
    if (provider && ProviderOf(provider) == nullptr) {
        Engine::Log::Warning(Engine::Format("{} keeps no price codes", provider->Name()));
        provider = nullptr;
    }
}

const std::vector<PriceCode>& SmsCodeSet::CodesInForce() const {
    if (SMSCodeProvider* downloaded = ProviderOf(provider); downloaded != nullptr && !downloaded->Codes().empty()) {
        return downloaded->Codes();
    }
    return codes;
}

std::optional<std::vector<PriceCode>> SmsCodeSet::GetCodes(float amount) const {
    std::vector<PriceCode> ordered = CodesInForce();
    std::ranges::stable_sort(ordered, std::ranges::greater(), &PriceCode::amount);
    std::vector<PriceCode> result;
    std::int64_t rest = Whole(amount);
    for (const PriceCode& code : ordered) {
        const std::int64_t each = Whole(code.amount);
        // A code below 1 would divide by nothing.
        if (each < 1 || each > rest || code.smsCode.empty()) {
            continue;
        }
        result.insert(result.end(), static_cast<std::size_t>(rest / each), code);
        rest %= each;
    }
    if (result.empty() || rest != 0) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<PriceCode>> ReadPriceCodes(std::string_view body) {
    if (body.size() > kMaxCodeListBytes) {
        Engine::Log::Warning("The price codes are too long to read");
        return std::nullopt;
    }
    Engine::JsonValue message;
    try {
        message = Engine::JsonValue::Parse(body);
    } catch (const std::exception&) {
        Engine::Log::Warning("The price codes are no JSON");
        return std::nullopt;
    }
    const Engine::JsonValue* list = message.IsObject() ? message.Find("codes") : nullptr;
    if (list == nullptr || !list->IsArray()) {
        Engine::Log::Warning("The price codes hold no list of codes");
        return std::nullopt;
    }
    SMSCodeResponse response;
    for (const Engine::JsonValue& entry : list->AsArray()) {
        const Engine::JsonValue* amount = entry.IsObject() ? entry.Find("amount") : nullptr;
        const Engine::JsonValue* code = entry.IsObject() ? entry.Find("code") : nullptr;
        if (amount == nullptr || amount->GetKind() != Engine::JsonValue::Kind::Int || amount->AsInt() < 1 ||
            amount->AsInt() > kMaxCodeAmount || code == nullptr || !code->IsText() || !IsCodeText(code->AsText())) {
            Engine::Log::Warning("A price code that cannot be charged is left out");
            continue;
        }
        response.codes.push_back({.amount = static_cast<int>(amount->AsInt()), .code = code->AsText()});
    }
    if (response.codes.empty() || response.codes.size() > kMaxCodes) {
        Engine::Log::Warning("The price codes hold none that can be charged, or too many");
        return std::nullopt;
    }
    std::vector<PriceCode> codes;
    codes.reserve(response.codes.size());
    for (const SMSCode& each : response.codes) {
        codes.push_back({.smsCode = each.code, .amount = static_cast<float>(each.amount)});
    }
    return codes;
}

void SMSAcquirer::Describe(Engine::TypeBuilder<SMSAcquirer>& type) {
    type.Field("smsCodeProvider", &SMSAcquirer::smsCodeProvider)
        .Field("url", &SMSAcquirer::url)
        .Method("GetCode", &SMSAcquirer::GetCode, Zekko::TestHookAttribute{});
}

void SMSAcquirer::WhenLoaded() {
    if (smsCodeProvider && ProviderOf(smsCodeProvider) == nullptr) {
        smsCodeProvider = nullptr;
    }
}

void SMSAcquirer::GetCode() {
    Engine::HttpClient* http = Engine::Provided<Engine::HttpClient>();
    Engine::PaymentPlugin* plugin = Engine::Provided<Engine::PaymentPlugin>();
    if (http == nullptr || (url.starts_with('/') && plugin == nullptr)) {
        Engine::Log::Info("No payment service to fetch the price codes from");
        return;
    }
    const std::string address = url.starts_with('/') ? plugin->ServiceAddress() + url : url;
    http->Send({.method = "GET", .url = address, .headers = {}, .body = {}},
               Engine::TiedTo(*this, [this](const Engine::HttpResponse& response) {
                   if (!response.Succeeded()) {
                       Engine::Log::Warning(Engine::Format(
                           "The price codes did not come: {}",
                           response.failure.empty() ? Engine::Format("status {}", response.status) : response.failure));
                       return;
                   }
                   Engine::Log::Info("Result: " + response.body.substr(0, kLoggedBodyBytes));
                   auto codes = ReadPriceCodes(response.body);
                   if (!codes) {
                       Engine::Log::Warning("The former price codes stay");
                       return;
                   }
                   if (SMSCodeProvider* provider = ProviderOf(smsCodeProvider)) {
                       provider->Codes() = std::move(*codes);
                   }
               }));
}

void PaymentServiceAwaiter::Describe(Engine::TypeBuilder<PaymentServiceAwaiter>& type) {
    type.Method("RecievedCallback", &PaymentServiceAwaiter::RecievedCallback)
        .Method("UnknownCallback", &PaymentServiceAwaiter::UnknownCallback);
}

Engine::Ref<PaymentServiceAwaiter> PaymentServiceAwaiter::Instance() {
    if (!instance) {
        Engine::Node::Create(kObjectName).Add<PaymentServiceAwaiter>();
    }
    return instance;
}

void PaymentServiceAwaiter::RecievedCallback(const std::string& paymentdetails) {
    Print::Log("Received " + paymentdetails);
    std::string lower = paymentdetails;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool success = lower == "success";
    ReceiveCallbackListeners.Trigger(&ReceiveCallbackListener::OnReceiveCallback, success);
}

void PaymentServiceAwaiter::AddReceiveCallbackListener(Engine::Ref<ReceiveCallbackListener> listener) {
    ReceiveCallbackListeners.Add(listener);
}

void PaymentServiceAwaiter::RemoveReceiveCallbackListener(Engine::Ref<ReceiveCallbackListener> listener) {
    ReceiveCallbackListeners.Remove(listener);
}

void VupaCharger::SetSMSCodeSet(Engine::Ref<SmsCodeSet> set) {
    Engine::Shared<Charging>().smsCodeSet = set;
}

float VupaCharger::SendTimeOut() {
    return Engine::Shared<Charging>().smsSendTimeOut;
}

void VupaCharger::SetSendTimeOut(float seconds) {
    Engine::Shared<Charging>().smsSendTimeOut = seconds;
}

int VupaCharger::Running() {
    const auto& running = Engine::Shared<Charging>().running;
    return static_cast<int>(std::ranges::count_if(running, [](const auto& charger) { return !charger->ended; }));
}

void VupaCharger::Charge(float amount, Engine::Ref<ChargeListener> listener) {
    Charging& charging = Engine::Shared<Charging>();
    if (!charging.smsCodeSet) {
        throw std::runtime_error("No SMS Code Set provided.");
    }
    std::erase_if(charging.running, [](const auto& charger) { return charger->ended; });
    auto& charger = *charging.running.emplace_back(std::make_unique<VupaCharger>());
    charger.ChargeListeners.Add(listener);
    charger.Start(amount);
}

void VupaCharger::Start(float amount) {
    auto codes = Engine::Shared<Charging>().smsCodeSet->GetCodes(amount);
    if (!codes) {
        Engine::Log::Warning(Engine::Format("The price codes do not pay {} exactly; nothing is sent", amount));
        ended = true;
        ChargeListeners.Trigger(&ChargeListener::OnChargeFailed);
        return;
    }
    codeQueue = std::move(*codes);
    sentAmountStack = 0;
    sentCount = 0;
    totalCount = static_cast<int>(codeQueue.size());
    NextStep();
}

void VupaCharger::NextStep() {
    if (codeQueue.empty()) {
        Complete();
        return;
    }
    awaitingCode = codeQueue.front();
    codeQueue.erase(codeQueue.begin());
    Send();
}

void VupaCharger::Send() {
    PaymentServiceAwaiter& awaiter = *PaymentServiceAwaiter::Instance();
    VupaPaymentServicePluginWrapper::SendSMS(awaitingCode->smsCode, PaymentServiceAwaiter::kObjectName,
                                             "RecievedCallback",
                                             Engine::Format(kMessageFormat, sentCount + 1, totalCount), *this);
    awaiter.AddReceiveCallbackListener(this);
    const std::size_t queued = codeQueue.size();
    timeoutRunnerId = Core::Timer::Run(Engine::TiedTo(*this, [this, queued] { OnTimeOut(queued); }), SendTimeOut());
}

void VupaCharger::OnReceiveCallback(bool success) {
    if (timedOut || ended || !awaitingCode) {
        return;
    }
    Core::Timer::Abort(timeoutRunnerId);
    if (success) {
        sentAmountStack += awaitingCode->amount;
        ++sentCount;
        awaitingCode.reset();
        NextStep();
    } else {
        Refund();
    }
}

void VupaCharger::OnChargeProgressUpdated(float progress) {
    if (!ended) {
        ChargeListeners.Trigger(&ChargeListener::OnChargeProgressUpdated, progress);
    }
}

void VupaCharger::OnTimeOut(std::size_t queuedWhenSent) {
    if (ended || successful || codeQueue.size() != queuedWhenSent) {
        return;
    }
    timedOut = true;
    Engine::Log::Warning("A payment message had no reply in time");
    // What the confirmed messages took goes back to the player, as after a refusal.
    if (sentAmountStack > 0) {
        Refund();
        return;
    }
    End();
    ChargeListeners.Trigger(&ChargeListener::OnChargeFailed);
}

void VupaCharger::Refund() {
    const float paid = sentAmountStack;
    awaitingCode.reset();
    sentAmountStack = 0;
    sentCount = 0;
    codeQueue.clear();
    End();
    ChargeListeners.Trigger(&ChargeListener::OnChargeReimbursed, paid);
}

void VupaCharger::Complete() {
    successful = true;
    End();
    ChargeListeners.Trigger(&ChargeListener::OnChargeSuccessful);
    sentAmountStack = 0;
    sentCount = 0;
    awaitingCode.reset();
}

void VupaCharger::End() {
    ended = true;
    if (const auto awaiter = PaymentServiceAwaiter::Instance()) {
        awaiter->RemoveReceiveCallbackListener(this);
    }
}

bool& VupaPaymentServicePluginWrapper::TestIsInstalled() {
    return Engine::Shared<PluginState>().testIsInstalled;
}

bool& VupaPaymentServicePluginWrapper::TestServiceIsAvailable() {
    return Engine::Shared<PluginState>().testServiceIsAvailable;
}

bool VupaPaymentServicePluginWrapper::IsAvailable() {
    return Engine::Shared<Engine::Device>().isDevelopmentRun && TestServiceIsAvailable();
}

bool VupaPaymentServicePluginWrapper::IsVupaPaymentServiceInstalled() {
    if (Engine::Shared<Engine::Device>().isDevelopmentRun) {
        return TestIsInstalled();
    }
    Engine::PaymentPlugin* plugin = Plugin();
    return plugin != nullptr && plugin->IsServiceInstalled();
}

void VupaPaymentServicePluginWrapper::DownloadAndInstallVupaPayService() {
    if (Engine::PaymentPlugin* plugin = Plugin()) {
        plugin->DownloadAndInstallApp();
    }
}

void VupaPaymentServicePluginWrapper::CancelDownload() {
    if (Engine::PaymentPlugin* plugin = Plugin()) {
        plugin->CancelDownload();
    }
}

void VupaPaymentServicePluginWrapper::SendSMS(const std::string& smsCode, std::string_view callbackObjectName,
                                              std::string_view callbackMethodName, const std::string& message,
                                              VupaCharger& charger) {
    if (Engine::Shared<Engine::Device>().isDevelopmentRun) {
        // Only the replies end a charge; this shows that something is under way.
        Core::Timer::Run(Engine::TiedTo(charger, [&charger] { charger.OnChargeProgressUpdated(kSimulatedProgress); }),
                         kSimulatedProgressDelay);
    }
    Engine::PaymentPlugin* plugin = Plugin();
    if (plugin == nullptr) {
        Engine::Log::Warning("There is no payment plugin to send a message with");
        return;
    }
    plugin->SendSms(smsCode, std::string(callbackObjectName), std::string(callbackMethodName), "UnknownCallback",
                    message);
}

void VupaPaymentServicePluginWrapper::Initialize() {
    Plugin();
}

bool VupaPaymentServiceCheck::IsServiceInstalled() {
    return VupaPaymentServicePluginWrapper::IsVupaPaymentServiceInstalled();
}

void VupaPaymentServiceCheck::InstallService(Engine::Ref<InstallListener> listener) {
    InstallState& state = Engine::Shared<InstallState>();
    state.InstallListeners.Add(listener);
    VupaPaymentServicePluginWrapper::DownloadAndInstallVupaPayService();
    if (!state.installPollId.empty()) {
        Core::Poller::StopPoll(state.installPollId);
    }
    state.installPollId = Core::Poller::Poll(
        &IsServiceInstalled,
        [listener] {
            if (listener) {
                listener->OnInstall();
            }
        },
        kPollInterval);
}

void VupaPaymentServiceCheck::StopInstalling() {
    InstallState& state = Engine::Shared<InstallState>();
    if (!state.installPollId.empty()) {
        Core::Poller::StopPoll(state.installPollId);
        state.installPollId.clear();
    }
    VupaPaymentServicePluginWrapper::CancelDownload();
}

}  // namespace Dough
