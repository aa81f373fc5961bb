#pragma once

// Daycoval boletos on the Itau model: the bank values the engine creates for cobDaycovalItau.
// Its boleto fields and its 400-position files are completed by the Daycoval layout.

#include "collection/engine/ry_banco_class.h"

namespace tarvo::collection::engine {

class TRyBancoDaycovalItau : public TRyBancoClass {
public:
    explicit TRyBancoDaycovalItau(TRyBanco &banco);
};

} // namespace tarvo::collection::engine
