/*
 * Gives the text of the macro `ULVARO_VERSION` as a view.
 */
#include "engine/base/Version.h"

std::string_view Engine::Version() {
    return ULVARO_VERSION;
}
