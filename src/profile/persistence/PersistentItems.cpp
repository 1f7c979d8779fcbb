/*
 * Translates between the instance ids of running objects and the lasting ids in saves, through one
 * table searched from front to back. Encoding and decoding share a single text scan that swaps
 * references and tokens in opposite directions. Decoded text is then read into objects, with each
 * instance id resolved through the same table. Unknown objects and ids end up as no reference
 * instead of stopping the conversion.
 */
#include "profile/persistence/PersistentItems.h"

#include <charconv>
#include <set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/storage/Json.h"
#include "foundation/core/Collections.h"

namespace Cassette {
namespace {

constexpr std::string_view kTokenOpening = "{CPI_Index::";

/// The length of the JSON string at the head of `text`, with its quotes.
std::size_t StringLength(std::string_view text) {
    std::size_t end = 1;
    while (end < text.size() && text[end] != '"') {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. For "a\"b" the scan goes 1, 2, 4, 5 and the length is 6.
        end += text[end] == '\\' ? 2 : 1;
    }
    // An unclosed string, or one that ends in a backslash, would otherwise give a length beyond
    // the text.
    return std::min(end + 1, text.size());
}

/// Rewrites every "OPENING digits }" outside strings with another opening and the number that `map` gives.
template <class Map>
std::string Renumber(std::string_view text, std::string_view opening, std::string_view newOpening, Map map) {
    std::string result;
    while (!text.empty()) {
        if (text.starts_with(opening)) {
            const std::size_t end = text.find_first_not_of("0123456789", opening.size());
            // At least one digit and a closing brace are required. Anything else that begins like
            // the opening is copied as ordinary text.
            if (end != std::string_view::npos && end > opening.size() && text[end] == '}') {
                std::int64_t number = 0;
                // A number too large for 64 bits leaves the 0 in place, and 0 stands for no
                // object.
                std::from_chars(text.data() + opening.size(), text.data() + end, number);
                result += Engine::Format("{}{}}}", newOpening, map(number));
                text.remove_prefix(end + 1);
                continue;
            }
        }
        // Strings are copied in one piece, so the scan never looks for an opening inside them.
        const std::size_t length = text.front() == '"' ? StringLength(text) : 1;
        result += text.substr(0, length);
        text.remove_prefix(length);
    }
    return result;
}

bool CarriesInstance(const PersistentItems::PersistentItem& entry, int instanceId) {
    const auto node = entry.item.As<Engine::Node>();
    return node && std::ranges::count(node->Components(), instanceId, &Engine::Object::InstanceId) > 0;
}

}  // namespace

ULVARO_REGISTER(PersistentItems);

void PersistentItems::PersistentItem::Describe(Engine::TypeBuilder<PersistentItem>& type) {
    type.Field("id", &PersistentItem::id).Field("item", &PersistentItem::item);
}

void PersistentItems::Describe(Engine::TypeBuilder<PersistentItems>& type) {
    type.Field("persistentItems", &PersistentItems::persistentItems);
}

void PersistentItems::WhenLoaded() {
    std::set<std::int64_t> ids;
    for (const PersistentItem& entry : persistentItems) {
        // The sign is tested first, so only ids above 0 enter the set, and insert reports a
        // repeated one.
        if (entry.id <= 0 || !ids.insert(entry.id).second) {
            throw std::invalid_argument(Engine::Format("The id {} is taken, or is not above 0", entry.id));
        }
    }
}

std::int64_t PersistentItems::GetCPIId(Engine::Ref<const Engine::Object> asset) const {
    return IdOfInstance(asset ? asset->InstanceId() : 0);
}

int PersistentItems::GetIndex(int instanceId) const {
    if (instanceId == 0) {
        return kNotFound;
    }
    auto match = std::ranges::find_if(persistentItems, [&](const PersistentItem& entry) {
        return entry.item && entry.item->InstanceId() == instanceId;
    });
    // Components of listed templates are tried only after all direct entries. A component listed
    // by itself therefore gets its own position, even if its template stands earlier in the table.
    if (match == persistentItems.end()) {
        match = std::ranges::find_if(persistentItems,
                                     [&](const auto& entry) { return CarriesInstance(entry, instanceId); });
    }
    if (match == persistentItems.end()) {
        Engine::Log::Error(Engine::Format("Persistent item {} not found.", instanceId));
        return kNotFound;
    }
    return static_cast<int>(match - persistentItems.begin());
}

int PersistentItems::GetInstanceIdOf(std::int64_t id) const {
    const auto object = GetObject(id);
    // An unknown id and an entry whose object is empty both give 0, which is no reference.
    return object ? object->InstanceId() : 0;
}

int PersistentItems::GetPersistentItemIndex(std::int64_t id) const {
    const auto match = std::ranges::find(persistentItems, id, &PersistentItem::id);
    return match != persistentItems.end() ? static_cast<int>(match - persistentItems.begin()) : kNotFound;
}

Engine::Ref<Engine::Object> PersistentItems::GetObject(std::int64_t id) const {
    return GetObjectByIndex(GetPersistentItemIndex(id));
}

Engine::Ref<Engine::Object> PersistentItems::GetObjectByIndex(int index) const {
    // An index outside the table, kNotFound included, gives an empty reference, so lookups can be
    // chained without a check between them.
    return Core::CanHaveIndex(persistentItems, index) ? persistentItems[static_cast<std::size_t>(index)].item : nullptr;
}

std::string PersistentItems::Encode(std::string_view json) const {
    // NOLINTNEXTLINE(readability-suspicious-call-argument): encoding turns references into tokens.
    return Renumber(json, Engine::Json::kReferenceOpening, kTokenOpening, [this](std::int64_t instanceId) {
        // An unlisted object comes back as -1 and is raised to 0, since a token with a minus sign
        // would not be recognised when decoding. With id 12 listed for instance 345, a reference
        // to 345 becomes {CPI_Index::12}, and Decode turns it back into 345.
        return std::max<std::int64_t>(IdOfInstance(static_cast<int>(instanceId)), 0);
    });
}

std::string PersistentItems::Decode(std::string_view json) const {
    return Renumber(json, kTokenOpening, Engine::Json::kReferenceOpening,
                    [this](std::int64_t id) { return GetInstanceIdOf(id); });
}

void PersistentItems::Overwrite(Engine::Object& target, std::string_view decodedJson) const {
    const auto resolve = [this](int instanceId) { return Resolve(instanceId); };
    // A text that fails halfway spoils only this blank.
    const auto blank = target.GetType().MakeObject();
    // The trial uses the same type and the same resolver as the real read below, so a text that
    // fails does so before the target is touched.
    Engine::Json::Read(decodedJson, Engine::Value::Of(*blank), resolve);
    Engine::Json::Read(decodedJson, Engine::Value::Of(target), resolve);
}

std::vector<std::string> PersistentItems::OverwriteEach(Engine::Object& target, std::string_view decodedJson) const {
    // No trial object is needed here, because a member that fails leaves only its own field
    // unread.
    return Engine::Json::ReadEach(decodedJson, Engine::Value::Of(target),
                                  [this](int instanceId) { return Resolve(instanceId); });
}

std::int64_t PersistentItems::IdOfInstance(int instanceId) const {
    if (instanceId == 0) {
        // Answered before the search, which gives kNotFound for 0 as well; this keeps "no object"
        // apart from "not listed".
        return 0;
    }
    const int index = GetIndex(instanceId);
    return index == kNotFound ? kNotFound : persistentItems[static_cast<std::size_t>(index)].id;
}

}  // namespace Cassette
