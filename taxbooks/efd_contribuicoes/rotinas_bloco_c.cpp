// The block C searches of the EFD Contribuições run over the work tables: the branch's
// documents and items, the NFC-e summary, the consolidations of NF-e sales (C180) and
// acquisitions (C190) and of the cash registers (C490), the daily ECF item summary and the SAT
// equipment with its items.

#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "taxbooks/efd_routine_support.h"
#include "taxbooks/efd_work_tables.h"

namespace tarvo::taxbooks::efd_contribuicoes {

namespace {

using db::RowSet;

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

RowSet abre(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return RowSet::fromQuery(q);
}

const char *const kSemDetalhe = " AND c.COD_SIT NOT IN ('02', '04', '05')";
const char *const kSemCupons = " AND COALESCE(c.COD_MOD, '') NOT IN ('02', '2D', '59')";
const char *const kJuncao = " FROM NF_C100 c JOIN NF_C170 i ON i.ID_C100 = c.ID_C100 WHERE ";

// A day's bounds as the work tables' dates take them, the day included whatever its time.
QVariantList dia(const QDate &d)
{
    if (!d.isValid())
        throw Error(s("Data inválida: ") + d.toString(Qt::ISODate));
    return {d, d.addDays(1)};
}

// A page of the month's documents (@PID_C100_LISTA, keys the same parameters gave), when
// given: the run reads the month a page at a time, so that its memory stays the same for any
// month; found by key alone, since with the period the planner would take the period's whole
// index range for every page. Read by the range of the page's keys (faixaDasChaves), on the
// items too when the statement joins them; the caller drops the rows off the page.
bool paginaDocumentos(const QList<qint64> &lista, QString &condicao, QVariantList &valores,
                      bool comItens = false)
{
    if (lista.isEmpty())
        return false;
    condicao = s("c.ID_C100 BETWEEN ? AND ?");
    valores = faixaDasChaves(lista);
    if (comItens) {
        condicao += s(" AND i.ID_C100 BETWEEN ? AND ?");
        valores += faixaDasChaves(lista);
    }
    return true;
}

// The rows of a page's read (paginaDocumentos) that are on the page.
RowSet daPagina(RowSet linhas, const QList<qint64> &lista)
{
    if (!lista.isEmpty())
        somenteDasChaves(linhas, s("ID_C100"), lista);
    return linhas;
}

// Rule: the branch's documents of the month and type by tax date, cancelled ones included;
// cash-register coupons and CF-e SAT have groups of their own.
QString condicaoC100(const PeriodoRotinaEFD &p, int tipo)
{
    return p.condicao(s("c."), s("c.DT_TRIB")) + condicaoTipoNFC100(tipo) +
           QLatin1String(kSemCupons);
}

} // namespace

// The documents under the names the run reads.
RowSet SP_ERP_CONSNF_EFD_REGC100(db::Database &db, const SP_ERP_CONSNF_EFD_REGC100_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QStringList cols;
    for (const QString &c : colunasNFC100())
        cols << s("c.") + c;
    // an NFC-e names no participant: block 0 lists none for it
    cols << s("CASE WHEN c.COD_MOD = '65' THEN NULL ELSE c.COD_PART END AS COD_PARTICIPANTE")
         << s("c.IND_FRT AS IND_FRT_ATUAL");
    QString condicao = condicaoC100(p, args.PTIPO);
    QVariantList valores = p.valores();
    paginaDocumentos(args.PID_C100_LISTA, condicao, valores);
    return daPagina(abre(db,
                         s("SELECT ") + cols.join(s(", ")) + s(" FROM NF_C100 c WHERE ") +
                             condicao + s(" ORDER BY c.ID_C100"),
                         valores),
                    args.PID_C100_LISTA);
}

// Rule: a document's items in item order (@PID_C100), or, without it, the items of the branch's
// documents of the month and type (or of a page of them), by document; the PIS/COFINS situations and
// quantity fields as processed.
RowSet SP_ERP_CONSNF_ITENS_EFD_REGC170(db::Database &db,
                                       const SP_ERP_CONSNF_ITENS_EFD_REGC170_Args &args)
{
    QStringList cols;
    for (const QString &c : colunasNFC170())
        cols << s("i.") + c;
    cols << s("i.COD_ITEM AS COD_ITEM_EMIT") << s("i.CST_PIS AS CST_PIS_TRATADA")
         << s("i.QUANT_BC_PIS AS QUANT_BC_PIS_TRATADA")
         << s("i.ALIQ_PIS_QUANT AS ALIQ_PIS_QUANT_TRATADA")
         << s("i.CST_COFINS AS CST_COFINS_TRATADA")
         << s("i.QUANT_BC_COFINS AS QUANT_BC_COFINS_TRATADA")
         << s("i.ALIQ_COFINS_QUANT AS ALIQ_COFINS_QUANT_TRATADA");
    if (args.PID_C100) {
        return abre(db,
                    s("SELECT ") + cols.join(s(", ")) +
                        s(" FROM NF_C170 i WHERE i.ID_C100 = ? AND i.COD_EMP = ?"
                          " ORDER BY i.NUM_ITEM"),
                    {*args.PID_C100, args.PCOD_EMP});
    }
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QString condicao = p.condicao(s("c."), s("c.DT_TRIB")) + condicaoTipoNFC100(args.PTIPO);
    QVariantList valores = p.valores();
    paginaDocumentos(args.PID_C100_LISTA, condicao, valores, true);
    return daPagina(abre(db,
                         s("SELECT ") + cols.join(s(", ")) + QLatin1String(kJuncao) + condicao +
                             QLatin1String(kSemDetalhe) + QLatin1String(kSemCupons) +
                             s(" ORDER BY i.ID_C100, i.NUM_ITEM"),
                         valores),
                    args.PID_C100_LISTA);
}

namespace {

// The PIS or COFINS figures of grouped items, in a detail record's order.
QString somasTributo(bool pis, bool comDesconto)
{
    const QString t = pis ? s("PIS") : s("COFINS");
    QString sql = s("i.CST_%1 AS CST_%1, i.CFOP, SUM(i.VL_ITEM) AS VL_ITEM").arg(t);
    if (comDesconto)
        sql += s(", SUM(COALESCE(i.VL_DESC, 0)) AS VL_DESC");
    return sql + s(", SUM(i.VL_BC_%1) AS VL_BC_%1, i.ALIQ_%1 AS ALIQ_%1,"
                   " SUM(i.QUANT_BC_%1) AS QUANT_BC_%1, i.ALIQ_%1_QUANT AS ALIQ_%1_QUANT,"
                   " SUM(i.VL_%1) AS VL_%1, COALESCE(i.COD_CTA, '') AS COD_CTA")
                     .arg(t);
}

QString grupoTributo(bool pis)
{
    return s("i.CST_%1, i.CFOP, i.ALIQ_%1, i.ALIQ_%1_QUANT, COALESCE(i.COD_CTA, '')")
        .arg(pis ? s("PIS") : s("COFINS"));
}

} // namespace

// Rule: an NFC-e's items (@PID_C100), or those of all the branch's NFC-e of the month, by
// document, CFOP, situations, rates and account.
RowSet PRC_ERP_CONS_C175(db::Database &db, const PRC_ERP_CONS_C175_Args &args)
{
    const QString somas =
        s("SELECT i.ID_C100, i.CFOP, SUM(i.VL_ITEM) AS VL_OPR,"
          " SUM(COALESCE(i.VL_DESC, 0)) AS VL_DESC, i.CST_PIS, SUM(i.VL_BC_PIS) AS VL_BC_PIS,"
          " i.ALIQ_PIS, SUM(i.QUANT_BC_PIS) AS QUANT_BC_PIS, i.ALIQ_PIS_QUANT,"
          " SUM(i.VL_PIS) AS VL_PIS, i.CST_COFINS, SUM(i.VL_BC_COFINS) AS VL_BC_COFINS,"
          " i.ALIQ_COFINS, SUM(i.QUANT_BC_COFINS) AS QUANT_BC_COFINS, i.ALIQ_COFINS_QUANT,"
          " SUM(i.VL_COFINS) AS VL_COFINS, COALESCE(i.COD_CTA, '') AS COD_CTA,"
          " CAST(NULL AS VARCHAR(1)) AS INFO_COMPL");
    const QString grupo =
        s(" GROUP BY i.ID_C100, i.CFOP, i.CST_PIS, i.ALIQ_PIS, i.ALIQ_PIS_QUANT, i.CST_COFINS,"
          " i.ALIQ_COFINS, i.ALIQ_COFINS_QUANT, COALESCE(i.COD_CTA, '')"
          " ORDER BY i.ID_C100, i.CFOP, i.CST_PIS, i.CST_COFINS");
    if (args.PID_C100) {
        return abre(db, somas + s(" FROM NF_C170 i WHERE i.ID_C100 = ? AND i.COD_EMP = ?") + grupo,
                    {*args.PID_C100, args.PCOD_EMP});
    }
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QString condicao = p.condicao(s("c."), s("c.DT_TRIB"));
    QVariantList valores = p.valores();
    paginaDocumentos(args.PID_C100_LISTA, condicao, valores, true);
    return daPagina(abre(db,
                         somas + QLatin1String(kJuncao) + condicao + QLatin1String(kSemDetalhe) +
                             s(" AND c.COD_MOD = '65'") + grupo,
                         valores),
                    args.PID_C100_LISTA);
}

namespace {

// The documents a consolidation reads: NF-e and NFC-e sales (C180), NF-e acquisitions (C190),
// the cash registers' coupons (C490).
enum class Consolidacao { Vendas, Aquisicoes, Ecf };

QString condicaoConsolidacao(const PeriodoRotinaEFD &p, Consolidacao tipo)
{
    QString c = p.condicao(s("c."), s("c.DT_TRIB")) + QLatin1String(kSemDetalhe);
    switch (tipo) {
    case Consolidacao::Vendas:
        return c + s(" AND c.IND_OPER = '1' AND c.COD_MOD IN ('55', '65')");
    case Consolidacao::Aquisicoes:
        return c + s(" AND c.IND_OPER = '0' AND c.COD_MOD = '55'");
    case Consolidacao::Ecf:
        return c + s(" AND c.COD_MOD IN ('02', '2D')");
    }
    return c;
}

// Rule: one C180 (or C190) per product of the month's NF-e, with the first and last issue
// dates and the items' total; NCM and EX of the product register.
RowSet consolidaProdutos(db::Database &db, const PeriodoRotinaEFD &p, Consolidacao tipo)
{
    const bool vendas = tipo == Consolidacao::Vendas;
    QSqlQuery q =
        db.exec(s("SELECT c.COD_MOD, MIN(c.DT_DOC) AS %1, MAX(c.DT_DOC) AS %2, i.COD_ITEM,"
                  " SUM(i.VL_ITEM) AS VL_TOT_ITEM")
                        .arg(vendas ? s("DT_DOC_INI") : s("DT_REF_INI"),
                             vendas ? s("DT_DOC_FIN") : s("DT_REF_FIN")) +
                    QLatin1String(kJuncao) + condicaoConsolidacao(p, tipo) +
                    s(" GROUP BY c.COD_MOD, i.COD_ITEM ORDER BY i.COD_ITEM, c.COD_MOD"),
                p.valores());
    RowSet r = RowSet::fromQuery(q);
    r.columns << s("COD_NCM") << s("EX_IPI");
    QVariantList cods;
    for (const QVariantList &l : r.rows) {
        bool ok = false;
        const qlonglong n = texto(l.value(3)).toLongLong(&ok);
        if (ok)
            cods << n;
    }
    QHash<QString, QPair<QString, QString>> ncm;
    for (qsizetype k = 0; k < cods.size(); k += 500) {
        const QVariantList lote = cods.mid(k, 500);
        QStringList m;
        for (qsizetype j = 0; j < lote.size(); ++j)
            m << s("?");
        QSqlQuery pq = db.exec(s("SELECT COD_PROD, NBM, EX_NCM FROM CE_PRODUTOS WHERE"
                                 " COD_EMP = ? AND COD_PROD IN (") +
                                   m.join(s(", ")) + s(")"),
                               QVariantList{p.empresa} + lote);
        while (pq.next())
            ncm[texto(pq.value(0))] = {texto(pq.value(1)).remove(u'.'), texto(pq.value(2))};
    }
    for (QVariantList &l : r.rows) {
        const auto x = ncm.value(texto(l.value(3)));
        l << x.first << x.second;
    }
    return r;
}

// Rule: the PIS or COFINS detail of a consolidation, per model and product (and per participant
// for the acquisitions); @PCOD_PROD, a text, narrows it to one product's code.
RowSet detalhaConsolidacao(db::Database &db, const DetalheConsolidacao_Args &args,
                           Consolidacao tipo, bool pis)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    const bool participante = tipo == Consolidacao::Aquisicoes;
    const bool ecf = tipo == Consolidacao::Ecf;
    QString sql = s("SELECT c.COD_MOD, i.COD_ITEM, ");
    if (participante)
        sql += s("c.CNPJ_CPF AS CNPJ_CPF_PART, ");
    sql += somasTributo(pis, !ecf) + QLatin1String(kJuncao) + condicaoConsolidacao(p, tipo);
    QVariantList valores = p.valores();
    const QString produto = args.PCOD_PROD.trimmed();
    if (!produto.isEmpty()) {
        sql += s(" AND i.COD_ITEM = ?");
        valores << produto;
    }
    const QString grupo = s("c.COD_MOD, i.COD_ITEM, ") +
                          (participante ? s("c.CNPJ_CPF, ") : QString()) + grupoTributo(pis);
    return abre(db, sql + s(" GROUP BY ") + grupo + s(" ORDER BY ") + grupo, valores);
}

} // namespace

