#pragma once

// A step of a settlement writer: its failure becomes the step's message followed by the
// failure's own text, and a failure already worded by an inner step passes on as it is, so
// that a message is never given twice.

#include "framework/core/errors.h"

#include <QString>

namespace tarvo::receivables {

class ErroPassoBaixa : public Error {
public:
    using Error::Error;
};

template <typename F> auto passoBaixa(const QString &mensagem, F &&f)
{
    try {
        return f();
    } catch (const ErroPassoBaixa &) {
        throw;
    } catch (const std::exception &e) {
        throw ErroPassoBaixa(mensagem + errorMessage(e));
    }
}

} // namespace tarvo::receivables
