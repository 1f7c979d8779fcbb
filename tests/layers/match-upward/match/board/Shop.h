#pragma once

// A game on the board knows no shop: what it must tell the economy goes through an interface.
#include "economy/shop/PurchaseManager.h"
