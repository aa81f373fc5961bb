/*
 * Produces the fiscal reports that work on invoice items: products issued, ICMS by rate, the item
 * listings of exits and entries, and PIS/COFINS. Two functions hold the common FROM, joins and
 * filters, itensSaida for exits and itensEntrada for entries, and each report hands them its
 * column list and its grouping or order as SQL text. The reports then read the result by position,
 * so a column list and the loop that reads it must change together. Product names are not joined
 * in SQL: the reports that show them collect the codes first and look them up with LeProdutosLivro
 * after the query.
 */
#include "invoicing/relatorios_fiscais.h"

#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "invoicing/livro_fiscal_periodo.h"
#include "invoicing/situacao_nota.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarvo::invoicing {

namespace {

// Which tables a report's statement joins to the book line besides its invoice: the item's own
// row, the addressee's. A report joins only those whose columns it reads: with the addressee's
// company as an expression PostgreSQL can no longer drop an unused join by its key.
struct Juncoes {
    bool item = true;
    // Must be true for a report that names C or FO, otherwise the statement refers to an alias
    // that is not there.
    bool destinatario = false;
};

// The valid exit items of the period (alias V of the book view, N of the invoice, I of the
// item, C or FO the addressee: the supplier on payment term 99, whose code COD_CLI holds), then
// the caller's columns; `select` lists them, `tail` groups and orders.
QSqlQuery itensSaida(db::Database &db, const PeriodoFiscal &p, const QString &select,
                     const QString &tail, Juncoes juncoes = {})
{
    // `select` and `tail` are pasted in as text and have no way to bring values with them, so they
    // must not contain placeholders.
    QString sql = QStringLiteral("SELECT ") + select +
                  QStringLiteral(" FROM VW_ERP_LIVRO_SAIDA V") +
                  notaDaLinhaDoLivro(db, juncoes.item) +
                  (juncoes.destinatario ? destinatarioDaLinhaDoLivro(db, QStringLiteral("V.CPG_NF"))
                                        : QString()) +
                  QStringLiteral(" WHERE V.COD_EMP = ?");
    // The values follow the question marks of the WHERE: company, branch if any, then the period.
    QVariantList params{p.empresa};
    if (p.filial != 0) {
        sql += QStringLiteral(" AND ") + filialDaLinhaDoLivro(db) + QStringLiteral(" = ?");
        params << p.filial;
    }
    filtraPeriodo(sql, params, colunaDataSaida(p.tipoData), p.inicio, p.fim);
    // The first digit of the CFOP keeps the exits: "5102" stays, "1102" does not. The COALESCE
    // keeps invoices with a null status, which the comparison with '2' alone would drop. The text
    // ends with a space, so a tail can start directly with GROUP BY or ORDER BY.
    sql += QStringLiteral(" AND V.NF > 0 AND SUBSTR(V.CFOP, 1, 1) IN ('5', '6', '7') AND NOT ") +
           CondicaoNotaCancelada(QStringLiteral("N.")) +
           QStringLiteral(" AND COALESCE(N.NFE_STATUS, ' ') <> '2' ") + tail;
    return db.exec(sql, params);
}

// The fiscal entry items of the period (M the note, IT the item, FO/CL the issuer when
// `emitente`). Each note's items by its key, the note's company an expression, and the issuer
// by its code's index: by the company as a plain column, never analysed PostgreSQL bounded the
// items, the suppliers and the customers by it too and walked all of the company's for each row.
QSqlQuery itensEntrada(db::Database &db, const PeriodoFiscal &p, const QString &select,
                       const QString &tail, bool emitente)
{
    // The item joins on company and LANC, the key of the note, so the result has one row per item
    // unless the tail groups them.
    QString sql =
        QStringLiteral("SELECT ") + select +
        QStringLiteral(" FROM CE_MOVIM M"
                       " JOIN CE_MOVIM_ITEM IT ON IT.COD_EMP = M.COD_EMP + 0 AND IT.LANC = M.LANC");
    // COD_FORN holds a customer's code when FLAG is 'C' and a supplier's otherwise, null included.
    // The two conditions exclude each other, so a code present in both tables does not bring in
    // the wrong name. Without `emitente` the caller must not name FO or CL.
    if (emitente)
        sql += QStringLiteral(" LEFT JOIN TFORNECEDOR FO ON COALESCE(M.FLAG, 'F') <> 'C' AND ") +
               db::columnLeadingNoIndex(db, QStringLiteral("FO.COD_EMP")) +
               QStringLiteral(" = M.COD_EMP AND FO.COD_FORN = M.COD_FORN"
                              " LEFT JOIN TCLIENTES CL ON M.FLAG = 'C' AND ") +
               db::customerCompany(db, QStringLiteral("CL")) +
               QStringLiteral(" = M.COD_EMP AND CL.COD_CLI = M.COD_FORN");
    sql += QStringLiteral(" WHERE M.COD_EMP = ?");
    QVariantList params{p.empresa};
    if (p.filial != 0) {
        sql += QStringLiteral(" AND M.COD_DIV = ?");
        params << p.filial;
    }
    // Entries are placed by M.DATA whatever the date type of the period; p.tipoData is not read in
    // this function.
    filtraPeriodo(sql, params, QStringLiteral("M.DATA"), p.inicio, p.fim);
    sql += QStringLiteral(" AND M.TIPO = '1' AND M.FISCAL = 'S' ") + tail;
    return db.exec(sql, params);
}

// Serves the three reports whose Args names are aliases of one struct: products issued and the two
// by ICMS rate.
PeriodoFiscal periodoItens(db::Database &db, const SP_ERP_CONSULTA_PRODUTOS_EMITIDOS_Args &args)
{
    return PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INICIAL, args.PDT_FINAL,
                             args.PTIPO_DATA);
}

