#pragma once

// The batch receipt of a returning load: several instalments of its documents paid together
// (LG_RECEBIMENTO_PARCELAS under one LOTE, with its LG_RECEBIMENTO_PAGTO payments), the checks
// before the save and the save itself, in one transaction with the documents' occurrence.

#include "logistics/evento_romaneio.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The save's checks, in the window's order, on the batch as it stands: a row paid before
// 01/01/2000 or without date ("Não há data de pagamento para o título " + number), no payment
// ("Não há forma de pagamento para este Título"), no occurrence ("Informe a Ocorrência"), the
// settlement kinds, the payments' dates, and an occurrence that is a return ("Não é permitido
// a ocorrência ser Devolução"). The message, or an empty text.
QString ConfereRecebimentoLote(db::Database &db, int company,
                               const QList<RecebimentoParcela> &recebimentos,
                               const QList<PagamentoRecebimento> &pagamentos,
                               const QVariant &codOrm);

// Saves the batch in one transaction, after the load is taken with lockRows (a load settled
// meanwhile throws "Romaneio baixado pelo processo automático"): a batch saved before loses
// its stored rows and payments, then rows and payments are written (GravaBaixaLoteRomaneio) in
// cents, the payments stamped with `usuario`, and every row's load document gets the
// occurrence and complement (upper case, cut to 50). A document no longer on the load throws.
// Throws tarvo::Error with nothing written. Returns the batch number.
int GravaRecebimentoLoteRomaneio(db::Database &db, int company, int romId,
                                 QList<RecebimentoParcela> &recebimentos,
                                 QList<PagamentoRecebimento> pagamentos, const QVariant &codOrm,
                                 const QString &complemento, const QString &usuario);

} // namespace tarvo::logistics
