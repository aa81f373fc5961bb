/*
 * Produces the production analyses: monthly evolution of output or loss, loss statistics by post,
 * and planned against realised production. Each analysis runs in two stages. A PRC_ function
 * queries the records and returns a RowSet, and chart and print functions work from that RowSet
 * without going back to the database. The column names are the contract between the stages, so
 * renaming one means changing the query or column list and its readers together. The printed
 * documents are a table followed by chart pages, joined by junta.
 */
#include "production/analises_producao.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <numeric>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// These names serve as column aliases in the evolution query and as field names in the chart and
// the table. They are written without accents, as in MARCO, and must stay in calendar order.
const QStringList &meses()
{
    static const QStringList m{u"JANEIRO"_s, u"FEVEREIRO"_s, u"MARCO"_s,   u"ABRIL"_s,
                               u"MAIO"_s,    u"JUNHO"_s,     u"JULHO"_s,   u"AGOSTO"_s,
                               u"SETEMBRO"_s, u"OUTUBRO"_s,  u"NOVEMBRO"_s, u"DEZEMBRO"_s};
    return m;
}

// Headings for the table; the trailing slash is there for the year to follow, as in "JAN/2024".
// The order has to match meses().
const QStringList &siglas()
{
    static const QStringList s{u"JAN/"_s, u"FEV/"_s, u"MAR/"_s, u"ABR/"_s, u"MAI/"_s, u"JUN/"_s,
                               u"JUL/"_s, u"AGO/"_s, u"SET/"_s, u"OUT/"_s, u"NOV/"_s, u"DEZ/"_s};
    return s;
}

// Month 13 is allowed and means January of the next year: 2024 and 13 give 01/01/2025 at 00:00.
// This lets callers use the start of the next month as an exclusive end, December included.
QDateTime inicioDoMes(int ano, int mes)
{
    return QDateTime(QDate(ano, 1, 1).addMonths(mes - 1), QTime(0, 0));
}

// Selects the column that is summed and, for PerdaInsumos, also the extra join to the inputs and
// the product that is reported.
enum class Medida { Producao, PerdaElaborados, PerdaInsumos };

// The records first, then their items (and inputs) by key: CROSS JOIN keeps that order on
// SQLite, which would otherwise walk the company's items; the keys go in the WHERE.
QString juncaoApontamentos(bool insumos)
{
    // Gives the tables only. The key conditions come from condicaoApontamentos, which must be
    // called with the same flag; without them the CROSS JOIN would pair every record with every
    // item.
    return u"PCP_APONTAMENTO_PRODUCAO AP CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS API"_s +
           (insumos ? u" CROSS JOIN PCP_APONTAMENTO_PRODUCAO_INSUMOS INS"_s : QString());
}

// The counterpart of juncaoApontamentos. An input is tied to the produced item it was used for
// through COD_APONT_PROD, not through its own product code.
QString condicaoApontamentos(bool insumos)
{
    return u"API.COD_EMP = AP.COD_EMP AND API.COD_APONT = AP.COD_APONT"_s +
           (insumos ? u" AND INS.COD_EMP = API.COD_EMP AND INS.COD_APONT = API.COD_APONT AND"
                      " INS.COD_APONT_PROD = API.COD_PROD"_s
                    : QString());
}

