#pragma once

namespace Cassette {

/// A persistent that checks itself once it is loaded. It may rely on those before it in the list.
class Validatable {
public:
    virtual ~Validatable() = default;
    virtual void OnPersistentLoadValidate() = 0;
};

}  // namespace Cassette