// A null comes out as an empty string, so callers need no test of their own.
QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

// Works in two steps: the database sums by product code and branch, then a sorted map regroups
// those sums by description, which the query does not know.
db::RowSet SP_ERP_CONSULTA_PRODUTOS_EMITIDOS(db::Database &db,
                                             const SP_ERP_CONSULTA_PRODUTOS_EMITIDOS_Args &args)
{
    const PeriodoFiscal p = periodoItens(db, args);
    // Quantity and value both come from the book view, so the item's own row is left out of the
    // joins.
    QSqlQuery q =
        itensSaida(db, p,
                   QStringLiteral("V.COD_DIV, TRIM(V.PRODUTO), SUM(COALESCE(V.QTD, 0)),"
                                  " SUM(V.SUB_TOTAL)"),
                   QStringLiteral("GROUP BY TRIM(V.PRODUTO), V.COD_DIV"), {.item = false});
    struct Linha {
        int filial;
        int produto;
        double qtd, total;
    };
    std::vector<Linha> linhas;
    QList<int> codes;
    // The code turns from text into a number here. "7" and "007" are two groups for the database
    // and become the same product in the map below.
    while (q.next()) {
        Linha l{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(),
                q.value(3).toDouble()};
        codes << l.produto;
        linhas.push_back(l);
    }
    const QHash<int, ProdutoLivro> produtos = LeProdutosLivro(db, p.empresa, codes);
    // Remembers the branch names already read, so that each branch is looked up once and not once
    // per product line.
    QHash<int, QString> filiais;
    db::RowSet rows;
    rows.columns = {QStringLiteral("DESCRICAO"), QStringLiteral("UNID"), QStringLiteral("QTD"),
                    QStringLiteral("TOTAL"), QStringLiteral("RAZAO_SOCIAL")};
    // Every branch: one line per product and branch; one branch: one per product.
    std::map<std::tuple<QString, int, QString>, std::pair<double, double>> soma;
    for (const Linha &l : linhas) {
        if (!filiais.contains(l.filial))
            filiais.insert(l.filial, LeFilialLivro(db, p.empresa, l.filial).razaoSocial);
        const ProdutoLivro prod = produtos.value(l.produto);
        // The key decides both order and grouping: description first, then the code, which keeps
        // apart two products of the same description, then the branch. For example, product 7 with
        // 2 units in one branch and 3 in another gives two lines when every branch is asked for.
        // When one branch is chosen the last part is empty, and a product gets one line.
        auto &s =
            soma[{prod.descricao, l.produto, p.filial == 0 ? filiais.value(l.filial) : QString()}];
        // The sums stay unrounded here and are rounded once when the line is written, so that
        // rounding differences do not pile up.
        s.first += l.qtd;
        s.second += l.total;
    }
    // The map is walked in key order, which gives the list its order by description. The key holds
    // the full description; the cut to 60 characters affects only what is shown.
    for (const auto &entry : soma) {
        const ProdutoLivro prod = produtos.value(std::get<1>(entry.first));
        rows.rows.append({prod.descricao.left(60), prod.unidade.left(5),
                          ArredondaValor(entry.second.first, 3),
                          ArredondaValor(entry.second.second, 2), std::get<2>(entry.first)});
    }
    return rows;
}

