// What the game reported to its analytics services.

#include <fstream>
#include <ostream>

#include "drive/Command.h"
#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/storage/JsonValue.h"

namespace Drive {
namespace {

/// The parameters of each line of a service's file that records this event, in order.
std::vector<Engine::JsonValue> EventsOf(const std::string& service, const std::string& name) {
    // Events may still be on their way to the file in a task, and would be missing from the count.
    Engine::WaitForTasks();
    std::ifstream file(Engine::Shared<Engine::Device>().dataFolder + "/analytics/" + service + ".jsonl");
    // A known service without a file has simply heard nothing yet, and gives an empty list. Any
    // other name is refused, or a misspelt service would satisfy an expected count of 0.
    if (!file && service != "stats" && service != "attribution" && service != "database" && service != "eventsdk" &&
        service != "social") {
        throw std::invalid_argument("No analytics service is called " + service);
    }
    std::vector<Engine::JsonValue> found;
    for (std::string line; std::getline(file, line);) {
        const Engine::JsonValue record = Engine::JsonValue::Parse(line);
        const Engine::JsonValue* named = record.Find("name");
        if (named != nullptr && named->AsText() == name) {
            // Copied out, because the record that holds the parameters lives only until the next
            // line is read.
            found.push_back(*record.Find("params"));
        }
    }
    return found;
}

/// A parameter as a script writes it: a text bare, anything else as JSON.
std::string Written(const Engine::JsonValue& value) {
    // Lets a script write coin instead of "coin" with its JSON quotes; a number, a boolean or a
    // list appears as its JSON text.
    return value.IsText() ? value.AsText() : value.Dump();
}

const CommandSet kReportsCommands{
    {"events SERVICE NAME [COUNT] [FIELD...]",
     "Prints how often a service (stats, attribution, database, eventsdk, social) heard the event, or expects that "
     "count, and that the last one holds each FIELD given as a key and its value, (none) for an absent key",
     [](const Invocation& call) {
         const auto events = EventsOf(call.arguments[0].text, call.arguments[1].text);
         if (call.arguments.size() == 2) {
             call.output << events.size() << '\n';
             return;
         }
         // The count is checked before the fields, so the fields below are those of the last event
         // among exactly as many as the script expected.
         if (static_cast<int>(events.size()) != call.arguments[2].Integer()) {
             throw std::runtime_error("The service heard it " + std::to_string(events.size()) + " times");
         }
         // Keys and values alternate after the count: with seven arguments, i is 3 and then 5.
         for (std::size_t i = 3; i + 1 < call.arguments.size(); i += 2) {
             const std::string& key = call.arguments[i].text;
             // With no event at all there is nothing to search, so each key reads as "(none)". A
             // count of 0 can therefore be combined only with absent keys.
             const Engine::JsonValue* value = events.empty() ? nullptr : events.back().Find(key);
             // The social service's app events hold their parameters one level down.
             if (const Engine::JsonValue* inner = events.empty() ? nullptr : events.back().Find("parameters");
                 value == nullptr && inner != nullptr) {
                 // Only a key missing at the top level is looked up further down, so a top-level
                 // value wins over a nested one of the same name.
                 value = inner->Find(key);
             }
             const std::string found = value != nullptr ? Written(*value) : "(none)";
             // Compared as text, so the script must write a number just as JSON prints it.
             if (found != call.arguments[i + 1].text) {
                 throw std::runtime_error(key + " is " + found);
             }
         }
     }},
};

}  // namespace
}  // namespace Drive