// The twelve months as sums over bound month bounds, so both engines read one statement and
// only the chosen year.
db::RowSet evolucao(db::Database &db, int empresa, int ano, int posto, Medida medida)
{
    // Column names cannot be bound, so they are put into the text from this fixed choice; the
    // values all go through parameters.
    const QString valor = medida == Medida::Producao          ? u"API.QTD_PROD_LIQ"_s
                          : medida == Medida::PerdaElaborados ? u"API.QTD_PERDA"_s
                                                              : u"INS.PERDA"_s;
    QString sql = u"SELECT P.COD_PROD, P.DESCRICAO AS PROD_DESC, P.UNID"_s;
    QVariantList params;
    // Adds two placeholders per month. They come first in the statement, so their 24 values must
    // be in params before the 4 of the WHERE.
    for (int m = 1; m <= 12; ++m) {
        // The upper bound is exclusive: a record of 31/01 at 23:59 counts for JANEIRO, and one of
        // 01/02 at 00:00 counts for FEVEREIRO.
        sql += u", SUM(CASE WHEN AP.DT_HR_APONT >= ? AND AP.DT_HR_APONT < ? THEN %1 ELSE 0 END)"
               " AS %2"_s.arg(valor, meses()[m - 1]);
        params << inicioDoMes(ano, m) << inicioDoMes(ano, m + 1);
    }
    sql += u", SUM(%1) AS ACUM, PT.DESCRICAO AS PT_DESC, 1 AS AUX_ORD, AP.COD_POSTO, AP.COD_DIV"
           " FROM "_s.arg(valor) + juncaoApontamentos(medida == Medida::PerdaInsumos);
    // The product shown is the input itself when the loss of inputs is measured, and otherwise the
    // item produced. The ordering by product keeps its rows together, which the grouped table in
    // ImprimeEvolucao needs; a product with records in several COD_DIV has one row for each.
    sql += u" INNER JOIN PCP_POSTO_TRAB PT ON (PT.COD_EMP = AP.COD_EMP AND PT.COD_POSTO ="
           " AP.COD_POSTO)"
           " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = AP.COD_EMP AND P.COD_PROD = %1)"
           " WHERE "_s.arg(medida == Medida::PerdaInsumos ? u"INS.COD_PROD"_s
                                                          : u"API.COD_PROD"_s) +
           condicaoApontamentos(medida == Medida::PerdaInsumos) +
           u" AND AP.COD_EMP = ? AND AP.COD_POSTO = ? AND AP.DT_HR_APONT >= ? AND"
           " AP.DT_HR_APONT < ?"
           " GROUP BY P.COD_PROD, P.DESCRICAO, P.UNID, PT.DESCRICAO, AP.COD_POSTO, AP.COD_DIV"
           " ORDER BY P.COD_PROD, AP.COD_DIV"_s;
    params << empresa << posto << inicioDoMes(ano, 1) << inicioDoMes(ano, 13);
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

// Null or non-numeric values become 0, so sums and charts need no test of their own.
double numero(const db::RowSet &r, qsizetype linha, const QString &coluna)
{
    return r.value(linha, coluna).toDouble();
}

// Wraps a chart as an image element placed in millimetres. The element shares ownership of its own
// copy, so the caller's chart can go out of scope.
report::Element grafico(const report::Chart &dados, double x, double y, double largura,
                        double altura)
{
    report::Element e;
    e.kind = report::ElementKind::Image;
    e.xMm = x;
    e.yMm = y;
    e.widthMm = largura;
    e.heightMm = altura;
    e.chart = std::make_shared<const report::Chart>(dados);
    return e;
}

// A landscape page under the production header with the chart filling it.
report::Document paginaGrafico(const report::Chart &dados, const QString &titulo,
                               const QStringList &linhasCabecalho, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    // CabecalhoPcp returns the height at which the next text can start; each extra heading line
    // then takes 4.5 mm.
    double y = CabecalhoPcp(r.pageHeader(), largura, titulo, e);
    for (const QString &l : linhasCabecalho) {
        r.pageHeader().text(0, y, l, report::reportFont(8, true));
        y += 4.5;
    }
    r.pageHeader().height(y + 1);
    // What is left between the heading and the bottom margin, less 4 mm. With heightMm 210,
    // margins of 10 and y at 40 the chart gets 146 mm.
    const double altura = r.setup().heightMm - r.setup().topMm - r.setup().bottomMm - y - 4;
    // Heading and detail together take y + 1 plus altura + 2, which is 1 mm less than the usable
    // height, so the chart stays on one page.
    r.detail().height(altura + 2);
    report::ReportRun run(r);
    // The row has no data; it makes the report lay out its detail band and so gives the page on
    // which the chart is placed.
    run.addRow({});
    report::Document d = run.finish();
    // Added directly to the finished page, so the position includes the margins: 10 on the left,
    // and 10 plus the heading height of y + 1 from the top. The figures must follow the margins
    // set above.
    d.pages.front().elements.push_back(grafico(dados, 10, 10 + y + 1, largura, altura));
    return d;
}

// Appends the pages of b to a. b is taken by value, so its pages can be moved out without touching
// a document the caller still holds.
void junta(report::Document &a, report::Document b)
{
    for (report::Page &p : b.pages)
        a.pages.push_back(std::move(p));
}

// Reads a cell by column name from a row held apart from its set. The row must have the column
// order of r; a row that is too short gives an invalid QVariant.
QVariant coluna(const db::RowSet &r, const QVariantList &linha, const QString &nome)
{
    return linha.value(r.requireColumn(nome));
}


// Two series of bars over one page of the rows, the product code under each pair.
report::Chart barrasPaginadas(const db::RowSet &linhas, int pagina, int porPagina,
                              const QString &titulo, const QString &nome1, const QString &coluna1,
                              const QString &nome2, const QString &coluna2)
{
    report::Chart c;
    c.kind = report::ChartKind::Bars;
    c.title = titulo;
    c.decimals = 3;
    report::ChartSeries a{nome1, QColor(Qt::red), {}};
    report::ChartSeries b{nome2, QColor(Qt::green), {}};
    // A page size or page number below 1 is treated as 1.
    const int n = std::max(1, porPagina);
    // Pages count from 1: page 3 with 10 per page starts at row 20 and ends at row 29. A page past
    // the end yields a chart with two empty series.
    const qsizetype de = qsizetype(std::max(1, pagina) - 1) * n;
    for (qsizetype i = de; i < std::min(linhas.size(), de + n); ++i) {
        c.categories << linhas.value(i, u"COD_PROD"_s).toString();
        a.values << numero(linhas, i, coluna1);
        b.values << numero(linhas, i, coluna2);
    }
    c.series = {a, b};
    return c;
}
} // namespace

// The third argument is accepted but has no effect on the result.
db::RowSet PRC_ERP_PCP_EVOL_PROD(db::Database &db, int PCOD_EMP, int PANO, int /*PMOD_EXB*/,
                                 int PCOD_POSTO)
{
    return evolucao(db, PCOD_EMP, PANO, PCOD_POSTO, Medida::Producao);
}

// PTIPO_PROD 1 measures the loss of inputs; any other value measures the loss of the items
// produced.
db::RowSet PRC_ERP_PCP_EVOL_PERDA(db::Database &db, const PRC_ERP_PCP_EVOL_PERDA_Args &a)
{
    return evolucao(db, a.PCOD_EMP, a.PANO, a.PCOD_POSTO,
                    a.PTIPO_PROD == 1 ? Medida::PerdaInsumos : Medida::PerdaElaborados);
}