namespace {

// By invoice (`porNota`) or by rate only.
db::RowSet aliquotasIcms(db::Database &db, const PeriodoFiscal &p, bool porNota)
{
    // The same text goes into the SELECT, the GROUP BY and the ORDER BY. They must agree, since a
    // selected column that is neither grouped nor summed is refused by the database.
    const QString data = colunaDataSaida(p.tipoData);
    // A null reduction counts as 0, so items without one and items with zero fall into the same
    // line. The reduction is read from alias I, so this report needs the item join that Juncoes
    // gives by default.
    const QString sums = QStringLiteral(
        "V.ALIQ_ICMS, COALESCE(I.RED_BASE_ICMS, 0), SUM(V.SUB_TOTAL), SUM(V.BASE_ICMS),"
        " SUM(V.VR_ICMS), SUM(V.ISENTA_0)");
    // Both forms begin with the same six columns, and the invoice's own come after them, so one
    // loop can read either. COD_DIV and COD_LANC are grouped though not selected: they keep apart
    // invoices with equal number and series. An invoice with items at 18% and at 12% gives two
    // lines.
    QSqlQuery q =
        porNota ? itensSaida(db, p, sums + QStringLiteral(", V.NF, V.SERIE, ") + data,
                             QStringLiteral("GROUP BY ") + data +
                                 QStringLiteral(", V.COD_DIV, V.COD_LANC, V.NF, V.SERIE,"
                                                " V.ALIQ_ICMS, COALESCE(I.RED_BASE_ICMS, 0)"
                                                " ORDER BY ") +
                                 data + QStringLiteral(", V.NF, V.SERIE, V.ALIQ_ICMS"))
                : itensSaida(db, p, sums,
                             QStringLiteral("GROUP BY V.ALIQ_ICMS, COALESCE(I.RED_BASE_ICMS, 0)"
                                            " ORDER BY V.ALIQ_ICMS, COALESCE(I.RED_BASE_ICMS, 0)"));
    db::RowSet rows;
    rows.columns = {QStringLiteral("ICMS"),    QStringLiteral("RED_BASE_ICMS"),
                    QStringLiteral("TOTAL"),   QStringLiteral("BASE_CALC"),
                    QStringLiteral("VR_ICMS"), QStringLiteral("ISENTO")};
    // These three names go with the three values added under the same test in the loop below;
    // change both or neither.
    if (porNota)
        rows.columns << QStringLiteral("NF") << QStringLiteral("SERIE")
                     << QStringLiteral("DT_EMISSAO");
    while (q.next()) {
        QVariantList row{ArredondaValor(q.value(0).toDouble(), 2),
                         ArredondaValor(q.value(1).toDouble(), 2),
                         Centavos(q.value(2)),
                         Centavos(q.value(3)),
                         Centavos(q.value(4)),
                         Centavos(q.value(5))};
        if (porNota)
            row << q.value(6).toInt() << texto(q.value(7)) << db::toDate(q.value(8));
        rows.rows.append(row);
    }
    return rows;
}

} // namespace

// One line per invoice, rate and reduction, so an invoice may appear more than once.
db::RowSet SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS(db::Database &db,
                                           const SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS_Args &args)
{
    return aliquotasIcms(db, periodoItens(db, args), true);
}

db::RowSet
SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS(db::Database &db,
                                       const SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS_Args &args)
{
    return aliquotasIcms(db, periodoItens(db, args), false);
}

namespace {

// Takes the codes back out of rows already built, so the query need not be read twice. Both item
// listings keep the product at column 4.
QList<int> codigos(const QList<QVariantList> &rows, int column)
{
    QList<int> out;
    for (const QVariantList &row : rows)
        out << row.at(column).toInt();
    return out;
}

} // namespace