RowSet PRC_ERP_CONS_C180(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                         const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return consolidaProdutos(db, lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM),
                             Consolidacao::Vendas);
}

RowSet PRC_ERP_CONS_C190(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                         const QDate &PDT_INI, const QDate &PDT_FIM)
{
    return consolidaProdutos(db, lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM),
                             Consolidacao::Aquisicoes);
}

RowSet PRC_ERP_CONS_C181(db::Database &db, const PRC_ERP_CONS_C181_Args &args)
{
    return detalhaConsolidacao(db, args, Consolidacao::Vendas, true);
}

RowSet PRC_ERP_CONS_C185(db::Database &db, const PRC_ERP_CONS_C185_Args &args)
{
    return detalhaConsolidacao(db, args, Consolidacao::Vendas, false);
}

RowSet PRC_ERP_CONS_C191(db::Database &db, const PRC_ERP_CONS_C191_Args &args)
{
    return detalhaConsolidacao(db, args, Consolidacao::Aquisicoes, true);
}

RowSet PRC_ERP_CONS_C195(db::Database &db, const PRC_ERP_CONS_C195_Args &args)
{
    return detalhaConsolidacao(db, args, Consolidacao::Aquisicoes, false);
}

RowSet PRC_ERP_CONS_C491(db::Database &db, const PRC_ERP_CONS_C491_Args &args)
{
    return detalhaConsolidacao(db, args, Consolidacao::Ecf, true);
}