EvolucaoPcp EvolucaoProducao()
{
    // The values are positional and mostly strings, so the compiler would not notice two of them
    // swapped. The order has to follow the fields of EvolucaoPcp.
    return {false, u":: Evolução da Produção ::"_s, u"Produção mensal por produto"_s,
            u":: Evolução da Produção ::"_s, u":: Gráfico Evolução da Produção ::"_s,
            u"Qtd. Total"_s};
}

EvolucaoPcp EvolucaoPerda()
{
    return {true, u":: Evolução da Perda ::"_s, u"Perda mensal por produto"_s,
            u":: Evolução da perda ::"_s, u":: Gráfico Evolução da Perda ::"_s, u"Acum."_s};
}

// Draws one line per row of the evolution set, with the month numbers 1 to 12 below. A product
// that has several rows gets several lines with the same name.
report::Chart GraficoEvolucao(const db::RowSet &linhas, const QString &titulo)
{
    report::Chart c;
    c.kind = report::ChartKind::Lines;
    c.title = titulo;
    for (int m = 1; m <= 12; ++m)
        c.categories << QString::number(m);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::ChartSeries s;
        s.name = linhas.value(i, u"PROD_DESC"_s).toString();
        // The points go through TruncaDecimais with 0 decimals, while the table prints two, so the
        // two can differ in the fraction.
        for (const QString &mes : meses())
            s.values << TruncaDecimais(numero(linhas, i, mes), 0);
        c.series << s;
    }
    return c;
}

// Prints all the rows; atual only supplies the texts of the heading. The chart page gets the same
// heading lines as the table.
report::Document ImprimeEvolucao(const db::RowSet &linhas, qsizetype atual, int ano,
                                 const EvolucaoPcp &tipo, const EmissaoPcp &e)
{
    const QString anoTexto = QString::number(ano);
    // A code of 0, which is also what an empty value converts to, is printed as "Não Filtrado".
    const QString posto = linhas.value(atual, u"COD_POSTO"_s).toInt() > 0
                              ? linhas.value(atual, u"PT_DESC"_s).toString()
                              : u"Não Filtrado"_s;
    const QString produto = linhas.value(atual, u"COD_PROD"_s).toInt() > 0
                                ? linhas.value(atual, u"PROD_DESC"_s).toString()
                                : u"Não Filtrado"_s;
    const QStringList cabecalho{u"Ano : "_s + anoTexto,
                                u"Filial : "_s + linhas.value(atual, u"COD_DIV"_s).toString(),
                                u"Posto de Trabalho  : "_s + posto,
                                u"Filtro por Produto : "_s + produto};

    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(7, true);
    const report::Font normal = report::reportFont(7);
    double y = CabecalhoPcp(r.pageHeader(), largura, tipo.tituloTabela, e);
    for (const QString &l : cabecalho) {
        r.pageHeader().text(0, y, l, report::reportFont(8, true));
        y += 4.5;
    }
    const double coluna0 = 20;
    // Thirteen equal columns, the twelve months and the total. With 277 mm of width, (277 - 20) /
    // 13 gives about 19.8 mm each, of which 1 mm is kept as a gap between the figures.
    const double passo = (largura - coluna0) / 13;
    for (int m = 0; m < 12; ++m)
        r.pageHeader().text(coluna0 + m * passo, y, siglas()[m] + anoTexto, negrito,
                            report::Align::Right, passo - 1);
    r.pageHeader()
        .text(coluna0 + 12 * passo, y, u"TOTAL/"_s + anoTexto, negrito, report::Align::Right,
              passo - 1)
        .line(0, y + 4.5, largura, y + 4.5)
        .height(y + 5.5);
    // The shading changes from one product to the next.
    r.setGroup(u"COD_PROD"_s);
    r.groupHeader()
        .height(5)
        .shadeByField(0, 0, largura, 5, u"COD_PROD"_s)
        .field(0, 0.5, 100, u"PROD_DESC"_s, QString(), report::Align::Left, negrito)
        .text(105, 0.5, u"UNIDADE:"_s, negrito)
        .field(120, 0.5, 20, u"UNID"_s, QString(), report::Align::Left, negrito)
        .field(145, 0.5, largura - 145, u"PT_DESC"_s, QString(), report::Align::Left, negrito);
    r.detail().height(4.5).shadeByField(0, 0, largura, 4.5, u"COD_PROD"_s);
    const QString mascara = u"#,0.00;-#,0.00"_s;
    // The field name is the month's column alias, so heading, column and figure line up by the
    // same index m.
    for (int m = 0; m < 12; ++m)
        r.detail().field(coluna0 + m * passo, 0.5, passo - 1, meses()[m], mascara,
                         report::Align::Right, normal);
    r.detail().field(coluna0 + 12 * passo, 0.5, passo - 1, u"ACUM"_s, mascara,
                     report::Align::Right, normal);
    report::ReportRun run(r);
    for (const QVariantList &l : linhas.rows) {
        report::Row row;
        // The report looks up fields by name, so each positional row is turned into a map keyed by
        // the column names.
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], l.value(c));
        run.addRow(row);
    }
    report::Document d = run.finish();
    junta(d, paginaGrafico(GraficoEvolucao(linhas, tipo.tituloGrafico), tipo.tituloRelGrafico,
                           cabecalho, e));
    return d;
}

