#pragma once

// Registers the server routines of the order commission and kit rules.

namespace tarvo::sales {

void registerRegrasPedidoRoutines();

} // namespace tarvo::sales
