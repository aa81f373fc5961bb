#pragma once

// The checks of an ECF reduction Z (NF_TOTECF row) before it is saved, in the order the clerk
// sees them. They read the database but change nothing and ask nothing: the window shows the
// refusal, or asks the question and saves on Yes.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct RecusaReducaoZ {
    QString mensagem;
    QString campo;    // the column whose control takes the focus
    QString tipo;     // "I" information, "E" error
};

struct VerificacaoReducaoZ {
    std::optional<RecusaReducaoZ> recusa;
    // Asked (Yes the default) when every check passed but the accumulated total differs; No puts
    // the focus on VLR_TOTAL.
    QString pergunta;
};

// The row's columns by name (COD_EMP, COD_FIL, COD_CXA, DATA, the counters and amounts). An
// edited row passes its key as read (COD_FIL, COD_CXA, DATA in `chaveOriginal`), so that it is
// not taken for a duplicate of itself; a new row passes an empty map.
VerificacaoReducaoZ VerificaReducaoZ(db::Database &db, const QVariantMap &row,
                                     const QVariantMap &chaveOriginal = {});

// Whether the company already has a reduction of that branch, register and day (the date
// field's exit check, and the save's).
bool ReducaoZJaLancada(db::Database &db, int company, int branch, int cashRegister,
                       const QDate &day);

} // namespace tarvo::invoicing