// Sums the loss per plan, post and product in SQL, then works out the total of each post in
// memory, sorts by the chosen key and lays out the result. PTIPO_PROD 1 takes the loss of inputs,
// as in PRC_ERP_PCP_EVOL_PERDA.
db::RowSet PRC_ERP_PCP_EST_PERDA(db::Database &db, const PRC_ERP_PCP_EST_PERDA_Args &a)
{
    const bool insumos = a.PTIPO_PROD == 1;
    QString sql =
        u"SELECT AP.COD_PLANO_PROD, PP.DESC_PLANO_PROD, AP.COD_POSTO, PT.DESCRICAO AS PT_DESC,"
        " P.COD_PROD, P.DESCRICAO, P.UNID, SUM(%1) AS QTD_PERDA_ACUM"
        " FROM "_s.arg(insumos ? u"INS.PERDA"_s : u"API.QTD_PERDA"_s) +
        juncaoApontamentos(insumos);
    // The plans and posts looked up per record, not walked first.
    sql += u" CROSS JOIN PCP_PLANO_PRODUCAO PP CROSS JOIN PCP_POSTO_TRAB PT"
           " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = AP.COD_EMP AND P.COD_PROD = %1)"
           " WHERE "_s.arg(insumos ? u"INS.COD_PROD"_s : u"API.COD_PROD"_s) +
           condicaoApontamentos(insumos) +
           u" AND PP.COD_EMP = AP.COD_EMP AND PP.COD_PLANO_PROD = AP.COD_PLANO_PROD"
           " AND PT.COD_EMP = AP.COD_EMP AND PT.COD_POSTO = AP.COD_POSTO AND AP.COD_EMP = ?"_s;
    QVariantList params{a.PCOD_EMP};
    // Codes of 0 or less leave the plan or post unfiltered; each condition is added together with
    // its value to keep the placeholders in step.
    if (a.PCOD_PLANO_PROD > 0) {
        sql += u" AND AP.COD_PLANO_PROD = ?"_s;
        params << a.PCOD_PLANO_PROD;
    }
    if (a.PCOD_POSTO > 0) {
        sql += u" AND AP.COD_POSTO = ?"_s;
        params << a.PCOD_POSTO;
    }
    if (a.PDT_ATIVO == 1) {
        sql += u" AND AP.DT_HR_APONT >= ? AND AP.DT_HR_APONT < ?"_s;
        // The last day counts in full: a period ending on 31/03 is read as earlier than 01/04 at
        // 00:00.
        params << QDateTime(a.PDT_INI, QTime(0, 0)) << QDateTime(a.PDT_FIM.addDays(1), QTime(0, 0));
    }
    sql += u" GROUP BY AP.COD_PLANO_PROD, PP.DESC_PLANO_PROD, AP.COD_POSTO, PT.DESCRICAO,"
           " P.COD_PROD, P.DESCRICAO, P.UNID"
           " ORDER BY AP.COD_PLANO_PROD, AP.COD_POSTO, P.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, params);
    const db::RowSet lidas = db::RowSet::fromQuery(q);

    // One row read, with its own loss and the total loss of its post beside it.
    struct Linha {
        QVariantList lida;
        double perda = 0;
        double posto = 0;
    };
    std::vector<Linha> linhas;
    // Keyed by plan and post, so a post that works for two plans has a separate total in each.
    QHash<std::pair<int, int>, double> porPosto;
    for (const QVariantList &l : lidas.rows) {
        Linha x{l, coluna(lidas, l, u"QTD_PERDA_ACUM"_s).toDouble(), 0};
        porPosto[{coluna(lidas, l, u"COD_PLANO_PROD"_s).toInt(),
                  coluna(lidas, l, u"COD_POSTO"_s).toInt()}] += x.perda;
        linhas.push_back(std::move(x));
    }
    // Needs a second pass, because a total is complete only after the last row is added. Losses of
    // 3 and 5 in one post give both rows a total of 8.
    for (Linha &x : linhas)
        x.posto = porPosto.value({coluna(lidas, x.lida, u"COD_PLANO_PROD"_s).toInt(),
                                  coluna(lidas, x.lida, u"COD_POSTO"_s).toInt()});
    const auto chave = [&](const Linha &x) {
        return a.PTIPO_ORDEN == 1 ? x.posto : x.perda;
    };
    // The sort is stable, so rows with equal keys keep the order of the query: plan, post,
    // product. This matters most when sorting by the post's total, where all the rows of a post
    // tie.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const Linha &p, const Linha &s) {
        // With PORDE_POSTO the posts come in ascending code first, whatever the direction chosen
        // for the losses inside them.
        if (a.PORDE_POSTO == 1) {
            const int pp = coluna(lidas, p.lida, u"COD_POSTO"_s).toInt();
            const int sp = coluna(lidas, s.lida, u"COD_POSTO"_s).toInt();
            if (pp != sp)
                return pp < sp;
        }
        // Both directions use strict comparisons; accepting equality would break the ordering rule
        // that std::stable_sort relies on.
        return a.PORDENACAO == 1 ? chave(p) > chave(s) : chave(p) < chave(s);
    });

    db::RowSet saida;
    // The names pair by position with the 14 values appended in the loop below, so a column has to
    // be added in both places.
    saida.columns = {u"PLANO_PRODUCAO"_s, u"POSTO_TRABALHO"_s, u"SOMA_QTD_PERDA_ACUM"_s,
                     u"PRODUTO"_s,        u"UNID"_s,           u"QTD_PERDA_ACUM"_s,
                     u"COD_PLANO_PROD"_s, u"DESC_PLANO_PROD"_s, u"COD_POSTO"_s,
                     u"COD_PROD"_s,       u"DESCRICAO"_s,      u"PERDA_MENOS_ACUM"_s,
                     u"PT_DESC"_s,        u"PLANO_PRODUTO"_s};
    for (const Linha &x : linhas) {
        const auto v = [&](const char16_t *c) { return coluna(lidas, x.lida, QString::fromUtf16(c)); };
        // The code is put before the description, so plans with the same description still have
        // different labels.
        const QString plano = v(u"COD_PLANO_PROD").toString() + u" - "_s +
                              v(u"DESC_PLANO_PROD").toString();
        const QString produto = v(u"COD_PROD").toString() + u" - "_s + v(u"DESCRICAO").toString();
        saida.rows << QVariantList{plano,
                                   v(u"COD_POSTO").toString() + u" - "_s + v(u"PT_DESC").toString(),
                                   x.posto,
                                   produto,
                                   v(u"UNID"),
                                   x.perda,
                                   v(u"COD_PLANO_PROD"),
                                   v(u"DESC_PLANO_PROD"),
                                   v(u"COD_POSTO"),
                                   v(u"COD_PROD"),
                                   v(u"DESCRICAO"),
                                   x.posto - x.perda,
                                   v(u"PT_DESC"),
                                   plano + u" / "_s + produto};
    }
    return saida;
}

