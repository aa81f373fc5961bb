// The routines of block E: the assessments of ICMS, ICMS-ST, DIFAL with its FCP and IPI,
// each summed from the period's processed rows (NF_C100 with NF_C170, NF_C500, NF_D100), the
// same rows blocks C and D write. Every routine takes @PCOD_EMP, @PCOD_DIV (the branch list),
// @PDT_INI and @PDT_FIM; one statement per table, never one per document.

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd_routine_support.h"

#include <QSqlQuery>

#include <map>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

const QString &semCancelados()
{
    static const QString c = s(" AND COALESCE(%1COD_SIT, '') NOT IN ('02', '04', '05')");
    return c;
}

// The items of the period's documents that count (cancelled, denied and unused numbers do not).
QString itensDoPeriodo(const PeriodoRotinaEFD &p)
{
    return s(" FROM NF_C100 d JOIN NF_C170 i ON i.ID_C100 = d.ID_C100 WHERE ") +
           p.condicao(s("d."), s("d.DT_TRIB")) + semCancelados().arg(s("d."));
}

double arredonda(const QVariant &v)
{
    return ArredondaValor(v.toDouble(), 2);
}

db::RowSet umaLinha(const QStringList &colunas, const QVariantList &valores)
{
    db::RowSet r;
    r.columns = colunas;
    r.rows.append(valores);
    return r;
}

