/*
 * Overrides one field of a component, named by a dotted path, with a test value and later puts the
 * original back. Both directions go through Write, which checks that the component still exists
 * and then walks the path with WriteAt. Reading walks the same path with Locate.
 */
#include "qa/zekko/TestField.h"

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"

namespace Zekko {

using namespace Engine;

namespace {

/// The public field at the end of a dotted path, and the value that holds it.
std::pair<const Field*, Value> Locate(Value owner, std::string_view path, std::vector<Box>& scratch) {
    // For "stats.speed" the first round opens stats and leaves "speed", and the second returns the
    // field speed with the opened stats as its holder.
    while (true) {
        const std::size_t dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        const Field* field = owner.GetType().FindField(name);
        if (field == nullptr || !field->IsPublic()) {
            throw std::invalid_argument(Format("{} has no public field {}", owner.GetType().name, name));
        }
        if (dot == std::string_view::npos) {
            return {field, owner};
        }
        // The returned holder may view a box in scratch, so the caller must keep scratch alive
        // while using it.
        Box& opened = scratch.emplace_back();
        owner = field->Open(owner, opened);
        path.remove_prefix(dot + 1);
    }
}

/// Walks the whole path, so that a field inside a record is written where it is read from.
void WriteAt(Value owner, std::string_view path, const Box& value) {
    const std::size_t dot = path.find('.');
    const std::string_view name = path.substr(0, dot);
    const Field* field = owner.GetType().FindField(name);
    // Each step of the path must be writable, which Locate does not ask, so a field can be
    // readable here and still refuse a write.
    if (field == nullptr || !field->IsPublic() || !field->IsWritable()) {
        throw std::invalid_argument(Format("{} has no public field {}", owner.GetType().name, name));
    }
    if (dot != std::string_view::npos) {
        Box scratch;
        const Value inner = field->Open(owner, scratch);
        WriteAt(inner, path.substr(dot + 1), value);
        // Runs after the inner write, from the inside out: for "a.b.c", c is set, then b is
        // committed into a, and a into the owner. If the inner write throws, no commit follows.
        field->Commit(owner, inner);
        return;
    }
    // The types must be identical. Nothing is converted, so an int is refused for a float field.
    if (value && &value.View().GetType() != &field->type()) {
        throw std::invalid_argument(Format("{} is no {}", name, value.View().GetType().name));
    }
    // An empty box writes the default of the field's type.
    field->Set(owner, value ? value.View() : Box(field->type()).View());
}

}  // namespace

void TestField::Describe(TypeBuilder<TestField>& type) {
    type.Field("isTestValueActive", &TestField::isTestValueActive)
        .Field("testable", &TestField::testable)
        .Field("fieldName", &TestField::fieldName)
        .Field("originalValue", &TestField::originalValue)
        .Field("testValue", &TestField::testValue);
}

TestField::TestField(Ref<Component> owner, std::string name) : testable(owner), fieldName(std::move(name)) {
    UpdateOriginalValue();
}

Box TestField::GetCurrentValue() const {
    if (!testable) {
        throw std::runtime_error(fieldName + ": its component is gone");
    }
    // Read through the whole path, as it is written, so that the value put back is of the field's own type.
    std::vector<Box> scratch;
    const auto [field, owner] = Locate(Value::Of(*testable), fieldName, scratch);
    return field->Get(owner);
}

void TestField::Write(const Box& value) const {
    if (!testable) {
        throw std::runtime_error(fieldName + ": its component is gone");
    }
    WriteAt(Value::Of(*testable), fieldName, value);
}

// Learns the type by reading the value, so a lost component or a wrong path gives null rather than
// an exception.
const Type* TestField::FieldType() const {
    try {
        const Box current = GetCurrentValue();
        return &current.View().GetType();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TestField::ApplyTestValue() {
    // The flag changes only once the write has succeeded, so a throw leaves it telling the former
    // state. ApplyOriginalValue keeps the same order.
    Write(GetTestValue());
    isTestValueActive = true;
}

void TestField::ApplyOriginalValue() {
    Write(GetOriginalValue());
    isTestValueActive = false;
}

void TestFieldTemplate::Describe(TypeBuilder<TestFieldTemplate>& type) {
    type.Field("id", &TestFieldTemplate::id)
        .Field("name", &TestFieldTemplate::name)
        .Field("testFields", &TestFieldTemplate::testFields);
}

// The id is drawn anew at each construction and does not depend on the name, so templates may
// share a name.
TestFieldTemplate::TestFieldTemplate(std::string templateName, const std::vector<TestField>& fields)
    : id(Core::RandomString(10)), name(std::move(templateName)) {
    for (const TestField& field : fields) {
        testFields.push_back(field.Clone());
    }
}

}  // namespace Zekko