// Counts the pages barrasPaginadas needs, rounding up: 25 rows at 10 per page give (25 + 9) / 10 =
// 3. An empty set still counts as one page, and a page size below 1 is treated as 1.
int TotalPaginasGrafico(qsizetype linhas, int porPagina)
{
    const qsizetype n = std::max<qsizetype>(1, linhas);
    const qsizetype p = std::max(1, porPagina);
    return static_cast<int>((n + p - 1) / p);
}

// Puts the total of the post beside the loss of the product, so the first bar repeats for products
// of the same post and plan.
report::Chart GraficoPerdaBarras(const db::RowSet &linhas, int pagina, int porPagina)
{
    return barrasPaginadas(linhas, pagina, porPagina,
                           u"Perda posto de trabalho X Perda por produto (Peso Líquido)"_s,
                           u"Perda Posto"_s, u"SOMA_QTD_PERDA_ACUM"_s, u"Perda Pród."_s,
                           u"QTD_PERDA_ACUM"_s);
}

// Shows the share of one product in the loss of its post. The first slice is the rest of the post,
// not its total, so that the two add up to the whole: a loss of 5 in a post of 8 gives slices of 3
// and 5, or 37.5% and 62.5%.
report::Chart GraficoPerdaPizza(const db::RowSet &linhas, qsizetype linha)
{
    report::Chart c;
    c.kind = report::ChartKind::Pie;
    c.title = u"Perda posto de trabalho X Perda por produto (percentual)"_s;
    c.legend = false;
    c.percentMarks = true;
    c.decimals = 3;
    c.categories = {u"Perda Posto"_s, u"Perda Pród."_s};
    c.series = {{u"Previsão"_s,
                 QColor(),
                 {numero(linhas, linha, u"PERDA_MENOS_ACUM"_s),
                  numero(linhas, linha, u"QTD_PERDA_ACUM"_s)}}};
    return c;
}

// Prints the rows in the order received. porPosto and posto only choose the heading texts and
// neither sort nor filter, so they must describe how linhas was obtained.
report::Document ImprimeEstatisticasPerda(const db::RowSet &linhas, bool porPosto,
                                          const QString &posto, const EmissaoPcp &e)
{
    const QStringList cabecalho{u"Tipo de Ordenação : "_s +
                                    (porPosto ? u"Perda total por custo"_s
                                              : u"Perda por produto"_s),
                                u"Posto de Trabalho : "_s + posto};
    const QString titulo = u":: PCP - Estatísticas das Perdas ::"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(7, true);
    const report::Font normal = report::reportFont(7);
    double y = CabecalhoPcp(r.pageHeader(), largura, titulo, e);
    for (const QString &l : cabecalho) {
        r.pageHeader().text(0, y, l, report::reportFont(8, true));
        y += 4.5;
    }
    r.pageHeader()
        .text(0, y, u"Código"_s, negrito)
        .text(14, y, u"Desc do Produto/Componente"_s, negrito)
        .text(84, y, u"Unidade"_s, negrito)
        .text(98, y, u"Qtd. Produto"_s, negrito, report::Align::Right, 22)
        .text(122, y, u"Qtd.Posto"_s, negrito, report::Align::Right, 22)
        .text(148, y, u"Posto de Trabalho"_s, negrito)
        .line(0, y + 4.5, largura, y + 4.5)
        .height(y + 5.5);
    const QString mascara = u"#,0.000;-#,0.000"_s;
    r.detail()
        .height(4.5)
        .field(0, 0.5, 13, u"COD_PROD"_s, QString(), report::Align::Right, normal)
        .field(14, 0.5, 68, u"DESCRICAO"_s, QString(), report::Align::Left, normal)
        .field(84, 0.5, 12, u"UNID"_s, QString(), report::Align::Left, normal)
        .field(98, 0.5, 22, u"QTD_PERDA_ACUM"_s, mascara, report::Align::Right, normal)
        .field(122, 0.5, 22, u"SOMA_QTD_PERDA_ACUM"_s, mascara, report::Align::Right, normal)
        .field(148, 0.5, largura - 148, u"PT_DESC"_s, QString(), report::Align::Left, normal);
    report::ReportRun run(r);
    for (const QVariantList &l : linhas.rows) {
        report::Row row;
        // Keys the values by column name for the fields declared above, some of which appear under
        // a different heading text.
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], l.value(c));
        run.addRow(row);
    }
    report::Document d = run.finish();
    // Every row: the post's loss and the rest of the post beside the product.
    report::Chart barras = GraficoPerdaBarras(linhas, 1, static_cast<int>(linhas.size()));
    barras.title = u"Perda posto de trabalho por perda por produto"_s;
    // The second series exists even with no rows, since barrasPaginadas creates both. Its values
    // are replaced row by row, in the order of the categories already there.
    barras.series[1].values.clear();
    for (qsizetype i = 0; i < linhas.size(); ++i)
        barras.series[1].values << numero(linhas, i, u"PERDA_MENOS_ACUM"_s);
    junta(d, paginaGrafico(barras, titulo, cabecalho, e));
    return d;
}