RowSet PRC_ERP_CONS_C495(db::Database &db, const PRC_ERP_CONS_C495_Args &args)
{
    return detalhaConsolidacao(db, args, Consolidacao::Ecf, false);
}

// Rule: the month's coupons of the branch's cash registers as one span of days (no row's dates
// when it has none).
RowSet PRC_ERP_CONS_C490(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                         const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoRotinaEFD p = lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM);
    return abre(db,
                s("SELECT MIN(c.DT_DOC) AS DT_DOC_INI, MAX(c.DT_DOC) AS DT_DOC_FIN FROM NF_C100 c"
                  " WHERE ") +
                    condicaoConsolidacao(p, Consolidacao::Ecf),
                p.valores());
}

// Rule: the day's ECF items of the branch and register (@PCAIXA, the coupons' COD_CAIXA; all
// the branch's registers when blank) by product, situations, rates and accounts.
RowSet SP_ERP_CONSITENSECF_EFD_REGC481_C485(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                            const QDate &PDT_DOC, const QString &PCAIXA)
{
    const int empresa = PCOD_EMP;
    const db::ListParameter filial =
        db::parseListParameter(PCOD_DIV.trimmed(), db::ListKind::Integers);
    if (filial.isEmpty())
        throw Error(s("Filial não selecionada!"));
    QString caixa;
    QVariantList valorCaixa;
    if (!PCAIXA.trimmed().isEmpty()) {
        bool ok = false;
        const int codigo = PCAIXA.trimmed().toInt(&ok);
        if (!ok)
            throw Error(s("Valor inválido em @PCAIXA: \"%1\".").arg(PCAIXA.trimmed()));
        caixa = s(" AND c.COD_CAIXA = ?");
        valorCaixa << codigo;
    }
    return abre(
        db,
        s("SELECT i.COD_ITEM AS COD_PROD, SUM(i.VL_ITEM) AS VL_ITEM,"
          " SUM(i.VL_BC_PIS) AS VL_BC_PIS_COFINS, i.CST_PIS, i.ALIQ_PIS, SUM(i.VL_PIS) AS VL_PIS,"
          " i.CST_COFINS, i.ALIQ_COFINS, SUM(i.VL_COFINS) AS VL_COFINS,"
          " COALESCE(i.COD_CTA_PIS, '') AS COD_CTCONT_PIS,"
          " COALESCE(i.COD_CTA_COFINS, '') AS COD_CTCONT_COFINS") +
            QLatin1String(kJuncao) + s("c.COD_EMP = ? AND c.COD_DIV IN ") + filial.sql +
            s(" AND c.DT_TRIB >= ? AND c.DT_TRIB < ? AND c.COD_MOD IN ('02', '2D')") + caixa +
            QLatin1String(kSemDetalhe) +
            s(" GROUP BY i.COD_ITEM, i.CST_PIS, i.ALIQ_PIS, i.CST_COFINS, i.ALIQ_COFINS,"
              " COALESCE(i.COD_CTA_PIS, ''), COALESCE(i.COD_CTA_COFINS, '')"
              " ORDER BY i.COD_ITEM, i.CST_PIS, i.CST_COFINS"),
        QVariantList{empresa} + filial.values + dia(PDT_DOC) + valorCaixa);
}

