/*
 * Records reconciliation batches and proposes pairs for the automatic run. A batch is checked row
 * by row under locks, numbered, inserted into CX_CONCILIACAO and then marked on its entries and
 * statement lines, all inside one transaction. The automatic path reads candidate pairs in a fixed
 * order, thins them so that no entry is used twice, and sends each survivor through the same batch
 * writer. The order of the candidate query therefore decides which pairs are made.
 */
#include "treasury/reconciliation/conciliacao.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/livro_caixa.h"

#include <QSqlQuery>

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::treasury {

namespace {

// Names that let confere and marca serve both tables with one SQL text. In naoPertence %1 is the
// row and %2 the holder; jaConciliado takes the row alone.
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
// Rows are found by SEQ_EXT because two lines of a holder may share one ID_TRANS; the identifier
// is read only to name the line in a refusal.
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
    // Overlapping batches then queue instead of deadlocking: {2, 1} and {1, 2} both lock row 1
    // first. The list is a copy, so the caller's order is untouched.
    std::sort(chaves.begin(), chaves.end());
    for (const qint64 chave : chaves) {
        QSqlQuery q = db::lockRows(
            db,
            u"SELECT %1, %4 FROM %2 WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ? AND %3 = ?"_s
                .arg(s(m.flag), s(m.tabela), s(m.chave), s(m.rotulo)),
            {lote.codEmp, lote.codFil, lote.codPort, chave});
        // An unknown key and another holder's row look the same here. With no row to read a label
        // from, the message uses the key.
        if (!q.next())
            throw Error(s(m.naoPertence).arg(chave).arg(lote.codPort));
        // A NULL flag reads as empty text and so counts as pending.
        if (q.value(0).toString().trimmed() == u"S"_s)
            throw Error(s(m.jaConciliado).arg(q.value(1).toString().trimmed()));
    }
}

void marca(db::Database &db, const LoteConciliacao &lote, const Marca &m,
           const QList<qint64> &chaves, qint64 idConc)
{
    for (const qint64 chave : chaves) {
        // The flag is tested again in the UPDATE. A key listed twice passes confere both times,
        // but its second UPDATE changes no row and the whole batch is refused.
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
        // Opened inside the retried body, so another attempt repeats the locks and checks and
        // takes its number afresh.
        db::Transaction tx(db);
        confere(db, lote, kLancamento, lote.lancamentos);
        confere(db, lote, kTransacao, lote.transacoes);
        // Taken after the row checks, so a refused batch never holds the counter. With 7 as the
        // highest recorded number, the next batch cannot be numbered below 8.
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

QList<ParConciliacao> CandidatosConciliacaoAutomatica(db::Database &db,
                                                      const FiltroConciliacao &f)
{
    // The numeric amount of the line against the entry's; the day is compared here, as entries
    // written by settlements may carry a time.
    QString sql = u"SELECT E.SEQ_EXT, E.ID_TRANS, M.SEQ, M.TIPO_MOVTO, M.DEB_CRED, M.VR_MOVIM,"
                  " E.DT_TRANSACAO, M.DATA FROM CX_EXTRATO E JOIN CX_MOVIMENTO M ON"
                  " M.COD_EMP = E.COD_EMP AND M.COD_PORT = E.COD_PORT AND M.DEB_CRED ="
                  " E.DEB_CRED AND M.VR_MOVIM = ABS(E.VR_TRANS) WHERE E.COD_EMP = ? AND"
                  " E.COD_FIL = ? AND E.COD_PORT = ? AND COALESCE(M.FLAG_CONCILIACAO, 'N') = 'N'"
                  " AND COALESCE(E.FLAG, 'N') = 'N' AND E.SEQ_EXT IS NOT NULL"_s;
    QVariantList params{f.codEmp, f.codFil, f.codPort};
    if (!f.codCta.trimmed().isEmpty()) {
        sql += u" AND M.COD_CTA = ?"_s;
        params << f.codCta.trimmed();
    }
    // VALOR_TRANS sorts as the bank's text, so "100,00" comes before "100.00".
    // ParesConciliacaoAutomatica relies on this order, which puts the lowest SEQ first among a
    // line's entries.
    sql += u" ORDER BY E.VALOR_TRANS, E.ID_TRANS, M.SEQ"_s;
    const auto fechamento = FechamentoPortador(db, f.codEmp, f.codFil, f.codPort);
    QSqlQuery q = db.exec(sql, params);
    QList<ParConciliacao> out;
    while (q.next()) {
        // Whole days are compared. With a closing on 31/10, a line of 31/10 is dropped and one of
        // 01/11 stays; a holder never closed has no lower limit.
        const QDate dia = db::toDateTime(q.value(6)).date();
        if (dia != db::toDateTime(q.value(7)).date() || (fechamento && dia <= fechamento->data))
            continue;
        ParConciliacao p;
        p.seqExt = q.value(0).toLongLong();
        p.idTrans = q.value(1).toString().trimmed();
        p.seq = q.value(2).toInt();
        p.tipoMovto = q.value(3).toString().trimmed();
        p.debCred = q.value(4).toString().trimmed();
        // Rounded rather than cut, since a double may fall just under the exact amount; 250.00
        // becomes 2500000.
        p.valor = std::llround(q.value(5).toDouble() * 10000.0);
        out << p;
    }
    return out;
}

QList<ParConciliacao> ParesConciliacaoAutomatica(const QList<ParConciliacao> &candidatos)
{
    QList<ParConciliacao> pares;
    qint64 ultimaLinha = 0;
    int ultimoLancamento = 0;
    QSet<int> tomados;
    for (const ParConciliacao &p : candidatos) {
        if (p.seqExt == ultimaLinha)
            continue;
        ultimaLinha = p.seqExt;
        if (p.seq == ultimoLancamento || tomados.contains(p.seq))
            continue;
        ultimoLancamento = p.seq;
        tomados.insert(p.seq);
        pares << p;
    }
    return pares;
}

jobs::JobOutcome GravaParesConciliacao(db::Database &db, const FiltroConciliacao &f,
                                       const QList<ParConciliacao> &pares, const QString &usuario,
                                       int &gravados)
{
    gravados = 0;
    jobs::Job job;
    job.titulo = u"Conciliação automática"_s;
    job.banco = &db;
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setMaximum(int(pares.size()));
        for (const ParConciliacao &p : pares) {
            // Cancelling is only possible between pairs, never halfway through a batch.
            controle.checkCancel();
            controle.setStatus(u"Conciliando a transação %1"_s.arg(p.idTrans));
            GravaConciliacao(banco, {.codEmp = f.codEmp,
                                     .codFil = f.codFil,
                                     .codPort = f.codPort,
                                     .lancamentos = {p.seq},
                                     .transacoes = {p.seqExt},
                                     .usuario = usuario});
            // Reached only once the batch is recorded, so a pair that throws is not counted.
            ++gravados;
            controle.advance();
        }
    };
    return jobs::runJob(job);
}

} // namespace tarvo::treasury
