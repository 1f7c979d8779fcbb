/*
 * Turns each reported event into an ordered list of key and value pairs. A caller fills in the
 * public members of one struct, and GetFields builds the list from them when it is called. The
 * keys are spelled out in GetFields apart from the members, so renaming a member leaves the
 * reported key as it was. Text that names a choice, such as a result or an opponent kind, is
 * wrapped in Analytics::Enumerated, while free text goes in as a plain string. The two structs at
 * the end follow the same pattern for the entries of a List.
 */
#pragma once

#include "online/analytics/Analytics.h"

/// The events of the second catalogue. The fields of each, in order, are its keys under these names.
struct AnalyticsV2Events {
    using Fields = Analytics::EventParameters::Fields;
    using List = Analytics::List;

    /// Sent by the names of their members.
    struct AnalyticsAttributes {
        // The events hold these choices as strings, so the compiler does not tie a member to the
        // text that is sent. Renaming GUEST, for instance, would leave the default text in
        // AppLaunchedEvent unchanged.
        enum class LoginType { SOCIAL, GAME_SERVICES, GUEST };
        enum class Opponent { Human, Bot };
        // These spellings match the three texts documented for AnalyticsV2::ResultOf, which the
        // result members of the finished events can hold.
        enum class MatchResult { Win, Loss, Quit };
    };

