/*
 * Lists a holder's cash entries and statement lines since its last closing, and saves or deletes
 * the entries keyed by hand. A save passes the refusal checks, builds the movement once and hands
 * it to the cash book's writer inside a retried transaction. Where an audit row is written, it
 * goes between the writer's call and the commit, so the entry and its trail share one transaction.
 * Refusals from the checks are thrown as Error with the message to show.
 */
#include "treasury/lancamento_caixa.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

// Tells these writes apart in the audit log: the quick entries pass a different routine name.
const QString kRotina = u"UF_frmCXLancamentos"_s;

// Flattens one row into "COLUMN: value|" pairs for the audit log. SELECT * makes the image follow
// the table, so a new column shows up without a change here. NULL and an empty string look the
// same in it, and a row that is not there gives an empty image.
QString imagem(db::Database &db, int company, int seq)
{
    QSqlQuery q = db.exec(u"SELECT * FROM CX_MOVIMENTO WHERE COD_EMP = ? AND SEQ = ?"_s,
                          {company, seq});
    if (!q.next())
        return {};
    QString out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        out += r.fieldName(i).toUpper() + u": "_s + (v.isNull() ? QString() : v.toString())
               + u"|"_s;
    }
    return out;
}

// The event's direction in the company and branch; empty when it is not there.
QString direcaoDoEvento(db::Database &db, int company, int codFil, const QString &codCta)
{
    // A DEB_CRED holding only blanks trims to empty too, so the callers refuse it just like a
    // missing event.
    return db
        .scalar(u"SELECT DEB_CRED FROM CX_CONTAS WHERE COD_EMP = ? AND COD_FIL = ? AND"
                " COD_CTA = ?"_s,
                {company, codFil, codCta.trimmed()})
        .toString()
        .trimmed();
}

// The counterpart holder may belong to another branch than the entry, so its branch is looked up
// and not reused from the entry. RecusaLancamentoManual takes zero or less as not registered.
int filialDoPortadorCp(db::Database &db, int company, int codPort)
{
    return db
        .scalar(u"SELECT COD_FIL FROM CX_PORTADOR WHERE COD_EMP = ? AND COD_PORT = ?"_s,
                {company, codPort})
        .toInt();
}

} // namespace

LancamentosCaixa ListaLancamentosCaixa(db::Database &db, int company, int codFil, int codPort,
                                       const QString &filtro)
{
    LancamentosCaixa out;
    out.saldo = CalculaSaldoCaixa(db, company, codFil, codPort, QDate(), QDate(), filtro);
    if (const auto f = FechamentoPortador(db, company, codFil, codPort)) {
        out.dtUltFechto = f->data;
        out.saldoUltFechto = f->saldo;
    }
    // With no entry to walk, or none matching the filter, the final balance falls back to the
    // closing's: closed at 500.00 with nothing since, it shows 500.00. Without a closing it is 0.
    if (out.saldo.linhas.isEmpty())
        out.saldo.saldoFim = out.saldoUltFechto;
    return out;
}