// The branch's own state: a document without one is of the branch's state.
QString ufDaFilial(db::Database &db, const PeriodoRotinaEFD &p)
{
    const QList<int> filiais = p.filiais.codes();
    return textoSped(db.scalar(s("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                               {p.empresa, filiais.value(0)}));
}

QString ufDoDocumento(const QVariant &uf, const QString &ufFilial)
{
    const QString t = textoSped(uf);
    return t.isEmpty() ? ufFilial : t;
}

} // namespace

// Rule: debits are the ICMS of the items of exits (CFOP from 5000), credits that of entries
// (CFOP below 4000), of the energy and utility bills and of the transport documents taken; the
// processing keeps no adjustment of the assessment, so those three come as 0.
db::RowSet SP_ERP_CONS_E110(db::Database &db, const SP_ERP_CONS_E110_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QSqlQuery q = db.exec(s("SELECT SUM(CASE WHEN i.CFOP >= 5000 THEN i.VL_ICMS ELSE 0 END),"
                            " SUM(CASE WHEN i.CFOP < 4000 THEN i.VL_ICMS ELSE 0 END)") +
                              itensDoPeriodo(p),
                          p.valores());
    double debitos = 0, creditos = 0;
    if (q.next()) {
        debitos += arredonda(q.value(0));
        creditos += arredonda(q.value(1));
    }
    creditos +=
        arredonda(db.scalar(s("SELECT SUM(VL_ICMS) FROM NF_C500 WHERE ") +
                                p.condicao(QString(), s("DT_ENT")) + semCancelados().arg(QString()),
                            p.valores()));
    QSqlQuery d = db.exec(s("SELECT SUM(CASE WHEN IND_OPER = 1 THEN VL_ICMS ELSE 0 END),"
                            " SUM(CASE WHEN IND_OPER = 1 THEN 0 ELSE VL_ICMS END) FROM NF_D100"
                            " WHERE ") +
                              p.condicao(QString(), s("DT_A_P")) + semCancelados().arg(QString()),
                          p.valores());
    if (d.next()) {
        debitos += arredonda(d.value(0));
        creditos += arredonda(d.value(1));
    }
    return umaLinha({s("VL_TOT_DEBITOS"), s("VL_TOT_CREDITOS"), s("VL_AJ_CREDITOS"),
                     s("VL_TOT_AJ_CREDITOS"), s("VL_ESTORNO_CREDITO")},
                    {ArredondaValor(debitos, 2), ArredondaValor(creditos, 2), 0.0, 0.0, 0.0});
}

namespace {

db::RowSet semLinhas(const QStringList &colunas)
{
    db::RowSet r;
    r.columns = colunas;
    return r;
}

// The ST of one state: what the exits retained and what the returns gave back.
struct StDoEstado {
    double retencao = 0, devolucao = 0;
};

bool cfopDevolucao(int cfop)
{
    const int resto = cfop % 1000;
    return cfop < 4000 && (resto == 410 || resto == 411 || (resto >= 660 && resto <= 662));
}

// Rule: ST retained on the items of exits (CFOP from 5000) and ST of the returns of them
// (x410, x411, x660 to x662), per state of the document, the branch's own for none.
std::map<QString, StDoEstado> stPorEstado(db::Database &db, const PeriodoRotinaEFD &p)
{
    const QString ufFilial = ufDaFilial(db, p);
    QSqlQuery q = db.exec(s("SELECT d.UF, i.CFOP, SUM(i.VL_ICMS_ST)") + itensDoPeriodo(p) +
                              s(" AND i.VL_ICMS_ST > 0 GROUP BY d.UF, i.CFOP"),
                          p.valores());
    std::map<QString, StDoEstado> r;
    while (q.next()) {
        const int cfop = q.value(1).toInt();
        StDoEstado &e = r[ufDoDocumento(q.value(0), ufFilial)];
        if (cfop >= 5000)
            e.retencao += arredonda(q.value(2));
        else if (cfopDevolucao(cfop))
            e.devolucao += arredonda(q.value(2));
    }
    return r;
}

StDoEstado stDoEstado(db::Database &db, const PeriodoRotinaEFD &p, const QString &uf)
{
    const auto todos = stPorEstado(db, p);
    const auto it = todos.find(uf.trimmed());
    return it == todos.end() ? StDoEstado{} : it->second;
}

} // namespace

db::RowSet SP_ERP_CONS_E200(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                            const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoRotinaEFD p = lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM);
    db::RowSet r;
    r.columns = QStringList{s("UF")};
    for (const auto &e : stPorEstado(db, p))
        if (e.second.retencao > 0)
            r.rows.append({e.first});
    return r;
}

db::RowSet SP_ERP_CONS_E210(db::Database &db, const SP_ERP_CONS_E210_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    const StDoEstado e = stDoEstado(db, p, args.PUF);
    return umaLinha(
        {s("VL_DEVOL_ST"), s("VL_RESSARC_ST"), s("VL_RETENCAO_ST"), s("VL_OUT_CRED_ST")},
        {ArredondaValor(e.devolucao, 2), 0.0, ArredondaValor(e.retencao, 2), 0.0});
}

// Rule: the state's ST to collect, when there is any: code 002 for the branch's own state,
// 999 for another's, due the branch's DIAS_VENCTO_E250 days after the month's end (0: its last
// day), under its COD_RECEITA_E250.
db::RowSet SP_ERP_CONS_E250(db::Database &db, const SP_ERP_CONS_E250_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    const QString uf = args.PUF.trimmed();
    const StDoEstado e = stDoEstado(db, p, uf);
    const double valor = ArredondaValor(e.retencao - e.devolucao, 2);
    db::RowSet r;
    r.columns = QStringList{s("COD_OR"), s("VL_OR"), s("DT_VENC"), s("COD_RECEITA"), s("MES_REF")};
    if (valor > 0) {
        QSqlQuery q = db.exec(s("SELECT DIAS_VENCTO_E250, COD_RECEITA_E250 FROM"
                                " NF_PARAM_SPED_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"),
                              {p.empresa, p.filiais.codes().value(0)});
        const bool tem = q.next();
        const int dias = tem ? q.value(0).toInt() : 0;
        const QString receita = tem ? textoSped(q.value(1)) : QString();
        const QDate vencimento = vencimentoIcmsSped(dias, p.fim);
        r.rows.append({uf == ufDaFilial(db, p) ? s("002") : s("999"), valor, vencimento, receita,
                       p.fim.toString(s("MMyyyy"))});
    }
    return r;
}

namespace {

// The DIFAL and FCP of the period per state: destination shares of the exits and entries of
// other states, the sender's share of the exits under the branch's own state.
struct DifalDoEstado {
    double debitos = 0, creditos = 0, debFcp = 0, credFcp = 0;
    bool temMovimento() const { return debitos > 0 || creditos > 0 || debFcp > 0 || credFcp > 0; }
};

// Rule: per document of another state, its destination DIFAL (VL_ICMS_UF_DEST) and FCP
// (VL_FCP), exits as debits and entries (returns) as credits; under the branch's own state the
// sender's share (VL_ICMS_UF_REMET) of those documents.
std::map<QString, DifalDoEstado> difalPorEstado(db::Database &db, const PeriodoRotinaEFD &p)
{
    const QString ufFilial = ufDaFilial(db, p);
    QSqlQuery q = db.exec(s("SELECT UF, IND_OPER, SUM(VL_ICMS_UF_DEST), SUM(VL_ICMS_UF_REMET),"
                            " SUM(VL_FCP) FROM NF_C100 WHERE ") +
                              p.condicao(QString(), s("DT_TRIB")) + semCancelados().arg(QString()) +
                              s(" AND (VL_ICMS_UF_DEST > 0 OR VL_ICMS_UF_REMET > 0 OR VL_FCP > 0)"
                                " GROUP BY UF, IND_OPER"),
                          p.valores());
    std::map<QString, DifalDoEstado> r;
    while (q.next()) {
        const QString uf = ufDoDocumento(q.value(0), ufFilial);
        if (uf == ufFilial || uf == u"EX")
            continue;
        const bool saida = textoSped(q.value(1)) == u"1";
        DifalDoEstado &e = r[uf];
        (saida ? e.debitos : e.creditos) += arredonda(q.value(2));
        (saida ? e.debFcp : e.credFcp) += arredonda(q.value(4));
        const double remetente = arredonda(q.value(3));
        if (remetente > 0)
            (saida ? r[ufFilial].debitos : r[ufFilial].creditos) += remetente;
    }
    return r;
}

} // namespace

db::RowSet PRC_ERP_CONS_E300(db::Database &db, const PRC_ERP_CONS_E300_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    db::RowSet r;
    r.columns = QStringList{s("UF")};
    for (const auto &e : difalPorEstado(db, p))
        if (e.second.temMovimento())
            r.rows.append({e.first});
    return r;
}

db::RowSet PRC_ERP_CONS_E310(db::Database &db, const PRC_ERP_CONS_E310_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    const auto todos = difalPorEstado(db, p);
    const auto it = todos.find(args.PUF.trimmed());
    const DifalDoEstado e = it == todos.end() ? DifalDoEstado{} : it->second;
    return umaLinha({s("VL_TOT_DEBITOS_DIFAL"), s("VL_TOT_CREDITOS_DIFAL"), s("VL_TOT_DEB_FC"),
                     s("VL_TOT_CRED_FCP")},
                    {ArredondaValor(e.debitos, 2), ArredondaValor(e.creditos, 2),
                     ArredondaValor(e.debFcp, 2), ArredondaValor(e.credFcp, 2)});
}

// Rule: the IPI of the items with an IPI situation, per CFOP and situation; the accounting
// value is what the item costs its buyer, as C190 adds it.
db::RowSet PRC_ERP_CONS_E510(db::Database &db, const PRC_ERP_CONS_E510_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QSqlQuery q = db.exec(
        s("SELECT i.CFOP, TRIM(i.CST_IPI), SUM(COALESCE(i.VL_ITEM, 0) - COALESCE(i.VL_DESC, 0)"
          " + COALESCE(i.VL_ICMS_ST, 0) + COALESCE(i.VL_IPI, 0) + COALESCE(i.VL_FRETE, 0)"
          " + COALESCE(i.VL_SEGURO, 0) + COALESCE(i.VL_DESPACESS, 0)), SUM(i.VL_BC_IPI),"
          " SUM(i.VL_IPI)") +
            itensDoPeriodo(p) +
            s(" AND COALESCE(TRIM(i.CST_IPI), '') <> '' GROUP BY i.CFOP, TRIM(i.CST_IPI)"
              " ORDER BY i.CFOP, TRIM(i.CST_IPI)"),
        p.valores());
    db::RowSet r;
    r.columns = QStringList{s("CFOP"), s("CST_IPI"), s("VL_CONT_IPI"), s("VL_BC_IPI"), s("VL_IPI")};
    while (q.next())
        r.rows.append({q.value(0), q.value(1), arredonda(q.value(2)), arredonda(q.value(3)),
                       arredonda(q.value(4))});
    return r;
}

// Rule: the IPI of exits is the debit, that of entries the credit; no balance is carried from
// an earlier period and no other debit or credit is kept.
db::RowSet PRC_ERP_CONS_E520(db::Database &db, const PRC_ERP_CONS_E520_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QSqlQuery q = db.exec(s("SELECT SUM(CASE WHEN i.CFOP >= 5000 THEN i.VL_IPI ELSE 0 END),"
                            " SUM(CASE WHEN i.CFOP < 4000 THEN i.VL_IPI ELSE 0 END)") +
                              itensDoPeriodo(p),
                          p.valores());
    double deb = 0, cred = 0;
    if (q.next()) {
        deb = arredonda(q.value(0));
        cred = arredonda(q.value(1));
    }
    const double saldo = ArredondaValor(deb - cred, 2);
    return umaLinha({s("VL_SD_ANT_IPI"), s("VL_DEB_IPI"), s("VL_CRED_IPI"), s("VL_OD_IPI"),
                     s("VL_OC_IPI"), s("VL_SC_IPI"), s("VL_SD_IPI")},
                    {0.0, deb, cred, 0.0, 0.0, saldo < 0 ? -saldo : 0.0, saldo > 0 ? saldo : 0.0});
}

QDate vencimentoIcmsSped(int dias, const QDate &fim)
{
    return QDate(fim.year(), fim.month(), fim.daysInMonth()).addDays(dias);
}

// Rule: no table keeps the assessment's adjustments nor its additional information yet, so
// E111 and E115 have no rows (their columns only).
db::RowSet PRC_ERP_CONS_E111(db::Database &, const PRC_ERP_CONS_E111_Args &)
{
    return semLinhas({s("COD_AJ_APUR"), s("DESCR_COMPL_AJ"), s("VL_AJ_APUR")});
}

db::RowSet PRC_ERP_CONS_E115(db::Database &, const PRC_ERP_CONS_E115_Args &)
{
    return semLinhas({s("COD_INF_ADIC")});
}

} // namespace tarvo::taxbooks::efd
