#include "support/GameTest.h"

#include <sstream>

#include "drive/Script.h"

std::string GameTest::Play(const std::string& script) {
    std::istringstream lines(script);
    std::ostringstream output;
    Drive::RunScript(*this, lines, "script", output);
    return output.str();
}
