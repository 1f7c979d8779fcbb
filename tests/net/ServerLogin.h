#pragma once

#include <string>

/// The port of the server that the test fixture started, whose folder `ULVARO_TEST_SERVER` names.
unsigned short ServerPort();

/// A fresh player's token from that server, under a device id that starts with `prefix`.
std::string NewToken(const std::string& prefix = "link-test-");
