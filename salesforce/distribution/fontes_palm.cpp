/*
 * Reads the company's database for the rows that fill a handheld's tables: products, prices,
 * customers, orders, instalments and settings. Simple lists are one SELECT run through le, while
 * the larger ones are read table by table and joined here in hashes. The open instalments from
 * parcelasAbertas feed the customers' title counts, their remaining credit and the seller's
 * instalment list. Rows are lists of values that the code often reads by position, so the column
 * order of a SELECT is part of what the code after it relies on. Where a handheld's seller decides
 * the rows, GetVendedor finds the code and doVendedor builds the condition.
 */
#include "salesforce/distribution/fontes_palm.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/statistics.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Runs one statement with its values bound in the order of the question marks and returns the
// whole result in memory.
db::RowSet le(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

// Blanks and case do not matter, so " s " is a yes; an empty flag or another text is a no.
bool sim(const QString &flag)
{
    return flag.trimmed().compare(u"S"_s, Qt::CaseInsensitive) == 0;
}

// An active row: the flag empty or anything but 'N'.
QString ativo(const QString &coluna)
{
    // The NULL test is needed because NULL <> 'N' is not true in SQL and would drop the row. The
    // parentheses keep the OR together when callers join the condition with AND.
    return u"(%1 IS NULL OR %1 <> 'N')"_s.arg(coluna);
}

QString doVendedor(const QString &alias)
{
    // The condition holds three question marks, so callers must bind the seller's code three times
    // in a row at its place. A customer matches when the seller stands in one of the three
    // columns.
    return u"(%1.VENDEDOR = ? OR %1.VENDEDOR2 = ? OR %1.VENDEDOR3 = ?)"_s.arg(alias);
}

// PostgreSQL plans the titles, never analysed (a restore, an import), as a few hundred rows and
// reads them whole for the open instalments' numbers: their statistics first, outside any
// transaction so that no one waits on ANALYZE's lock; once gathered, only the catalogue is
// asked. Plans without them are slower, not wrong: a failure is only logged.
void confereEstatisticasDosTitulos(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {u"CR_TITULO"_s});
    } catch (const std::exception &e) {
        qWarning("Estatísticas dos títulos não atualizadas: %s", qUtf8Printable(errorMessage(e)));
    }
}

// Each big table is read by a statement of its own and the rows are put together here: a
// database never analysed plans a join of two of them as a read of one per row of the other.

// The company's unpaid instalments with their title's customer and date, by customer, due date
// and title: the instalments first, then their titles by their numbers.
db::RowSet parcelasAbertas(db::Database &db, int empresa)
{
    db::RowSet parcelas =
        le(db,
           u"SELECT PA.COD_EMP AS COD_EMP, PA.COD_DIV AS COD_FILIAL, PA.TITULO AS COD_TITULO,"
           " PA.PARCELA AS PARCELA, PA.TIPO AS TIPO, PA.SERIE AS SERIE,"
           " PA.DT_VECTO_ORIG AS DATA_VENCTO_ORIG, PA.DT_VECTO AS DATA_VENCTO,"
           " PA.VR_PAR AS VLR_PARCELA, CAST(PA.BOLID AS VARCHAR(11)) AS NUM_BOLETO,"
           " PA.DT_PAGTO AS DATA_PAGTO, PA.JUROS AS VLR_JUROS, PA.DESCONTO AS VLR_DESCONTO,"
           " PA.VR_PAGO AS VLR_PAGO"
           " FROM CR_PARCELAS PA WHERE PA.COD_EMP = ? AND PA.DT_PAGTO IS NULL"_s,
           {empresa});
    // A title's number alone does not identify it: branch, type and series belong to the key. Type
    // and series are trimmed so that column padding on one side does not stop a match; branch 1,
    // title 500, type DP and series A give "1|500|DP|A".
    const auto chave = [](const QVariant &div, const QVariant &titulo, const QVariant &tipo,
                          const QVariant &serie) {
        return u"%1|%2|%3|%4"_s.arg(div.toString(), titulo.toString(), tipo.toString().trimmed(),
                                    serie.toString().trimmed());
    };
    QList<int> numeros;
    // The set answers whether a number was already taken, and the list keeps each number once for
    // the sliced query. A title with 12 open instalments is asked for once.
    QSet<int> vistos;
    for (const QVariantList &r : std::as_const(parcelas.rows)) {
        const int n = r.value(2).toInt();
        if (!vistos.contains(n)) {
            vistos.insert(n);
            numeros << n;
        }
    }
    if (!numeros.isEmpty())
        confereEstatisticasDosTitulos(db);
    QHash<QString, QVariantList> titulos; // COD_CLI, DATA
    // The query goes by company and number, so it can bring titles that share a number but differ
    // in branch, type or series. The four-part key keeps them apart in the hash.
    db::forEachCompanyKeySlice(db, u"COD_EMP"_s, empresa, u"TITULO"_s, numeros,
                               [&](const db::CompanyKeys &k) {
                                   QSqlQuery q = db.exec(
                                       u"SELECT COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA"
                                       " FROM CR_TITULO WHERE "_s + k.condition,
                                       k.values);
                                   while (q.next())
                                       titulos.insert(chave(q.value(0), q.value(1), q.value(2),
                                                            q.value(3)),
                                                      {q.value(4), q.value(5)});
                               });
    db::RowSet out;
    // Two columns go in front, so the positions move by two from here on: the customer is 0, the
    // title 4 and the instalment 5. The sort below and the callers that read position 0 depend on
    // this.
    out.columns = QStringList{u"COD_CLI"_s, u"DATA_EMISSAO"_s} + parcelas.columns;
    for (const QVariantList &r : std::as_const(parcelas.rows)) {
        // An instalment whose title is not found stays in the result with a null customer and
        // date. Its customer then reads as 0 in the sort and in abertosPorCliente.
        const QVariantList t = titulos.value(chave(r.value(1), r.value(2), r.value(4), r.value(5)),
                                             {QVariant(), QVariant()});
        out.rows << (t + r);
    }
    // Each row's key read once: the dates are text on SQLite, too dear to parse per comparison.
    const qsizetype vecto = out.requireColumn(u"DATA_VENCTO"_s);
    using Chave = std::tuple<int, QDateTime, int, int>;
    // Pairs a row's sort key (customer, due date, title, instalment) with the row's index, so the
    // sort moves small pairs rather than whole rows.
    std::vector<std::pair<Chave, qsizetype>> ordem;
    ordem.reserve(std::size_t(out.rows.size()));
    for (qsizetype i = 0; i < out.rows.size(); ++i) {
        const QVariantList &r = out.rows.at(i);
        ordem.emplace_back(Chave(r.value(0).toInt(), db::toDateTime(r.value(vecto)),
                                 r.value(4).toInt(), r.value(5).toInt()),
                           i);
    }
    // Only the key is compared. Rows with equal keys keep the order in which the query returned
    // them.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QVariantList> ordenadas;
    ordenadas.reserve(out.rows.size());
    // Each index stands in ordem once, so each row is moved out once; out.rows holds emptied rows
    // until it is replaced below.
    for (const auto &o : ordem)
        ordenadas << std::move(out.rows[o.second]);
    out.rows = std::move(ordenadas);
    return out;
}

