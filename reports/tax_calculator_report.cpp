/*
 * Reads the active price-list items that have a fiscal line for one CFOP and state, works out the
 * taxes on one unit of each, and lays the result out as a portrait page report. The three steps
 * share one RowSet: the query routine creates the tax columns at zero, PreencheTributosCalculadora
 * overwrites them in place, and DesenhaCalculadoraImpostos prints what it finds. They are tied
 * together by column names and by the row order of the query, which the drawing needs for its
 * grouping. Drawing before the fill would print zeros for the taxes and the total. Two further
 * queries list the CFOP and state pairs and the treatments of a company.
 */
#include "reports/tax_calculator_report.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "invoicing/tax_calculator.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Names the tax columns and also sets how many zeros each row gets, so header and cells stay the
// same length. The fill step writes by these names.
const QStringList kTributos{u"VR_BCICMS"_s, u"VR_ICMS"_s,   u"VR_BCST"_s, u"VR_ST"_s,
                            u"VR_BCIPI"_s,  u"VR_IPI"_s,    u"VR_COFINS"_s, u"VR_PIS"_s,
                            u"VR_FCP"_s,    u"VR_TOTAL"_s};

} // namespace

db::RowSet PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(
    db::Database &db, const PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args &a)
{
    // The inner join on CE_PRODUTOS_TRIB drops products with no line for the CFOP and state. A
    // null ATIVO counts as active. The selected columns are read by position below, so their order
    // matters.
    QString sql =
        u"SELECT I.COD_LSTPRC, L.DESCRICAO, FN_CODIGO_PRODUTO(I.COD_EMP, I.COD_PROD),"
        " P.DESCRICAO, P.UNID, T.CFOP, T.UF, I.VR_VENDA, P.VR_COMPRA, I.COD_PROD"
        " FROM VD_LISTAPRECO_ITEM I"
        " JOIN VD_LISTAPRECO L ON L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC"
        " JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
        " JOIN CE_PRODUTOS_TRIB T ON T.COD_EMP = I.COD_EMP AND T.COD_PROD = I.COD_PROD"
        " AND TRIM(T.CFOP) = ? AND TRIM(T.UF) = ?"
        " WHERE I.COD_EMP = ? AND COALESCE(I.ATIVO, 'S') <> 'N' AND COALESCE(L.ATIVO, 'S') <> 'N'"_s;
    // Bound in the order of the question marks: the two in the join come before the company in the
    // WHERE.
    QVariantList values{a.PCFOP.trimmed(), a.PUF.trimmed(), a.PCOD_EMP};
    const db::ListParameter listas = db::parseListParameter(a.PCOD_LSTPRC, db::ListKind::Texts);
    if (!listas.isEmpty()) {
        // Appended after the fixed conditions, so its values must also go last.
        sql += u" AND I.COD_LSTPRC IN "_s + listas.sql;
        values << listas.values;
    }
    // The list code leads the sort because the drawing detects a new list by comparing
    // neighbouring rows; the internal product code settles equal descriptions.
    QSqlQuery q = db.exec(sql + u" ORDER BY I.COD_LSTPRC, P.DESCRICAO, I.COD_PROD"_s, values);
    // Text that is not a number becomes treatment 0.
    const int tratamento = a.PCOD_TRAT_FISC.trimmed().toInt();
    // Read once, since the same treatment applies to each row of the report.
    const QString sobreCompra =
        db.scalar(u"SELECT ICMS_ST_VR_COMPRA FROM NF_TRAT_FISC WHERE COD_EMP = ?"
                  " AND COD_TRAT_FISC = ?"_s,
                  {a.PCOD_EMP, tratamento})
            .toString()
            .trimmed();
    db::RowSet rows;
    // 13 fixed columns, the 10 taxes and the internal code make 24; the cells of each row below
    // follow this same order.
    rows.columns = QStringList{u"COD_LSTPRC"_s, u"DESCRICAO_LISTA"_s, u"COD_PROD"_s, u"PRODUTO"_s,
                               u"UNID"_s,       u"CFOP"_s,            u"UF"_s,       u"VR_VENDA"_s,
                               u"VR_COMPRA"_s,  u"ICMS_ST_VR_COMPRA"_s, u"COD_EMP"_s,
                               u"COD_DIV"_s,    u"COD_TRAT_FISC"_s}
                   << kTributos << u"COD_PROD_INTERNO"_s;
    while (q.next()) {
        QVariantList r{q.value(0).toString().trimmed(), q.value(1), q.value(2), q.value(3),
                       q.value(4), q.value(5).toString().trimmed(), q.value(6).toString().trimmed(),
                       q.value(7).toDouble(), q.value(8).toDouble(), sobreCompra, a.PCOD_EMP,
                       a.PCOD_DIV, tratamento};
        for (qsizetype i = 0; i < kTributos.size(); ++i)
            r << 0.0;
        r << q.value(9).toInt();
        rows.rows << r;
    }
    return rows;
}