// Nothing is grouped: each item line of the book gives one row. The rows are first filled without
// description and unit, which a second pass over them supplies.
db::RowSet SP_ERP_LISTAGEMANALITICA_SAIDAS(db::Database &db,
                                           const SP_ERP_LISTAGEMANALITICA_SAIDAS_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI,
                                              args.PDT_FIM, args.PTIPO_DATA);
    const QString data = colunaDataSaida(p.tipoData);
    // The addressee is asked for because of its CNPJ and UF. The item join stays on by default and
    // is needed too, for QTD and TOT_AUXILIAR. The supplier's data win over the customer's when FO
    // was joined.
    QSqlQuery q = itensSaida(
        db, p,
        QStringLiteral("V.NF, ") + data +
            QStringLiteral(", COALESCE(FO.CNPJ, C.CNPJ), COALESCE(FO.UF, C.UF), TRIM(V.PRODUTO),"
                           " COALESCE(I.QTD, 0), V.SUB_TOTAL,"
                           " V.CFOP, V.SIT_TRIB, V.BASE_ICMS, V.ALIQ_ICMS, V.VR_ICMS,"
                           " I.TOT_AUXILIAR"),
        QStringLiteral("ORDER BY ") + data + QStringLiteral(", V.NF, V.SERIE, V.ITEM"),
        {.destinatario = true});
    db::RowSet rows;
    // Two names here, DESCRICAO and UNID, have no column in the query. From QTD on a value
    // therefore stands two places further in the row than in the query: query column 5 becomes row
    // position 7.
    rows.columns = {QStringLiteral("NF"),
                    QStringLiteral("DT_EMISSAO"),
                    QStringLiteral("CNPJ"),
                    QStringLiteral("UF"),
                    QStringLiteral("PRODUTO"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),
                    QStringLiteral("QTD"),
                    QStringLiteral("VR_LV_CONTABIL"),
                    QStringLiteral("CFOP"),
                    QStringLiteral("SIT_TRIB"),
                    QStringLiteral("VR_LV_BASE_CALC_ICMS"),
                    QStringLiteral("ICMS"),
                    QStringLiteral("VR_LV_ICMS"),
                    QStringLiteral("TOT_AUXILIAR")};
    // The two empty strings hold places 5 and 6 for the pass below. Leaving them out would shift
    // every later value under the wrong name.
    while (q.next())
        rows.rows.append({q.value(0).toInt(), db::toDate(q.value(1)), texto(q.value(2)).left(14),
                          texto(q.value(3)), texto(q.value(4)).left(25), QString(), QString(),
                          ArredondaValor(q.value(5).toDouble(), 3), Centavos(q.value(6)),
                          CfopLimpo(q.value(7).toString()), texto(q.value(8)).left(5),
                          Centavos(q.value(9)), ArredondaValor(q.value(10).toDouble(), 2),
                          Centavos(q.value(11)), texto(q.value(12)).left(1)});
    // One lookup for the codes of the whole list, made only after the rows are complete.
    const QHash<int, ProdutoLivro> produtos = LeProdutosLivro(db, p.empresa, codigos(rows.rows, 4));
    for (QVariantList &row : rows.rows) {
        // A code the lookup did not return gives a default product, and the line stays in the
        // list.
        const ProdutoLivro prod = produtos.value(row.at(4).toInt());
        row[5] = prod.descricao.left(60);
        row[6] = prod.unidade.left(5);
    }
    return rows;
}

