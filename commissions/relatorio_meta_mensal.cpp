/*
 * Prints the monthly sales goals in two A4 reports: one per seller, the other crossing sellers
 * with a manufacturer, class or product and, if asked, with merchandise. Both nest their groups as
 * branch, year and month, with the second adding one or two levels below. Each sets up its bands,
 * then feeds the rows under their column names. The seller report relies on the order in which the
 * rows arrive, while the second sorts its own copy first, because the same rows can be nested in
 * different ways.
 */
#include "commissions/relatorio_meta_mensal.h"

#include "commissions/metas_apuracao.h"
#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <algorithm>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// What changes with the kind of goal: the titles of the goal and sold columns, and the number mask
// shared by the two.
struct Colunas {
    QString meta;
    QString vendido;
    QString mascara;
};

// Any code other than 1, 2 or 3 is treated as a goal in money. AnaliseMetaMensal branches on the
// same codes, so a new kind must be added to both.
Colunas colunas(int meta)
{
    switch (meta) {
    case 1:
        return {u"Meta Qtd."_s, u"Qtd. Faturada"_s, u"#,0.000;-#,0.000"_s};
    case 2:
        return {u"Meta Qtd.Pedidos"_s, u"Pedidos Efetuados"_s, u"0"_s};
    case 3:
        return {u"Meta Cli.Posit."_s, u"Clientes Posit."_s, u"0"_s};
    default:
        return {u"Meta R$"_s, u"Vr.Total Faturado"_s, u"#,0.00;-#,0.00"_s};
    }
}

// The detail's and the footers' columns, in mm.
constexpr double xNome = 0, xMeta = 72, xVendido = 98, xPerc = 130, xObj = 150, xTend = 172;
// Numbers are right-aligned within these widths, which must fit between the column starts: 72 + 22
// = 94 stays short of 98, and the last column ends at 172 + 22 = 194, the A4 width less two
// margins of 8.
constexpr double larguraNumero = 22;
constexpr double larguraVendido = 30;

// Shared by the branch, year and month totals, so the three line up with each other and with the
// detail columns.
void rodape(report::Band &b, const QString &rotulo, const Colunas &c, const report::Font &f)
{
    // The daily target and the trend use the money mask whatever the kind of goal; the goal and
    // sold columns alone follow c.mascara.
    const QString dinheiro = u"#,0.00;-#,0.00"_s;
    b.height(5)
        .line(xMeta, 0.3, xTend + larguraNumero, 0.3)
        .text(xNome, 0.8, rotulo, f)
        .sum(xMeta, 0.8, larguraNumero, u"META"_s, c.mascara, f)
        .sum(xVendido, 0.8, larguraVendido, u"FATURADO"_s, c.mascara, f)
        .computed(xPerc, 0.8, 18, {u"FATURADO"_s, u"META"_s},
                  [](const QHash<QString, double> &s) {
                      // The percentage is worked out from the group's sums, since the rows'
                      // percentages cannot be added. Goals of 100 and 300 with sales of 100 and
                      // 150 pass 250 and 400 to PercentualFaturado.
                      return formatFloat(
                          PercentualFaturado(s.value(u"FATURADO"_s), s.value(u"META"_s)), 2);
                  },
                  report::Align::Right, f)
        .sum(xObj, 0.8, 20, u"OBJ_DIARIO"_s, dinheiro, f)
        .sum(xTend, 0.8, larguraNumero, u"TEND"_s, dinheiro, f);
}

} // namespace

QString AnaliseMetaMensal(int meta)
{
    switch (meta) {
    case 1:
        return u"Quantidade"_s;
    case 2:
        return u"Pedidos"_s;
    case 3:
        return u"Cli.Positivados"_s;
    default:
        return u"R$"_s;
    }
}