namespace {

// Serves both halves of the comparison: itensDosPlanos fills the description, weight and planned
// quantity, producaoDosPlanos the post and what was made. The zero defaults stand for the half
// that is absent.
struct LinhaPlano {
    int plano = 0;
    QString descPlano;
    int posto = 0;
    QString descPosto;
    int produto = 0;
    QString descProduto;
    QString unid;
    double pesoLiq = 0;
    double produzir = 0;
    double produzida = 0;
    double formulas = 0;
};

// The plans' items: what each plan expects of each product, its description and net weight.
QList<LinhaPlano> itensDosPlanos(db::Database &db, const PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args &a)
{
    QString sql = u"SELECT I.COD_PLANO_PROD, PP.DESC_PLANO_PROD, I.COD_PROD, P.DESCRICAO, P.UNID,"
                  " P.PESO_LIQ, SUM(I.QTD_PRODUCAO) FROM PCP_PLANO_PRODUCAO PP CROSS JOIN"
                  " PCP_PLANO_PRODUCAO_ITENS I INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
                  " AND P.COD_PROD = I.COD_PROD) WHERE PP.COD_EMP = ? AND I.COD_EMP = PP.COD_EMP"
                  " AND I.COD_PLANO_PROD = PP.COD_PLANO_PROD"_s;
    QVariantList params{a.PCOD_EMP};
    if (a.PCOD_PLANO_PROD > 0) {
        sql += u" AND PP.COD_PLANO_PROD = ?"_s;
        params << a.PCOD_PLANO_PROD;
    }
    sql += u" GROUP BY I.COD_PLANO_PROD, PP.DESC_PLANO_PROD, I.COD_PROD, P.DESCRICAO, P.UNID,"
           " P.PESO_LIQ ORDER BY I.COD_PLANO_PROD, I.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, params);
    QList<LinhaPlano> l;
    while (q.next()) {
        LinhaPlano x;
        // Read by position, so the indices have to follow the SELECT list.
        x.plano = q.value(0).toInt();
        x.descPlano = q.value(1).toString();
        x.produto = q.value(2).toInt();
        x.descProduto = q.value(3).toString();
        x.unid = q.value(4).toString();
        x.pesoLiq = q.value(5).toDouble();
        x.produzir = q.value(6).toDouble();
        l << x;
    }
    return l;
}

// What the records of the plans made, by plan, post and product.
QList<LinhaPlano> producaoDosPlanos(db::Database &db,
                                    const PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args &a)
{
    // Product descriptions are not read here, because the caller takes them from the plan's item.
    QString sql = u"SELECT AP.COD_PLANO_PROD, AP.COD_POSTO, PT.DESCRICAO, API.COD_PROD,"
                  " SUM(API.QTD_PROD_LIQ), SUM(API.QTD_FORMULAS) FROM "_s +
                  juncaoApontamentos(false) +
                  u" CROSS JOIN PCP_POSTO_TRAB PT WHERE "_s + condicaoApontamentos(false) +
                  u" AND PT.COD_EMP = AP.COD_EMP AND PT.COD_POSTO = AP.COD_POSTO AND"
                  " AP.COD_EMP = ?"_s;
    QVariantList params{a.PCOD_EMP};
    if (a.PCOD_PLANO_PROD > 0) {
        sql += u" AND AP.COD_PLANO_PROD = ?"_s;
        params << a.PCOD_PLANO_PROD;
    }
    if (a.PCOD_POSTO > 0) {
        sql += u" AND AP.COD_POSTO = ?"_s;
        params << a.PCOD_POSTO;
    }
    // The period narrows what was made, while itensDosPlanos applies no dates, so the planned
    // quantities stay those of the whole plan.
    if (a.PDT_ATIVO == 1) {
        sql += u" AND AP.DT_HR_APONT >= ? AND AP.DT_HR_APONT < ?"_s;
        params << QDateTime(a.PDT_INI, QTime(0, 0)) << QDateTime(a.PDT_FIM.addDays(1), QTime(0, 0));
    }
    sql += u" GROUP BY AP.COD_PLANO_PROD, AP.COD_POSTO, PT.DESCRICAO, API.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, params);
    QList<LinhaPlano> l;
    while (q.next()) {
        LinhaPlano x;
        x.plano = q.value(0).toInt();
        x.posto = q.value(1).toInt();
        x.descPosto = q.value(2).toString();
        x.produto = q.value(3).toInt();
        x.produzida = q.value(4).toDouble();
        x.formulas = q.value(5).toDouble();
        l << x;
    }
    return l;
}

// 30 of 40 gives 75, and 50 of 40 gives 125, as there is no upper limit. With nothing planned the
// result is 0, which avoids a division by zero.
double percentual(double parte, double todo)
{
    return todo > 0 ? ArredondaValor(parte * 100 / todo, 2) : 0;
}

} // namespace

