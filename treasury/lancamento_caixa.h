#pragma once

// The entries window's rules: a holder's entries after its last closing with their running
// balance, its statement lines after that closing, and the keyed entry's save and delete
// through the cash book's writer, with the audit row in the same transaction.

#include "framework/db/row_set.h"
#include "treasury/livro_caixa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct LancamentosCaixa {
    SaldoCaixa saldo;              // the entries after the last closing, each with VR_SALDO
    QDate dtUltFechto;             // the latest closing by DATA (null: never initialised)
    double saldoUltFechto = 0;
};
// `filtro` an event code, or empty for every event.
LancamentosCaixa ListaLancamentosCaixa(db::Database &db, int company, int codFil, int codPort,
                                       const QString &filtro = QString());

struct LinhaExtratoCaixa {
    QDateTime dtTransacao;
    QString idTrans;
    QString descTrans;
    QString valorTrans;
    QString debCred;
    bool conciliada = false; // FLAG "S" in a batch
    qint64 seqExt = 0;       // the line's own key
    QVariant idConc;         // the batch, null when none
};
// The holder's statement lines dated after its last closing (all of them without one).
QList<LinhaExtratoCaixa> LinhasExtratoCaixa(db::Database &db, int company, int codFil,
                                            int codPort);

// An entry as the maintenance page keys it; the direction comes from the event.
struct LancamentoManual {
    int codFil = 0;
    int codPort = 0;
    QString codCta;
    QDate data;
    double vrMovim = 0;
    QString historico;
    QVariant idExtrato;
    int codPortCp = 0; // with double entry on: the counterpart holder and its event
    QString codCtaCp;
    QString historicoCp;
    QString usuarioCad; // the keying user's nickname; empty: the audit's name
};

// The first refusal of saving the entry before anything is read under a lock, or empty: no
// holder, no amount, half a counterpart, an event that is not the company's in the entry's
// branch, a counterpart event not of the counterpart holder's branch.
QString RecusaLancamentoManual(db::Database &db, int company, const LancamentoManual &l,
                               bool partidaDobrada);

// Writes a new entry (`seq` empty; with double entry on and a counterpart, its mirror) or
// changes one, the direction copied from the event on every save; then the audit row
// ("SALVAR", a change only) in the same transaction. Returns the entry's SEQ.
int GravaLancamentoManual(db::Database &db, int company, const LancamentoManual &l,
                          std::optional<int> seq, bool partidaDobrada, const QString &usuario);

// The boleto instalments an integrated entry's settlement paid (its COD_BAIXA), each once: TIPO,
// TITULO, PARCELA, BOLID, VR_PAGO, JUROS, DESCONTO and the boleto's SEUNUMERO.
db::RowSet DetalheLancamentoBoleto(db::Database &db, int company, const QString &codBaixa);

// Deletes the entry and its mirror with the "EXCLUIR" audit row, in one transaction.
void ExcluiLancamentoManual(db::Database &db, int company, int seq, const QString &usuario);

} // namespace tarvo::treasury
