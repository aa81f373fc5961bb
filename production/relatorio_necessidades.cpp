/*
 * Lays out three printed documents about production needs, each by setting up bands, flattening
 * its input into rows and running those rows through one shared routine. The two needs prints
 * share a single section layout, in which every row carries its section's key, title and column
 * captions for the group header to pick up. The capacity print defines its own landscape bands and
 * groups by a running number per post. Quantities are printed as they arrive; nothing is
 * recalculated here. Row order is decided while the rows are built, so rows of one section or post
 * have to be added one after another.
 */
#include "production/relatorio_necessidades.h"

#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <vector>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Thousands grouped and three decimals even for whole numbers, with a leading minus in the
// negative half; used for the cells and for the quantity inside a section title.
const QString kQtdNec = u"#,0.000;-#,0.000"_s;

// Every section of these prints has the same columns: code, description, unit and up to three
// quantities; the section's group header names them.
struct Secao {
    // Group key of the section, never printed. Two sections with the same title stay apart as long
    // as this differs.
    int ordem = 0;
    QString titulo;
    // Position matters: an empty string holds a place, so {"", "", "Quantidade"} puts the only
    // caption over Q3, the rightmost column.
    QStringList colunas; // titles of Q1…Q3 (fewer: the rest blank)
};

// Builds one detail row that also repeats its section's data, because the group header bound in
// secoes reads TITULO_SECAO and T_Q1 to T_Q3 as row fields. The order of `qtds` must match that of
// `colunas`, since both are numbered from 1 by position.
report::Row linhaSecao(const Secao &s, const QVariant &codigo, const QString &descricao,
                       const QString &unid, const QList<QVariant> &qtds)
{
    report::Row r;
    r.insert(u"SECAO"_s, s.ordem);
    r.insert(u"TITULO_SECAO"_s, s.titulo);
    for (int i = 0; i < s.colunas.size(); ++i)
        r.insert(u"T_Q%1"_s.arg(i + 1), s.colunas.at(i));
    r.insert(u"CODIGO"_s, codigo);
    r.insert(u"DESCRICAO"_s, descricao);
    r.insert(u"UNID"_s, unid);
    // A null quantity adds no field, which is how a section skips Q1 and Q2; a zero is not null
    // and does go into the row.
    for (int i = 0; i < qtds.size(); ++i)
        if (!qtds.at(i).isNull())
            r.insert(u"Q%1"_s.arg(i + 1), qtds.at(i));
    return r;
}

// The section bands: the title and column titles at each section, its rows below.
void secoes(report::BandReport &r, double largura, const QString &tituloItem)
{
    // The field names bound below must match the keys linhaSecao writes, and `tituloItem` heads
    // the code and description columns together.
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    // A product's needs stay on one page.
    r.setGroup(u"SECAO"_s).keepTogether = true;
    report::Band &cab = r.groupHeader();
    cab.height(11)
        .field(0, 1, 150, u"TITULO_SECAO"_s, QString(), report::Align::Left,
               report::reportFont(9, true))
        .text(0, 6, tituloItem, titulo)
        .text(86, 6, u"Unid"_s, titulo);
    // The three quantity columns are counted back from the right edge: with 190 mm of width they
    // start at 100, 130 and 160, just clear of the unit column ending at 98. The detail loop below
    // repeats the same formula, so a change to one must be made in both or captions and values
    // part.
    for (int i = 0; i < 3; ++i)
        cab.field(largura - 90 + i * 30, 6, 30, u"T_Q%1"_s.arg(i + 1), QString(),
                  report::Align::Right, titulo);
    cab.line(0, 10.5, largura, 10.5);
    r.groupFooter().height(3);
    report::Band &d = r.detail();
    d.height(4.5)
        .field(0, 0.5, 16, u"CODIGO"_s, QString(), report::Align::Right, normal)
        .field(18, 0.5, 66, u"DESCRICAO"_s, QString(), report::Align::Left, normal)
        .field(86, 0.5, 12, u"UNID"_s, QString(), report::Align::Left, normal);
    for (int i = 0; i < 3; ++i)
        d.field(largura - 90 + i * 30, 0.5, 30, u"Q%1"_s.arg(i + 1), kQtdNec, report::Align::Right,
                normal);
}

