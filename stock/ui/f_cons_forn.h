#pragma once

// The supplier lookup lives with the payables windows; the stock windows and the others keep
// calling it by this name.

#include "payables/ui/f_cons_forn.h"

namespace tarvo::stock {

using payables::TF_consForn;

} // namespace tarvo::stock