// Joins the planned items with what was made, by plan and product. An item made at two posts gives
// two rows, each with the full planned quantity: 100 planned, with 60 and 30 made, leaves
// differences of 40 and 70. Production of a product that is not among the plan's items does not
// appear, since the outer loop runs over the items.
db::RowSet PRC_ERP_PCP_PLANO_PROD_REALIZADA(db::Database &db,
                                            const PRC_ERP_PCP_PLANO_PROD_REALIZADA_Args &a)
{
    const QList<LinhaPlano> itens = itensDosPlanos(db, a);
    const QList<LinhaPlano> feitos = producaoDosPlanos(db, a);
    QList<LinhaPlano> linhas;
    for (const LinhaPlano &i : itens) {
        bool produzido = false;
        for (const LinhaPlano &f : feitos) {
            if (f.plano != i.plano || f.produto != i.produto)
                continue;
            // Starts from the planned item, which has the descriptions and the weight, and
            // overlays the figures of the post.
            LinhaPlano x = i;
            x.posto = f.posto;
            x.descPosto = f.descPosto;
            x.produzida = f.produzida;
            x.formulas = f.formulas;
            linhas << x;
            produzido = true;
        }
        // Items nobody produced are kept with zero quantities, but not when a post is chosen,
        // since they belong to no post.
        if (!produzido && a.PCOD_POSTO <= 0)
            linhas << i;
    }
    // PTIPO_ORDEN 1 sorts by the quantity made, any other value by the percentage reached.
    const auto chave = [&](const LinhaPlano &x) {
        return a.PTIPO_ORDEN == 1 ? x.produzida : percentual(x.produzida, x.produzir);
    };
    // Rows with equal keys stay in the order of the plan's items, thanks to the stable sort.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaPlano &p, const LinhaPlano &q) {
        return a.PORDENACAO == 1 ? chave(p) > chave(q) : chave(p) < chave(q);
    });
    db::RowSet r;
    // These names pair by position with the values appended in the loop below.
    r.columns = {u"POSTO_TRAB"_s,   u"COD_PROD"_s,   u"DESC_PROD"_s,      u"UNID"_s,
                 u"QTD_PRODUZIR"_s, u"QTD_PRODUZIDA"_s, u"DIF"_s,         u"PERC_ATINGIDO"_s,
                 u"QTD_FORMULAS"_s, u"PESO_LIQ"_s,   u"PLANO_PROD"_s,     u"COD_PLANO_PROD"_s,
                 u"COD_POSTO"_s,    u"PERC_REST"_s};
    for (const LinhaPlano &x : std::as_const(linhas)) {
        const double atingido = percentual(x.produzida, x.produzir);
        // Making more than planned leaves a negative difference, but the remaining percentage
        // stops at 0: 50 of 40 gives a difference of -10, 125% reached and 0% remaining.
        r.rows << QVariantList{x.descPosto,
                               x.produto,
                               x.descProduto,
                               x.unid,
                               x.produzir,
                               x.produzida,
                               x.produzir - x.produzida,
                               atingido,
                               x.formulas,
                               x.pesoLiq,
                               QString::number(x.plano) + u" - "_s + x.descPlano,
                               x.plano,
                               x.posto,
                               std::max(0.0, ArredondaValor(100 - atingido, 2))};
    }
    return r;
}

// Compares planned and made quantities for one page of products; pages count from 1, and
// TotalPaginasGrafico gives their number.
report::Chart GraficoPlanoProdutos(const db::RowSet &linhas, int pagina, int porPagina)
{
    return barrasPaginadas(linhas, pagina, porPagina, u"Produtos por Previsão/Realizado"_s,
                           u"Previsão"_s, u"QTD_PRODUZIR"_s, u"Realizado"_s, u"QTD_PRODUZIDA"_s);
}

// The pie of one row. Above 100% the remaining slice is 0, so the whole pie is the part reached.
report::Chart GraficoPlanoPizza(const db::RowSet &linhas, qsizetype linha)
{
    report::Chart c;
    c.kind = report::ChartKind::Pie;
    c.title = u"% Produzido por Produto"_s;
    c.legend = false;
    c.percentMarks = true;
    c.categories = {u"Restante"_s, u"Atingido"_s};
    c.series = {{u"% Produzido"_s,
                 QColor(),
                 {numero(linhas, linha, u"PERC_REST"_s), numero(linhas, linha, u"PERC_ATINGIDO"_s)}}};
    return c;
}

// Sums the planned and made weights and averages the percentages over the rows. The averages are
// plain ones: a row counts the same whatever its quantity or weight.
TotaisPlanoProduzido TotalizaPlanoProduzido(const db::RowSet &linhas)
{
    TotaisPlanoProduzido t;
    double restante = 0;
    double atingido = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const double peso = numero(linhas, i, u"PESO_LIQ"_s);
        t.pesoPrevisto += numero(linhas, i, u"QTD_PRODUZIR"_s) * peso;
        t.pesoRealizado += numero(linhas, i, u"QTD_PRODUZIDA"_s) * peso;
        // The percentages pass through TruncaDecimais with 0 decimals before they are added, so
        // the averages are taken from the cut values and not from those in the table.
        restante += TruncaDecimais(numero(linhas, i, u"PERC_REST"_s), 0);
        atingido += TruncaDecimais(numero(linhas, i, u"PERC_ATINGIDO"_s), 0);
    }
    // Rounded once, after the sum, so that small differences per row do not build up.
    t.pesoPrevisto = ArredondaValor(t.pesoPrevisto, 4);
    t.pesoRealizado = ArredondaValor(t.pesoRealizado, 4);
    // With no rows the averages keep their initial values and the division by zero is avoided.
    if (!linhas.isEmpty()) {
        t.mediaRestante = restante / double(linhas.size());
        t.mediaAtingida = atingido / double(linhas.size());
    }
    return t;
}