// Totals of one customer. The amount is kept in whole cents so that adding many instalments
// gathers no binary rounding error.
struct Abertos {
    int parcelas = 0;
    int vencidas = 0;
    std::int64_t centavos = 0;
};

// Per customer: its unpaid instalments, those overdue on `hoje`, and their amount.
QHash<int, Abertos> abertosPorCliente(db::Database &db, int empresa, const QDate &hoje)
{
    const db::RowSet rows = parcelasAbertas(db, empresa);
    const qsizetype cli = rows.requireColumn(u"COD_CLI"_s);
    const qsizetype vecto = rows.requireColumn(u"DATA_VENCTO"_s);
    const qsizetype valor = rows.requireColumn(u"VLR_PARCELA"_s);
    QHash<int, Abertos> out;
    for (const QVariantList &r : rows.rows) {
        // The first instalment of a customer creates an entry of zeros. Customers without open
        // instalments get no entry, and readers of the hash take zeros for them.
        Abertos &a = out[r.value(cli).toInt()];
        ++a.parcelas;
        const QDate d = db::toDate(r.value(vecto));
        // An instalment due today is not overdue yet: with hoje on 10 May, one due on 9 May counts
        // and one due on 10 May does not. Without a valid due date it counts as open but not as
        // overdue.
        if (d.isValid() && d < hoje)
            ++a.vencidas;
        a.centavos += EmCentavos(r.value(valor).toDouble());
    }
    return out;
}

// Stock of one product: the quantity on hand and the part held for orders.
struct Estoque {
    double quantidade = 0;
    double empenho = 0;
};