// Resolves the fixed column positions once, then changes the rows in place; an empty set passes
// through unchanged.
void PreencheTributosCalculadora(db::Database &db, db::RowSet &rows, int filial, int tipoCliente,
                                 int contribuinte)
{
    Q_UNUSED(tipoCliente) // the calculator weighs the ICMS taxpayer, not the person kind
    const auto col = [&](const QString &c) { return rows.requireColumn(c); };
    const qsizetype produto = col(u"COD_PROD_INTERNO"_s), venda = col(u"VR_VENDA"_s),
                    compra = col(u"VR_COMPRA"_s), sobre = col(u"ICMS_ST_VR_COMPRA"_s),
                    empresa = col(u"COD_EMP"_s), trat = col(u"COD_TRAT_FISC"_s),
                    cfop = col(u"CFOP"_s), uf = col(u"UF"_s);
    // Keyed by product alone, which holds only while all rows share company, treatment, CFOP and
    // state, as those of the query routine do. Rows mixing them would reuse the data of the first
    // one read.
    QHash<int, invoicing::DadosTributosCalculadora> lidos;
    for (QVariantList &r : rows.rows) {
        const int p = r[produto].toInt();
        auto it = lidos.find(p);
        if (it == lidos.end())
            it = lidos.insert(p, invoicing::LeDadosCalculadoraImp(
                                     db, r[empresa].toInt(), filial, p, r[trat].toInt(),
                                     r[cfop].toString().trimmed(), r[uf].toString().trimmed()));
        // With a purchase price of 6 and a sale price of 10, "S" gives a base of 6 and any other
        // text gives 10; the sale value passed below is 10 in both cases.
        const double base =
            r[sobre].toString() == u"S"_s ? r[compra].toDouble() : r[venda].toDouble();
        const invoicing::TributosCalculadora t =
            invoicing::CalculaTributosCalculadora(*it, base, 1, r[venda].toDouble(), contribuinte);
        // Paired by column name, so the order here is free. VR_ST takes vrSubst and VR_FCP takes
        // vrFcpSt.
        const std::pair<const char *, double> valores[] = {
            {"VR_BCST", t.bcSt},    {"VR_ST", t.vrSubst},  {"VR_TOTAL", t.vrTotal},
            {"VR_BCICMS", t.bcIcms}, {"VR_ICMS", t.vrIcms}, {"VR_PIS", t.vrPis},
            {"VR_COFINS", t.vrCofins}, {"VR_BCIPI", t.bcIpi}, {"VR_IPI", t.vrIpi},
            {"VR_FCP", t.vrFcpSt}};
        for (const auto &[c, v] : valores)
            r[col(QString::fromLatin1(c))] = v;
    }
}

QList<CfopCalculadora> CfopsCalculadora(db::Database &db, int empresa)
{
    // The left join keeps a CFOP that has no entry in TCFO, with an empty description.
    QSqlQuery q = db.exec(u"SELECT DISTINCT T.CFOP, C.DESCRICAO, T.UF FROM CE_PRODUTOS_TRIB T"
                          " LEFT JOIN TCFO C ON C.COD_EMP = T.COD_EMP AND TRIM(C.COD_FISCAL) = TRIM(T.CFOP)"
                          " WHERE T.COD_EMP = ? ORDER BY T.CFOP, T.UF"_s,
                          {empresa});
    QList<CfopCalculadora> out;
    while (q.next())
        out.push_back({q.value(0).toString().trimmed(), q.value(1).toString(),
                       q.value(2).toString().trimmed()});
    return out;
}

