#pragma once
#include "left/Tock.h"