// The van-sales branch's stock rows, or the company's holds summed per product.
QHash<int, Estoque> estoques(db::Database &db, int empresa, bool prontaEntrega, int filial)
{
    // For van sales both figures come from the given branch. Otherwise the quantity is a constant
    // 0, because listaProdutos takes it from the product row, and the holds are added up over the
    // company's branches: holds of 3 and 4 in two branches give 7. A null figure reads as 0.
    QSqlQuery q = prontaEntrega
                      ? db.exec(u"SELECT COD_PROD, ESTOQUE, QTD_EMPENHO FROM CE_ESTOQUEFILIAL"
                                " WHERE COD_EMP = ? AND COD_FIL = ?"_s,
                                {empresa, filial})
                      : db.exec(u"SELECT COD_PROD, 0, SUM(QTD_EMPENHO) FROM CE_ESTOQUEFILIAL"
                                " WHERE COD_EMP = ? GROUP BY COD_PROD"_s,
                                {empresa});
    QHash<int, Estoque> out;
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

// The active items of the active handheld lists, by product and list.
db::RowSet itensListasPda(db::Database &db, int empresa, const QString &extra = {},
                          const QVariantList &valores = {})
{
    // The values of the extra condition come after the company because its text is placed after
    // the company's question mark. A new bound value in the fixed part of the statement would have
    // to keep that order.
    QVariantList todos{empresa};
    todos << valores;
    // An item needs its own flag and its list's flag active, and the list enabled for handhelds.
    // The product's own state is not looked at here; callers match the items against active
    // products. They also read product and price at positions 1 and 2.
    return le(db,
              u"SELECT I.COD_LSTPRC AS COD_LSTPRC, I.COD_PROD AS COD_PROD, I.VR_VENDA AS VR_VENDA,"
              " I.DESCONTO_MAXIMO AS DESCONTO_MAXIMO"
              " FROM VD_LISTAPRECO_ITEM I"
              " JOIN VD_LISTAPRECO L ON L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC"
              " WHERE I.COD_EMP = ? AND L.HAB_LST_PDA = 'S' AND %1 AND %2%3"
              " ORDER BY I.COD_PROD, I.COD_LSTPRC"_s.arg(ativo(u"I.ATIVO"_s), ativo(u"L.ATIVO"_s),
                                                         extra),
              todos);
}

// Products without a deactivation date, by code. With abreviada the short name is used, but a null
// or blank one falls back to the description, so a product does not lose its name. The left join
// keeps products whose fiscal code has no row, and the columns cast from NULL keep their places in
// the result without a value.
db::RowSet produtosAtivos(db::Database &db, int empresa, bool abreviada)
{
    return le(
        db,
        u"SELECT P.COD_PROD AS COD_PROD, %1 AS DESCRICAO, P.UNID AS UNID,"
        " CAST(NULL AS VARCHAR(1)) AS PAD_ENC, CAST(P.CLASSE AS VARCHAR(11)) AS CLASSE,"
        " P.ESTOQUE AS ESTOQUE, P.VR_VENDA AS VR_VENDA, P.DESC1AV AS DESC1AV,"
        " P.COMISSAO AS COMISSAO, P.OBS AS OBS, P.PE_UNID AS PE_UNID, P.FATORUN AS FATORUNID,"
        " P.FATOR AS FATOR, P.PE_QTD AS PE_QTD, CAST(NULL AS VARCHAR(1)) AS FATORCONV,"
        " P.UNID_PDR_PDA AS UNID_PDR, P.ICMS AS ICMS, P.BASEICMS AS BASEICMS,"
        " F.APL_TXT_FIS_TODOS_CLI AS APL_TXT_FIS_TODOS_CLI, P.SITTRIBUT AS TRIB_ICMS,"
        " P.COD_FISCAL AS COD_FISCAL, P.PESO_LIQ AS PESO_LIQ, P.VR_COMPRA AS VR_COMPRA,"
        " P.FAT_OBRGMULTUNDSAUX AS FAT_OBRGMULTUNDSAUX, P.NBM AS NBM, P.PROCODBAR AS PROCODBAR"
        " FROM CE_PRODUTOS P"
        " LEFT JOIN CE_FISCAL F ON F.COD_EMP = P.COD_EMP AND F.COD_FISCAL = P.COD_FISCAL"
        " WHERE P.COD_EMP = ? AND P.DT_DESATIVACAO IS NULL"
        " ORDER BY P.COD_PROD"_s.arg(abreviada
                                         ? u"COALESCE(NULLIF(TRIM(P.ABREV), ''), P.DESCRICAO)"_s
                                         : u"P.DESCRICAO"_s),
        {empresa});
}

// Builds the product rows in two steps: first the stock figure is settled for each product, then,
// if asked, the rows are multiplied by the price lists. That order lets each copy carry the
// finished stock.
db::RowSet listaProdutos(db::Database &db, const SP_ERP_CONSPDA_LISTAPRODUTOS_Args &args,
                         bool empenho)
{
    const bool prontaEntrega = sim(args.PHAB_PRONTAENTREGA);
    db::RowSet base = produtosAtivos(db, args.PCOD_EMP, sim(args.PDESC_PROD));
    const qsizetype codigo = base.requireColumn(u"COD_PROD"_s);
    const qsizetype estoque = base.requireColumn(u"ESTOQUE"_s);
    // With neither van sales nor holds the product's own stock stands as it was read, and the
    // branch stock table is not queried.
    if (prontaEntrega || empenho) {
        const QHash<int, Estoque> e = estoques(db, args.PCOD_EMP, prontaEntrega, args.PCOD_FIL);
        for (QVariantList &r : base.rows) {
            // A product without a stock row gets zeros: in van sales it shows no stock, otherwise
            // its own stock with nothing held.
            const Estoque s = e.value(r.value(codigo).toInt());
            const double fisico = prontaEntrega ? s.quantidade : r.value(estoque).toDouble();
            // Rounded to three decimals to clear what the subtraction of doubles leaves behind:
            // 10.5 on hand with 2.25 held gives 8.25. The result is not limited at zero, so holds
            // above the stock give a negative figure.
            r[estoque] = ArredondaValor(fisico - (empenho ? s.empenho : 0.0), 3);
        }
    }
    if (!sim(args.PPROD_VINCLSTPRC))
        return base;
    // One row per handheld list of the product, at the list's price.
    QHash<int, QList<QVariant>> precos;
    for (const QVariantList &i : itensListasPda(db, args.PCOD_EMP).rows)
        precos[i.value(1).toInt()] << i.value(2);
    const qsizetype preco = base.requireColumn(u"VR_VENDA"_s);
    db::RowSet out;
    out.columns = base.columns;
    for (const QVariantList &r : std::as_const(base.rows)) {
        // A product in three lists gives three rows that differ only in price, ordered by list
        // code because the items were read in that order. A product in no list gives no row at
        // all.
        for (const QVariant &p : precos.value(r.value(codigo).toInt())) {
            out.rows << r;
            out.rows.last()[preco] = p;
        }
    }
    return out;
}

} // namespace

db::RowSet SP_ERP_CONSPDA_CLASSE(db::Database &db, int PCOD_EMP)
{
    return le(db,
              u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ?"
              " ORDER BY COD_CLASSES"_s,
              {PCOD_EMP});
}

db::RowSet SP_ERP_CONSPDA_CIDADES(db::Database &db, int COD_EMP)
{
    return le(db,
              u"SELECT COD_CID AS COD_CIDADE, DESCRICAO AS NOME, COD_LSTPRC FROM TCIDADES"
              " WHERE COD_EMP = ? ORDER BY COD_CID"_s,
              {COD_EMP});
}