QList<LinhaExtratoCaixa> LinhasExtratoCaixa(db::Database &db, int company, int codFil,
                                            int codPort)
{
    const auto fechamento = FechamentoPortador(db, company, codFil, codPort);
    QString sql = u"SELECT DT_TRANSACAO, ID_TRANS, DESC_TRANS, VALOR_TRANS, DEB_CRED, FLAG,"
                  " ID_CONC, SEQ_EXT FROM CX_EXTRATO WHERE COD_EMP = ? AND COD_FIL = ? AND"
                  " COD_PORT = ?"_s;
    QVariantList params{company, codFil, codPort};
    if (fechamento) {
        sql += u" AND DT_TRANSACAO >= ?"_s;
        // Starts at midnight of the next day because DT_TRANSACAO carries a time: for a closing on
        // 10 March, a line of 10 March 15:00 stays out and one of 11 March 00:00 comes in.
        params << fechamento->data.addDays(1).startOfDay();
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY DT_TRANSACAO, ID_TRANS"_s, params);
    QList<LinhaExtratoCaixa> out;
    while (q.next()) {
        LinhaExtratoCaixa l;
        l.dtTransacao = q.value(0).toDateTime();
        l.idTrans = q.value(1).toString();
        l.descTrans = q.value(2).toString();
        l.valorTrans = q.value(3).toString();
        l.debCred = q.value(4).toString().trimmed();
        // Needs the flag and the batch together: an "S" whose ID_CONC is NULL is listed as not
        // reconciled.
        l.conciliada = q.value(5).toString().trimmed() == u"S"_s && !q.value(6).isNull();
        l.idConc = q.value(6);
        l.seqExt = q.value(7).toLongLong();
        out << l;
    }
    return out;
}

// The checks on the keyed fields come before those that query the tables, and the first failure is
// the one returned.
QString RecusaLancamentoManual(db::Database &db, int company, const LancamentoManual &l,
                               bool partidaDobrada)
{
    if (l.codPort <= 0)
        return u"Favor selecionar o portador!"_s;
    if (l.vrMovim == 0)
        return u"Favor preencher o valor do lançamento!"_s;
    const bool cp = partidaDobrada && l.codPortCp > 0;
    // A counterpart is whole or absent: an event without a holder is refused here and a holder
    // without an event just below, while both blank means a single entry. With double entry off
    // these fields are ignored.
    if (partidaDobrada && !l.codCtaCp.trimmed().isEmpty() && l.codPortCp <= 0)
        return u"Favor selecionar o portador (Contra-Partida)"_s;
    if (cp && l.codCtaCp.trimmed().isEmpty())
        return u"Favor selecionar a conta referente ao portador (Contra-Partida)"_s;
    if (direcaoDoEvento(db, company, l.codFil, l.codCta).isEmpty())
        return u"Conta não disponível para a filial ou não selecionada!"_s;
    if (cp) {
        // Each event is checked in its own holder's branch: an entry in branch 1 with a
        // counterpart holder of branch 2 needs codCta in branch 1 and codCtaCp in branch 2.
        const int filCp = filialDoPortadorCp(db, company, l.codPortCp);
        if (filCp <= 0)
            return u"Filial do Portador (Contra-Partida) não cadastrada!"_s;
        if (direcaoDoEvento(db, company, filCp, l.codCtaCp).isEmpty())
            return u"Conta não disponível para a filial selecionada!"_s;
    }
    return {};
}

// The refusal checks also run on a change, counterpart fields included, although only a new entry
// is written with a counterpart.
int GravaLancamentoManual(db::Database &db, int company, const LancamentoManual &l,
                          std::optional<int> seq, bool partidaDobrada, const QString &usuario)
{
    const QString recusa = RecusaLancamentoManual(db, company, l, partidaDobrada);
    if (!recusa.isEmpty())
        throw Error(recusa);
    MovimentoCaixa m;
    m.codEmp = company;
    m.codFil = l.codFil;
    m.codPort = l.codPort;
    m.codCta = l.codCta.trimmed();
    m.data = l.data.startOfDay();
    m.vrMovim = l.vrMovim;
    // The event's direction on every save: a changed event never keeps the old one.
    m.debCred = direcaoDoEvento(db, company, l.codFil, l.codCta);
    m.tipoMovto = u"N"_s;
    m.usuarioCad = l.usuarioCad.isEmpty() ? usuario : l.usuarioCad;
    m.dtHoraCad = QDateTime::currentDateTime();
    m.historico = l.historico;
    m.idExtrato = l.idExtrato;
    // Declared outside the lambda so the SEQ outlives the transaction; a repeated attempt just
    // assigns it again.
    int gravado = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The initialisation is never reopened: read before the writer takes the locks.
        if (!FechamentoPortador(db, company, l.codFil, l.codPort))
            throw Error(u"Inicialização do portador não encontrada!"_s);
        // The mirror goes into the other holder's book, so that holder needs a closing record of
        // its own. A change skips this, as it passes no counterpart to the writer.
        if (!seq && partidaDobrada && l.codPortCp > 0
            && !FechamentoPortador(db, company, filialDoPortadorCp(db, company, l.codPortCp),
                                   l.codPortCp))
            throw Error(u"Inicialização do portador de contra-partida não encontrada!"_s);
        if (seq) {
            AlteraLancamentoCaixa(db, company, *seq, m);
            gravado = *seq;
            // The image is read after the change and inside the transaction, so it holds the new
            // values.
            app::GravaLogTabelaObrigatorio(db, kRotina, u"CX_MOVIMENTO"_s, usuario, u"SALVAR"_s,
                                           db::DataHoraServidor(db), QString(),
                                           imagem(db, company, gravado));
        } else {
            std::optional<ContrapartidaCaixa> cp;
            if (partidaDobrada && l.codPortCp > 0)
                cp = ContrapartidaCaixa{l.codPortCp, l.codCtaCp.trimmed(), true, l.historicoCp};
            gravado = GravaLancamentoCaixa(db, m, cp).seq;
        }
        tx.commit();
    });
    return gravado;
}

db::RowSet DetalheLancamentoBoleto(db::Database &db, int company, const QString &codBaixa)
{
    // GROUP BY on the selected columns folds the repeats the joins can make, such as two payment
    // rows with the same lot and settlement reaching one instalment. The LEFT JOIN keeps an
    // instalment without a boleto, its SEUNUMERO then NULL.
    QSqlQuery q = db.exec(
        u"SELECT P.TIPO, P.TITULO, P.PARCELA, P.BOLID, P.VR_PAGO, P.JUROS, P.DESCONTO,"
        " B.SEUNUMERO FROM CR_RECEBIMENTO_PAGTO G JOIN CR_RECEBIMENTO_PARCELAS R ON"
        " R.COD_EMP = G.COD_EMP AND R.LOTE = G.LOTE JOIN CR_PARCELAS P ON P.COD_EMP = R.COD_EMP"
        " AND P.COD_DIV = R.COD_FIL AND P.TITULO = R.TITULO AND P.TIPO = R.TIPO AND"
        " P.PARCELA = R.PARCELA AND P.SERIE = R.SERIE LEFT JOIN CB_BOLETOCOBRANCA B ON"
        " B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID WHERE G.COD_EMP = ? AND"
        " G.COD_BAIXA = ? GROUP BY P.TIPO, P.TITULO, P.PARCELA, P.BOLID, P.VR_PAGO, P.JUROS,"
        " P.DESCONTO, B.SEUNUMERO ORDER BY P.TITULO, P.PARCELA"_s,
        {company, codBaixa.trimmed()});
    return db::RowSet::fromQuery(q);
}

void ExcluiLancamentoManual(db::Database &db, int company, int seq, const QString &usuario)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Must come before the delete, since afterwards there is no row to read and the image
        // would be empty. It covers the entry `seq` names, not its mirror.
        const QString antes = imagem(db, company, seq);
        ExcluiLancamentoCaixa(db, company, seq);
        app::GravaLogTabelaObrigatorio(db, kRotina, u"CX_MOVIMENTO"_s, usuario, u"EXCLUIR"_s,
                                       db::DataHoraServidor(db), QString(), antes);
        tx.commit();
    });
}

} // namespace tarvo::treasury
