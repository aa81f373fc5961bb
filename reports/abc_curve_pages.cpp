/*
 * Lays a ranking's rows out as an A4 report in a fixed-pitch font at fixed positions. colunasDe
 * picks the title and the two text columns by dimension, and figurasDe picks the figure columns;
 * header, detail and summary use the same figures, so headings, values and totals line up. Fields
 * are bound by column name, so the names here must match those the ranking routines return. The
 * bands are defined before the run is created, then rows are fed in the order received, with no
 * sorting here.
 */
#include "reports/abc_curve.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// `chave` and `nome` are column names of the row set, not texts to print. `qtdInteira`, set for
// sellers and customers, makes figurasDe show the quantity with two decimals instead of three.
struct Colunas {
    QString titulo, cabecalho, chave, nome;
    bool qtdInteira = false;
};

Colunas colunasDe(DimensaoABC d)
{
    using D = DimensaoABC;
    switch (d) {
    case D::Vendedores:
        return {u"Curva ABC (Vendedor)"_s, u"Vendedor"_s, u"COD_VEND"_s, u"NOME"_s, true};
    case D::Clientes:
        return {u"Curva ABC (Clientes)"_s, u"Cliente"_s, u"COD_CLI"_s, u"NOME_FANTASIA"_s, true};
    case D::Fabricante:
        return {u"Curva ABC (Fabricante)"_s, u"Fabricante"_s, u"COD_FABRIC"_s, u"DESCRICAO"_s};
    case D::Classe:
        return {u"Curva ABC (Classe)"_s, u"Classe"_s, u"COD_CLASSES"_s, u"DESCRICAO"_s};
    case D::Departamento:
        return {u"Curva ABC (Departamento)"_s, u"Departamento"_s, u"COD_DEPTO"_s,
                u"DESCRICAO"_s};
    case D::Secao:
        return {u"Curva ABC (Seção)"_s, u"Seção"_s, u"COD_SECAO"_s, u"DESCRICAO"_s};
    case D::CategoriaLocal:
        return {u"Curva ABC (Categoria/Local)"_s, u"Categoria/Local"_s, u"COD_LOCAL"_s,
                u"DESCRICAO"_s};
    case D::SubCategoria:
        return {u"Curva ABC (Sub-Categoria)"_s, u"Sub-Categoria"_s, u"COD_SUBCATEGORIA"_s,
                u"DESCRICAO"_s};
    case D::Classificacao:
        return {u"Curva ABC (Classificação de Clientes)"_s, u"Classificação"_s, u"COD_CLASS"_s,
                u"DESCRICAO"_s};
    case D::Produto:
        break;
    }
    // Products print COD_PROD_EXIBE, the code as text, and not COD_PROD.
    return {u"Curva ABC (Produtos)"_s, u"Produto"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s};
}

// Height of a text line in millimetres. The filter lines, the headings and the bands are all
// placed from it.
constexpr double kLinha = 4.0;
const QString kValor = u"#,0.00;-#,0.00"_s;
const QString kQtd = u"#,0.000;-#,0.000"_s;

// A filter's text within its column: the fixed pitch of 9 points takes about 2,1 mm a
// character, and a long branch name would run into the right column.
QString cabe(const QString &texto, double larguraMm)
{
    // The conversion drops the fraction: 64 mm hold 30 characters and 51 mm hold 24. Shorter texts
    // pass unchanged.
    const auto n = qsizetype(larguraMm / 2.1);
    return texto.size() > n ? texto.left(n) : texto;
}

// Left caption and value, right caption and value, on line `n` of the filters.
void filtro(report::Band &b, int n, const QString &esq, const QString &vEsq, const QString &dir,
            const QString &vDir)
{
    // Two lines of page heading come first, so filter 0 stands at 8 mm and filter 6 at 32 mm. The
    // left value ends at 99 mm, just before the right caption at 100.
    const double y = 2 * kLinha + n * kLinha;
    b.text(0, y, esq, report::fixedFont(9, true));
    b.text(35, y, cabe(vEsq, 64), report::fixedFont(9), report::Align::Left, 64);
    b.text(100, y, dir, report::fixedFont(9, true));
    b.text(139, y, cabe(vDir, 51), report::fixedFont(9), report::Align::Left, 51);
}

// A figure column: its heading, field, format and whether the summary sums it.
struct Coluna {
    double x, largura;
    QString titulo, campo, mascara;
    bool soma;
};

// Both layouts must end at the 190 mm the rules are drawn to: 176 + 14 and 172 + 18. RENT and PERC
// are not summed; RENT is a ratio, and the rows' ratios do not add up to that of the total.
QList<Coluna> figurasDe(const Colunas &c, const CabecalhoCurvaABC &cab)
{
    // VR_ORIG and VR_PRATIC come only from the product ranking, and VR holds the discount only
    // when that ran with PTIPO_VALOR 2. The flag must therefore go with such rows.
    if (cab.descontoCondicional)
        return {{66, 20, u"Quantidade"_s, u"QT"_s, kQtd, true},
                {88, 22, u"Vr.Orig."_s, u"VR_ORIG"_s, kValor, true},
                {112, 22, u"Vr.Praticado"_s, u"VR_PRATIC"_s, kQtd, true},
                {136, 22, u"Vr. Desconto"_s, u"VR"_s, kQtd, true},
                {160, 14, u"%desc."_s, u"RENT"_s, kValor, false},
                {176, 14, u"Perc."_s, u"PERC"_s, kValor, false}};
    return {{84, 24, u"Vr.Total"_s, u"VR"_s, kValor, true},
            {110, 20, u"Qtde."_s, u"QT"_s, c.qtdInteira ? kValor : kQtd, true},
            {134, 20, u"Peso Líq."_s, u"PESO_KG"_s, kQtd, true},
            {156, 14, u"%Rent."_s, u"RENT"_s, kValor, false},
            {172, 18, u"Perc."_s, u"PERC"_s, FormatoPercentualABC(cab.casasPercentual), false}};
}

