/*
 * Prints the relation of products and suppliers as a banded report with two group levels, the
 * branch outside and the product or the supplier inside. The flag picks the title, the inner group
 * with its header, and the detail columns that match it; the rest of the layout is shared. Rows
 * are added in the order received, without sorting, and each gets its branch name on the way.
 */
#include "purchasing/cadastro_rel_prod_forn_report.h"

#include "framework/report/standard_header.h"

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;
using report::Align;

const double kLinha = 4.5;

// Serves captions and fields alike: `titulos` reads `titulo` and the width, `detalhe` reads
// `campo`, `mascara` and the width. Each list therefore leaves the other part empty.
struct Coluna {
    QString titulo;
    QString campo;
    double largura;
    QString mascara;
};

// A caption and its field on one line: the caption bold, the values plain.
double rotuloCampo(report::Band &band, double x, double y, const QString &rotulo,
                   const QString &campo, double larguraCampo, const QString &mascara = {})
{
    // The caption's width is estimated from its length: "Produto:" has 8 characters, so it gets 4
    // + 1.6 * 8 = 16.8 mm.
    const double larguraRotulo = 4 + 1.6 * rotulo.size();
    band.text(x, y, rotulo, report::reportFont(8, true), Align::Left, larguraRotulo);
    band.field(x + larguraRotulo, y, larguraCampo, campo, mascara, Align::Left,
               report::reportFont(8));
    // Returns where the next pair can start, 3 mm past the field. "Produto:" at 4 with a field of
    // 25 mm gives 4 + 16.8 + 25 + 3 = 48.8.
    return x + larguraRotulo + larguraCampo + 3;
}

void titulos(report::Band &band, double y, const QList<Coluna> &colunas)
{
    double x = 0;
    for (const Coluna &c : colunas) {
        band.text(x, y, c.titulo, report::reportFont(8, true), Align::Left, c.largura);
        x += c.largura;
    }
}

void detalhe(report::Band &band, const QList<Coluna> &colunas)
{
    band.height(kLinha);
    double x = 0;
    for (const Coluna &c : colunas) {
        // The field is 2 mm narrower than its column, but `x` moves on by the full width, so the
        // fields stay under the captions placed by `titulos`.
        band.field(x, 0.5, c.largura - 2, c.campo, c.mascara, Align::Left, report::reportFont(8));
        x += c.largura;
    }
}

void grupoProduto(report::GroupLevel &grupo, double largura)
{
    report::Band &h = grupo.header;
    double x = rotuloCampo(h, 4, 0.5, u"Produto:"_s, u"COD_PROD_EXIB"_s, 25);
    h.field(x, 0.5, 120, u"DESC_PROD"_s, {}, Align::Left, report::reportFont(8, true));
    x = 4;
    x = rotuloCampo(h, x, kLinha + 0.5, u"Cód. Barras:"_s, u"PROCODBAR"_s, 28);
    x = rotuloCampo(h, x, kLinha + 0.5, u"Unid:"_s, u"UNID"_s, 10);
    x = rotuloCampo(h, x, kLinha + 0.5, u"Fator Conv.:"_s, u"FATOR"_s, 16, u"#,##0.000"_s);
    x = rotuloCampo(h, x, kLinha + 0.5, u"Fator Unid:"_s, u"FATORUN"_s, 10);
    x = rotuloCampo(h, x, kLinha + 0.5, u"PE Qtd:"_s, u"PE_QTD"_s, 16, u"#,##0.00"_s);
    x = rotuloCampo(h, x, kLinha + 0.5, u"PE Unid:"_s, u"PE_UNID"_s, 10);
    // This last pair starts at 224 mm and its field ends at 275.2 mm, against a content width of
    // 284.3 mm. A longer caption or field earlier on the line pushes it to the right and uses up
    // that room.
    rotuloCampo(h, x, kLinha + 0.5, u"PE C.Barras:"_s, u"PROCODBARPE"_s, 28);
    // The widths have to agree with the detail columns chosen in `ImprimeCadastroRelProdForn`: the
    // 160 mm here cover 15 + 80 + 65 there, and the other three are equal one by one.
    titulos(h, 2 * kLinha + 0.5,
            {{u"Fornecedor"_s, {}, 160, {}},
             {u"CNPJ"_s, {}, 40, {}},
             {u"Cidade"_s, {}, 60, {}},
             {u"UF"_s, {}, 10, {}}});
    // The three lines of the header start at 0.5, 5 and 9.5 mm, the rule falls at 14 mm and the
    // band ends at 14.5 mm.
    h.line(0, 3 * kLinha + 0.5, largura, 3 * kLinha + 0.5);
    h.height(3 * kLinha + 1);
}