QList<TratamentoCalculadora> TratamentosCalculadora(db::Database &db, int empresa,
                                                    const QString &cfop)
{
    // A null ATIVO is left out here, unlike in the item query, where null counts as active.
    QSqlQuery q = db.exec(u"SELECT COD_TRAT_FISC, DESCRICAO, ICMS_ST_VR_COMPRA FROM NF_TRAT_FISC"
                          " WHERE COD_EMP = ? AND ATIVO = 'S' AND TRIM(COD_FISCAL) = ?"
                          " ORDER BY COD_TRAT_FISC"_s,
                          {empresa, cfop.trimmed()});
    QList<TratamentoCalculadora> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString(),
                       q.value(2).toString().trimmed()});
    return out;
}

namespace {

const QString kValorCalc = QStringLiteral("#,0.00;-#,0.00");

// Starts a page and leaves y where the content begins: from 10, the steps add 5, 6, five lines of
// 4 and 3, reaching 44.
void cabecalhoCalculadora(FolhaRelatorio &f, const CabecalhoCalculadora &cab)
{
    // Must come before the page number is read below, so that the number is that of the new page.
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão: "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(65, u":: Calculadora de Impostos ::"_s);
    f.direita(200, 40, u"Página: "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    const QString linhas[] = {u"Filial: "_s + cab.filial, u"Cliente: "_s + cab.cliente,
                              u"Tratamento Fiscal: "_s + cab.tratamento,
                              u"Contribuinte ICMS: "_s + cab.contribuinte, u"CFOP: "_s + cab.cfop};
    for (const QString &l : linhas) {
        f.texto(10, l.left(110));
        f.y += 4;
    }
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 3;
}

// Takes 10 of height, which the page-fit estimate in DesenhaCalculadoraImpostos counts on.
void cabecalhoLista(FolhaRelatorio &f, const QString &lista)
{
    f.negrito(10, u"Lista de Preços "_s + lista);
    f.y += 5;
    f.fonte.bold = true;
    f.texto(10, u"Produto"_s);
    f.texto(92, u"Un."_s);
    // These x positions are repeated for the figures in DesenhaCalculadoraImpostos; move both
    // together.
    const std::pair<double, const char *> titulos[] = {
        {122, "Valor Venda"}, {137, "Valor ICMS"}, {152, "Valor ST."},
        {167, "Valor IPI"},   {182, "Valor FCP"},  {200, "Valor Total"}};
    for (const auto &[x, t] : titulos)
        f.direita(x, 16, QString::fromUtf8(t));
    // Bold has to be switched off again, or the product rows would inherit it.
    f.fonte.bold = false;
    f.y += 5;
}

} // namespace

// Expects the rows of a list to be adjacent. With no rows, the result is a single page holding
// just the header.
report::Document DesenhaCalculadoraImpostos(const db::RowSet &rows,
                                            const CabecalhoCalculadora &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 7);
    cabecalhoCalculadora(f, cab);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        const QString lista = v("COD_LSTPRC").toString() + u"-"_s + v("DESCRICAO_LISTA").toString();
        const bool nova = i == 0 || v("COD_LSTPRC") != rows.value(i - 1, u"COD_LSTPRC"_s);
        if (nova) {
            qsizetype n = 1; // the list kept together when it fits a page
            while (i + n < rows.size() && rows.value(i + n, u"COD_LSTPRC"_s) == v("COD_LSTPRC"))
                ++n;
            // 12 is the gap of 2 plus the heading's 10, and each row takes 4. At y 150, 29 rows
            // end at 278 and stay, while 30 reach 282 and move to a new page. The cap of 55 bounds
            // the estimate for lists too long for one page.
            if (i > 0 && f.y + 12 + 4 * double(std::min<qsizetype>(n, 55)) > 280)
                cabecalhoCalculadora(f, cab);
            f.y += i > 0 ? 2 : 0;
            cabecalhoLista(f, lista);
        } else if (f.y > 280) {
            // A list that outgrows its page goes on under a repeated page header and list heading.
            cabecalhoCalculadora(f, cab);
            cabecalhoLista(f, lista);
        }
        f.texto(10, (v("COD_PROD").toString() + u" "_s + v("PRODUTO").toString()).left(48));
        f.texto(92, v("UNID").toString());
        const std::pair<double, const char *> valores[] = {
            {122, "VR_VENDA"}, {137, "VR_ICMS"}, {152, "VR_ST"},
            {167, "VR_IPI"},   {182, "VR_FCP"},  {200, "VR_TOTAL"}};
        for (const auto &[x, c] : valores)
            f.direita(x, 16, formatFloat(kValorCalc, v(c).toDouble()));
        f.y += 4;
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
