#pragma once

// Reversing ("estorno") a payables settlement: the batch that last settled an instalment is
// undone in one transaction. The batch rows are taken with db::lockRows first, so a second clerk
// reversing the same batch waits and then finds nothing to reverse. Checked before anything is
// written: the batch exists, every cash movement it wrote (counterparts too) lies after its
// holder's last closing, and no remainder instalment of a partial row has been paid since.
// Written: the cancellation records of every title and instalment under one ID_CANC_BX, the
// copies of the batch rows, every instalment's interest and discount titles reversed, the unpaid
// remainders deleted, the cheques freed with their links gone, the batch rows and its cash
// movements deleted, and every instalment and title reopened (each title with its own flag).
// Messages are the caller's to show once this returns or throws.

#include "framework/core/errors.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

// A reversal that was refused: nothing was written.
class BaixaPagarNaoCancelada : public Error {
public:
    using Error::Error;
};

// The instalment whose last batch is reversed, and who reverses it and why.
struct CancelamentoBaixaPagar {
    int company = 0;
    int user = 0;        // COD_USER: the reversal right is checked again
    QString usuario;     // the user's name on the cancellation records
    QString justificativa; // 15 to 80 characters, trimmed
    int titulo = 0;
    QString tipo;
    int parcela = 0;
    int codForn = 0;
};

struct ResultadoCancelamentoPagar {
    int lote = 0;
    int idCanc = 0;
};

// The refusal of a justification outside 15 to 80 characters (trimmed), or empty.
QString RecusaJustificativaCancelamentoCP(const QString &justificativa);

// The batch that last settled the instalment in the company; 0 when none did.
int LoteDaParcelaCP(db::Database &db, int company, int titulo, const QString &tipo, int parcela,
                    int codForn);

// The reversal right: a hidden routine of its own in "Contas a Pagar" menu 1 (item 7 of that
// menu is the payments assistant, whose holders must not reverse settlements by it).
inline constexpr int kMenuEstornoBaixaCP = 1;
inline constexpr int kItemEstornoBaixaCP = 12;
QString DescricaoEstornoBaixaCP(); // "Estorno de Baixa - C.P"

// Whether the user holds the reversal right in the company (product 1, hidden row).
bool PodeCancelarBaixaPagar(db::Database &db, int company, int user);

// Throws BaixaPagarNaoCancelada for a refusal, tarvo::Error for a failure (rolled back).
ResultadoCancelamentoPagar CancelaBaixaPagar(db::Database &db, const CancelamentoBaixaPagar &c);

} // namespace tarvo::payables