// The same two passes as for the exits, but on the entry notes. No date type is passed on, because
// itensEntrada goes by the entry date.
db::RowSet SP_ERP_LISTAGEMANALITICA_ENTRADAS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    // The CFOP is the note's, so the items of one note show the same one, while CST, bases and
    // values are each item's own. LANC in the order keeps the items of two notes together when
    // both have the same date and document number. The issuer is joined for its CNPJ and UF.
    QSqlQuery q = itensEntrada(
        db, p,
        QStringLiteral("M.DOC, M.DT_EMISSAO, COALESCE(FO.CNPJ, CL.CNPJ), COALESCE(FO.UF, CL.UF),"
                       " TRIM(IT.PRODUTO), COALESCE(IT.QTD, 0), IT.VR_LV_CONTABIL, M.CFOP,"
                       " IT.CST, IT.VR_LV_BASE_CALC_ICMS, IT.ICMS, IT.VR_LV_ICMS, M.DATA"),
        QStringLiteral("ORDER BY M.DATA, M.DOC, M.LANC, IT.ITEM"), true);
    db::RowSet rows;
    // Laid out like the exits up to VR_LV_ICMS, with DOC in place of NF and CST in place of
    // SIT_TRIB; the last column is the entry date.
    rows.columns = {QStringLiteral("DOC"),
                    QStringLiteral("DT_EMISSAO"),
                    QStringLiteral("CNPJ"),
                    QStringLiteral("UF"),
                    QStringLiteral("PRODUTO"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),
                    QStringLiteral("QTD"),
                    QStringLiteral("VR_LV_CONTABIL"),
                    QStringLiteral("CFOP"),
                    QStringLiteral("CST"),
                    QStringLiteral("VR_LV_BASE_CALC_ICMS"),
                    QStringLiteral("ICMS"),
                    QStringLiteral("VR_LV_ICMS"),
                    QStringLiteral("DATA")};
    // The same shift of two places from QTD on, with the two empty strings waiting for the product
    // data.
    while (q.next())
        rows.rows.append({q.value(0).toInt(), db::toDate(q.value(1)), texto(q.value(2)).left(14),
                          texto(q.value(3)), texto(q.value(4)).left(25), QString(), QString(),
                          ArredondaValor(q.value(5).toDouble(), 3), Centavos(q.value(6)),
                          CfopLimpo(q.value(7).toString()), texto(q.value(8)).left(5),
                          Centavos(q.value(9)), ArredondaValor(q.value(10).toDouble(), 2),
                          Centavos(q.value(11)), db::toDate(q.value(12))});
    const QHash<int, ProdutoLivro> produtos = LeProdutosLivro(db, p.empresa, codigos(rows.rows, 4));
    for (QVariantList &row : rows.rows) {
        const ProdutoLivro prod = produtos.value(row.at(4).toInt());
        row[5] = prod.descricao.left(60);
        row[6] = prod.unidade.left(5);
    }
    return rows;
}

namespace {

// One PIS/COFINS line: kind, CFOP, CSTs and rates, with its sums.
struct LinhaPisCofins {
    QString tipo, cfop, cstPis, cstCofins;
    double aliqPis = 0, aliqCofins = 0;
    // Base and tax are kept apart for PIS and COFINS, since their rates differ; `contabil` is the
    // accounting value of the same items.
    double bcPis = 0, bcCofins = 0, vrPis = 0, vrCofins = 0, contabil = 0;
};

// %1 is the alias of the item's row and %2 the expression of the accounting value, which differ
// between exits and entries. The five sums follow the five key columns, so they are read at
// positions 5 to 9. A null amount counts as 0.
const QString kSomasPisCofins = QStringLiteral(
    "SUM(COALESCE(%1.BC_PIS, 0)), SUM(COALESCE(%1.BC_COFINS, 0)), SUM(COALESCE(%1.VR_PIS, 0)),"
    " SUM(COALESCE(%1.VR_COFINS, 0)), SUM(COALESCE(%2, 0))");

// Reads exits and entries alike, which works only while both queries select the five key columns
// first and the five sums after them. It appends to `out`, so a second call adds its lines after
// those of the first.
void leLinhasPisCofins(QSqlQuery &q, const QString &tipo, std::vector<LinhaPisCofins> &out)
{
    while (q.next()) {
        LinhaPisCofins l;
        l.tipo = tipo;
        l.cfop = CfopLimpo(q.value(0).toString());
        l.cstPis = texto(q.value(1));
        l.cstCofins = texto(q.value(2));
        l.aliqPis = ArredondaValor(q.value(3).toDouble(), 4);
        l.aliqCofins = ArredondaValor(q.value(4).toDouble(), 4);
        l.bcPis = Centavos(q.value(5));
        l.bcCofins = Centavos(q.value(6));
        l.vrPis = Centavos(q.value(7));
        l.vrCofins = Centavos(q.value(8));
        l.contabil = Centavos(q.value(9));
        out.push_back(l);
    }
}

// The key is the direction and the CST, as in "S|01", because a description belongs to both. If a
// pair occurs twice in the table, the one read last stays.
QHash<QString, QString> descricoesCst(db::Database &db)
{
    QHash<QString, QString> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT CST, TIPO, DESCRICAO FROM NF_CST_PIS_COFINS_IPI"
                                         " WHERE IMPOSTO = 'PIS/COFINS'"));
    while (q.next())
        out.insert(texto(q.value(1)) + QLatin1Char('|') + texto(q.value(0)), texto(q.value(2)));
    return out;
}

} // namespace

