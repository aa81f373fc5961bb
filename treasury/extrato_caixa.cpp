/*
 * Answers four queries on a holder's cash book as row sets: totals of credits and debits, the
 * statement of a period with running balances, and the pending and the reconciled entries. The
 * totals add up rows read here and go through totais; the statement takes its balances from
 * CalculaSaldoCaixa and splits the lines at the start date; the two reconciliation lists share one
 * query and differ by a flag. The SQL here only selects, and no state is kept between calls.
 */
#include "treasury/extrato_caixa.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "treasury/leitor_ofx.h"
#include "treasury/livro_caixa.h"

#include <QSqlQuery>

#include <cstdlib>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// A bank's amount text: "." or "," as the decimal mark, no thousands; unreadable reads as 0.
double valorExtrato(const QString &texto)
{
    // ValorOFX gives ten-thousandths and llabs drops the sign, because the side of the line comes
    // from DEB_CRED: "-150,25" is read as -1502500 and returns 150.25.
    std::int64_t v = 0;
    return ValorOFX(texto, v) ? double(std::llabs(v)) / 10000.0 : 0;
}

// Each side is rounded before the subtraction so that the balance agrees with the two figures
// shown: 10.004 and 5.006 give 10.00, 5.01 and 4.99, where the raw difference would round to 5.00.
// The values must stay in the order of the columns.
db::RowSet totais(double credito, double debito)
{
    db::RowSet r;
    r.columns << u"VR_SALDOFIM"_s << u"VR_CRED"_s << u"VR_DEB"_s;
    const double cred = ArredondaValor(credito, 2);
    const double deb = ArredondaValor(debito, 2);
    r.rows << QVariantList{ArredondaValor(cred - deb, 2), cred, deb};
    return r;
}

// Selection rule of both reconciliation routines: the holder's entries of the company and branch
// (0: every branch) dated in the period; pending ones are those not marked FLAG_CONCILIACAO 'S',
// the others reconciled, by their batch's user and date.
db::RowSet consultaConciliacao(db::Database &db, const SP_ERP_CONSCXCONCPEND_Args &args,
                               bool conciliados)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_FIL;
    const int portador = args.PCOD_PORT;
    QString sql = u"SELECT (SELECT MAX(F.DATA) FROM CX_FECHAMENTO F WHERE"
                  " F.COD_EMP = M.COD_EMP AND F.COD_FIL = M.COD_FIL AND F.COD_PORT = M.COD_PORT)"
                  " AS DT_ULTFECHTO, M.SEQ, M.DATA,"
                  " M.COD_CTA || ' - ' || COALESCE(C.DESCRICAO, '') AS CONTA, M.HISTORICO,"
                  " CASE WHEN M.DEB_CRED = 'D' THEN -M.VR_MOVIM ELSE M.VR_MOVIM END AS VALOR"_s
                  + (conciliados ? u", K.USUARIO_CONC AS USUARIO"_s : QString())
                  + u" FROM CX_MOVIMENTO M LEFT JOIN CX_CONTAS C ON C.COD_EMP = M.COD_EMP AND"
                  " C.COD_FIL = M.COD_FIL AND C.COD_CTA = M.COD_CTA"
                  " LEFT JOIN CX_CONCILIACAO K ON K.ID_CONC = M.ID_CONC"
                  " WHERE M.COD_EMP = ? AND M.COD_PORT = ? AND M.DATA >= ? AND M.DATA < ?"_s;
    // The upper bound is midnight of the day after PDT_FIM, exclusive, so an entry of the last day
    // at 18:30 is still inside. The order of the values follows the placeholders.
    QVariantList params{empresa, portador,
                        QDateTime(args.PDT_INI, QTime(0, 0)),
                        QDateTime(args.PDT_FIM.addDays(1), QTime(0, 0))};
    // The branch condition comes last among the placeholders, so its value can simply be appended;
    // it must be added before the text with ORDER BY.
    if (filial) {
        sql += u" AND M.COD_FIL = ?"_s;
        params << filial;
    }
    // A null flag counts as 'N', so an entry of the period falls in exactly one of the two lists.
    sql += conciliados ? u" AND M.FLAG_CONCILIACAO = 'S' ORDER BY K.USUARIO_CONC, M.DATA, M.SEQ"_s
                       : u" AND COALESCE(M.FLAG_CONCILIACAO, 'N') <> 'S' ORDER BY M.DATA, M.SEQ"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace

