#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Type;
}

/// Makes the conditions that a room search puts on the fields of a room-info record. Each condition takes one object
/// and gives one object: what each kind of maker takes and gives is its own (a column name and a clause of the lobby
/// filter, or a database query and that query narrowed).
class RoomInfoCondition {
public:
    using Condition = std::function<std::any(const std::any&)>;
    /// How a condition was made, so that another maker can make the same condition in its own form.
    using Recipe = std::function<Condition(RoomInfoCondition&)>;

    virtual ~RoomInfoCondition() = default;
    virtual Condition TextIs(std::string value) = 0;
    virtual Condition NumericIs(float value) = 0;
    virtual Condition NumericBetween(float min, float max) = 0;
    virtual Condition NumericAbove(float min) = 0;
    virtual Condition NumericBelow(float max) = 0;
};

/// The clauses of the realtime lobby's filter: "C0 > 90", "C0 BETWEEN 90 AND 110", "C1 = 'text'". Numbers take their
/// shortest decimal form, and a quote inside a text is written twice. Each condition takes the column name as a
/// `std::string` and gives the clause as one.
class RealtimeRoomCondition final : public RoomInfoCondition {
public:
    Condition TextIs(std::string value) override;
    Condition NumericIs(float value) override;
    Condition NumericBetween(float min, float max) override;
    Condition NumericAbove(float min) override;
    Condition NumericBelow(float max) override;

    /// The shortest decimal text that reads back as `value`.
    static std::string Number(float value);
};

class NumericRoomInfoSelector;
class TextRoomInfoSelector;
class EnumRoomInfoSelector;

/// Names the rooms a search wants by conditions on the fields of a room-info type, with an optional order and a chain
/// of fallbacks. Selectors joined by `And...` share one list of parts, one per field.
class RoomInfoSelector : public std::enable_shared_from_this<RoomInfoSelector> {
public:
    struct QueryData {
        enum class Type { Numeric = 0, Text = 1 };
        enum class Order { None = 0, Ascending = 1, Descending = 2 };

        std::string key;
        std::vector<RoomInfoCondition::Condition> roomInfoConditions;
        Order order = Order::None;
        Type dataType = Type::Numeric;
        /// How each of `roomInfoConditions` was made, in the same order.
        std::vector<RoomInfoCondition::Recipe> recipes;

        /// This part's conditions as `maker` makes them, in the order added.
        std::vector<RoomInfoCondition::Condition> ConditionsOf(RoomInfoCondition& maker) const;

        /// The clauses of this part joined by " AND ", on the column that `sqlFieldLookup` gives the field's short key.
        /// Throws `std::out_of_range` where the field has no column.
        std::string GetSQLFilter(const Engine::Type& roomType,
                                 const std::map<std::string, std::string>& sqlFieldLookup) const;
    };
    using Parts = std::shared_ptr<std::vector<QueryData>>;

    virtual ~RoomInfoSelector() = default;

    static std::shared_ptr<NumericRoomInfoSelector> NumericInfo(std::string key);
    static std::shared_ptr<TextRoomInfoSelector> TextInfo(std::string key);
    static std::shared_ptr<EnumRoomInfoSelector> EnumInfo(std::string key);
    std::shared_ptr<NumericRoomInfoSelector> AndNumericInfo(std::string key);
    std::shared_ptr<TextRoomInfoSelector> AndTextInfo(std::string key);
    std::shared_ptr<EnumRoomInfoSelector> AndEnumInfo(std::string key);

    RoomInfoSelector& Try(int attemptAmount, float attemptInterval);
    /// Replaces an earlier fallback.
    RoomInfoSelector& ThenTry(float waitTime, std::shared_ptr<RoomInfoSelector> selector);

    const std::vector<QueryData>& GetQueryDatae() const { return *queryDatae; }
    /// The first part for this selector's key.
    QueryData& CurrentQueryData();

    const std::string& Key() const { return key; }
    const std::shared_ptr<RoomInfoSelector>& Failsafe() const { return failsafe; }
    int Attempts() const { return attempts; }
    float AttemptInterval() const { return attemptInterval; }
    float FailsafeInterval() const { return failsafeInterval; }

    /// The maker of every selector's conditions.
    static RoomInfoCondition& Conditions();

protected:
    RoomInfoSelector(std::string key, Parts parts, QueryData::Type type);

    /// Adds the condition that `recipe` makes with the maker of every selector.
    void Add(RoomInfoCondition::Recipe recipe) {
        QueryData& part = CurrentQueryData();
        part.roomInfoConditions.push_back(recipe(Conditions()));
        part.recipes.push_back(std::move(recipe));
    }
    void SetOrder(QueryData::Order order) { CurrentQueryData().order = order; }

private:
    template <class S>
    static std::shared_ptr<S> Make(std::string key, Parts parts);

    std::string key;
    Parts queryDatae;
    int attempts = 0;
    float attemptInterval = 0;
    std::shared_ptr<RoomInfoSelector> failsafe;
    float failsafeInterval = 0;
};

class NumericRoomInfoSelector : public RoomInfoSelector {
public:
    NumericRoomInfoSelector(std::string key, Parts parts)
        : RoomInfoSelector(std::move(key), std::move(parts), QueryData::Type::Numeric) {}

    NumericRoomInfoSelector& Between(float minValue, float maxValue);
    NumericRoomInfoSelector& Above(float value);
    NumericRoomInfoSelector& Below(float value);
    NumericRoomInfoSelector& Is(float value);
    NumericRoomInfoSelector& Highest();
    NumericRoomInfoSelector& Lowest();
};

class TextRoomInfoSelector : public RoomInfoSelector {
public:
    TextRoomInfoSelector(std::string key, Parts parts)
        : RoomInfoSelector(std::move(key), std::move(parts), QueryData::Type::Text) {}

    TextRoomInfoSelector& Is(std::string value);
    TextRoomInfoSelector& Highest();
    TextRoomInfoSelector& Lowest();
};

class EnumRoomInfoSelector : public TextRoomInfoSelector {
public:
    using TextRoomInfoSelector::TextRoomInfoSelector;

    /// An enumeration's value by its name, as `TextIs`.
    EnumRoomInfoSelector& IsNamed(std::string name) {
        TextRoomInfoSelector::Is(std::move(name));
        return *this;
    }
};

/// The lobby filter of a chain: the texts of the first three selectors joined by ";", each the clauses of its parts
/// joined by " AND ".
std::string FilterOfChain(const RoomInfoSelector& selector, const Engine::Type& roomType,
                          const std::map<std::string, std::string>& sqlFieldLookup);
