/*
 * Searches orders for the SAP view, reads the items of one order and fills the lists the search
 * offers. MontaConsultaPedidosSap turns the typed filter into query arguments or a refusal, to be
 * checked before the arguments go to PRC_AFVC_CONSULTA_PEDIDOS_SAP. That query adds its conditions
 * through filtros, then rebuilds each record by position under a fixed list of column names. Items
 * come from a separate query by company and order number, already named in SQL.
 */
#include "salesforce/consulta_pedidos_sap.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The order here is a contract with the row built in PRC_AFVC_CONSULTA_PEDIDOS_SAP: 29 names for
// 29 values, matched by position only. Adding, removing or moving a name means the same change in
// that row, and the sort there relies on COD_PED staying at index 2.
const QStringList kColunasCabecalho{
    u"CHAVE"_s,
    u"INTEGRADO_SAP"_s,
    u"COD_PED"_s,
    u"COD_PED_SAP_NRAFV"_s,
    u"DATA_BSTDK"_s,
    u"HORA_CAD_HRINI"_s,
    u"HORA_FECHTO_HRFIM"_s,
    u"VDATU"_s,
    u"COD_CLI_KUNNR_AG"_s,
    u"TIPO_MOVTO_AUART"_s,
    u"COD_PAGTO_ZTERM"_s,
    u"COD_FORMA_PAGTO_ZLSCH"_s,
    u"COD_END_ENTREGA_KUNNR_WE"_s,
    u"COD_DIV_WERKS"_s,
    u"TIPO_FRETE_INCO1"_s,
    u"NUM_PED_CLIENTE_BSTKD_E"_s,
    u"OBS_ZOBS1"_s,
    u"COD_VEND_KUNNR_Z1"_s,
    u"COD_PEDIDO_PDA_VSNMR_V"_s,
    u"COD_CANAL_DISTRIB_VTWEG"_s,
    u"PLTYP"_s,
    u"PEDNV"_s,
    u"NRZAN"_s,
    u"VERSAO_AFV"_s,
    u"NOME_ARQ_CAPTURA"_s,
    u"WEBSERVICE_SINC"_s,
    u"WEBSERVICE_CAPTURA"_s,
    u"TIPO_CLIENTE"_s,
    u"COD_EMP"_s,
};

QString colunaDaData(int tipoData)
{
    // Only these fixed names can reach the SQL text, whatever number comes in; anything but 1 or 2
    // means the capture date.
    switch (tipoData) {
    case 1:
        return u"P.DATA"_s;
    case 2:
        return u"P.DT_SINCRONIZACAO_PDA"_s;
    default:
        return u"P.DT_CAPTURA_PDA"_s;
    }
}

QString dia(const QVariant &v)
{
    // 9 March 2024 becomes "20240309"; a NULL or unreadable date becomes an empty text.
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(u"yyyyMMdd"_s) : QString();
}

QString hora(const QVariant &v)
{
    // Hours run from 00 to 23 and the seconds are dropped: 14:05:59 gives "14:05".
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(u"HH:mm"_s) : QString();
}

QString texto(const QVariant &v)
{
    // A value of blanks alone ends up empty too, which the caller's tests on the SAP number and
    // the branch code depend on.
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Returns the WHERE clause and appends its values to valores. Every condition adds its ? and its
// value together, which keeps both in the same order. The text uses the aliases P and D, so the
// caller's FROM must define them.
QString filtros(const PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args &a, QVariantList &valores)
{
    QString sql = u" WHERE P.COD_EMP = ?"_s;
    valores << a.PCOD_EMP;
    if (a.PCOD_VEND) {
        sql += u" AND P.COD_VEND = ?"_s;
        valores << *a.PCOD_VEND;
    }
    if (a.PCOD_CLI) {
        sql += u" AND P.COD_CLI = ?"_s;
        valores << *a.PCOD_CLI;
    }
    // Days as ranges from midnight, so the date column's index serves.
    if (a.PDT_INI) {
        sql += u" AND "_s + colunaDaData(a.PTIPO_DATA) + u" >= ?"_s;
        valores << QDateTime(*a.PDT_INI, QTime(0, 0));
    }
    // The last day is included whole: 31 January as the end gives a bound of before 1 February
    // 00:00.
    if (a.PDT_FIM) {
        sql += u" AND "_s + colunaDaData(a.PTIPO_DATA) + u" < ?"_s;
        valores << QDateTime(a.PDT_FIM->addDays(1), QTime(0, 0));
    }
    // Both ends are included, so 100 to 100 finds just order 100.
    if (a.PNUM_PED_INI) {
        sql += u" AND P.COD_PED >= ?"_s;
        valores << *a.PNUM_PED_INI;
    }
    if (a.PNUM_PED_FIM) {
        sql += u" AND P.COD_PED <= ?"_s;
        valores << *a.PNUM_PED_FIM;
    }
    // D comes from a left join, so with this condition the orders without a matching division drop
    // out.
    if (a.PCOD_DIV_INTEGRACAO) {
        sql += u" AND D.COD_DIV_INTEGRACAO = ?"_s;
        valores << *a.PCOD_DIV_INTEGRACAO;
    }
    // 1 keeps the orders having at least one item with a SAP number, 2 those having none, which
    // includes orders with no rows in PV_PED_ITEM_SAP. Any other value leaves both kinds in.
    if (a.PINTEGRADOS == 1 || a.PINTEGRADOS == 2)
        sql += (a.PINTEGRADOS == 1 ? u" AND EXISTS"_s : u" AND NOT EXISTS"_s) +
               u" (SELECT 1 FROM PV_PED_ITEM_SAP S WHERE S.COD_EMP = P.COD_EMP"
               " AND S.COD_PED = P.COD_PED AND COALESCE(S.COD_PED_SAP, '') <> '')"_s;
    return sql;
}

} // namespace