db::RowSet SP_ERP_CONSPDA_CONDPAGTO(db::Database &db, int COD_EMP)
{
    return le(db,
              u"SELECT COD_PAGTO, DESCRICAO, COD_LSTPRC,"
              " NFE_INDICADOR_PAG, INTERVALO FROM TCPG WHERE COD_EMP = ? ORDER BY COD_PAGTO"_s,
              {COD_EMP});
}

db::RowSet SP_ERP_CONSPDA_LISTAPRODUTOS(db::Database &db,
                                        const SP_ERP_CONSPDA_LISTAPRODUTOS_Args &args)
{
    return listaProdutos(db, args, false);
}

db::RowSet SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(db::Database &db,
                                                const SP_ERP_CONSPDA_LISTAPRODUTOS_Args &args)
{
    return listaProdutos(db, args, true);
}

// Chooses one of three product reads by type and settings. The stock-by-branch read returns just
// product code and stock, so its callers cannot count on the columns of the full list.
db::RowSet ConsultaProdutos(db::Database &db, const ConsultaProdutosArgs &args)
{
    if (args.tipo.trimmed() == u"E"_s && sim(args.habEstoqFil))
        return SP_PDA_CONSESTOQUEPORFILIAL(db, args.empresa, args.filial);
    // Holds are left out only when the setting is exactly N after trimming. Without a parameter
    // row, or with another text, the stock goes out less the held quantity.
    QSqlQuery param = db.exec(u"SELECT HAB_EMPENHO FROM CE_PARAMETRO"_s);
    const QString empenho = param.next() ? param.value(0).toString().trimmed() : QString();
    QSqlQuery config =
        db.exec(u"SELECT ABREV_PROD FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {args.empresa});
    const SP_ERP_CONSPDA_LISTAPRODUTOS_Args lista{
        .PCOD_EMP = args.empresa,
        .PVENDEDOR = args.vendedor,
        .PPROD_VINCLSTPRC = args.prodVincLstPreco,
        .PCOD_FIL = args.filial,
        .PHAB_PRONTAENTREGA = args.habProntaEntrega,
        .PDESC_PROD = config.next() ? config.value(0).toString() : QString()};
    return empenho == u"N"_s ? SP_ERP_CONSPDA_LISTAPRODUTOS(db, lista)
                             : SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(db, lista);
}

// Reads the branch's stock rows as they stand: holds are not subtracted, and deactivated products
// are not filtered out.
db::RowSet SP_PDA_CONSESTOQUEPORFILIAL(db::Database &db, int PCOD_EMP, int PCOD_FIL)
{
    return le(db,
              u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ?"
              " ORDER BY COD_PROD"_s,
              {PCOD_EMP, PCOD_FIL});
}

db::RowSet SP_ERP_CONSNF_ALIQ(db::Database &db, int PCOD_EMP)
{
    return le(db,
              u"SELECT ESTADO, ALIQ_ICMS, SIT_TRIB FROM NF_ALIQ WHERE COD_EMP = ?"
              " ORDER BY ESTADO"_s,
              {PCOD_EMP});
}

db::RowSet SP_ERP_CONS_TRAT_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_TRAT_FISC)
{
    return le(db,
              u"SELECT COD_TRAT_FISC, RED_BAS_CALC_FE FROM NF_TRAT_FISC"
              " WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
              {PCOD_EMP, PCOD_TRAT_FISC});
}

// Reads the headers of the given orders, and only those that belong to the given customer.
// Condition and movement type are left joined, so an order without them still appears. The gross
// total is rebuilt from net and discount: a net of 90 with a discount of 10 gives 100, 10 and 90.
db::RowSet SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                           const QList<int> &PCOD_PED)
{
    db::RowSet out;
    db::forEachSlice(PCOD_PED, [&](const QString &marcas, const QVariantList &codigos) {
        // Company and customer are bound before the codes, matching the order of the question
        // marks in the WHERE clause.
        QVariantList valores{PCOD_EMP, PCOD_CLI};
        valores << codigos;
        db::RowSet parte = le(
            db,
            u"SELECT P.COD_EMP AS COD_EMP, P.COD_DIV AS COD_FILIAL, P.COD_PED AS COD_PED,"
            " P.COD_CLI AS COD_CLI, P.NF AS NUM_NF, P.DATA AS DATA_VENDA,"
            " P.DT_ENTREGA AS DATA_ENTREGA, P.OBS AS OBS, CP.DESCRICAO AS COND_PAGTO,"
            " P.FLAG AS ATEND_INTERNO, P.SITUACAO AS STATUS,"
            " P.MOTIVO_CANCEL AS MOTIVO_CANCEL, P.USU_DESBLOQ AS USU_DESBLOQUEIO,"
            " P.DAT_DESBLOQ AS DATA_DESBLOQUEIO, P.MOT_BLOQ AS MOTIVO_DESBLOQUEIO,"
            " COALESCE(P.VR_PEDIDO, 0) + COALESCE(P.VR_DESC, 0) AS VLR_TOTBRUTO,"
            " COALESCE(P.VR_DESC, 0) AS VLR_TOTDESC, COALESCE(P.VR_PEDIDO, 0) AS VLR_TOTLIQ,"
            " P.VLR_TOTVERBA AS VLR_TOTVERBA, P.DT_CADASTRO_PDA AS DT_CADASTRO_PDA,"
            " P.DT_SINCRONIZACAO_PDA AS DT_SINCRONIZACAO_PDA, M.APELIDO AS APELIDO_TIPOMOVTO"
            " FROM PV_PEDIDO P"
            " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
            " LEFT JOIN VD_TIPOMOVTO M ON M.COD_EMP = P.COD_EMP AND M.COD_TIPO_OP = P.TIPO_MOVTO"
            " WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND P.COD_PED IN (%1)"
            " ORDER BY P.COD_PED"_s.arg(marcas),
            valores);
        // The columns are taken once and the rows of each slice are appended. Rows are sorted
        // within a slice, so over several slices the overall order follows that of the codes
        // passed in.
        if (out.columns.isEmpty())
            out.columns = parte.columns;
        out.rows << parte.rows;
    });
    return out;
}

