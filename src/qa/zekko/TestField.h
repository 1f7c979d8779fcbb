#pragma once

#include "qa/zekko/Serialized.h"

namespace Zekko {

/// A public field of a testable component, overridden with a test value, and the value that it had before.
struct TestField {
    static void Describe(Engine::TypeBuilder<TestField>& type);

    TestField() = default;
    /// Keeps the field's current value as the one to put back.
    TestField(Engine::Ref<Engine::Component> owner, std::string name);

    Engine::Box GetTestValue() { return testValue.Get(FieldType()); }
    void SetTestValue(const Engine::Box& value) { testValue.Set(value); }
    Engine::Box GetOriginalValue() { return originalValue.Get(FieldType()); }
    void SetOriginalValue(const Engine::Box& value) { originalValue.Set(value); }

    /// Of the field at the end of the path. Throws when the component has no such public field.
    Engine::Box GetCurrentValue() const;
    void UpdateOriginalValue() { SetOriginalValue(GetCurrentValue()); }
    void UpdateTestValue() { SetTestValue(GetCurrentValue()); }
    void ApplyTestValue();
    void ApplyOriginalValue();
    TestField Clone() const { return *this; }

    bool isTestValueActive = false;
    Engine::Ref<Engine::Component> testable;
    /// A "." leads into a field of a record: "fool.coal".
    std::string fieldName;
    Core::SerializedItem originalValue;
    Core::SerializedItem testValue;

private:
    void Write(const Engine::Box& value) const;
    /// Of the field that the path ends in, or null when there is none.
    const Engine::Type* FieldType() const;
};

/// A saved set of test fields, applied again by its id.
struct TestFieldTemplate {
    static void Describe(Engine::TypeBuilder<TestFieldTemplate>& type);

    TestFieldTemplate() = default;
    TestFieldTemplate(std::string templateName, const std::vector<TestField>& fields);

    std::string id;
    std::string name;
    std::vector<TestField> testFields;
};

}  // namespace Zekko