    // An event left untouched reports zero for its counts, an empty powerup list and a guest
    // login.
    struct AppLaunchedEvent : Analytics::EventParameters {
        // The name belongs to the type and not to an instance, and GetFields does not list it, so
        // a sender has to pass it on separately.
        static constexpr std::string_view eventName = "appLaunched";
        std::string attribution_id;
        // Without these initialisers a default-made event would hold indeterminate numbers and
        // report whatever was in memory.
        int challenge_pins = 0, coins = 0, jewels = 0;
        // Must be spelled exactly like a member of LoginType, capitals included, because nothing
        // here checks it.
        std::string login_type = "GUEST";
        int match_pins = 0;
        List powerups;
        Fields GetFields() const override {
            return {{"attribution_id", attribution_id},
                    {"challenge_pins", challenge_pins},
                    {"coins", coins},
                    {"jewels", jewels},
                    {"login_type", Analytics::Enumerated{login_type}},
                    {"match_pins", match_pins},
                    {"powerups", powerups}};
        }
    };
    struct ScreenViewedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "screenViewed";
        std::string screen;
        Fields GetFields() const override { return {{"screen", screen}}; }
    };
    // Both keys go out in either case: a skipped prompt with no rating set reports rate 0 and
    // skipped true. Rate alone therefore cannot tell a skipped prompt from a rating of 0.
    struct GameRatedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "gameRated";
        int rate = 0;
        bool skipped = false;
        Fields GetFields() const override { return {{"rate", rate}, {"skipped", skipped}}; }
    };
    struct AdStartedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "adStarted";
        int coins_before = 0;
        std::string source, id;
        Fields GetFields() const override { return {{"coins_before", coins_before}, {"source", source}, {"id", id}}; }
    };
    // Carries the same source and id keys as AdStartedEvent, so the two can be matched when they
    // are filled with the same values. Coins have a count of their own beside the prize list, and
    // GetFields does not derive one from the other.
    struct AdCompletedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "adCompleted";
        int coins_before = 0;
        std::string source, id;
        int coins_obtained = 0;
        List prize_obtained;
        Fields GetFields() const override {
            return {{"coins_before", coins_before},
                    {"source", source},
                    {"id", id},
                    {"coins_obtained", coins_obtained},
                    {"prize_obtained", prize_obtained}};
        }
    };
    struct PowerUpUnlockedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "powerUpUnlocked";
        std::string id;
        Fields GetFields() const override { return {{"id", id}}; }
    };
    // The id is optional at this stage, while LevelStartedEvent and LevelFinishedEvent hold a
    // plain string. An absent id is thus kept apart from an empty one.
    struct LevelLoadingStartedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "levelLoadingStarted";
        std::optional<std::string> id;
        int level = 0, challenge_pins_spent = 0;
        Fields GetFields() const override {
            return {{"id", id}, {"level", level}, {"challenge_pins_spent", challenge_pins_spent}};
        }
    };
    struct LevelStartedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "levelStarted";
        std::string id;
        int level = 0;
        List powerups;
        int challenge_pins_spent = 0;
        Fields GetFields() const override {
            return {
                {"id", id}, {"level", level}, {"powerups", powerups}, {"challenge_pins_spent", challenge_pins_spent}};
        }
    };
    // The result and the score are both texts marked as enumerated. The powerups and the pins
    // spent use the same keys as in LevelStartedEvent, so the two events can be compared directly.
    struct LevelFinishedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "levelFinished";
        std::string id;
        int level = 0, challenge_pins_obtained = 0, coins_obtained = 0;
        List powerups;
        int challenge_pins_spent = 0;
        std::string result;
        float duration = 0;
        // Text here, but a whole number in MatchFinishedEvent, so the key "score" has a different
        // type in the two events.
        std::string score;
        Fields GetFields() const override {
            return {{"id", id},
                    {"level", level},
                    {"challenge_pins_obtained", challenge_pins_obtained},
                    {"coins_obtained", coins_obtained},
                    {"powerups", powerups},
                    {"challenge_pins_spent", challenge_pins_spent},
                    {"result", Analytics::Enumerated{result}},
                    {"duration", duration},
                    {"score", Analytics::Enumerated{score}}};
        }
    };
    // Has the same id and pin keys as LevelLoadingStartedEvent but no level.
    struct MatchLoadingStartedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "matchLoadingStarted";
        std::optional<std::string> id;
        int challenge_pins_spent = 0;
        Fields GetFields() const override { return {{"id", id}, {"challenge_pins_spent", challenge_pins_spent}}; }
    };
    // The opponent text should be a member name of Opponent, "Human" or "Bot". It is separate from
    // opponent_player_id, and GetFields sends both without checking that they agree.
    struct MatchStartedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "matchStarted";
        std::string id;
        int opponent_rank = 0;
        std::string opponent_player_id;
        int challenge_pins_spent = 0;
        std::string opponent;
        float waiting_time = 0;
        Fields GetFields() const override {
            return {{"id", id},
                    {"opponent_rank", opponent_rank},
                    {"opponent_player_id", opponent_player_id},
                    {"challenge_pins_spent", challenge_pins_spent},
                    {"opponent", Analytics::Enumerated{opponent}},
                    {"waiting_time", waiting_time}};
        }
    };
    // Describes both sides in one event: the keys that begin with opponent_ belong to the other
    // side, and the plain powerups and score to the player.
    struct MatchFinishedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "matchFinished";
        std::string id;
        int challenge_pins_obtained = 0, coins_obtained = 0, opponent_rank = 0;
        std::string opponent_player_id;
        List opponent_powerups;
        int opponent_score = 0;
        List powerups;
        std::string result;
        std::string opponent;
        float duration = 0;
        int score = 0;
        Fields GetFields() const override {
            return {{"id", id},
                    {"challenge_pins_obtained", challenge_pins_obtained},
                    {"coins_obtained", coins_obtained},
                    {"opponent_rank", opponent_rank},
                    {"opponent_player_id", opponent_player_id},
                    {"opponent_powerups", opponent_powerups},
                    {"opponent_score", opponent_score},
                    {"powerups", powerups},
                    {"result", Analytics::Enumerated{result}},
                    {"opponent", Analytics::Enumerated{opponent}},
                    {"duration", duration},
                    {"score", score}};
        }
    };
    /// "rematchRequested" and "rematchAccepted" carry the same keys.
    struct RematchEvent : Analytics::EventParameters {
        // Set per instance because one type serves two events, so code that reads a static
        // eventName from the type cannot take this one. The view does not own its text, which must
        // outlive the event; a string literal does.
        std::string_view name;
        std::string opponent_player_id;
        std::string opponent;
        int opponent_rank = 0;
        Fields GetFields() const override {
            return {{"opponent_player_id", opponent_player_id},
                    {"opponent", Analytics::Enumerated{opponent}},
                    {"opponent_rank", opponent_rank}};
        }
    };
    // The type tells kinds of purchase apart under one event name. It goes out as a plain string,
    // not marked as enumerated.
    struct ItemPurchasedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "itemPurchased";
        int coins_before = 0;
        std::string id;
        int coins_spent = 0;
        std::string type;
        Fields GetFields() const override {
            return {{"coins_before", coins_before}, {"id", id}, {"coins_spent", coins_spent}, {"type", type}};
        }
    };
    // Amount and currency describe the price in real money, while the coin and jewel counts
    // describe the game's own balances. The trigger stays "Store" unless the caller replaces it.
    struct TransactionInitiatedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "transactionInitiated";
        float amount = 0;
        int coins_before = 0, jewels_before = 0;
        std::string currency, id;
        int coins_obtained = 0, jewels_obtained = 0;
        std::string product_id, sku, store, trigger = "Store";
        Fields GetFields() const override {
            return {{"amount", amount},
                    {"coins_before", coins_before},
                    {"jewels_before", jewels_before},
                    {"currency", currency},
                    {"id", id},
                    {"coins_obtained", coins_obtained},
                    {"jewels_obtained", jewels_obtained},
                    {"product_id", product_id},
                    {"sku", sku},
                    {"store", store},
                    {"trigger", trigger}};
        }
    };
    // Keeps the keys of TransactionInitiatedEvent in the same relative order and adds
    // receipt_date, receipt_info and store_tx_id among them.
    struct TransactionCompletedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "transactionCompleted";
        float amount = 0;
        int coins_before = 0, jewels_before = 0;
        std::string currency, id;
        int coins_obtained = 0, jewels_obtained = 0;
        std::string product_id, receipt_date;
        /// Never set: the store's receipt is proof of a payment, and stays out of every report.
        std::optional<std::string> receipt_info;
        std::string sku, store;
        // Stays empty when there is no transaction id. TransactionFailedEvent uses a plain string
        // for the same key, so there a missing id is an empty text.
        std::optional<std::string> store_tx_id;
        std::string trigger = "Store";
        // The key receipt_info is listed even though its value is absent, so the set of keys is
        // the same for each completed transaction.
        Fields GetFields() const override {
            return {{"amount", amount},
                    {"coins_before", coins_before},
                    {"jewels_before", jewels_before},
                    {"currency", currency},
                    {"id", id},
                    {"coins_obtained", coins_obtained},
                    {"jewels_obtained", jewels_obtained},
                    {"product_id", product_id},
                    {"receipt_date", receipt_date},
                    {"receipt_info", receipt_info},
                    {"sku", sku},
                    {"store", store},
                    {"store_tx_id", store_tx_id},
                    {"trigger", trigger}};
        }
    };
    // Has no coins_obtained or jewels_obtained, since a failed purchase grants nothing, and gives
    // the cause in tx_error instead.
    struct TransactionFailedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "transactionFailed";
        float amount = 0;
        int coins_before = 0, jewels_before = 0;
        std::string currency, id, product_id, sku, store, store_tx_id, trigger = "Store", tx_error;
        Fields GetFields() const override {
            return {{"amount", amount},
                    {"coins_before", coins_before},
                    {"jewels_before", jewels_before},
                    {"currency", currency},
                    {"id", id},
                    {"product_id", product_id},
                    {"sku", sku},
                    {"store", store},
                    {"store_tx_id", store_tx_id},
                    {"trigger", trigger},
                    {"tx_error", Analytics::Enumerated{tx_error}}};
        }
    };
    struct TutorialStartedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "tutorialStarted";
        std::string id;
        Fields GetFields() const override { return {{"id", id}}; }
    };
    // A step_id left unset reports 0, which cannot be told from a real step numbered 0.
    struct TutorialStepCompletedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "tutorialStepCompleted";
        std::string id;
        int step_id = 0;
        Fields GetFields() const override { return {{"id", id}, {"step_id", step_id}}; }
    };
    // Has the same keys as TutorialStepCompletedEvent, so only the event name separates the end of
    // a tutorial from the end of a step.
    struct TutorialCompletedEvent : Analytics::EventParameters {
        static constexpr std::string_view eventName = "tutorialCompleted";
        std::string id;
        int step_id = 0;
        Fields GetFields() const override { return {{"id", id}, {"step_id", step_id}}; }
    };
};

/// One thing that the box opened after an ad gave: its kind ("Currency", "Powerup", "Ware" or "MultiWare"), its name
/// and how many.
struct PrizeAmount : Analytics::EventParameters {
    // A type with virtual functions is not an aggregate, so this constructor is what lets an entry
    // be built in one expression. The strings are taken by value and moved, which spares a second
    // copy when the caller passes temporaries.
    PrizeAmount(std::string kind, std::string name, double amount)
        : type(std::move(kind)), item(std::move(name)), quantity(amount) {}
    std::string type;
    std::string item;
    // A double, so a fractional amount such as 2.5 is kept; PowerUpAmount counts in whole numbers.
    double quantity = 0;
    Fields GetFields() const override { return {{"type", type}, {"item", item}, {"quantity", quantity}}; }
};

/// A powerup and how many, as the lists inside events hold them.
struct PowerUpAmount : Analytics::EventParameters {
    // The quantity is stored as given, so zero and negative amounts are not filtered out here.
    PowerUpAmount(std::string name, int amount) : id(std::move(name)), quantity(amount) {}
    std::string id;
    int quantity = 0;
    Fields GetFields() const override { return {{"id", id}, {"quantity", quantity}}; }
};