report::Document RelatorioMetaMensalVendedor(const db::RowSet &linhas,
                                             const CabecalhoMetaMensal &cabecalho)
{
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.leftMm = pagina.rightMm = pagina.topMm = pagina.bottomMm = 8;
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    const report::Font f = report::reportFont(8);
    const report::Font n = report::reportFont(8, true);
    const report::Font t = report::reportFont(10, true);
    const Colunas c = colunas(cabecalho.meta);
    const QString dinheiro = u"#,0.00;-#,0.00"_s;
    report::BandReport r(pagina);
    r.pageHeader()
        .height(36)
        .text(0, 0, u":: ERP - Tarvo ::"_s, t)
        .text(0, 5, u":: Metas Comerciais ::"_s, n)
        .text(0, 10, u":: Relatório Mensal - Vendedor ::"_s, t)
        .pageNumber(largura - 40, 0, 40, u"Página : %1"_s, report::Align::Right, f)
        .text(largura - 60, 5,
              u"Emissão : "_s + cabecalho.emissao.toString(u"dd/MM/yyyy HH:mm"_s), f,
              report::Align::Right, 60)
        .text(0, 16, u"Período       : "_s + cabecalho.periodo, f)
        .text(0, 20, u"Análise em    : "_s + AnaliseMetaMensal(cabecalho.meta), f)
        .line(0, 25, largura, 25)
        .text(xNome, 27, u"Vendedor"_s, n)
        .text(xMeta, 27, c.meta, n, report::Align::Right, larguraNumero)
        .text(xVendido, 27, c.vendido, n, report::Align::Right, larguraVendido)
        .text(xPerc, 27, u"% Faturado"_s, n, report::Align::Right, 18)
        .text(xObj, 27, u"Obj. Diário"_s, n, report::Align::Right, 20)
        .text(xTend, 27, u"Tendência"_s, n, report::Align::Right, larguraNumero)
        .line(0, 32, largura, 32);
    // Levels are declared from the outside in. This first one is reached through groupHeader and
    // groupFooter, the inner ones through the reference addGroup returns, and each is completed
    // before the next is added.
    r.setGroup(u"COD_DIV"_s);
    r.groupHeader().height(5).text(0, 0.5, u"Filial     :"_s, n).field(22, 0.5, 120, u"FILIAL"_s,
                                                                      QString(),
                                                                      report::Align::Left, n);
    rodape(r.groupFooter(), u"Total Filial..."_s, c, n);
    report::GroupLevel &ano = r.addGroup(u"ANO"_s);
    ano.header.height(5).text(4, 0.5, u"Ano        :"_s, n).field(26, 0.5, 20, u"ANO"_s, u"0"_s,
                                                                 report::Align::Left, n);
    rodape(ano.footer, u"Total Ano..."_s, c, n);
    report::GroupLevel &mes = r.addGroup(u"MES"_s);
    mes.header.height(5).text(8, 0.5, u"Mês        :"_s, n).field(30, 0.5, 20, u"MES"_s,
                                                                 QString(), report::Align::Left,
                                                                 n);
    rodape(mes.footer, u"Total Mês..."_s, c, n);
    r.detail()
        .height(4.5)
        .field(xNome + 12, 0.3, 64, u"NOME"_s, QString(), report::Align::Left, f)
        .field(xMeta, 0.3, larguraNumero, u"META"_s, c.mascara, report::Align::Right, f)
        .field(xVendido, 0.3, larguraVendido, u"FATURADO"_s, c.mascara, report::Align::Right, f)
        .field(xPerc, 0.3, 18, u"PERC_FAT"_s, dinheiro, report::Align::Right, f)
        .field(xObj, 0.3, 20, u"OBJ_DIARIO"_s, dinheiro, report::Align::Right, f)
        .field(xTend, 0.3, larguraNumero, u"TEND"_s, dinheiro, report::Align::Right, f);
    report::ReportRun run(r);
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        // Stops at the shorter of the two lists, so a row with fewer values than columns just
        // lacks the last fields.
        for (qsizetype i = 0; i < linhas.columns.size() && i < linha.size(); ++i)
            row.insert(linhas.columns.at(i), linha.at(i));
        run.addRow(row);
    }
    return run.finish();
}

// The title names the levels in their nesting order, the detail last: classes by dimension with
// merchandise give "Classe X Mercadoria X Vendedor". Any type besides manufacturer and class reads
// as product.
QString TituloMetaMensalDimensao(const CabecalhoMetaMensalDimensao &c)
{
    const QString d = c.tipo == TipoMetaVenda::Fabricante ? u"Fabricante"_s
                      : c.tipo == TipoMetaVenda::Classe   ? u"Classe"_s
                                                          : u"Produto"_s;
    if (c.porMercadoria)
        return c.porDimensao ? u":: Relatório Mensal - %1 X Mercadoria X Vendedor ::"_s.arg(d)
                             : u":: Relatório Mensal - Vendedor X Mercadoria X %1 ::"_s.arg(d);
    return c.porDimensao ? u":: Relatório Mensal - %1 X Vendedor ::"_s.arg(d)
                         : u":: Relatório Mensal - Vendedor X %1 ::"_s.arg(d);
}