namespace {

// The item columns of PED_VENDA_ITEM.PDB, the branch bound as the first value.
const QString kColunasItemPedidoPdb =
    u"SELECT I.COD_EMP AS COD_EMP, CAST(? AS INTEGER) AS COD_FILIAL, I.COD_PED AS COD_PED,"
    " I.COD_PROD AS COD_PROD, I.UNID AS UNID, I.QTD AS QTD_FAT,"
    " I.QTD_SOLIC AS QTD_SOL, I.VR_UNIT AS VLR_UNIT, I.VR_TOTAL AS VLR_TOTAL,"
    " I.DESCONTO AS VLR_DESCONTO, I.CANCELADO AS STATUS,"
    " I.MOTIVO_DIVERGENCIA AS MOTIVO_CANCEL, I.COD_LSTPRC AS COD_LSTPRC,"
    " I.VR_VENDA_ORIG AS VLR_VENDA_ORIG, I.TIPO_OPER AS TIPO_OPER"_s;

} // namespace

// The branch in the result is the caller's argument, not a column of the items. Its question mark
// stands in the select list, which is why it is bound before company and order.
db::RowSet SP_ERP_CONS_ITEM_PEDIDO_GERAR_PDB(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                             int PCOD_PED)
{
    return le(db,
              kColunasItemPedidoPdb +
                  u" FROM PV_PED_ITEM I WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s,
              {PCOD_FIL, PCOD_EMP, PCOD_PED});
}