// Two series of one bar each over a single category, so the planned and made totals stand side by
// side.
report::Chart GraficoPlanoTotal(const TotaisPlanoProduzido &t)
{
    report::Chart c;
    c.kind = report::ChartKind::Bars;
    c.title = u"Total Produzido (Peso Líquido)"_s;
    c.decimals = 4;
    c.categories = {u"Todos os produtos"_s};
    c.series = {{u"Previsão"_s, QColor(Qt::red), {t.pesoPrevisto}},
                {u"Realizado"_s, QColor(Qt::green), {t.pesoRealizado}}};
    return c;
}

// The two averages need not add up to 100: rows at 125% and 50% average 87.5 reached and 25
// remaining, because the remainder of the first row is held at 0.
report::Chart GraficoPlanoPizzaTotal(const TotaisPlanoProduzido &t)
{
    report::Chart c;
    c.kind = report::ChartKind::Pie;
    c.title = u"% Produzido Total"_s;
    c.legend = false;
    c.percentMarks = true;
    c.decimals = 2;
    c.categories = {u"Restante"_s, u"Atingido"_s};
    c.series = {{u"% Produzido Total"_s, QColor(), {t.mediaRestante, t.mediaAtingida}}};
    return c;
}

// Prints the table and two chart pages, the products and the overall percentage, under the same
// heading lines. Heading texts come from c and are not checked against the rows.
report::Document ImprimePlanoProduzido(const db::RowSet &linhas, const CabecalhoPlanoProduzido &c,
                                       const EmissaoPcp &e)
{
    QStringList cabecalho{u"Plano de Produção : "_s + c.plano};
    if (c.comPeriodo)
        cabecalho << u"Período : "_s + c.de.toString(u"dd/MM/yyyy"_s) + u" a "_s +
                         c.ate.toString(u"dd/MM/yyyy"_s);
    cabecalho << u"Posto de Trabalho : "_s + c.posto
              << u"Tipo de Ordenação : "_s + (c.porQuantidade ? u"Qtd Produzida"_s : u"% Atingido"_s);
    const QString titulo = u"[ Plano X Produção Realizada ]"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(7, true);
    const report::Font normal = report::reportFont(7);
    double y = CabecalhoPcp(r.pageHeader(), largura, titulo, e);
    for (const QString &l : cabecalho) {
        r.pageHeader().text(0, y, l, report::reportFont(8, true));
        y += 4.5;
    }
    // Describes a column once for both heading and detail, which keeps them aligned. A null
    // mascara marks a text column, aligned left; a mask marks a number, aligned right.
    struct Coluna {
        const char16_t *titulo;
        const char16_t *campo;
        double x;
        double largura;
        const char16_t *mascara;
    };
    // Positions and widths are in millimetres; the last column takes what remains to the right of
    // 210, which is 67 mm on a width of 277.
    const Coluna colunas[] = {
        {u"Código", u"COD_PROD", 0, 14, nullptr},
        {u"Descrição do Produto/Componente", u"DESC_PROD", 16, 80, nullptr},
        {u"Unid.", u"UNID", 98, 12, nullptr},
        {u"A Produzir", u"QTD_PRODUZIR", 110, 24, u"#,##0.000"},
        {u"Qtd Produzida", u"QTD_PRODUZIDA", 136, 24, u"#,##0.000"},
        {u"Diferença", u"DIF", 162, 24, u"#,##0.000"},
        {u"% Ating", u"PERC_ATINGIDO", 188, 18, u"#,##0.00"},
        {u"Posto de Trabalho", u"POSTO_TRAB", 210, largura - 210, nullptr},
    };
    r.detail().height(4.5);
    for (const Coluna &k : colunas) {
        const bool numeroColuna = k.mascara != nullptr;
        r.pageHeader().text(k.x, y, QString::fromUtf16(k.titulo), negrito,
                            numeroColuna ? report::Align::Right : report::Align::Left, k.largura);
        r.detail().field(k.x, 0.5, k.largura, QString::fromUtf16(k.campo),
                         numeroColuna ? QString::fromUtf16(k.mascara) : QString(),
                         numeroColuna ? report::Align::Right : report::Align::Left, normal);
    }
    r.pageHeader().line(0, y + 4.5, largura, y + 4.5).height(y + 5.5);
    report::ReportRun run(r);
    for (const QVariantList &l : linhas.rows) {
        report::Row row;
        for (qsizetype k = 0; k < linhas.columns.size(); ++k)
            row.insert(linhas.columns[k], l.value(k));
        run.addRow(row);
    }
    report::Document d = run.finish();
    // A page size equal to the number of rows puts all the products in a single chart, unlike
    // paged use of the same function.
    junta(d, paginaGrafico(GraficoPlanoProdutos(linhas, 1, int(linhas.size())), titulo, cabecalho,
                           e));
    report::Chart pizza = GraficoPlanoPizzaTotal(TotalizaPlanoProduzido(linhas));
    // Replaces the title that GraficoPlanoPizzaTotal sets, on this copy only.
    pizza.title = u"% Total Produzido"_s;
    junta(d, paginaGrafico(pizza, titulo, cabecalho, e));
    return d;
}

} // namespace tarvo::production
