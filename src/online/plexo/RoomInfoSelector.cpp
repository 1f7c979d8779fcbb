/*
 * Builds a room search through chained calls and turns it into SQL-style filter text. A search
 * starts from one of the three factories taking only a key, and selectors added through the And
 * variants share its list of parts, one part holding a key with its conditions and order.
 * Conditions are passed on as recipes that take a condition maker, so one search can be expressed
 * by different makers; the realtime maker here produces clauses around a column name that is
 * supplied later. FilterOfChain finally joins the parts of a selector and of its failsafes into
 * one string.
 */
#include "online/plexo/RoomInfoSelector.h"

#include <charconv>
#include <stdexcept>

#include "online/plexo/Optimize.h"

namespace {

/// The column that a realtime condition is given; anything else is a fault of its caller.
const std::string& Column(const std::any& column) {
    // The cast throws std::bad_any_cast unless the any holds exactly a std::string, so a char
    // pointer fails too. The returned reference points into the any and must not outlive it.
    return std::any_cast<const std::string&>(column);
}

}  // namespace

// std::to_chars ignores the locale, so the decimal sign stays a point, and it writes the shortest
// text that reads back as the same float: 0.5f gives "0.5".
std::string RealtimeRoomCondition::Number(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// The quoted text is captured by value because the condition runs after this call has returned.
// For O'Neil and a column C1 the clause is C1 = 'O''Neil'.
RoomInfoCondition::Condition RealtimeRoomCondition::TextIs(std::string value) {
    // A quote inside the text is written twice, as the filter reads it, so that no text can end the clause early.
    std::string quoted;
    for (const char c : value) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return [quoted](const std::any& column) { return std::any(Column(column) + " = '" + quoted + "'"); };
}

RoomInfoCondition::Condition RealtimeRoomCondition::NumericIs(float value) {
    return [value](const std::any& column) { return std::any(Column(column) + " = " + Number(value)); };
}

// BETWEEN includes both ends in SQL, while NumericAbove and NumericBelow leave their limit out.
RoomInfoCondition::Condition RealtimeRoomCondition::NumericBetween(float min, float max) {
    return [min, max](const std::any& column) {
        return std::any(Column(column) + " BETWEEN " + Number(min) + " AND " + Number(max));
    };
}

RoomInfoCondition::Condition RealtimeRoomCondition::NumericAbove(float min) {
    return [min](const std::any& column) { return std::any(Column(column) + " > " + Number(min)); };
}

RoomInfoCondition::Condition RealtimeRoomCondition::NumericBelow(float max) {
    return [max](const std::any& column) { return std::any(Column(column) + " < " + Number(max)); };
}

RoomInfoCondition& RoomInfoSelector::Conditions() {
    static RealtimeRoomCondition conditions;
    return conditions;
}

// The part goes into the shared list, so selectors made earlier in the same search see it too. The
// member key is read through this because the parameter of that name has already been moved from.
RoomInfoSelector::RoomInfoSelector(std::string key, Parts parts, QueryData::Type type)
    : key(std::move(key)), queryDatae(std::move(parts)) {
    queryDatae->push_back(
        {.key = this->key, .roomInfoConditions = {}, .order = QueryData::Order::None, .dataType = type});
}

template <class S>
std::shared_ptr<S> RoomInfoSelector::Make(std::string key, Parts parts) {
    return std::make_shared<S>(std::move(key), std::move(parts));
}

std::shared_ptr<NumericRoomInfoSelector> RoomInfoSelector::NumericInfo(std::string key) {
    return Make<NumericRoomInfoSelector>(std::move(key), std::make_shared<std::vector<QueryData>>());
}
std::shared_ptr<TextRoomInfoSelector> RoomInfoSelector::TextInfo(std::string key) {
    return Make<TextRoomInfoSelector>(std::move(key), std::make_shared<std::vector<QueryData>>());
}
std::shared_ptr<EnumRoomInfoSelector> RoomInfoSelector::EnumInfo(std::string key) {
    return Make<EnumRoomInfoSelector>(std::move(key), std::make_shared<std::vector<QueryData>>());
}
std::shared_ptr<NumericRoomInfoSelector> RoomInfoSelector::AndNumericInfo(std::string key) {
    return Make<NumericRoomInfoSelector>(std::move(key), queryDatae);
}
std::shared_ptr<TextRoomInfoSelector> RoomInfoSelector::AndTextInfo(std::string key) {
    return Make<TextRoomInfoSelector>(std::move(key), queryDatae);
}
std::shared_ptr<EnumRoomInfoSelector> RoomInfoSelector::AndEnumInfo(std::string key) {
    return Make<EnumRoomInfoSelector>(std::move(key), queryDatae);
}

// The attempts belong to this selector alone: the And variants hand on just the key and the parts,
// so a selector made by them afterwards does not take these values over. The same holds for the
// failsafe set by ThenTry.
RoomInfoSelector& RoomInfoSelector::Try(int attemptAmount, float interval) {
    attempts = attemptAmount;
    attemptInterval = interval;
    return *this;
}

RoomInfoSelector& RoomInfoSelector::ThenTry(float waitTime, std::shared_ptr<RoomInfoSelector> selector) {
    failsafeInterval = waitTime;
    failsafe = std::move(selector);
    return *this;
}

// Looks the part up by key on each call, since adding a part can reallocate the list. Don't keep
// the returned reference across an And call.
RoomInfoSelector::QueryData& RoomInfoSelector::CurrentQueryData() {
    for (QueryData& part : *queryDatae) {
        if (part.key == key)
            return part;
    }
    throw std::out_of_range("No part for " + key);
}

std::vector<RoomInfoCondition::Condition> RoomInfoSelector::QueryData::ConditionsOf(RoomInfoCondition& maker) const {
    std::vector<RoomInfoCondition::Condition> made;
    made.reserve(recipes.size());
    for (const RoomInfoCondition::Recipe& recipe : recipes)
        made.push_back(recipe(maker));
    return made;
}

std::string RoomInfoSelector::QueryData::GetSQLFilter(const Engine::Type& roomType,
                                                      const std::map<std::string, std::string>& sqlFieldLookup) const {
    // at() throws std::out_of_range when the looked-up name has no column in the map.
    const std::string& column = sqlFieldLookup.at(OptimizerBase::Lookup(roomType, key));
    std::string filter;
    for (std::size_t i = 0; i < roomInfoConditions.size(); ++i) {
        if (i > 0)
            filter += " AND ";
        // The condition must come from a maker that returns text, or the cast throws. Above(3) and
        // Below(9) on column C1 give "C1 > 3 AND C1 < 9".
        filter += std::any_cast<std::string>(roomInfoConditions[i](std::any(column)));
    }
    return filter;
}

NumericRoomInfoSelector& NumericRoomInfoSelector::Between(float minValue, float maxValue) {
    Add([minValue, maxValue](RoomInfoCondition& maker) { return maker.NumericBetween(minValue, maxValue); });
    return *this;
}
NumericRoomInfoSelector& NumericRoomInfoSelector::Above(float value) {
    Add([value](RoomInfoCondition& maker) { return maker.NumericAbove(value); });
    return *this;
}
NumericRoomInfoSelector& NumericRoomInfoSelector::Below(float value) {
    Add([value](RoomInfoCondition& maker) { return maker.NumericBelow(value); });
    return *this;
}
NumericRoomInfoSelector& NumericRoomInfoSelector::Is(float value) {
    Add([value](RoomInfoCondition& maker) { return maker.NumericIs(value); });
    return *this;
}
// The order never shows up in the filter text, which GetSQLFilter builds from the conditions
// alone.
NumericRoomInfoSelector& NumericRoomInfoSelector::Highest() {
    SetOrder(QueryData::Order::Descending);
    return *this;
}
NumericRoomInfoSelector& NumericRoomInfoSelector::Lowest() {
    SetOrder(QueryData::Order::Ascending);
    return *this;
}
TextRoomInfoSelector& TextRoomInfoSelector::Is(std::string value) {
    // TextIs receives a copy of the captured value, so the recipe can be run again for another
    // maker.
    Add([value = std::move(value)](RoomInfoCondition& maker) { return maker.TextIs(value); });
    return *this;
}
TextRoomInfoSelector& TextRoomInfoSelector::Highest() {
    SetOrder(QueryData::Order::Descending);
    return *this;
}
TextRoomInfoSelector& TextRoomInfoSelector::Lowest() {
    SetOrder(QueryData::Order::Ascending);
    return *this;
}

std::string FilterOfChain(const RoomInfoSelector& selector, const Engine::Type& roomType,
                          const std::map<std::string, std::string>& sqlFieldLookup) {
    std::string filter;
    const RoomInfoSelector* current = &selector;
    // At most three selectors are written, the first and two failsafes; later ones are ignored,
    // and the limit also ends a chain that loops back. A search for C1 > 3 with a failsafe for C1
    // > 1 gives "C1 > 3;C1 > 1".
    for (int index = 0; current && index < 3; ++index, current = current->Failsafe().get()) {
        if (index > 0)
            filter += ";";
        const auto& parts = current->GetQueryDatae();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0)
                filter += " AND ";
            filter += parts[i].GetSQLFilter(roomType, sqlFieldLookup);
        }
    }
    return filter;
}