db::RowSet PRC_AFVC_CONSULTA_PEDIDOS_SAP(db::Database &db,
                                         const PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args &a)
{
    QVariantList valores;
    // MAX reduces the items' SAP numbers to one, so several items do not repeat their order; when
    // the numbers differ, only the highest shows. Building this text also fills valores, so it has
    // to come before the query runs. The values are read below by their position in this SELECT.
    const QString sql =
        u"SELECT P.COD_PED, (SELECT MAX(S.COD_PED_SAP) FROM PV_PED_ITEM_SAP S"
        " WHERE S.COD_EMP = P.COD_EMP AND S.COD_PED = P.COD_PED"
        " AND COALESCE(S.COD_PED_SAP, '') <> '') AS COD_PED_SAP, P.DATA, P.DT_CADASTRO_PDA,"
        " P.DT_CAPTURA_PDA, P.DT_ENTREGA, P.COD_CLI, P.TIPO_MOVTO, P.COD_PAGTO, P.COD_FORMA,"
        " P.COD_ENDERECO, D.COD_DIV_INTEGRACAO, P.COD_DIV, P.DOC_RELACIONADO, P.OBS, P.COD_VEND,"
        " P.COD_PEDIDO_PDA, P.COD_EMP FROM PV_PEDIDO P"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"_s +
        filtros(a, valores);
    QSqlQuery q = db.exec(sql, valores);
    db::RowSet r;
    r.columns = kColunasCabecalho;
    while (q.next()) {
        const QString sap = texto(q.value(1));
        // The division's integration code is preferred; the order's own COD_DIV stands in when
        // that code is blank or the join found no division.
        const QString filial =
            texto(q.value(11)).isEmpty() ? texto(q.value(12)) : texto(q.value(11));
        // The empty texts hold the places of columns this query has no value for, so that COD_EMP
        // still lands in the last one. A NULL number read with toInt becomes 0.
        r.rows.append(QVariantList{
            u"01"_s, sap.isEmpty() ? u"N"_s : u"S"_s, q.value(0).toInt(), sap, dia(q.value(2)),
            hora(q.value(3)), hora(q.value(4)), dia(q.value(5)), texto(q.value(6)),
            texto(q.value(7)), texto(q.value(8)), texto(q.value(9)), q.value(10).toInt(), filial,
            QString(), texto(q.value(13)), texto(q.value(14)), texto(q.value(15)),
            q.value(16).toInt(), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), q.value(17).toInt()});
    }
    // Sorted here: asked in the key's order, a database never analysed reads all the company's
    // orders through the key rather than a period's through its date's index.
    std::sort(r.rows.begin(), r.rows.end(), [](const QVariantList &x, const QVariantList &y) {
        // Compared as numbers, so order 9 comes before order 10.
        return x.value(2).toInt() < y.value(2).toInt();
    });
    return r;
}