db::RowSet SP_ERP_CONSPISCOFINS(db::Database &db, const SP_ERP_CONSPISCOFINS_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDATA_INI,
                                              args.PDATA_FIM, args.PTIPO_DATA);
    const int tipo = args.PTIPO;
    std::vector<LinhaPisCofins> linhas;
    // %1 is the CFOP's column and %2 the alias of the item's row. The filled text is used for the
    // SELECT, the GROUP BY and the ORDER BY, so the three agree.
    const QString chave = QStringLiteral("%1, %2.CST_PIS, %2.CST_COFINS, COALESCE(%2.ALIQ_PIS, 0),"
                                         " COALESCE(%2.ALIQ_COFINS, 0)");
    // PTIPO 3, like any value other than 0, 1 and 2, runs neither query, and the result has its
    // column names but no rows.
    if (tipo == 0 || tipo == 1) {
        const QString k = chave.arg(QStringLiteral("V.CFOP"), QStringLiteral("I"));
        QSqlQuery q =
            itensSaida(db, p,
                       k + QStringLiteral(", ") +
                           kSomasPisCofins.arg(QStringLiteral("I"), QStringLiteral("V.SUB_TOTAL")),
                       QStringLiteral("GROUP BY ") + k + QStringLiteral(" ORDER BY ") + k);
        leLinhasPisCofins(q, QStringLiteral("SAÍDAS"), linhas);
    }
    // Run after the exits, so with PTIPO 0 the exits come first in the list and the entries
    // follow, each block in the order of its key.
    if (tipo == 0 || tipo == 2) {
        const QString k = chave.arg(QStringLiteral("M.CFOP"), QStringLiteral("IT"));
        // The issuer is not joined, since no column of the supplier or customer is read.
        QSqlQuery q = itensEntrada(
            db, p,
            k + QStringLiteral(", ") +
                kSomasPisCofins.arg(QStringLiteral("IT"), QStringLiteral("IT.VR_LV_CONTABIL")),
            QStringLiteral("GROUP BY ") + k + QStringLiteral(" ORDER BY ") + k, false);
        leLinhasPisCofins(q, QStringLiteral("ENTRADAS"), linhas);
    }
    // The net is taken over the lines already read, so it agrees with the amounts listed. With
    // entries of 100.00 and exits of 130.00 it is -30.00, a debit. If only one kind was asked for,
    // it is simply that kind's total, negative for exits.
    double pis = 0, cofins = 0;
    for (const LinhaPisCofins &l : linhas) {
        const double sign = l.tipo == QLatin1String("ENTRADAS") ? 1.0 : -1.0;
        pis += sign * l.vrPis;
        cofins += sign * l.vrCofins;
    }
    // Adding doubles can leave a tiny remainder, which this rounding removes before the value is
    // shown.
    pis = ArredondaValor(pis, 2);
    cofins = ArredondaValor(cofins, 2);
    const QHash<QString, QString> descricoes = descricoesCst(db);
    db::RowSet rows;
    rows.columns = {QStringLiteral("TIPO"),
                    QStringLiteral("CFOP"),
                    QStringLiteral("CST_PIS"),
                    QStringLiteral("CST_COFINS"),
                    QStringLiteral("ALIQ_PIS"),
                    QStringLiteral("ALIQ_COFINS"),
                    QStringLiteral("BASE_CALCULO"),
                    QStringLiteral("BC_COFINS"),
                    QStringLiteral("VR_PIS"),
                    QStringLiteral("VR_COFINS"),
                    QStringLiteral("DESCRICAO_CST_PIS"),
                    QStringLiteral("DESCRICAO_CST_COFINS"),
                    QStringLiteral("VR_LV_CONTABIL"),
                    QStringLiteral("VR_DEBCRED_PIS"),
                    QStringLiteral("VR_DEBCRED_COFINS")};
    for (const LinhaPisCofins &l : linhas) {
        // Must be built as descricoesCst builds its keys, the direction letter and then the bar.
        const QString dir =
            l.tipo == QLatin1String("ENTRADAS") ? QStringLiteral("E|") : QStringLiteral("S|");
        // The net of the period is repeated on every row, so a layout should show it once and not
        // add it up. A CST missing from the table leaves its description empty.
        rows.rows.append({l.tipo, l.cfop, l.cstPis, l.cstCofins, l.aliqPis, l.aliqCofins, l.bcPis,
                          l.bcCofins, l.vrPis, l.vrCofins,
                          descricoes.value(dir + l.cstPis).left(126),
                          descricoes.value(dir + l.cstCofins).left(126), l.contabil, pis, cofins});
    }
    return rows;
}

} // namespace tarvo::invoicing