void grupoFornecedor(report::GroupLevel &grupo, double largura)
{
    report::Band &h = grupo.header;
    double x = rotuloCampo(h, 4, 0.5, u"Fornecedor:"_s, u"COD_FORN"_s, 15);
    h.field(x, 0.5, 90, u"RAZAO_SOCIAL"_s, {}, Align::Left, report::reportFont(8, true));
    h.field(x + 92, 0.5, 70, u"FANTASIA"_s, {}, Align::Left, report::reportFont(8));
    x = 4;
    x = rotuloCampo(h, x, kLinha + 0.5, u"CNPJ:"_s, u"CNPJ"_s, 35);
    x = rotuloCampo(h, x, kLinha + 0.5, u"Cidade:"_s, u"DESC_CID"_s, 60);
    rotuloCampo(h, x, kLinha + 0.5, u"UF:"_s, u"UF"_s, 10);
    // "Produto" spans the code and the description of the detail, 30 + 100 = 130 mm. "Fator"
    // stands over FATORUN and "PE" over PE_UNID.
    titulos(h, 2 * kLinha + 0.5,
            {{u"Produto"_s, {}, 130, {}},
             {u"Unid."_s, {}, 15, {}},
             {u"Fator"_s, {}, 15, {}},
             {u"PE"_s, {}, 15, {}},
             {u"Cód. Barras"_s, {}, 40, {}}});
    h.line(0, 3 * kLinha + 0.5, largura, 3 * kLinha + 0.5);
    h.height(3 * kLinha + 1);
}

} // namespace

report::Document ImprimeCadastroRelProdForn(bool porProduto, const db::RowSet &rows,
                                            const QMap<int, QString> &filiais,
                                            const QString &empresa, const QDateTime &emissao)
{
    report::BandReport modelo(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    const double largura = modelo.setup().contentWidthMm();
    report::Band &cabecalho = modelo.pageHeader();
    const double y =
        report::putStandardHeader(cabecalho, largura,
                                  {empresa,
                                   porProduto ? u":: Relacionamento Produto x Fornecedores ::"_s
                                              : u":: Relacionamento Fornecedor x Produtos ::"_s,
                                   QString(), emissao});
    cabecalho.height(y + 1);

    // The branch is set as the first group and the product or supplier is added after it, which
    // matches the order the rows are expected in.
    modelo.setGroup(u"COD_DIV"_s);
    report::Band &filial = modelo.groupHeader();
    const double x = rotuloCampo(filial, 0, 1, u"Filial:"_s, u"COD_DIV"_s, 10);
    filial.field(x, 1, 150, u"NOME_FILIAL"_s, {}, Align::Left, report::reportFont(8, true));
    filial.height(kLinha + 1.5);
    report::GroupLevel &grupo = modelo.addGroup(porProduto ? u"COD_PROD_EXIB"_s : u"COD_FORN"_s);
    if (porProduto) {
        grupoProduto(grupo, largura);
        // The supplier's code and name share the "Fornecedor" column.
        detalhe(modelo.detail(), {{{}, u"COD_FORN"_s, 15, {}},
                                  {{}, u"RAZAO_SOCIAL"_s, 80, {}},
                                  {{}, u"FANTASIA"_s, 65, {}},
                                  {{}, u"CNPJ"_s, 40, {}},
                                  {{}, u"DESC_CID"_s, 60, {}},
                                  {{}, u"UF"_s, 10, {}}});
    } else {
        grupoFornecedor(grupo, largura);
        detalhe(modelo.detail(), {{{}, u"COD_PROD_EXIB"_s, 30, {}},
                                  {{}, u"DESC_PROD"_s, 100, {}},
                                  {{}, u"UNID"_s, 15, {}},
                                  {{}, u"FATORUN"_s, 15, {}},
                                  {{}, u"PE_UNID"_s, 15, {}},
                                  {{}, u"PROCODBAR"_s, 40, {}}});
    }
    report::ReportRun run(modelo);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        // Has to follow the copy of the columns, because it reads COD_DIV back from the row.
        // `QMap::value` gives an empty name for a branch that is not in the map, so the header
        // then shows the code alone.
        row.insert(u"NOME_FILIAL"_s, filiais.value(row.value(u"COD_DIV"_s).toInt()));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