// Reads the items of many orders in few statements and returns one set per request, in the order
// of the requests. Codes are grouped by company, read in sorted slices, filed by company and
// order, and dealt out again at the end. An order without items gets a set without rows, and one
// requested twice is read once and returned twice.
std::vector<db::RowSet> ItensPedidosGerarPdb(db::Database &db,
                                             const QList<PedidoGerarPdb> &pedidos)
{
    QList<int> empresas;
    QHash<int, QList<int>> codigos;
    QSet<std::pair<int, int>> vistos; // a package holds thousands of orders
    for (const PedidoGerarPdb &p : pedidos) {
        // Must come before the lookup below, whose operator[] creates the company's entry; after
        // it the company would look known and never be listed.
        if (!codigos.contains(p.empresa))
            empresas << p.empresa;
        QList<int> &daEmpresa = codigos[p.empresa];
        // Looked up in the set because a search through the list would grow with each order added.
        if (!vistos.contains({p.empresa, p.pedido})) {
            vistos.insert({p.empresa, p.pedido});
            daEmpresa << p.pedido;
        }
    }
    QStringList colunas;
    QHash<std::pair<int, int>, QList<QVariantList>> itens;
    // The codes go sorted, each slice bounded by its first and last and matched against its
    // codes as a set. A database never analysed takes the company for a handful of items and
    // reads them all rather than look up a long list of codes: the bounds keep that read to the
    // slice's own stretch of the key, and the set, read once, keeps the plan PostgreSQL reuses
    // from comparing each item with every code. The items' order is put here for the same
    // reason.
    for (const int empresa : empresas) {
        QList<int> ordenados = codigos.value(empresa);
        std::sort(ordenados.begin(), ordenados.end());
        db::forEachSlice(ordenados, [&](const QString &, const QVariantList &lote) {
            // Writes one row per code: three codes give "(CAST(? AS INTEGER)), (?), (?)". The cast
            // in the first row settles the column's type for the whole list. The slice must hold
            // at least one code, since the first row is written regardless.
            const QString linhas =
                u"(CAST(? AS INTEGER))"_s + u", (?)"_s.repeated(lote.size() - 1);
            // Values are bound in the order of the text: the codes for K, then 0 for the branch in
            // the select list, the company, and the lowest and highest code. The 0 only fills the
            // branch column until the requested branch replaces it. The bounds are right only
            // because the codes were sorted before slicing.
            QSqlQuery q = db.exec(u"WITH K (COD_PED) AS MATERIALIZED (VALUES %1) "_s.arg(linhas) +
                                      kColunasItemPedidoPdb +
                                      u", I.ITEM FROM PV_PED_ITEM I WHERE I.COD_EMP = ? AND"
                                      " I.COD_PED BETWEEN ? AND ? AND I.COD_PED IN (SELECT"
                                      " K.COD_PED FROM K)"_s,
                                  lote + QVariantList{0, empresa, lote.first(), lote.last()});
            db::RowSet r = db::RowSet::fromQuery(q);
            // Sorts by order code (position 2) and then by the item number, which was added as the
            // last column for this purpose.
            std::stable_sort(r.rows.begin(), r.rows.end(),
                             [](const QVariantList &x, const QVariantList &y) {
                                 return std::pair(x.value(2).toInt(), x.last().toInt()) <
                                        std::pair(y.value(2).toInt(), y.last().toInt());
                             });
            // The item number is dropped from columns and rows together, so the result has the
            // same columns as SP_ERP_CONS_ITEM_PEDIDO_GERAR_PDB.
            colunas = r.columns.mid(0, r.columns.size() - 1);
            for (QVariantList &linha : r.rows) {
                linha.removeLast();
                itens[{empresa, linha.value(2).toInt()}] << linha;
            }
        });
    }
    std::vector<db::RowSet> out;
    out.reserve(size_t(pedidos.size()));
    for (const PedidoGerarPdb &p : pedidos) {
        db::RowSet r;
        r.columns = colunas;
        // Taken by value: when one order is requested for two branches, each result gets its own
        // rows and the branch written below does not reach the other.
        r.rows = itens.value({p.empresa, p.pedido});
        // The branch as the single order's read gives it, in the type the engine returns.
        for (QVariantList &linha : r.rows) {
            QVariant filial(p.filial);
            filial.convert(linha.value(1).metaType());
            linha[1] = filial;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// The seller's customers that have a visit text, by that text, then by sequence and code.
// Customers with a null or blank visit are left out of the route.
db::RowSet SP_ERP_CONSPDA_ROTEIRO_VISITA(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return le(db,
              u"SELECT C.VISITA AS VISITA, C.SEQ_ENTREGA AS SEQ_ATEND, C.COD_CLI AS COD_CLI,"
              " C.RAZAO_SOCIAL AS RAZAO_SOCIAL, C.NOME_FANTASIA AS NOME_FANTASIA"
              " FROM TCLIENTES C WHERE C.COD_EMP = ? AND "_s +
                  doVendedor(u"C"_s) +
                  u" AND C.VISITA IS NOT NULL AND TRIM(C.VISITA) <> ''"
                  " ORDER BY C.VISITA, C.SEQ_ENTREGA, C.COD_CLI"_s,
              {PCOD_EMP, PCOD_VEND, PCOD_VEND, PCOD_VEND});
}

// Quantity ranges of the active handheld lists. The minimum price comes from the list's item
// through a left join, so a range without an item row still goes out with a null minimum. The
// item's own active flag is not tested here.
db::RowSet SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD(db::Database &db, int PCOD_EMP)
{
    return le(db,
              u"SELECT Q.COD_LSTPRC AS COD_LSTPRC, Q.COD_PROD AS COD_PROD, Q.SEQ AS SEQ,"
              " Q.QTD_MIN AS QTD_MIN, Q.QTD_MAX AS QTD_MAX, Q.VLR_VENDA AS VLR_VENDA,"
              " I.VLR_MIN AS VLR_VENDA_MIN"
              " FROM VD_LISTAPRECO_ITEMQTD Q"
              " JOIN VD_LISTAPRECO L ON L.COD_EMP = Q.COD_EMP AND L.COD_LSTPRC = Q.COD_LSTPRC"
              " LEFT JOIN VD_LISTAPRECO_ITEM I ON I.COD_EMP = Q.COD_EMP"
              " AND I.COD_LSTPRC = Q.COD_LSTPRC AND I.COD_PROD = Q.COD_PROD"
              " WHERE Q.COD_EMP = ? AND L.HAB_LST_PDA = 'S' AND "_s +
                  ativo(u"L.ATIVO"_s) + u" ORDER BY Q.COD_LSTPRC, Q.COD_PROD, Q.SEQ"_s,
              {PCOD_EMP});
}

db::RowSet ConsultaSincAuto(db::Database &db, int PCOD_EMP, const QString &ID_PDA)
{
    db::RowSet rows = le(db,
                         u"SELECT * FROM PDA_SINC_AUTO WHERE COD_EMP = ? AND ID_PDA = ?"
                         " ORDER BY HORA_AUTO"_s,
                         {PCOD_EMP, ID_PDA});
    // The day is read from the server once, so the rows share one date and do not depend on the
    // clock of the machine running this.
    const QString dia = db::DataServidor(db).date().toString(u"yyyy-MM-dd"_s);
    // Column name and row values are appended at the same end and must stay in step. The name is
    // added even when the handheld has no rows.
    rows.columns << u"DIA_ULTSINC"_s;
    for (QVariantList &row : rows.rows)
        row << dia;
    return rows;
}

// One row per seller tied to the handheld, by seller code, so the first row belongs to the seller
// GetVendedor returns. The left joins keep the handheld's row when company settings or seller are
// absent. The two MAX subqueries bring a single value each, null on an empty table, without
// multiplying the rows.
db::RowSet SP_ERP_CONS_CONFIG_GERAR_PDB(db::Database &db, int PCOD_EMP, const QString &ID_PDA)
{
    return le(
        db,
        u"SELECT D.USUARIO_PDA AS USUARIO_PDA, D.SENHA_PDA AS SENHA_PDA,"
        " G.FTP_SINCRON AS FTP_SINCRON, G.USUARIO AS USUARIO, G.SENHA AS SENHA,"
        " D.SERVICENAME AS SERVICENAME, D.ALTCONDPAGTO AS ALTCONDPAGTO,"
        " D.ALTVLRVENDA AS ALTVLRVENDA, D.HABLISTAPRECOPROD AS HABLISTAPRECOPROD,"
        " CAST(NULL AS VARCHAR(1)) AS DIRPDA, D.TIME_OUT AS TIME_OUT, D.DELAY_FTP AS DELAY_FTP,"
        " D.TAMANHO_BLOCO AS TAMANHO_BLOCO, D.HAB_VER_CRED_CLI AS HAB_VER_CRED_CLI,"
        " D.COD_LSTPRC AS COD_LSTPRC, D.HAB_VLR_PADRAO_PROD AS HAB_VLR_PADRAO_PROD,"
        " D.ALT_LSTPRC AS ALT_LSTPRC, V.HAB_VERBACOMERCIAL AS HAB_VERBACOMERCIAL,"
        " D.VERBA_BONIFIC AS VERBA_BONIFIC, B.VLRVENDA_VLRMINIMO AS VLRVENDA_VLRMINIMO,"
        " D.SINC_AUTO AS SINC_AUTO, V.VLR_LIM_NEG_VB AS VLR_LIM_NEG_VB,"
        " (SELECT MAX(S.HABTRCDEV) FROM VD_PARAMETRO S) AS HABTRCDEV,"
        " D.HAB_PRONTA_ENTREGA AS HAB_PRONTA_ENTREGA,"
        " D.FIL_PRONTA_ENTREGA AS FIL_PRONTA_ENTREGA, D.UF_PRONTA_ENTREGA AS UF_PRONTA_ENTREGA,"
        " G.HAB_EXIBICAO_VBCOMERCIAL AS HAB_EXIBICAO_VBCOMERCIAL,"
        " D.HABVLRCOMPRA AS HABVLRCOMPRA, D.TIPO_PESQ_CLIENTE AS TIPO_PESQ_CLIENTE,"
        " D.HAB_BLOQ_VR_MIN AS HAB_BLOQ_VR_MIN, D.VR_MIN_BLOQUEIO AS VR_MIN_BLOQUEIO,"
        " (SELECT MAX(S.VLR_MIN_FAT_PED) FROM VD_PARAMETRO S) AS VLR_MIN_FAT_PED,"
        " D.HAB_BLOQ_PRECOMAXIMO AS HAB_BLOQ_PRECOMAXIMO"
        " FROM PDAS_PDA D"
        " LEFT JOIN PDAS_CONFIG G ON G.COD_EMP = D.COD_EMP"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = D.COD_EMP AND V.ID_PDA = D.ID_PDA"
        " LEFT JOIN VD_VBPARAM B ON B.COD_EMP = D.COD_EMP"
        " WHERE D.COD_EMP = ? AND D.ID_PDA = ? ORDER BY V.COD_VEND"_s,
        {PCOD_EMP, ID_PDA});
}

// With several sellers on one handheld the lowest code wins, and 0 means none. Callers here bind
// that 0 like a code, so it selects customers that have 0 in a seller column.
int GetVendedor(db::Database &db, const QString &ID_PDA, int company)
{
    QSqlQuery q = db.exec(u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND ID_PDA = ?"
                          " ORDER BY COD_VEND"_s,
                          {company, ID_PDA});
    return q.next() ? q.value(0).toInt() : 0;
}

// Customers with their counts of open and overdue instalments. A manager gets the whole company,
// others just the customers of the handheld's seller. The counts leave the SELECT as 0 and are
// filled in afterwards, which spares the customer query a join with the instalments.
db::RowSet SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(db::Database &db, int PCOD_EMP,
                                             const QString &PID_PDA, const QString &PGERENTE,
                                             const QDate &hoje)
{
    QString sql =
        u"SELECT C.COD_CLI AS COD_CLI, C.RAZAO_SOCIAL AS RAZAO_SOCIAL,"
        " C.NOME_FANTASIA AS NOME_FANTASIA, C.CNPJ AS CNPJ, C.IE AS IE,"
        " C.COMPLEMENTO AS COMPLEMENTO, C.CEP AS CEP, C.UF AS UF, C.ENDERECO AS ENDERECO,"
        " C.NUMERO AS NUMERO, C.BAIRRO AS BAIRRO, CI.DESCRICAO AS CIDADE,"
        " C.TELEFONES AS TELEFONES, C.CONTATO AS CONTATO, A.DESCRICAO AS ATIVIDADE,"
        " CAST(C.VENDEDOR AS VARCHAR(11)) AS VENDEDOR, CAST(C.CPG AS VARCHAR(11)) AS CPG,"
        " CAST(C.ITNCOD AS VARCHAR(11)) AS ITINERARIO_ENTREGA, C.VISITA AS VISITA,"
        " CAST(C.COD_SETOR AS VARCHAR(11)) AS COD_SETOR, C.SEQ_ENTREGA AS SEQ_ENTREGA,"
        " C.CLIVLRLIMCRD AS VLR_LIM_CRED, C.CLIDATVLDLIMCRD AS DAT_LIM_CRED,"
        " 0 AS QTD_TIT_ABE, 0 AS QTD_TIT_VEN,"
        " C.ATIVO AS ATIVO, C.COD_LSTPRC AS COD_LSTPRC, C.CPG AS COD_CPG, 0 AS ALT_VEND,"
        " C.EPP_ME AS EPP_ME, C.EMAIL AS EMAIL, C.ATIVIDADE AS COD_ATIVIDADE,"
        " C.ITNCOD AS COD_ITN"
        " FROM TCLIENTES C"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN TATIVIDADES A ON A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"
        " WHERE C.COD_EMP = ?"_s;
    QVariantList valores{PCOD_EMP};
    if (!sim(PGERENTE)) {
        const int vendedor = GetVendedor(db, PID_PDA, PCOD_EMP);
        // Text and values grow together: the three seller marks follow the company's, and the
        // ORDER BY is added only after this condition.
        sql += u" AND "_s + doVendedor(u"C"_s);
        valores << vendedor << vendedor << vendedor;
    }
    db::RowSet out = le(db, sql + u" ORDER BY C.COD_CLI"_s, valores);
    const QHash<int, Abertos> abertos = abertosPorCliente(db, PCOD_EMP, hoje);
    const qsizetype cli = out.requireColumn(u"COD_CLI"_s);
    const qsizetype abe = out.requireColumn(u"QTD_TIT_ABE"_s);
    const qsizetype ven = out.requireColumn(u"QTD_TIT_VEN"_s);
    for (QVariantList &r : out.rows) {
        // A customer without open instalments has no entry and gets zeros from the default value.
        const Abertos a = abertos.value(r.value(cli).toInt());
        r[abe] = a.parcelas;
        r[ven] = a.vencidas;
    }
    return out;
}

// Prices of the handheld lists with the unit of each product. Van sales narrow the lists to those
// of the given branch and those with a null or 0 default branch. Items and units are read apart
// and matched here by product code.
db::RowSet SP_ERP_CONSPDA_LSTPRCPROD(db::Database &db, int COD_EMP, int VENDEDOR, int PCOD_FIL,
                                     const QString &PHAB_PRONTAENTREGA)
{
    Q_UNUSED(VENDEDOR); // every handheld list goes to every seller
    const db::RowSet itens =
        sim(PHAB_PRONTAENTREGA)
            ? itensListasPda(db, COD_EMP,
                             u" AND (L.COD_FIL_PDR IS NULL OR L.COD_FIL_PDR = 0"
                             " OR L.COD_FIL_PDR = ?)"_s,
                             {PCOD_FIL})
            : itensListasPda(db, COD_EMP);
    // The unit of each active product.
    QHash<int, QVariant> unidades;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, UNID FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " AND DT_DESATIVACAO IS NULL"_s,
                          {COD_EMP});
    while (q.next())
        unidades.insert(q.value(0).toInt(), q.value(1));
    db::RowSet out;
    out.columns = {u"COD_LSTPRC"_s, u"COD_PROD"_s, u"UNID"_s, u"VR_VENDA"_s,
                   u"DESCONTO_MAXIMO"_s};
    for (const QVariantList &i : itens.rows) {
        // Presence in the hash is what counts: an item of a deactivated product finds no entry and
        // is dropped, while an active product with a null unit keeps its row.
        const auto u = unidades.constFind(i.value(1).toInt());
        if (u != unidades.constEnd())
            out.rows << QVariantList{i.value(0), i.value(1), *u, i.value(2), i.value(3)};
    }
    // By list, then product.
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const QVariantList &a, const QVariantList &b) {
                         // Codes are compared as text, so "10" comes before "2". The items arrive
                         // ordered by product, and the stable sort keeps that order within a list.
                         return a.value(0).toString() < b.value(0).toString();
                     });
    return out;
}

