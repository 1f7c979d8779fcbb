/*
 * Sells the catalogue's products through the sheet and keeps each paid purchase in a ledger until
 * the game confirms it. Purchase checks the request, stores it in open and asks the sheet; the
 * sheet's answer comes back to the public Answer, which writes the ledger and then tells the game.
 * Unconfirmed reads the ledger back, and Confirm removes an entry. The game's callbacks are all
 * posted to the main thread's queue, not called from within the request. Nothing is for sale until
 * the work posted by the first Initialize has run.
 */
#include "platform/store/TestStore.h"

#include <random>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/content/ContentLibrary.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/Preferences.h"
#include "platform/store/StoreCatalogue.h"
#include "platform/store/StoreSheet.h"

namespace Platform {

namespace {

// Marks the ledger's purchase entries; the transaction id follows it, so each purchase has a key
// of its own.
constexpr std::string_view kPurchaseKey = "purchase/";

std::string MakeTransactionId() {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    // Not the game's random source: a replayed run must not meet the ids of an earlier one.
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string id = "desktop-";
    for (int i = 0; i < 16; ++i) {
        id += kLetters[pick(device)];
    }
    return id;
}

// Only what the catalogue cannot supply again is kept, along with the id to look it up by;
// Unconfirmed takes title and price from the catalogue.
Engine::JsonValue ToJson(const Engine::StoreProduct& product) {
    return Engine::JsonValue::MakeObject({{"definitionId", product.definitionId},
                                          {"transactionId", product.transactionId},
                                          {"receipt", product.receipt}});
}

}  // namespace

TestStore::TestStore(const std::string& ledgerPath)
    : ledger(ledgerPath.empty() ? std::make_unique<Engine::Preferences>()
                                : std::make_unique<Engine::Preferences>(ledgerPath)) {}

// Defined here because the header only declares Preferences, and unique_ptr needs the whole type
// to delete it.
TestStore::~TestStore() = default;

const StoreCatalogue& TestStore::Catalogue() const {
    return Engine::Content().Load<StoreCatalogue>(StoreCatalogue::kPath);
}

void TestStore::Initialize(const std::vector<std::string>& /*productIds*/, std::function<void()> readyListener) {
    // The catalogue is the content's, whatever the ids; an id it lacks is answered as unavailable.
    if (ready) {
        // Posted even though the store is ready, so a caller sees the same order of events on a
        // first call and on a later one.
        Engine::MainThread::Post(std::move(readyListener));
        return;
    }
    readyListeners.push_back(std::move(readyListener));
    // Several calls before the store is ready share one posted task, which then calls all their
    // listeners.
    if (!readying) {
        readying = true;
        Engine::MainThread::Post([this] {
            ready = true;
            // The list is taken out before the calls, and ready is already set, so a listener that
            // calls Initialize again does not change the list being walked.
            for (auto& listener : std::exchange(readyListeners, {})) {
                listener();
            }
        });
    }
}

std::optional<Engine::StoreProduct> TestStore::Product(const std::string& definitionId) const {
    const StoreCatalogue::Product* entry = ready ? Catalogue().Find(definitionId) : nullptr;
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Engine::StoreProduct{.definitionId = entry->id,
                                .storeId = "ulvaro.desktop." + entry->id,
                                .localizedTitle = entry->title,
                                .localizedPrice = entry->price,
                                .localizedPriceText = entry->priceText,
                                .isoCurrencyCode = entry->isoCurrencyCode};
}

// The outcome is moved into the task, so it outlives the caller's own copy.
void TestStore::Answer(Done done, Engine::PurchaseOutcome outcome) {
    Engine::MainThread::Post([done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
}

void TestStore::Purchase(const std::string& definitionId, Done done) {
    Engine::PurchaseOutcome outcome{.product = {.definitionId = definitionId}};
    // The order decides which reason is given: a store without a sheet is unavailable whatever the
    // product, and a purchase in progress is reported before an unknown id.
    if (!ready || !sheet) {
        outcome.failure = Engine::PurchaseFailureReason::StoreUnavailable;
    } else if (open) {
        outcome.failure = Engine::PurchaseFailureReason::PurchasePending;
    } else if (auto product = Product(definitionId); !product) {
        outcome.failure = Engine::PurchaseFailureReason::ProductUnavailable;
    } else {
        // Set before the sheet is asked, as Answer ignores a reply with no open purchase. From
        // here done belongs to open, and it is called once the sheet is answered.
        open = Open{.product = *product, .done = std::move(done)};
        sheet->Ask(*product);
        return;
    }
    Engine::Log::Info(
        Engine::Format("[Store] Purchase of {} refused: {}", definitionId, Engine::ToString(*outcome.failure)));
    Answer(std::move(done), std::move(outcome));
}

void TestStore::Answer(std::optional<Engine::PurchaseFailureReason> failure) {
    if (!open) {
        return;
    }
    // Emptied first, so a second answer finds nothing and the next purchase can begin.
    Open answered = std::move(*std::exchange(open, std::nullopt));
    Engine::PurchaseOutcome outcome{.product = std::move(answered.product), .failure = failure};
    if (!failure) {
        outcome.product.transactionId = MakeTransactionId();
        // The payload goes into the receipt as a text of its own, so a reader has to parse the
        // receipt and then parse its Payload member.
        const auto payload = Engine::JsonValue::MakeObject(
            {{"productId", outcome.product.storeId}, {"orderId", outcome.product.transactionId}, {"test", true}});
        outcome.product.receipt = Engine::JsonValue::MakeObject({{"Store", "DesktopTestStore"},
                                                                 {"TransactionID", outcome.product.transactionId},
                                                                 {"Payload", payload.Dump()}})
                                      .Dump();
        // Kept before the game hears of it: a purchase that the game never saved comes back at the next start.
        ledger->Set(std::string(kPurchaseKey) + outcome.product.transactionId, ToJson(outcome.product).Dump());
        ledger->Flush();
        // Changes still unwritten after the flush mean that the file did not take them. The entry
        // is removed again, or Unconfirmed would offer a purchase that the game was told had
        // failed, and the id and receipt are cleared to match.
        if (ledger->HasUnwrittenChanges()) {
            Engine::Log::Info("[Store] The purchase could not be kept, so it is refused");
            ledger->Delete(std::string(kPurchaseKey) + outcome.product.transactionId);
            outcome.failure = Engine::PurchaseFailureReason::StoreUnavailable;
            outcome.product.transactionId.clear();
            outcome.product.receipt.clear();
        }
    }
    Engine::Log::Info(Engine::Format("[Store] Purchase of {} {}", outcome.product.definitionId,
                                     outcome.failure ? Engine::ToString(*outcome.failure) : "completed"));
    Answer(std::move(answered.done), std::move(outcome));
}

// Walks the whole ledger and returns every kept purchase of this product, or an empty list;
// reading removes nothing, so the same ones come back until Confirm.
std::vector<Engine::StoreProduct> TestStore::Unconfirmed(const std::string& definitionId) const {
    std::vector<Engine::StoreProduct> found;
    for (const auto& [key, text] : ledger->Entries()) {
        if (!key.starts_with(kPurchaseKey)) {
            continue;
        }
        // Inside the loop, so that one entry that does not read is logged and the others are still
        // returned.
        try {
            const auto json = Engine::JsonValue::Parse(text);
            const auto member = [&json](std::string_view name) -> const std::string& {
                const Engine::JsonValue* value = json.Find(name);
                if (value == nullptr) {
                    throw Engine::JsonError(Engine::Format("no member '{}'", name));
                }
                return value->AsText();
            };
            if (member("definitionId") != definitionId) {
                continue;
            }
            // A product that the catalogue no longer has, or one asked for before the store is
            // ready, is still returned with its id, transaction and receipt, so that it is not
            // lost to the player.
            auto product = Product(definitionId).value_or(Engine::StoreProduct{.definitionId = definitionId});
            product.transactionId = member("transactionId");
            product.receipt = member("receipt");
            found.push_back(std::move(product));
        } catch (const Engine::JsonError& error) {
            Engine::Log::Info(Engine::Format("[Store] A kept purchase does not read: {}", error.what()));
        }
    }
    return found;
}

void TestStore::Confirm(const std::string& transactionId) {
    const std::string key = std::string(kPurchaseKey) + transactionId;
    // An unknown id, or one confirmed before, changes nothing and writes no file. The flush makes
    // the removal last, so that the purchase is not offered again after a restart.
    if (ledger->Has(key)) {
        ledger->Delete(key);
        ledger->Flush();
    }
}

void TestStore::AttachSheet(StoreSheet& attached) {
    sheet = &attached;
}

}  // namespace Platform
