/*
 * Passes the script on, with this test itself as the driver.
 */
#include "support/GameTest.h"

#include "drive/Script.h"

std::string GameTest::Play(const std::string& script) {
    return Drive::RunScript(*this, script);
}