// Credit left to each of the seller's customers, with counts of open and overdue instalments. The
// loop writes by position (4 overdue, 5 open, 6 limit), so the SELECT's column order must not
// change without it.
db::RowSet ConsultaCreditoClientes(db::Database &db, int PCOD_EMP, int vendedor,
                                   const QDate &hoje)
{
    // The view's rows: the limit less the open amount, controlled when the customer has one.
    db::RowSet out = le(db,
                        u"SELECT C.COD_CLI AS COD_CLI, C.VENDEDOR AS VENDEDOR,"
                        " C.VENDEDOR2 AS VENDEDOR2, C.VENDEDOR3 AS VENDEDOR3,"
                        " 0 AS QTD_ATU_TIT_VENC, 0 AS QTD_ATU_TIT_ABE,"
                        " C.CLIVLRLIMCRD AS VLR_ATU_LIM_CRED,"
                        " CASE WHEN C.CLIVLRLIMCRD IS NULL THEN NULL ELSE 'S' END AS CTRL_CRED"
                        " FROM TCLIENTES C WHERE C.COD_EMP = ? AND "_s +
                            doVendedor(u"C"_s) + u" ORDER BY C.COD_CLI"_s,
                        {PCOD_EMP, vendedor, vendedor, vendedor});
    const QHash<int, Abertos> abertos = abertosPorCliente(db, PCOD_EMP, hoje);
    for (QVariantList &r : out.rows) {
        const Abertos a = abertos.value(r.value(0).toInt());
        r[4] = a.vencidas;
        r[5] = a.parcelas;
        // A null limit stays null, matching the null CTRL_CRED from the SELECT. Otherwise the
        // subtraction runs in cents: a limit of 1000.00 with 250.50 open is 100000 - 25050 =
        // 74950, written as 749.5. The result goes below zero when the open amount exceeds the
        // limit.
        if (!r.value(6).isNull())
            r[6] = double(EmCentavos(r.value(6).toDouble()) - a.centavos) / 100.0;
    }
    return out;
}

// Open instalments of the customers of the handheld's seller. The company's instalments are read
// whole and filtered against a set of customer codes, so columns and order are those of
// parcelasAbertas. An instalment without a title reads as customer 0 and passes only if that code
// is in the set.
db::RowSet SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(db::Database &db, int PCOD_EMP,
                                              const QString &PID_PDA)
{
    const int vendedor = GetVendedor(db, PID_PDA, PCOD_EMP);
    QSet<int> clientes;
    QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES C WHERE C.COD_EMP = ? AND "_s +
                              doVendedor(u"C"_s),
                          {PCOD_EMP, vendedor, vendedor, vendedor});
    while (q.next())
        clientes.insert(q.value(0).toInt());
    const db::RowSet todas = parcelasAbertas(db, PCOD_EMP);
    db::RowSet out;
    out.columns = todas.columns;
    for (const QVariantList &r : todas.rows)
        if (clientes.contains(r.value(0).toInt()))
            out.rows << r;
    return out;
}


} // namespace tarvo::salesforce