// Feeds the rows in vector order, without sorting, and closes the run; an empty vector goes
// straight to finish().
report::Document executaNecessidades(const report::BandReport &r,
                                     const std::vector<report::Row> &linhas)
{
    report::ReportRun run(r);
    for (const report::Row &l : linhas)
        run.addRow(l);
    return run.finish();
}

// Drops the time of day and leaves a null end blank, so a start of 1 March 2024 with no end gives
// "01/03/2024 à ".
QString periodo(const QVariant &ini, const QVariant &fim)
{
    const auto d = [](const QVariant &v) {
        return v.isNull() ? QString() : v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
    };
    return d(ini) + u" à "_s + d(fim);
}

} // namespace

report::Document ImprimeListasNecessidades(const ListasNecessidades &l, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    report::Band &topo = r.pageHeader();
    // `y` is where the common heading leaves off; the lines below are placed relative to it, so
    // they move along if that heading changes height.
    const double y = CabecalhoPcp(topo, largura, u":: PCP - Necessidades ::"_s, e);
    const report::Font normal = report::reportFont(8);
    topo.text(0, y, u"Filial : "_s + l.filial, normal)
        .text(0, y + 4.5, u"Plano de Produção : "_s + l.plano, normal)
        .text(largura - 75, y + 4.5, u"Período : "_s + l.periodo, normal)
        .line(0, y + 9.5, largura, y + 9.5)
        .height(y + 10);
    secoes(r, largura, u"Item"_s);
    const Secao aProduzir{1, u"ITENS A PRODUZIR"_s, {QString(), QString(), u"Quantidade"_s}};
    const Secao insumos{2, u"INSUMOS NECESSÁRIOS AOS ITENS"_s,
                        {u"Necessária"_s, u"Disponível"_s, u"Necessidade"_s}};
    const Secao semi{3, u"SEMIACABADOS NECESSÁRIOS AOS ITENS"_s,
                     {u"Qtd Original"_s, u"Estoque"_s, u"Qtd a Produzir"_s}};
    // The lists are appended in the order of their section numbers 1, 2 and 3. An empty list adds
    // no row, and so its section has no header either.
    std::vector<report::Row> linhas;
    for (const ItemAProduzir &i : l.itens)
        linhas.push_back(linhaSecao(aProduzir, i.produto, i.descricao, i.unid,
                                    {QVariant(), QVariant(), i.qtdProducao}));
    for (const InsumoNecessario &i : l.insumos)
        linhas.push_back(
            linhaSecao(insumos, i.produto, i.descricao, i.unid, {i.qtdNec, i.qtdDisp, i.qtd}));
    for (const SemiAcabado &s : l.semiAcabados)
        linhas.push_back(linhaSecao(semi, s.produto, s.descricao, s.unid,
                                    {s.qtd, s.estoque, s.qtdNecessaria}));
    return executaNecessidades(r, linhas);
}

