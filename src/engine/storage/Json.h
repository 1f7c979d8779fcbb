#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/Value.h"

/// The record serializer: described values to and from compact JSON.
///
/// A record is an object of its saved fields in declared order, an enum its number, an absent optional `null`, and a
/// dictionary an array of [key, value] pairs. A reference is {"$ref":INSTANCE_ID}, with 0 for none, which means nothing
/// in another run.
namespace Engine::Json {

inline constexpr std::string_view kReferenceOpening = R"({"$ref":)";

/// Finds the object that has an instance id, or null. Where a component is wanted it may give the node.
using Resolver = std::function<Object*(int instanceId)>;

/// The same values always give the same text.
std::string Write(Value value);

/// The same, without the fields marked `Ticking`: a record that only the passing of time changes keeps its text.
std::string WriteSettled(Value value);

/// Overwrites the members that the text has, and leaves the others; a list is replaced whole. Without a resolver every
/// reference reads as empty. Throws for a text that is not JSON or does not fit, and may have changed `target` by then.
void Read(std::string_view text, Value target, const Resolver& resolver = {});

/// Reads a record member by member. A member that does not fit leaves its field as it was, and is named in the result
/// with the reason. Throws only for a text that is not a JSON object.
std::vector<std::string> ReadEach(std::string_view text, Value target, const Resolver& resolver = {});

}  // namespace Engine::Json
