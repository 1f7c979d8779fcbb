/*
 * Writes what a document says into reflected values, and turns the names in it into classes,
 * components, nodes and assets. `Read` chooses by the kind of value and recurses through records,
 * containers and optionals, while `ReadInto` opens, reads, checks and commits a single field.
 * References go through `ReadReference`, `Locate` and `Narrow`. Helpers that throw plain
 * exceptions know no place; `Blame` around them adds the file and line, and leaves errors that
 * have one alone.
 */
#include "engine/content/FieldReader.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/ActionList.h"

namespace Engine {
namespace {

using Shape = Document::Shape;

/// Splits at the first `mark`; the second half is empty without one.
std::pair<std::string_view, std::string_view> Split(std::string_view text, char mark) {
    const std::size_t place = text.find(mark);
    return {text.substr(0, place), place == std::string_view::npos ? "" : text.substr(place + 1)};
}

/// The object itself if it is of the wanted type, or else the first such component on it.
Object& Narrow(Object& object, const Type& wanted) {
    if (wanted.Matches(object)) {
        return object;
    }
    if (const auto* node = dynamic_cast<Node*>(&object)) {
        for (const auto& component : node->Components()) {
            if (wanted.Matches(*component)) {
                return *component;
            }
        }
        throw std::invalid_argument(Format("'{}' has no {}", node->Path(), wanted.name));
    }
    throw std::invalid_argument(Format("'{}' is not a {}", object.Name(), wanted.name));
}

Node& Follow(const Node& start, std::string_view path) {
    const Ref<Node> found = start.FindPath(path);
    if (!found) {
        throw std::invalid_argument(Format("there is no '{}' from '{}'", path, start.Path()));
    }
    return *found;
}

const Node& TopOf(const Node& node) {
    const Ref<Node> above = node.FindPath("..");
    return above ? TopOf(*above) : node;
}

}  // namespace

const Type& ClassNamedBy(std::string_view word) {
    const std::string_view name = Split(word, '#').first;
    const Type* const type = Registry::Find(name);
    if (type == nullptr) {
        throw std::invalid_argument(Format("there is no class named '{}'", name));
    }
    return *type;
}

Component* FindNamedComponent(const Node& node, std::string_view word) {
    const Type& type = ClassNamedBy(word);
    const std::string_view ordinal = Split(word, '#').second;
    // Only components of exactly this class count, not those of derived classes. For "Call#2"
    // `remaining` falls from 2 to 1 at the first Call and to 0 at the second, which is returned.
    // An ordinal of 0 finds nothing.
    int remaining = ordinal.empty() ? 1 : Parse<int>(ordinal);
    for (const auto& component : node.Components()) {
        if (&component->GetType() == &type && --remaining == 0) {
            return component.get();
        }
    }
    return nullptr;
}

void FieldReader::Read(Value value, const Document& document) const {
    document.Blame([&] {
        switch (value.GetKind()) {
            case Kind::Reference: return value.SetObject(ReadReference(value.GetType().element(), document));
            case Kind::Record: return ReadRecord(value, document);
            case Kind::Optional:
                // An empty value clears the optional. Otherwise an element is made only when there
                // is none, so a record already held is merged with, not replaced.
                if (document.shape == Shape::Null) {
                    return value.Reset(0);
                }
                if (value.Size() == 0) {
                    value.Reset(1);
                }
                return Read(value.At(0), document);
            case Kind::List:
            case Kind::Array:
            case Kind::Dictionary: return ReadElements(value, document);
            default: return value.Parse(document.Scalar());
        }
    });
}

void FieldReader::ReadFields(Value record, const Document& document,
                             std::initializer_list<std::string_view> ignored) const {
    for (const Document& entry : document.Map()) {
        if (std::ranges::find(ignored, entry.key) == ignored.end()) {
            content.Attempt(entry, [&] { ReadField(record, entry); });
        }
    }
}

void FieldReader::ReadField(Value record, const Document& entry) const {
    const Field* const field = record.GetType().FindField(entry.key);
    if (field == nullptr) {
        entry.Fail(Format("{} has no such field", record.GetType().name));
    }
    ReadInto(record, *field, entry);
}

void FieldReader::ReadInto(Value record, const Field& field, const Document& document) const {
    // `scratch` has to live until the commit, since `opened` may refer to it. The range is checked
    // first, so a refused number never reaches `Commit`.
    Box scratch;
    const Value opened = field.Open(record, scratch);
    Read(opened, document);
    CheckRange(field, opened, document);
    document.Blame([&] { field.Commit(record, opened); });
}

void FieldReader::CheckRange(const Field& field, Value value, const Document& document) {
    const auto* const least = field.Attribute<AtLeast>();
    const bool mustBePositive = field.Attribute<AboveZero>() != nullptr;
    if (least == nullptr && !mustBePositive) {
        return;
    }
    const double number = value.GetKind() == Kind::Real ? value.GetReal() : static_cast<double>(value.GetInteger());
    // The negated comparison also refuses NaN, for which `>=` is false.
    if (least != nullptr && !(number >= least->least)) {
        document.Fail(Format("{} is below the least it may be, {}", document.text, least->least));
    }
    if (mustBePositive && !(number > 0)) {
        document.Fail(Format("{} must be above 0", document.text));
    }
}

void FieldReader::ReadRecord(Value record, const Document& document) const {
    const auto& fields = record.GetType().fields;
    // An action has its own form, so it is taken out first. Other records may be written as text,
    // as a map that touches only the fields it names, or as a list by position: two values for a
    // type with three fields set the first two and leave the third. An empty value changes
    // nothing.
    if (&record.GetType() == &TypeOf<Action>()) {
        ReadAction(record.As<Action>(), document);
    } else if (document.shape == Shape::Scalar) {
        record.Parse(document.text);
    } else if (document.shape != Shape::Sequence) {
        ReadFields(record, document);
    } else if (document.items.size() > fields.size()) {
        document.Fail(Format("a {} has only {} values", record.GetType().name, fields.size()));
    } else {
        for (std::size_t i = 0; i < document.items.size(); ++i) {
            ReadInto(record, *fields[i], document.items[i]);
        }
    }
}

void FieldReader::ReadElements(Value container, const Document& document) const {
    if (container.GetKind() == Kind::Dictionary) {
        // Old entries are dropped, so a dictionary is replaced as a list is. Each key is parsed as
        // the key type, and a bad one is reported at its own entry.
        container.Reset(0);
        for (const Document& entry : document.Map()) {
            const Box key(container.GetType().key());
            entry.Blame([&] { key.View().Parse(entry.key); });
            Read(container.Insert(key.View()), entry);
        }
        return;
    }
    const std::vector<Document>& items = document.Sequence();
    container.Reset(items.size());
    // Compared after the reset, because a fixed array keeps its own size: three items for an array
    // of two fail here with "expected 2 values".
    if (container.Size() != items.size()) {
        document.Fail(Format("expected {} values", container.Size()));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        Read(container.At(i), items[i]);
    }
}

void FieldReader::ReadAction(Action& action, const Document& document) const {
    const Document* const target = document.Find("target");
    const Document* const call = document.Find("call");
    const Document* const argument = document.Find("argument");
    // The count catches unknown keys: 'call', 'target' and a stray third key make 3 items where 1
    // + 1 + 0 = 2 are expected. A value that is not a map fails too, as `Find` then gives null.
    if (call == nullptr || document.items.size() != 1U + (target != nullptr) + (argument != nullptr)) {
        document.Fail("an action has a 'call', and perhaps a 'target' and an 'argument'");
    }
    const auto [className, methodName] = Split(call->Scalar(), '.');
    const Type& wanted = ClassNamedBy(className);
    // Without a target the action goes to the node being read if that is of the class, or else to
    // the first such component on it.
    action.target = target != nullptr ? ReadReference(wanted, *target) : &Narrow(Locate("."), wanted);
    action.method = methodName;

    // Methods are looked up on the target's actual type, which may be derived from the class
    // named. An argument needs a method with one parameter; without an argument, one parameter or
    // none will do.
    const Type& type = action.target->GetType();
    const Method* const withArgument = type.FindMethod(methodName, 1);
    if (withArgument == nullptr && (argument != nullptr || type.FindMethod(methodName, 0) == nullptr)) {
        call->Fail(Format("{} has no method {} that fits", type.name, methodName));
    }
    if (argument != nullptr) {
        // Reading into a throwaway box of the parameter's type proves that the argument fits. What
        // is stored is its text, or for a reference the object found.
        const Box checked(withArgument->parameters.front()());
        Read(checked.View(), *argument);
        const bool isObject = checked.View().GetKind() == Kind::Reference;
        action.argument = isObject ? "" : argument->Scalar();
        action.objectArgument = isObject ? checked.View().GetObject() : nullptr;
    }
}

Object* FieldReader::ReadReference(const Type& wanted, const Document& document) const {
    if (document.shape == Shape::Null) {
        return nullptr;
    }
    if (document.shape == Shape::Map) {
        return &content.LoadAsset("", document, nullptr, &wanted);
    }
    // "menu#Panel@Button" is the Button on the node Panel inside the content "menu". Splitting at
    // '@' first lets the component word keep a '#' of its own, as in "Door@Call#2".
    const auto [path, word] = Split(document.Scalar(), '@');
    Object* object = &Locate(path);
    if (!word.empty()) {
        const auto* const node = dynamic_cast<Node*>(object);
        object = node != nullptr ? FindNamedComponent(*node, word) : nullptr;
        if (object == nullptr) {
            document.Fail(Format("'{}' has no {}", path, word));
        }
    }
    return &Narrow(*object, wanted);
}

Object& FieldReader::Locate(std::string_view path) const {
    // A lower-case first letter marks the name of content, anything else a path among nodes. The
    // cast is needed because `islower` is undefined for most negative values.
    if (!path.empty() && std::islower(static_cast<unsigned char>(path.front())) != 0) {
        const auto [name, inner] = Split(path, '#');
        return inner.empty() ? content.LoadObject(std::string(name))
                             : Follow(content.Load<Node>(std::string(name)), inner);
    }
    if (!here) {
        throw std::invalid_argument(Format("'{}' is a node path, but an asset can refer only to other content", path));
    }
    // "//Door" is looked for from the top of the tree, and must fit exactly one node, or the
    // reference would be ambiguous.
    if (path.starts_with("//")) {
        const std::vector<Ref<Node>> found = TopOf(*here).FindAllByPathEnd(path.substr(2));
        if (found.size() != 1) {
            throw std::invalid_argument(Format("'{}' fits {} nodes, not one", path, found.size()));
        }
        return *found.front();
    }
    return path.starts_with("~/") ? Follow(*fileRoot, path.substr(2)) : Follow(*here, path);
}

}  // namespace Engine
