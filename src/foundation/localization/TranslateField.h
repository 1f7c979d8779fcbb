#pragma once

namespace Redadaz {

/// Attribute of a text field that is written in English and holds its translation while another language is set.
struct TranslateField {};

}  // namespace Redadaz
