/*
 * Turns an address and a table of keys into tracks of one number each, and evaluates them. Parse
 * resolves class and field names at once and throws on a bad one, while FindOwner looks for the
 * node and component later, when a player binds. Evaluate relies on what Parse ensures: keys that
 * are sorted and not empty.
 */
#include "engine/animation/Track.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Format.h"
#include "engine/content/FieldReader.h"
#include "engine/math/Color.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// Ties the nth member of a field to the nth number of a key, which limits a field to four tracks.
constexpr std::array kAxes{&KeyValue::x, &KeyValue::y, &KeyValue::z, &KeyValue::w};

/// Takes the text up to the first `mark` off the front; all of it when there is none.
std::string_view TakeUpTo(std::string_view& text, char mark) {
    const std::string_view head = text.substr(0, text.find(mark));
    text.remove_prefix(std::min(head.size() + 1, text.size()));
    return head;
}

const Field& FieldOf(const Type& type, std::string_view name) {
    const Field* const field = type.FindField(name);
    if (field == nullptr || !field->IsWritable()) {
        throw std::invalid_argument(Format("{} has no field '{}' to animate", type.name, name));
    }
    return *field;
}

KeyValue ParseKeyValue(std::string_view text) {
    if (text.starts_with('#')) {
        const Color color = Color::FromHex(text);
        return {color.r, color.g, color.b, color.a};
    }
    const float all = text == "true" || text == "false" ? static_cast<float>(text == "true") : Parse<float>(text);
    // One number serves all axes, so a single value can drive every member of a vector.
    return {all, all, all, all};
}

}  // namespace

void KeyValue::Describe(TypeBuilder<KeyValue>& type) {
    type.Field("x", &KeyValue::x)
        .Field("y", &KeyValue::y)
        .Field("z", &KeyValue::z)
        .Field("w", &KeyValue::w)
        .FromText(&ParseKeyValue);
}

std::vector<Track> Track::Parse(std::string_view address, const KeyTable& table, Ease defaultEase) {
    Track track;
    // Only with a mark present, as TakeUpTo would otherwise take the whole address for the path.
    if (address.find(':') != std::string_view::npos) {
        track.path = TakeUpTo(address, ':');
    }
    // A capital marks a class: "Arm:ParticleSystem.gravity" has the path "Arm", that class and its
    // field `gravity`, while a lower-case start means a field of the node itself.
    const bool namesClass = !address.empty() && std::isupper(static_cast<unsigned char>(address.front())) != 0;
    track.ownerType = namesClass ? &ClassNamedBy(TakeUpTo(address, '.')) : &TypeOf<Node>();
    track.field = &FieldOf(*track.ownerType, TakeUpTo(address, '.'));

    std::vector<const Field*> members = track.field->type().fields;
    if (!address.empty()) {
        members = {&FieldOf(track.field->type(), address)};
    } else if (members.empty()) {
        // Null stands for a field that is itself the number.
        members = {nullptr};
    }
    std::vector<Track> tracks;
    for (std::size_t axis = 0; axis < std::min(members.size(), kAxes.size()); ++axis) {
        track.member = members[axis];
        track.ReadKeys(table, axis, defaultEase);
        // An axis that no key mentions gets no track, so that member is left alone.
        if (!track.keys.empty()) {
            tracks.push_back(track);
        }
    }
    return tracks;
}

Ref<Object> Track::FindOwner(const Node& root) const {
    const Ref<Node> node = root.FindPath(path);
    if (!node || ownerType == &TypeOf<Node>()) {
        return node;
    }
    const auto components = node->Components();
    const auto found = std::ranges::find_if(components, [this](const auto& each) { return ownerType->Matches(*each); });
    return found != components.end() ? found->get() : nullptr;
}

float Track::Evaluate(float time) const {
    // Finds the first key after `time`, so the two keys around it never share a time and the span
    // below is not zero. From 10 at 0 to 20 at 2, Linear, time 0.5 gives 12.5. The ease is that of
    // the key being approached.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().value : keys.back().value;
    }
    const Key& last = *std::prev(next);
    return last.value + (next->value - last.value) * Eased(next->ease, InverseLerp(last.time, next->time, time));
}

void Track::ReadKeys(const KeyTable& table, std::size_t axis, Ease defaultEase) {
    const Kind kind = (member != nullptr ? member : field)->type().kind;
    if (kind != Kind::Real && kind != Kind::Integer && kind != Kind::Bool && kind != Kind::Enum) {
        throw std::invalid_argument(Format("'{}' is not made of numbers", field->name));
    }
    // Bools and enums have nothing between two values, so they jump unless the key names an ease.
    const Ease usualEase = kind == Kind::Bool || kind == Kind::Enum ? Ease::Step : defaultEase;
    keys.clear();
    for (const auto& [label, value] : table) {
        std::string_view ease = label;
        // A label is a time and perhaps an ease, as in "0.5 Out".
        const auto time = Engine::Parse<float>(TakeUpTo(ease, ' '));
        if (const std::optional<float> number = value.*kAxes[axis]) {
            keys.push_back({time, *number, ease.empty() ? usualEase : Engine::Parse<Ease>(ease)});
        }
    }
    // The search in Evaluate needs order by number; order by text would put "10" before "2".
    std::ranges::sort(keys, {}, &Key::time);
}

}  // namespace Engine