// Prints a plan's needs either as one section or as one section per reference product. `produtos`
// and `exibeProdutos` have no effect when `porProduto` is set.
report::Document ImprimeRelatorioNecessidades(const db::RowSet &necessidades,
                                              const db::RowSet &produtos, bool porProduto,
                                              bool exibeProdutos, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    report::Band &topo = r.pageHeader();
    const double y = CabecalhoPcp(topo, largura, u":: PCP - Necessidades ::"_s, e);
    const report::Font normal = report::reportFont(8);
    // Plan, branch and period are taken from the first needs row; the check keeps an empty result
    // from being read at row 0 and leaves those captions without a value.
    const auto cab = [&necessidades](const QString &c) {
        return necessidades.isEmpty() ? QVariant() : necessidades.value(0, c);
    };
    topo.text(0, y, u"Plano de Produção : "_s + cab(u"PLANO_PRODUCAO"_s).toString(), normal)
        .text(0, y + 4.5, u"Filial            : "_s + cab(u"FILIAL"_s).toString(), normal)
        .text(largura - 75, y + 4.5,
              u"Período : "_s + periodo(cab(u"DATA_INI"_s), cab(u"DATA_FIM"_s)), normal)
        .text(0, y + 9, u"Tipo de Exibição  : "_s + (porProduto ? u"Por Produto"_s : u"Todos"_s),
              normal);
    if (!porProduto)
        topo.text(largura - 75, y + 9,
                  u"Exibe Produtos a Produzir : "_s + (exibeProdutos ? u"Sim"_s : u"Não"_s),
                  normal);
    // The rule sits 4.5 mm lower than in the window's print to make room for the third heading
    // line at y + 9.
    topo.line(0, y + 14, largura, y + 14).height(y + 14.5);
    secoes(r, largura, u"Item"_s);
    const QStringList colunas{u"Qtd Necessária"_s, u"Qtd Disponível"_s, u"Necessidade"_s};
    std::vector<report::Row> linhas;
    if (!porProduto && exibeProdutos) {
        // Key 0 keeps this section apart from the needs, whose numbering starts at 1.
        const Secao s{0, u"Produto a Produzir"_s, {QString(), QString(), u"Quantidade"_s}};
        for (qsizetype i = 0; i < produtos.size(); ++i)
            linhas.push_back(linhaSecao(s, produtos.value(i, u"COD_PROD"_s),
                                        produtos.value(i, u"DESC_PROD"_s).toString(),
                                        produtos.value(i, u"UNID"_s).toString(),
                                        {QVariant(), QVariant(),
                                         produtos.value(i, u"QTD_PRODUCAO"_s)}));
    }
    // The number rises when COD_PROD_REF differs from the row before: references 10, 10, 25, 10
    // give 1, 1, 2, 3. A product that comes back later therefore opens a new section, so the rows
    // should arrive grouped by reference. For the whole plan it stays at 1 and all needs share one
    // section.
    int ordem = 1;
    QVariant anterior;
    for (qsizetype i = 0; i < necessidades.size(); ++i) {
        const auto v = [&](const char16_t *c) {
            return necessidades.value(i, QString::fromUtf16(c));
        };
        QString titulo = u"Necessidades"_s;
        if (porProduto) {
            // Without the `i > 0` test the first row would be compared with an empty `anterior`
            // and could start the numbering at 2.
            if (i > 0 && v(u"COD_PROD_REF") != anterior)
                ++ordem;
            anterior = v(u"COD_PROD_REF");
            // All four values go into a single arg() call, so a "%1" inside a product description
            // is not taken for a placeholder. A null quantity becomes 0 here and prints as zero,
            // unlike in the cells.
            titulo = u"Produto a Produzir : %1 - %2   Unid: %3   Quantidade: %4"_s
                         .arg(v(u"COD_PROD_REF").toString(), v(u"PRODUTO_REF").toString(),
                              v(u"UNID_REF").toString(),
                              formatFloat(kQtdNec, v(u"QTD_PRODUCAO").toDouble()));
        }
        linhas.push_back(linhaSecao(Secao{ordem, titulo, colunas}, v(u"COD_PROD_NEC"),
                                    v(u"PRODUTO_NEC").toString(), v(u"UNID_NEC").toString(),
                                    {v(u"QTD_PROD_NEC"), v(u"QTD_PROD_NEC_DISP"), v(u"QTD")}));
    }
    return executaNecessidades(r, linhas);
}