db::RowSet SP_ERP_CONSCXEXTRATO(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PORT,
                                int PTIPO)
{
    double credito = 0, debito = 0;
    // VALOR_TRANS is text, so the lines are summed here and not by the database. A DEB_CRED other
    // than "D" counts as credit, and a holder without lines still gets one row of zeros.
    if (PTIPO == 1 || PTIPO == 2) {
        QSqlQuery q = db.exec(u"SELECT DEB_CRED, VALOR_TRANS FROM CX_EXTRATO WHERE COD_EMP = ? AND"
                              " COD_FIL = ? AND COD_PORT = ?"_s,
                              {PCOD_EMP, PCOD_FIL, PCOD_PORT});
        while (q.next())
            (q.value(0).toString().trimmed() == u"D"_s ? debito : credito) +=
                valorExtrato(q.value(1).toString());
        return totais(credito, debito);
    }
    if (PTIPO == 3) {
        // A null TIPO_MOVTO is kept as 'N'. The sums are added, not assigned, because more than
        // one group may fall on the credit side.
        QSqlQuery q = db.exec(u"SELECT DEB_CRED, SUM(VR_MOVIM) FROM CX_MOVIMENTO WHERE COD_EMP = ?"
                              " AND COD_FIL = ? AND COD_PORT = ? AND COALESCE(TIPO_MOVTO, 'N') <>"
                              " 'F' GROUP BY DEB_CRED"_s,
                              {PCOD_EMP, PCOD_FIL, PCOD_PORT});
        while (q.next())
            (q.value(0).toString().trimmed() == u"D"_s ? debito : credito) += q.value(1).toDouble();
        return totais(credito, debito);
    }
    db::RowSet vazio;
    vazio.columns << u"VR_SALDOFIM"_s << u"VR_CRED"_s << u"VR_DEB"_s;
    return vazio;
}

db::RowSet PRC_ERP_CONSCXMOV_ANALITICOIII(db::Database &db,
                                          const PRC_ERP_CONSCXMOV_ANALITICOIII_Args &args)
{
    const QDate inicio = args.PDT_INI.date();
    const QDate fim = args.PDT_FIM.date();
    const SaldoCaixa walk =
        CalculaSaldoCaixa(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PORT, inicio, fim);
    double saldoIni = walk.saldoIni;
    // Holds pointers into walk.linhas, so walk must stay alive and unchanged until the rows are
    // built.
    QList<const LinhaSaldoCaixa *> periodo;
    // Lines before the start only move the opening balance, the last of them winning, so this
    // relies on date order: with 100 at first and an earlier line whose balance is 150, the period
    // opens at 150. Without a valid start date every line belongs to the period.
    for (const LinhaSaldoCaixa &l : walk.linhas) {
        if (inicio.isValid() && l.data.date() < inicio)
            saldoIni = l.saldo;
        else
            periodo << &l;
    }
    const double saldoFim = periodo.isEmpty() ? saldoIni : periodo.last()->saldo;
    db::RowSet r;
    r.columns << u"DATA"_s << u"COD_CTA"_s << u"HISTORICO"_s << u"VALOR"_s << u"VR_SALDO"_s
              << u"SEQ"_s << u"VR_ENTRADA"_s << u"VR_SAIDA"_s << u"VR_SALDOINI"_s
              << u"VR_SALDOFIM"_s;
    for (const LinhaSaldoCaixa *l : periodo)
        r.rows << QVariantList{l->data,
                               l->codCta,
                               l->historico,
                               ArredondaValor(l->entrada - l->saida, 2),
                               l->saldo,
                               l->seq,
                               l->entrada,
                               l->saida,
                               saldoIni,
                               saldoFim};
    return r;
}

db::RowSet SP_ERP_CONSCXCONCPEND(db::Database &db, const SP_ERP_CONSCXCONCPEND_Args &args)
{
    return consultaConciliacao(db, args, false);
}

db::RowSet SP_ERP_CONSCXCONCUSU(db::Database &db, const SP_ERP_CONSCXCONCUSU_Args &args)
{
    return consultaConciliacao(db, args, true);
}

} // namespace tarvo::treasury
