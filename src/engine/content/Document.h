#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Something is wrong in content. Each line of the message begins with the file, the line and the field, and then says
/// what is wrong there.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message), lines{message} {}
    explicit ContentError(const std::vector<std::string>& lines);

    /// Each thing that is wrong, in the order found.
    const std::vector<std::string>& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
};

/// One value of a YAML file, which knows where it was written.
struct Document {
    enum class Shape { Null, Scalar, Sequence, Map };

    static Document Parse(const std::string& yaml, std::string_view fileName);

    /// The map's entry with this key, or null.
    const Document* Find(std::string_view entryKey) const;

    [[noreturn]] void Fail(std::string_view message) const;

    /// These fail unless the value has the shape asked for. An absent value counts as an empty sequence or map.
    const std::string& Scalar() const;
    const std::vector<Document>& Sequence() const;
    const std::vector<Document>& Map() const;

    /// Runs `work`, and reports what it throws as an error at this place, unless it has a place already.
    template <class Work>
    decltype(auto) Blame(Work&& work) const {
        try {
            return work();
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& failure) {
            Fail(failure.what());
        }
    }

    Shape shape = Shape::Null;
    /// The key that the value, or the sequence it is in, stands under.
    std::string key;
    std::string text;
    std::vector<Document> items;
    std::shared_ptr<const std::string> file;
    int line = 1;
};

}  // namespace Engine
