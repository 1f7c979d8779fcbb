#pragma once

// Only the interface may know a page, whatever the brackets.
#include <ui/framework/Page.h>