// Rule: one C860 per SAT equipment and day of the month's CF-e, with the first and last
// numbers.
RowSet PRC_ERP_CONS_C860(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                         const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoRotinaEFD p = lePeriodoRotina(PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM);
    return abre(db,
                s("SELECT c.COD_MOD, c.NR_SAT, c.DT_DOC, MIN(c.NUM_DOC) AS DOC_INI,"
                  " MAX(c.NUM_DOC) AS DOC_FIM FROM NF_C100 c WHERE ") +
                    p.condicao(s("c."), s("c.DT_TRIB")) + QLatin1String(kSemDetalhe) +
                    s(" AND c.COD_MOD = '59' GROUP BY c.COD_MOD, c.NR_SAT, c.DT_DOC"
                      " ORDER BY c.NR_SAT, c.DT_DOC"),
                p.valores());
}

// Rule: one equipment's CF-e items of the day by product, CFOP, situations, rates and account.
RowSet PRC_ERP_CONS_C870(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                         const QString &PNR_SAT, const QDate &PDT_MOV)
{
    const int empresa = PCOD_EMP;
    const db::ListParameter filial =
        db::parseListParameter(PCOD_DIV.trimmed(), db::ListKind::Integers);
    if (filial.isEmpty())
        throw Error(s("Filial não selecionada!"));
    const QVariantList d = dia(PDT_MOV);
    const QDate mes = d.first().toDate();
    return abre(
        db,
        s("SELECT i.COD_ITEM, i.CFOP, SUM(i.VL_ITEM) AS VL_ITEM,"
          " SUM(COALESCE(i.VL_DESC, 0)) AS VL_DESC, i.CST_PIS, SUM(i.VL_BC_PIS) AS VL_BC_PIS,"
          " i.ALIQ_PIS, SUM(i.VL_PIS) AS VL_PIS, i.CST_COFINS,"
          " SUM(i.VL_BC_COFINS) AS VL_BC_COFINS, i.ALIQ_COFINS, SUM(i.VL_COFINS) AS VL_COFINS,"
          " COALESCE(i.COD_CTA, '') AS COD_CTA") +
            QLatin1String(kJuncao) + s("c.COD_EMP = ? AND c.COD_DIV IN ") + filial.sql +
            s(" AND c.DT_TRIB >= ? AND c.DT_TRIB < ? AND c.DT_DOC >= ? AND c.DT_DOC < ?"
              " AND c.COD_MOD = '59' AND c.NR_SAT = ?") +
            QLatin1String(kSemDetalhe) +
            s(" GROUP BY i.COD_ITEM, i.CFOP, i.CST_PIS, i.ALIQ_PIS, i.CST_COFINS, i.ALIQ_COFINS,"
              " COALESCE(i.COD_CTA, '') ORDER BY i.COD_ITEM, i.CFOP"),
        QVariantList{empresa} + filial.values +
            QVariantList{QDate(mes.year(), mes.month(), 1),
                         QDate(mes.year(), mes.month(), 1).addMonths(1)} +
            d + QVariantList{PNR_SAT.trimmed()});
}

QList<qint64> IdentificadoresC100(db::Database &db, const SP_ERP_CONSNF_EFD_REGC100_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    QSqlQuery q = db.exec(s("SELECT c.ID_C100 FROM NF_C100 c WHERE ") +
                              condicaoC100(p, args.PTIPO) + s(" ORDER BY c.ID_C100"),
                          p.valores());
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

} // namespace tarvo::taxbooks::efd_contribuicoes
