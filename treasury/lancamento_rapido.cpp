/*
 * Lists the quick entries of one holder with their running balances, and saves or deletes one of
 * them. The list joins two sources by SEQ: the balance walk, and a query that returns the holder's
 * entries whether or not the walk covers them. Both writes run in a retried transaction where the
 * cash book's writer and the audit row come before the commit.
 */
#include "treasury/lancamento_rapido.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

const QString kRotina = u"UF_frmCXLancamentos2"_s;

// Builds "COLUMN: value|" pairs in column order; a missing row gives an empty image.
QString imagemMovimento(db::Database &db, int company, int seq)
{
    QSqlQuery q = db.exec(u"SELECT * FROM CX_MOVIMENTO WHERE COD_EMP = ? AND SEQ = ?"_s,
                          {company, seq});
    if (!q.next())
        return {};
    QString image;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        image += r.fieldName(i).toUpper() + u": "_s + (v.isNull() ? QString() : v.toString())
                 + u"|"_s;
    }
    return image;
}

} // namespace

LancamentosRapidos ListaLancamentosRapidos(db::Database &db, int company, int codFil, int codPort)
{
    LancamentosRapidos out;
    // One walk with no event filter supplies the balances, instead of one calculation per entry.
    const SaldoCaixa walk = CalculaSaldoCaixa(db, company, codFil, codPort, QDate(), QDate());
    // Keyed by SEQ because the walk and the query below need not return the same rows: an entry
    // the walk leaves out gets 0 from the lookup's default.
    QHash<int, double> saldos;
    for (const LinhaSaldoCaixa &l : walk.linhas)
        saldos.insert(l.seq, l.saldo);
    out.ultimoFechamento = FechamentoPortador(db, company, codFil, codPort);
    // When the walk has no lines, the balance it starts from is the current one.
    out.saldoAtual = walk.linhas.isEmpty() ? walk.saldoIni : walk.saldoFim;
    // The LEFT JOIN keeps an entry whose event is not registered in its branch; it is listed with
    // an empty description.
    QSqlQuery q = db.exec(
        u"SELECT M.SEQ, M.DATA, M.COD_CTA, C.DESCRICAO, M.DEB_CRED, M.HISTORICO, M.VR_MOVIM,"
        " M.TIPO_MOVTO FROM CX_MOVIMENTO M LEFT JOIN CX_CONTAS C ON C.COD_EMP = M.COD_EMP AND"
        " C.COD_FIL = M.COD_FIL AND C.COD_CTA = M.COD_CTA WHERE M.COD_EMP = ? AND M.COD_FIL = ?"
        " AND M.COD_PORT = ? ORDER BY M.DATA, M.SEQ"_s,
        {company, codFil, codPort});
    while (q.next()) {
        LinhaLancamentoRapido l;
        l.seq = q.value(0).toInt();
        l.data = q.value(1).toDateTime().date();
        l.codCta = q.value(2).toString().trimmed();
        l.descricaoConta = q.value(3).toString().trimmed();
        l.debCred = q.value(4).toString().trimmed();
        l.historico = q.value(5).toString().trimmed();
        l.vrMovim = q.value(6).toDouble();
        // A debit of 100.00 becomes -100.00; a direction other than "D" keeps the amount as
        // stored.
        l.valor = l.debCred == u"D"_s ? -l.vrMovim : l.vrMovim;
        l.saldo = saldos.value(l.seq, 0);
        l.tipoMovto = q.value(7).toString().trimmed();
        out.linhas << l;
    }
    return out;
}

// The direction in `m` goes to the writer as the caller set it, with no event lookup here, unlike
// GravaLancamentoManual.
int GravaLancamentoRapido(db::Database &db, const MovimentoCaixa &m, std::optional<int> seq,
                          const QString &usuario)
{
    // Checked before the transaction opens, so an overlong text costs no database work or retry.
    if (m.historico.size() > 50)
        throw Error(u"O campo Histórico aceita no máximo 50 caracteres."_s);
    int gravado = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (seq) {
            AlteraLancamentoCaixa(db, m.codEmp, *seq, m);
            gravado = *seq;
        } else {
            // Copied because `m` is const and a new entry is forced to "N"; a change hands over
            // the caller's tipoMovto untouched.
            MovimentoCaixa novo = m;
            novo.tipoMovto = u"N"_s;
            gravado = GravaLancamentoCaixa(db, novo, std::nullopt,
                                           RegraDataLancamento::LancamentoRapido)
                          .seq;
        }
        // Runs for new and changed entries alike, and after the write, because a new entry has no
        // SEQ until the writer returns it.
        app::GravaLogTabelaObrigatorio(db, kRotina, u"CX_MOVIMENTO"_s, usuario, u"SALVAR"_s,
                                       db::DataHoraServidor(db), QString(),
                                       imagemMovimento(db, m.codEmp, gravado));
        tx.commit();
    });
    return gravado;
}

void ExcluiLancamentoRapido(db::Database &db, int company, int seq, const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Read before the delete, while the row still exists for the audit row to describe.
        const QString imagem = imagemMovimento(db, company, seq);
        ExcluiLancamentoCaixa(db, company, seq);
        app::GravaLogTabelaObrigatorio(db, kRotina, u"CX_MOVIMENTO"_s, usuario, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), imagem);
        tx.commit();
    });
}

} // namespace tarvo::treasury