db::RowSet ItensPedidoSap(db::Database &db, int codEmp, int codPed)
{
    // Wraps a column so that NULL is read as zero: n("IT.QTD") gives COALESCE(IT.QTD, 0).
    auto n = [](const char *c) { return u"COALESCE(%1, 0)"_s.arg(QLatin1String(c)); };
    // The inner joins show an item only when it is in both item tables and its product is
    // registered for the company. CE_PRODUTOS gives no column and serves only as that condition;
    // the item's product code is first made an integer by the dialect to match its key.
    const QString sql =
        u"SELECT '02' AS CHAVE, CAST(IT.COD_PROD AS VARCHAR(25)) AS COD_PROD_MATNR, "_s +
        n("IT.QTD") + u" AS QTD_KWMENG, "_s + n("IT.VR_UNIT") + u" AS VR_UNIT_NETWR, "_s +
        n("IT.VR_VENDA_ORIG") + u" AS VR_VENDA_ORIG_BRTWR, "_s + n("ITS.PERC_DESCONTO") +
        u" AS PERC_DESCONTO_DESCT, "_s + n("ITS.PERC_DESCONTO_VOLUME") +
        u" AS PERC_DESCONTO_VOLUME_DESCV, "_s + n("ITS.PERC_DESCONTO_CAMPANHA") +
        u" AS PERC_DESCONTO_CAMPANHA_DESCC, 1 AS FLAG_VERBA_FLGGV, "_s + n("IT.COMISSAO") +
        u" AS COMISSAO_CORCA, "_s + n("ITS.MARG_LIQ") + u" AS MARG_LIQ_COMGL, "_s +
        n("ITS.VAR_MARG_LIQ") + u" AS VAR_MARG_LIQ_VAMGL, "_s + n("ITS.IND_FINANC") +
        u" AS IND_FINANC_INDFI, "_s + n("ITS.ACRESC_CONTRATO") + u" AS ACRESC_CONTRATO_ACCON, "_s +
        n("ITS.VR_ORIG_SEMCONTRATO") +
        u" AS VR_ORIG_SEMCONTRATO_VLRSC, COALESCE(IT.UNID, '') AS UNID_MEINS, "_s +
        n("ITS.PERC_ICMS") + u" AS PERC_ICMS_PERIA, "_s + n("ITS.BASE_ICMS") +
        u" AS BASE_ICMS_PERBI, "_s + n("ITS.PIS") + u" AS PIS_PERPA, "_s + n("ITS.COFINS") +
        u" AS COFINS_PERCA, "_s + n("ITS.RED_ST") + u" AS RED_ST_PERRS, "_s + n("ITS.RED_ICMS") +
        u" AS RED_ICMS_PERRI, "_s + n("ITS.PERC_MVA") + u" AS PERC_MVA_PERPM, "_s +
        n("ITS.VR_PAUTA") + u" AS VR_PAUTA_VLRPA, "_s + n("ITS.VR_ST") +
        u" AS VR_ST_VLRST, COALESCE(ITS.SEQ_PEDIDO, 2) AS SEQ_PEDIDO,"
        " COALESCE(ITS.DOCITM_LST, '') AS DOCITMLSP, COALESCE(ITS.DOCITM_PED, '') AS DOCITMPED,"
        " ITS.COD_EMP, COALESCE(ITS.COD_PED, 0) AS COD_PED,"
        " COALESCE(ITS.COD_PED_SAP, '') AS COD_PED_SAP_NRAFV"
        " FROM PV_PED_ITEM_SAP ITS"
        " INNER JOIN PV_PED_ITEM IT ON IT.COD_EMP = ITS.COD_EMP AND IT.COD_PED = ITS.COD_PED"
        " AND IT.COD_PROD = ITS.COD_PROD"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP AND PROD.COD_PROD = "_s +
        db.dialect().integerCode(u"IT.COD_PROD"_s) +
        u" WHERE ITS.COD_EMP = ? AND ITS.COD_PED = ? ORDER BY IT.ITEM"_s;
    QSqlQuery q = db.exec(sql, {codEmp, codPed});
    return db::RowSet::fromQuery(q);
}

namespace {

// The statement must select the code first and the name second, and hold a single ? for the
// company. The name is trimmed; the code goes in as read.
QList<ItemListaSap> lista(db::Database &db, const QString &sql, int empresa)
{
    QSqlQuery q = db.exec(sql, {empresa});
    QList<ItemListaSap> itens;
    while (q.next())
        itens.append({q.value(0), q.value(1).toString().trimmed()});
    return itens;
}

} // namespace

QList<ItemListaSap> ListaVendedoresSap(db::Database &db, int empresa)
{
    return lista(db,
                 u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? AND ATIVO = 'S'"
                 " ORDER BY NOME"_s,
                 empresa);
}

QList<ItemListaSap> ListaClientesSap(db::Database &db, int empresa)
{
    return lista(db,
                 u"SELECT COD_CLI, RAZAO_SOCIAL FROM TCLIENTES WHERE COD_EMP = ?"
                 " ORDER BY RAZAO_SOCIAL"_s,
                 empresa);
}

