#pragma once

#include "engine/content/ContentLibrary.h"
#include "engine/reflection/Value.h"

namespace Engine {

struct Action;

/// Lays what a document says over a described value: records are merged, lists replaced and references looked up.
class FieldReader {
public:
    /// Paths start from `here`, and those that begin with "~" from `fileRoot`. An asset has neither.
    explicit FieldReader(ContentLibrary& content, Ref<Node> here = {}, Ref<Node> fileRoot = {})
        : content(content), here(here), fileRoot(fileRoot) {}

    void Read(Value value, const Document& document) const;
    /// Reads a map whose keys are the record's fields, apart from those in `ignored`.
    void ReadFields(Value record, const Document& document, std::initializer_list<std::string_view> ignored = {}) const;
    /// Reads one map entry into the field that its key names.
    void ReadField(Value record, const Document& entry) const;

private:
    void ReadInto(Value record, const Field& field, const Document& document) const;
    /// Refuses a number outside the range that the field's attributes give.
    static void CheckRange(const Field& field, Value value, const Document& document);
    void ReadRecord(Value record, const Document& document) const;
    void ReadElements(Value container, const Document& document) const;
    void ReadAction(Action& action, const Document& document) const;
    Object* ReadReference(const Type& wanted, const Document& document) const;
    Object& Locate(std::string_view path) const;

    ContentLibrary& content;
    Ref<Node> here;
    Ref<Node> fileRoot;
};

/// The component that a word such as "Button", or "Call#2" for the second of its class, names on a node; or null.
Component* FindNamedComponent(const Node& node, std::string_view word);

/// The class that such a word names. Throws when there is none.
const Type& ClassNamedBy(std::string_view word);

}  // namespace Engine