// `periodo` comes in as finished text and, inside this function, hides the helper of the same
// name.
report::Document ImprimeNecessidadesXCapacidade(const QList<PostoCapacidade> &postos,
                                                const QString &plano, const QString &filial,
                                                const QString &periodo, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    report::Band &topo = r.pageHeader();
    const double y = CabecalhoPcp(topo, largura, u":: PCP - Necessidades vs Capacidade ::"_s, e);
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    topo.text(0, y, u"Plano de Produção : "_s + plano, normal)
        .text(0, y + 4.5, u"Filial : "_s + filial, normal)
        .text(largura - 75, y + 4.5, u"Período : "_s + periodo, normal)
        .line(0, y + 9.5, largura, y + 9.5)
        .height(y + 10);
    r.setGroup(u"GRUPO"_s).keepTogether = true;
    struct Coluna {
        const char16_t *titulo;
        const char16_t *campo;
        double x, w;
        bool qtd;
    };
    // Positions are fixed for A4 landscape: the last column ends at 250 + 27 = 277 mm, exactly the
    // width left between the 10 mm margins. `qtd` right-aligns both title and value.
    const Coluna colunas[] = {{u"Produto", u"PRODUTO", 0, 70, false},
                              {u"Unid", u"UNID", 72, 10, false},
                              {u"Lote Min\nPosto x Prod", u"LOTE_MIN", 84, 30, true},
                              {u"Quantidade\na Produzir", u"QTD_PRODUCAO", 116, 32, true},
                              {u"Qtd Produção\nPor Hora", u"CAPAC_PRODUCAO_HR", 150, 32, true},
                              {u"Setup em\nMinutos", u"SETUP_MIN", 184, 26, true},
                              {u"Horas Necessárias", u"TEMPO_NEC_DESC", 214, 34, false},
                              {u"Crítica", u"CRITICA", 250, 27, false}};
    report::Band &cab = r.groupHeader();
    cab.height(18)
        .text(0, 1, u"Posto de Trabalho"_s, titulo)
        .field(30, 1, 100, u"POSTO"_s, QString(), report::Align::Left, normal)
        .text(132, 1, u"Horas Disponíveis"_s, titulo)
        .field(160, 1, 25, u"QTD_HRS"_s, kQtdNec, report::Align::Right, normal)
        .field(0, 5.5, largura, u"CRITICA_POSTO"_s, QString(), report::Align::Left, normal);
    report::Band &d = r.detail();
    d.height(4.5);
    // A title wider than its column takes two lines, the second on the others' line.
    for (const Coluna &c : colunas) {
        const QStringList titulos = QString::fromUtf16(c.titulo).split(u'\n');
        // Titles are aligned at the bottom: a single line lands at 14, while a two-line title
        // takes 10.5 and 14.
        for (qsizetype l = 0; l < titulos.size(); ++l)
            cab.text(c.x, 14 - 3.5 * double(titulos.size() - 1 - l), titulos.at(l), titulo,
                     c.qtd ? report::Align::Right : report::Align::Left, c.w);
        // SETUP_MIN is aligned as a quantity but gets no number format, so it is not forced to
        // three decimals.
        if (QString::fromUtf16(c.campo) == u"CRITICA"_s)
            d.memo(c.x, 0.5, c.w, u"CRITICA"_s, normal); // wrapped
        else
            d.field(c.x, 0.5, c.w, QString::fromUtf16(c.campo),
                    c.qtd && QString::fromUtf16(c.campo) != u"SETUP_MIN"_s ? kQtdNec : QString(),
                    c.qtd ? report::Align::Right : report::Align::Left, normal);
    }
    cab.line(0, 17.5, largura, 17.5);
    r.groupFooter().height(3);
    std::vector<report::Row> linhas;
    // A running number rather than the post's code is the group key, so each entry of `postos`
    // gets its own group even if a code repeats.
    int grupo = 0;
    for (const PostoCapacidade &p : postos) {
        ++grupo;
        // Post fields the header needs; each item row starts as a copy of this one. The post's
        // critique has its own key, CRITICA_POSTO, so an item's CRITICA does not overwrite it.
        report::Row base;
        base.insert(u"GRUPO"_s, grupo);
        // The description is filled in last, so a percent sign followed by a digit in it is left
        // as it is; the product text below works the same way.
        base.insert(u"POSTO"_s, u"%1 - %2"_s.arg(p.codPosto).arg(p.descricao));
        base.insert(u"QTD_HRS"_s, p.qtdHrs);
        base.insert(u"CRITICA_POSTO"_s, p.critica.trimmed());
        for (const ItemCapacidade &i : p.itens) {
            report::Row l = base;
            l.insert(u"PRODUTO"_s, u"%1 - %2"_s.arg(i.produto).arg(i.descricao));
            l.insert(u"UNID"_s, i.unid);
            l.insert(u"LOTE_MIN"_s, i.loteMin);
            l.insert(u"QTD_PRODUCAO"_s, i.qtdProducao);
            l.insert(u"CAPAC_PRODUCAO_HR"_s, i.capacProducaoHr);
            l.insert(u"SETUP_MIN"_s, i.setupMin);
            l.insert(u"TEMPO_NEC_DESC"_s, i.tempoNecDesc);
            l.insert(u"CRITICA"_s, i.critica.trimmed());
            linhas.push_back(l);
        }
        // A post without items still sends its base row, otherwise its hours and critique would be
        // missing from the print; the item columns of that row have no values.
        if (p.itens.isEmpty())
            linhas.push_back(base);
    }
    return executaNecessidades(r, linhas);
}

} // namespace tarvo::production