void cabecalho(report::Band &b, const Colunas &c, const CabecalhoCurvaABC &cab)
{
    const report::Font negrito = report::fixedFont(9, true);
    b.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    b.text(120, 0, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s), negrito,
           report::Align::Right, 70);
    b.text(0, kLinha, c.titulo, negrito);
    b.pageNumber(120, kLinha, 70, u"Página : %1"_s, report::Align::Right, negrito);
    const QString periodo = cab.dtIni.toString(u"dd/MM/yy"_s) + u" à "_s +
                            cab.dtFim.toString(u"dd/MM/yy"_s);
    filtro(b, 0, u"Filial         :"_s, cab.filial, u"Ordenado por :"_s, cab.ordenadoPor);
    filtro(b, 1, u"Classificação  :"_s, cab.classificacao, u"Percentual por :"_s,
           cab.percentualPor);
    // `porEntrega` only words the caption, so it has to agree with the PTIPO_DATA the rows were
    // queried with.
    filtro(b, 2, u"Classe         :"_s, cab.classe,
           cab.porEntrega ? u"Período(Dt Entr) :"_s : u"Período(Dt Ped) :"_s, periodo);
    filtro(b, 3, u"Fabricante     :"_s, cab.fabricante, u"Tipo Movto :"_s, cab.tipoMovimento);
    filtro(b, 4, u"Departamento   :"_s, cab.departamento, u"Seção :"_s, cab.secao);
    filtro(b, 5, u"Categoria/Local:"_s, cab.categoriaLocal, u"Sub-Categoria :"_s,
           cab.subCategoria);
    // With no unit caption the right half stays empty and the line shows the seller alone.
    filtro(b, 6, u"Vendedor       :"_s, cab.vendedor,
           cab.quantidade.isEmpty() ? QString() : u"Quantidade :"_s, cab.quantidade);
    // Filter 6 ends at 36 mm and the headings start at 40, which leaves one free line between
    // them. Another filter line would use it up.
    const double y = 10 * kLinha;
    b.line(0, y, 190, y);
    b.text(0, y + 0.5, c.cabecalho, negrito);
    for (const Coluna &f : figurasDe(c, cab))
        b.text(f.x, y + 0.5, f.titulo, negrito, report::Align::Right, f.largura);
    b.line(0, y + kLinha + 0.5, 190, y + kLinha + 0.5);
    b.line(0, y + kLinha + 1.0, 190, y + kLinha + 1.0);
    // 40 + 4 + 2 = 46 mm, which puts the first detail row 1 mm below the double rule.
    b.height(y + kLinha + 2.0);
}

} // namespace

QString TituloCurvaABC(DimensaoABC dimensao)
{
    return colunasDe(dimensao).titulo;
}

report::Document DesenhaCurvaABC(const db::RowSet &rows, const CabecalhoCurvaABC &cab)
{
    const Colunas c = colunasDe(cab.dimensao);
    const report::Font fonte = report::fixedFont(9);
    report::BandReport r(report::PageSetup::a4());
    cabecalho(r.pageHeader(), c, cab);
    const QList<Coluna> figuras = figurasDe(c, cab);
    // The name starts at 20 mm and stops 2 mm short of the first figure: 84 - 22 = 62 mm wide
    // normally, 66 - 22 = 44 mm with the discount columns.
    const double larguraNome = figuras.front().x - 22;
    report::Band &detalhe = r.detail();
    detalhe.height(kLinha)
        .field(0, 0, 18, c.chave, QString(), report::Align::Left, fonte)
        .field(20, 0, larguraNome, c.nome, QString(), report::Align::Left, fonte);
    const report::Font negrito = report::fixedFont(9, true);
    // Beside the totals the summary prints the number of rows, as the sum of LINHAS. That is no
    // column of the ranking; the loop below adds it to each row.
    report::Band &resumo = r.summary();
    resumo.height(kLinha + 1)
        .line(0, 0.2, 190, 0.2)
        .text(0, 1, u"Totais....................:"_s, negrito)
        .sum(figuras.front().x - 28, 1, 26, u"LINHAS"_s, u"0"_s, negrito);
    for (const Coluna &f : figuras) {
        detalhe.field(f.x, 0, f.largura, f.campo, f.mascara, report::Align::Right, fonte);
        if (f.soma)
            resumo.sum(f.x, 1, f.largura, f.campo, f.mascara, negrito);
    }
    detalhe.line(0, kLinha - 0.2, 190, kLinha - 0.2, 0.1);
    report::ReportRun run(r);
    for (const QVariantList &linha : rows.rows) {
        report::Row row;
        // value(i) returns an empty QVariant past the end, so a row shorter than the column list
        // gives empty fields and no out-of-range read.
        for (qsizetype i = 0; i < rows.columns.size(); ++i)
            row.insert(rows.columns[i], linha.value(i));
        row.insert(u"LINHAS"_s, 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::reports
