#pragma once

// The documents' cent-exact split is the framework's one (framework/core/rounding).

#include "framework/core/rounding.h"

namespace tarvo::invoicing {

using tarvo::RateiaCentavos;

} // namespace tarvo::invoicing
