/*
 * Converts the messages of a bot duel between JSON and structs: the ticket request, the ticket,
 * the duel's record and the reply to it. The Read functions check shapes and ranges and throw
 * `Invalid` on a mismatch, while the Write functions check nothing and trust the struct's values.
 * Whether the steps follow from one another, or lead to the stated winner, is not decided here. A
 * step carries no explicit kind in JSON: Record::Write marks it by the keys it sets, and
 * Record::Read infers it from them, so the two must change together.
 */
#include "wire/BotDuels.h"

namespace Wire::BotDuels {

using Engine::JsonValue;

namespace {

// Takes the field's full name because `Invalid` is thrown from here directly, for the opening as
// well as for a step's board. A board is accepted with exactly 14 entries, each 0 to 1000; the sum
// over the pits is not checked.
Counts ReadCounts(const JsonValue& value, const std::string& field) {
    if (!value.IsArray() || value.AsArray().size() != Counts().size())
        throw Invalid(field, "not 14 counts");
    Counts counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const JsonValue& count = value.AsArray()[i];
        // The kind is tested first, so a number held as a double is refused even when it is whole.
        if (count.GetKind() != JsonValue::Kind::Int || count.AsInt() < 0 || count.AsInt() > kMostStones)
            throw Invalid(field, "holds a count out of range");
        counts[i] = count.AsInt();
    }
    return counts;
}

JsonValue WriteCounts(const Counts& counts) {
    JsonValue array = JsonValue::MakeArray();
    for (const std::int64_t count : counts)
        array.Push(count);
    return array;
}

// Sides travel as the numbers 0 and 1, and `reversed` is a side as well, not a flag.
int Side(const Fields& fields, std::string_view name) {
    return static_cast<int>(fields.Whole(name, 0, 1));
}

}  // namespace

TicketRequest TicketRequest::Read(const JsonValue& message) {
    return {.gameId = Fields(message).Text("gameId", kGameId)};
}

JsonValue TicketRequest::Write() const {
    return JsonValue::MakeObject({{"gameId", gameId}});
}

Ticket Ticket::Read(const JsonValue& message) {
    return {.ticket = Fields(message).Text("ticket", kTicket)};
}

JsonValue Ticket::Write() const {
    return JsonValue::MakeObject({{"ticket", ticket}});
}

Record Record::Read(const JsonValue& message) {
    const Fields fields(message);
    Record record{.ticket = fields.Text("ticket", kTicket),
                  .opening = ReadCounts(fields.Any("opening"), "message.opening"),
                  .reversed = Side(fields, "reversed"),
                  .human = Side(fields, "human"),
                  .first = Side(fields, "first"),
                  .forfeit = fields.Flag("forfeit", false),
                  .winner = Side(fields, "winner"),
                  .pointRank = static_cast<int>(fields.Whole("pointRank", 0, 5))};
    const JsonValue& steps = fields.Any("steps");
    // The count is checked before any step is read, which bounds the work and memory that one
    // message can ask for.
    if (!steps.IsArray() || steps.AsArray().size() > kMostSteps)
        throw Invalid("message.steps", "not an array of at most 1000 steps");
    for (const JsonValue& each : steps.AsArray()) {
        const Fields step(each, "message.steps[]");
        Step read;
        // The keys are tried in this order and the first match wins: an object with both "sow" and
        // "pass" reads as a sowing. The kind stays at its default, Sow, and the side at 0, since a
        // sowing names just its pit.
        if (step.Has("sow")) {
            read.pit = static_cast<int>(step.Whole("sow", 0, 5));
        } else if (step.Has("pass")) {
            // The key alone is not enough: {"pass": false} is an error, not a step of another
            // kind.
            if (!step.Flag("pass", false))
                throw Invalid("message.steps[].pass", "not true");
            read.kind = Step::Kind::Pass;
        } else {
            // Both remaining kinds carry the board they left, so an object with none of the known
            // keys is held to having "after". "powerup" then tells a powerup from a top-up.
            read.after = ReadCounts(step.Any("after"), "message.steps[].after");
            if (step.Has("powerup")) {
                read.kind = Step::Kind::Powerup;
                read.powerup =
                    step.Text("powerup", {.minLength = 1, .maxLength = 16, .letters = TextRule::Letters::Key});
                read.side = Side(step, "side");
                // The range reaches 6, one more than for a sowing, because a powerup may target
                // the store.
                read.pit = static_cast<int>(step.Whole("pit", 0, 6));
            } else {
                read.kind = Step::Kind::TopUp;
            }
        }
        record.steps.push_back(std::move(read));
    }
    return record;
}

JsonValue Record::Write() const {
    JsonValue list = JsonValue::MakeArray();
    for (const Step& step : steps) {
        // Each kind must set the keys by which Record::Read recognises it. A top-up is known by
        // having "after" without "powerup".
        switch (step.kind) {
            case Step::Kind::Sow: list.Push(JsonValue::MakeObject({{"sow", step.pit}})); break;
            case Step::Kind::Powerup:
                list.Push(JsonValue::MakeObject({{"powerup", step.powerup},
                                                 {"side", step.side},
                                                 {"pit", step.pit},
                                                 {"after", WriteCounts(step.after)}}));
                break;
            case Step::Kind::TopUp: list.Push(JsonValue::MakeObject({{"after", WriteCounts(step.after)}})); break;
            case Step::Kind::Pass: list.Push(JsonValue::MakeObject({{"pass", true}})); break;
        }
    }
    return JsonValue::MakeObject({{"ticket", ticket},
                                  {"opening", WriteCounts(opening)},
                                  {"reversed", reversed},
                                  {"human", human},
                                  {"first", first},
                                  {"steps", std::move(list)},
                                  {"forfeit", forfeit},
                                  {"winner", winner},
                                  {"pointRank", pointRank}});
}

ResultReply ResultReply::Read(const JsonValue& message) {
    return {.won = Fields(message).Flag("won", false)};
}

JsonValue ResultReply::Write() const {
    return JsonValue::MakeObject({{"won", won}});
}

}  // namespace Wire::BotDuels
