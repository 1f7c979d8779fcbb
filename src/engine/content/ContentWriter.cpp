/*
 * Writes a reflected value as YAML text. `WriteContent` opens the outer map, and `EmitFields` and
 * `Emit` call each other to go down through nested values. References are written as content names
 * and not followed, so a ring of assets does not recurse.
 */
#include "engine/content/ContentWriter.h"

#include <yaml-cpp/yaml.h>

#include "engine/content/Asset.h"
#include "engine/reflection/Type.h"

namespace Engine {
namespace {

void Emit(YAML::Emitter& out, Value value);

void EmitFields(YAML::Emitter& out, Value record) {
    for (const Field* field : record.GetType().fields) {
        if (!field->IsSaved()) {
            continue;
        }
        // Handed to `Open` for its use, so it must stay in scope until the value has been written.
        Box scratch;
        out << YAML::Key << field->name << YAML::Value;
        Emit(out, field->Open(record, scratch));
    }
}

void Emit(YAML::Emitter& out, Value value) {
    switch (value.GetKind()) {
        // The comparison makes a bool of the integer, so the text is true or false and not 1 or 0.
        case Kind::Bool: out << (value.GetInteger() != 0); break;
        case Kind::Integer:
        case Kind::Real:
        case Kind::Enum: out << value.ToText(); break;
        // The quotes keep text such as "true" or "12" from being read as a bool or a number.
        case Kind::Text: out << YAML::DoubleQuoted << value.As<std::string>(); break;
        case Kind::Reference: {
            const auto* asset = dynamic_cast<const Asset*>(value.GetObject());
            // Only an asset with a content name can be named in a file. A null reference, a node
            // or an inline asset is written as null.
            if (asset != nullptr && !asset->ContentName().empty()) {
                out << asset->ContentName();
            } else {
                out << YAML::Null;
            }
            break;
        }
        case Kind::Optional:
            // A filled optional is written as its bare value, held at index 0.
            if (value.Size() == 0) {
                out << YAML::Null;
            } else {
                Emit(out, value.At(0));
            }
            break;
        case Kind::List:
        case Kind::Array:
            out << YAML::BeginSeq;
            for (std::size_t i = 0; i < value.Size(); ++i) {
                Emit(out, value.At(i));
            }
            out << YAML::EndSeq;
            break;
        case Kind::Dictionary:
            out << YAML::BeginMap;
            for (std::size_t i = 0; i < value.Size(); ++i) {
                out << YAML::Key << value.KeyAt(i).ToText() << YAML::Value;
                Emit(out, value.At(i));
            }
            out << YAML::EndMap;
            break;
        case Kind::Record:
            out << YAML::BeginMap;
            EmitFields(out, value);
            out << YAML::EndMap;
            break;
        case Kind::Opaque: throw std::invalid_argument(value.GetType().name + " has no written form");
    }
}

}  // namespace

std::string WriteContent(Value value) {
    YAML::Emitter out;
    out << YAML::BeginMap;
    // Only the outermost value gets a "type", and only if its class can be made by name;
    // `ContentLibrary` reads this key to choose the class of an asset.
    if (value.GetType().operations.makeObject != nullptr) {
        out << YAML::Key << "type" << YAML::Value << value.GetType().name;
    }
    EmitFields(out, value);
    out << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

}  // namespace Engine