// The rows are taken by value because they are sorted here; the caller's set keeps its order.
report::Document RelatorioMetaMensalDimensao(db::RowSet linhas,
                                             const CabecalhoMetaMensalDimensao &c)
{
    const QString nomeDim = c.tipo == TipoMetaVenda::Fabricante ? u"Fabricante"_s
                            : c.tipo == TipoMetaVenda::Classe   ? u"Classe"_s
                                                                : u"Produto"_s;
    // The dimension's code column is found by position, as its name varies, and serves below as a
    // group key. The query must keep it seventh; with fewer columns the name comes back empty.
    const QString codDim = linhas.columns.value(6);
    // Only MERC may be absent, and its index is tested before use; the other columns are read
    // unchecked and must be present.
    const qsizetype iFil = linhas.columnIndex(u"COD_DIV"_s), iAno = linhas.columnIndex(u"ANO"_s),
                    iMes = linhas.columnIndex(u"MESINT"_s), iNome = linhas.columnIndex(u"NOME"_s),
                    iDesc = linhas.columnIndex(u"DESCRICAO"_s),
                    iMerc = linhas.columnIndex(u"MERC"_s);
    // The rows in the layout's group order.
    std::stable_sort(linhas.rows.begin(), linhas.rows.end(),
                     [&](const QVariantList &a, const QVariantList &b) {
                         // The key is a list of texts compared part by part, so an earlier part
                         // decides before a later one is looked at. Rows with equal keys keep the
                         // query's order, as the sort is stable.
                         const auto chave = [&](const QVariantList &r) {
                             // Padding makes text order match number order: branch 2 becomes
                             // 000002 and comes before 000010, whereas "10" would sort before "2".
                             // The month is padded to two digits for the same reason.
                             QStringList k{r[iFil].toString().rightJustified(6, u'0'),
                                           r[iAno].toString(),
                                           r[iMes].toString().rightJustified(2, u'0')};
                             const QString dim = r[iDesc].toString();
                             const QString vend = r[iNome].toString();
                             const QString merc = iMerc >= 0 ? r[iMerc].toString() : QString();
                             // By dimension the order is dimension, merchandise, seller. By seller
                             // it is seller, dimension, merchandise, or without MERC seller,
                             // seller again, dimension, where the repeat changes nothing. This
                             // follows the presence of the column while the levels below follow
                             // porMercadoria, so the two must agree.
                             k << (c.porDimensao ? dim : vend)
                               << (c.porDimensao ? merc : (iMerc >= 0 ? dim : vend))
                               << (c.porDimensao ? vend : (iMerc >= 0 ? merc : dim));
                             return k;
                         };
                         return chave(a) < chave(b);
                     });
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.leftMm = pagina.rightMm = pagina.topMm = pagina.bottomMm = 8;
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    const report::Font f = report::reportFont(8);
    const report::Font n = report::reportFont(8, true);
    const report::Font t = report::reportFont(10, true);
    // Quantities take three decimals and money two; the weight takes three in either case.
    const QString mascara = c.analise == 1 ? u"#,0.000;-#,0.000"_s : u"#,0.00;-#,0.00"_s;
    const QString peso = u"#,0.000;-#,0.000"_s;
    // These hide the seller report's positions, so xMeta is 168 here and not 72. The last column
    // ends at 168 + 24 = 192, within the 194 mm available.
    constexpr double xVend = 92, xPeso = 120, xInd = 146, xMeta = 168, w = 24;
    report::BandReport r(pagina);
    r.pageHeader()
        .height(40)
        .text(0, 0, u":: ERP - Tarvo ::"_s, t)
        .text(0, 5, u":: Metas Comerciais ::"_s, n)
        .text(0, 10, TituloMetaMensalDimensao(c), t)
        .pageNumber(largura - 40, 0, 40, u"Página : %1"_s, report::Align::Right, f)
        .text(largura - 60, 5, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), f,
              report::Align::Right, 60)
        .text(0, 16, u"Período    : "_s + c.periodo, f)
        .text(0, 20, u"Análise em : "_s + (c.analise == 1 ? u"Quantidade"_s : u"R$"_s), f)
        .text(0, 24, nomeDim + u" : "_s + c.filtro, f)
        .line(0, 29, largura, 29)
        .text(0, 30, c.porDimensao ? u"Vendedor"_s : (c.porMercadoria ? u"Mercadoria"_s : nomeDim),
              n)
        .text(xVend, 30, c.analise == 1 ? u"Qtd. Vendida"_s : u"R$ Vendido"_s, n,
              report::Align::Right, w)
        .text(xPeso, 30, u"Peso"_s, n, report::Align::Right, w)
        .text(xPeso, 34, u"Líquido"_s, n, report::Align::Right, w)
        .text(xInd, 30, u"Índice"_s, n, report::Align::Right, 20)
        .text(xInd, 34, u"Repres.(%)"_s, n, report::Align::Right, 20)
        .text(xMeta, 30, c.analise == 1 ? u"Meta Qtd."_s : u"Meta R$"_s, n, report::Align::Right,
              w)
        .line(0, 39, largura, 39);
    // Hides the function of the same name above. The index is summed on request only, and the
    // other totals leave its column blank.
    const auto rodape = [&](report::Band &b, const QString &rotulo, bool somaIndice) {
        b.height(5)
            .line(xVend, 0.3, xMeta + w, 0.3)
            .text(0, 0.8, rotulo, n)
            .sum(xVend, 0.8, w, u"VR_TOTAL_FAT"_s, mascara, n)
            .sum(xPeso, 0.8, w, u"PESO_LIQUIDO"_s, peso, n)
            .sum(xMeta, 0.8, w, u"META"_s, mascara, n);
        if (somaIndice)
            b.sum(xInd, 0.8, 20, u"IND_REPRES"_s, u"#,0.0000"_s, n);
    };
    r.setGroup(u"COD_DIV"_s);
    r.groupHeader().height(5).text(0, 0.5, u"Filial :"_s, n).field(16, 0.5, 10, u"COD_DIV"_s,
                                                                   u"0"_s, report::Align::Left, n)
        .field(26, 0.5, 120, u"FILIAL"_s, QString(), report::Align::Left, n);
    rodape(r.groupFooter(), u"Total Filial"_s, false);
    // The year has a heading but no total line, unlike in the seller report.
    r.addGroup(u"ANO"_s).header.height(5).text(3, 0.5, u"Ano    :"_s, n).field(
        18, 0.5, 20, u"ANO"_s, u"0"_s, report::Align::Left, n);
    // Grouped by the month's number, which is also in the sort key, while the heading shows the
    // text in MES.
    report::GroupLevel &mes = r.addGroup(u"MESINT"_s);
    mes.header.height(5).text(6, 0.5, u"Mês    :"_s, n).field(21, 0.5, 20, u"MES"_s, QString(),
                                                             report::Align::Left, n);
    rodape(mes.footer, u"Total Mês"_s, false);
    // The outer of the two inner levels, then the merchandise.
    report::GroupLevel &fora = r.addGroup(c.porDimensao ? codDim : u"COD_VEND"_s);
    fora.header.height(5)
        .text(9, 0.5, c.porDimensao ? nomeDim + u" :"_s : u"Vendedor :"_s, n)
        .field(30, 0.5, 100, c.porDimensao ? u"DESCRICAO"_s : u"NOME"_s, QString(),
               report::Align::Left, n);
    rodape(fora.footer, c.porDimensao ? u"Total "_s + nomeDim : u"Total Vendedor"_s, false);
    // Without merchandise this level is left out and the detail comes directly under the outer
    // one. The index is summed only when the seller is the outer level, that is, over the
    // merchandise of one dimension value within a seller.
    if (c.porMercadoria) {
        report::GroupLevel &dentro = r.addGroup(c.porDimensao ? u"COD_GRUPO"_s : codDim);
        dentro.header.height(5)
            .text(12, 0.5, c.porDimensao ? u"Mercadoria :"_s : nomeDim + u" :"_s, n)
            .field(34, 0.5, 100, c.porDimensao ? u"MERC"_s : u"DESCRICAO"_s, QString(),
                   report::Align::Left, n);
        rodape(dentro.footer,
               c.porDimensao ? u"Total Mercadoria"_s : u"Total "_s + nomeDim + u":"_s,
               !c.porDimensao);
    }
    // The name shown is the one not yet in a heading: the seller when nested by dimension,
    // otherwise the merchandise, or the dimension if there is no merchandise level.
    r.detail()
        .height(4.5)
        .field(15, 0.3, 76,
               c.porDimensao ? u"NOME"_s : (c.porMercadoria ? u"MERC"_s : u"DESCRICAO"_s),
               QString(), report::Align::Left, f)
        .field(xVend, 0.3, w, u"VR_TOTAL_FAT"_s, mascara, report::Align::Right, f)
        .field(xPeso, 0.3, w, u"PESO_LIQUIDO"_s, peso, report::Align::Right, f)
        .field(xInd, 0.3, 20, u"IND_REPRES"_s, u"#,0.0000"_s, report::Align::Right, f)
        .field(xMeta, 0.3, w, u"META"_s, mascara, report::Align::Right, f);
    report::ReportRun run(r);
    // The rows must already be in the order of the levels above, which the sort at the start
    // ensures.
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        for (qsizetype i = 0; i < linhas.columns.size() && i < linha.size(); ++i)
            row.insert(linhas.columns.at(i), linha.at(i));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::commissions