QList<ItemListaSap> ListaCentrosDistribuicaoSap(db::Database &db, int empresa)
{
    // Divisions without an integration code are left out because the search filters by that code
    // and could not find their orders.
    return lista(db,
                 u"SELECT COD_DIV_INTEGRACAO, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                 " AND COALESCE(COD_DIV_INTEGRACAO, '') <> '' ORDER BY RAZAO_SOCIAL"_s,
                 empresa);
}

namespace {

// The typed digits as an order number; empty for none or one beyond an integer.
std::optional<int> numeroPedido(const QString &digitos)
{
    // Read as 64 bits so the limit can be tested before narrowing: " 42 " gives 42, while
    // "2147483648", "-5" and an empty text give nothing.
    bool ok = false;
    const qlonglong n = digitos.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

std::optional<RecusaCadastro> validaPeriodo(const FiltroPedidosSap &f)
{
    // Equal dates pass, so a period can be a single day.
    if (f.dtIni.isValid() && f.dtFim.isValid() && f.dtIni > f.dtFim)
        return RecusaCadastro{u"Data inicial maior que data final!"_s, u"DT_INI"_s};
    return std::nullopt;
}

void comPeriodo(const FiltroPedidosSap &f, PRC_AFVC_CONSULTA_PEDIDOS_SAP_Args &a)
{
    // Shared by the search kinds that use a period; the others leave the period arguments as they
    // started.
    a.PDT_INI = f.dtIni;
    a.PDT_FIM = f.dtFim;
    a.PTIPO_DATA = f.tipoData;
}

} // namespace

// Only the fields of the chosen search kind are used: a client typed in a search by salesperson
// has no effect. Arguments may be filled even when recusa is set, so it must be looked at first.
ConsultaPedidosSapMontada MontaConsultaPedidosSap(int empresa, const FiltroPedidosSap &f)
{
    ConsultaPedidosSapMontada m;
    m.args.PCOD_EMP = empresa;
    // Set outside the switch because it applies to every search kind.
    m.args.PINTEGRADOS = f.integrados;
    const RecusaCadastro semVendedor{u"Informe o vendedor!"_s, u"COD_VEND"_s};
    switch (f.tipo) {
    case TipoPesquisaSap::Vendedor:
        if (!f.codVend)
            m.recusa = semVendedor;
        m.args.PCOD_VEND = f.codVend;
        break;
    case TipoPesquisaSap::Periodo:
        m.recusa = validaPeriodo(f);
        comPeriodo(f, m.args);
        break;
    case TipoPesquisaSap::VendedorPeriodo:
        // The salesperson is checked before the period, so with both wrong only the missing
        // salesperson is reported.
        m.recusa = f.codVend ? validaPeriodo(f) : semVendedor;
        m.args.PCOD_VEND = f.codVend;
        comPeriodo(f, m.args);
        break;
    case TipoPesquisaSap::Cliente:
        m.recusa = f.codCli ? validaPeriodo(f)
                            : RecusaCadastro{u"Informe o cliente!"_s, u"COD_CLI"_s};
        m.args.PCOD_CLI = f.codCli;
        comPeriodo(f, m.args);
        break;
    case TipoPesquisaSap::NumPedido: {
        // Text that numeroPedido cannot accept is refused just like an empty field. The order of
        // the tests below matters: both numbers are known to exist by the time they are compared.
        m.args.PNUM_PED_INI = numeroPedido(f.numPedIni);
        m.args.PNUM_PED_FIM = numeroPedido(f.numPedFim);
        if (!m.args.PNUM_PED_INI)
            m.recusa = RecusaCadastro{u"Informe o Nº do Pedido Inicial!"_s, u"NUM_PED_INI"_s};
        else if (!m.args.PNUM_PED_FIM)
            m.recusa = RecusaCadastro{u"Informe o Nº do Pedido Final!"_s, u"NUM_PED_FIM"_s};
        else if (*m.args.PNUM_PED_INI > *m.args.PNUM_PED_FIM)
            m.recusa =
                RecusaCadastro{u"Número do pedido inicial maior que o final!"_s, u"NUM_PED_INI"_s};
        break;
    }
    case TipoPesquisaSap::CentroDistribuicao:
        // The code is passed on trimmed, since the query compares it for equality.
        if (f.codDivIntegracao.trimmed().isEmpty())
            m.recusa = RecusaCadastro{u"Informe o Centro de Distribuição"_s, u"COD_DIV"_s};
        else
            m.args.PCOD_DIV_INTEGRACAO = f.codDivIntegracao.trimmed();
        break;
    }
    return m;
}

} // namespace tarvo::salesforce
