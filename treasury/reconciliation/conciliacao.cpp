#include "treasury/reconciliation/conciliacao.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::treasury {

namespace {

struct Marca {
    const char16_t *tabela;
    const char16_t *chave;
    const char16_t *flag;
    const char16_t *rotulo; // what the messages name the row by
    const char16_t *naoPertence;
    const char16_t *jaConciliado;
};
constexpr Marca kLancamento{u"CX_MOVIMENTO",
                            u"SEQ",
                            u"FLAG_CONCILIACAO",
                            u"SEQ",
                            u"O lançamento %1 não pertence ao portador %2!",
                            u"O lançamento %1 já está conciliado!"};
constexpr Marca kTransacao{u"CX_EXTRATO",
                           u"SEQ_EXT",
                           u"FLAG",
                           u"ID_TRANS",
                           u"A transação %1 do extrato não pertence ao portador %2!",
                           u"A transação %1 do extrato já está conciliada!"};

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// Locks the rows in key order and refuses one missing from the holder or already reconciled.
void confere(db::Database &db, const LoteConciliacao &lote, const Marca &m, QList<qint64> chaves)
{
    std::sort(chaves.begin(), chaves.end());
    for (const qint64 chave : chaves) {
        QSqlQuery q = db::lockRows(
            db,
            u"SELECT %1, %4 FROM %2 WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ? AND %3 = ?"_s
                .arg(s(m.flag), s(m.tabela), s(m.chave), s(m.rotulo)),
            {lote.codEmp, lote.codFil, lote.codPort, chave});
        if (!q.next())
            throw Error(s(m.naoPertence).arg(chave).arg(lote.codPort));
        if (q.value(0).toString().trimmed() == u"S"_s)
            throw Error(s(m.jaConciliado).arg(q.value(1).toString().trimmed()));
    }
}

void marca(db::Database &db, const LoteConciliacao &lote, const Marca &m,
           const QList<qint64> &chaves, qint64 idConc)
{
    for (const qint64 chave : chaves) {
        QSqlQuery q = db.exec(u"UPDATE %1 SET %2 = 'S', ID_CONC = ? WHERE COD_EMP = ? AND"
                              " COD_FIL = ? AND COD_PORT = ? AND %3 = ? AND COALESCE(%2, 'N') <>"
                              " 'S'"_s.arg(s(m.tabela), s(m.flag), s(m.chave)),
                              {idConc, lote.codEmp, lote.codFil, lote.codPort, chave});
        if (q.numRowsAffected() != 1)
            throw Error(s(m.jaConciliado).arg(chave));
    }
}

} // namespace

qint64 GravaConciliacao(db::Database &db, const LoteConciliacao &lote)
{
    if (lote.lancamentos.isEmpty() && lote.transacoes.isEmpty())
        throw Error(u"Nenhum lançamento ou transação selecionado para conciliar!"_s);
    qint64 idConc = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        confere(db, lote, kLancamento, lote.lancamentos);
        confere(db, lote, kTransacao, lote.transacoes);
        db::lockCounter(db, u"CX_CONCILIACAO"_s);
        idConc = db::nextCounterValueAboveQuery(db, u"CX_CONCILIACAO"_s, QString(),
                                                u"SELECT MAX(ID_CONC) FROM CX_CONCILIACAO"_s);
        db.exec(
            u"INSERT INTO CX_CONCILIACAO (ID_CONC, USUARIO_CONC, DT_HR_CONC) VALUES (?, ?, ?)"_s,
            {idConc, lote.usuario, db::DataHoraServidor(db)});
        marca(db, lote, kLancamento, lote.lancamentos, idConc);
        marca(db, lote, kTransacao, lote.transacoes, idConc);
        tx.commit();
    });
    return idConc;
}

} // namespace tarvo::treasury
