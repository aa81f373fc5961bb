#pragma once

// A step of a settlement writer: its failure becomes the step's message followed by the
// failure's own text, and a failure already worded by an inner step passes on as it is, so
// that a message is never given twice. A lost race with another workstation passes on untouched,
// so that the settlement's retry sees it.

#include "framework/core/errors.h"
#include "framework/db/db_error.h"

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
        if (db::isTransientConflict(e))
            throw;
        throw ErroPassoBaixa(mensagem + errorMessage(e));
    }
}

} // namespace tarvo::receivables
