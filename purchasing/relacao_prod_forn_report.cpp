#include "purchasing/relacao_prod_forn_report.h"

#include "framework/report/standard_header.h"

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;
using report::Align;

struct Coluna {
    QString titulo;
    QString campo;
    double largura;
    QString mascara;
};

// Each printed line of a row, its columns left to right.
QList<QList<Coluna>> colunas(bool porProduto)
{
    if (porProduto)
        return {{{u"Código"_s, u"COD_FORN"_s, 20, {}},
                 {u"Razão Social"_s, u"RAZAO_SOCIAL"_s, 90, {}},
                 {u"Nome Fantasia"_s, u"FANTASIA"_s, 80, {}}},
                {{u"CNPJ"_s, u"CNPJ"_s, 35, {}},
                 {u"Cidade"_s, u"DESC_CID"_s, 60, {}},
                 {u"UF"_s, u"UF"_s, 12, {}},
                 {u"Cód. Prod. Fornecedor"_s, u"COD_PROD_FORN"_s, 80, {}}}};
    return {{{u"Produto"_s, u"COD_PROD_EXIB"_s, 22, {}},
             {{}, u"DESC_PROD"_s, 60, {}},
             {u"Unid."_s, u"UNID"_s, 12, {}},
             {u"Código de Barras"_s, u"PROCODBAR"_s, 30, {}},
             {u"Fator Conversão"_s, u"FATOR"_s, 20, u"#,###0.000"_s},
             {{}, u"FATORUN"_s, 10, {}},
             {u"Padrão de Encaixotamento"_s, u"PE_QTD"_s, 20, u"#,###0.000"_s},
             {{}, u"PE_UNID"_s, 10, {}},
             {{}, u"PROCODBARPE"_s, 30, {}},
             {u"Cód. Prod. Forn."_s, u"COD_PROD_FORN"_s, 50, {}}}};
}

} // namespace

report::Document ImprimeRelacaoProdForn(bool porProduto, const QStringList &linhasCabecalho,
                                        const db::RowSet &rows, const QString &empresa,
                                        const QDateTime &emissao)
{
    report::BandReport modelo(
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35));
    const double largura = modelo.setup().contentWidthMm();
    report::Band &cabecalho = modelo.pageHeader();
    double y = report::putStandardHeader(cabecalho, largura,
                                         {empresa,
                                          porProduto ? u":: Relação Produto x Fornecedores ::"_s
                                                     : u":: Relação Fornecedor x Produtos ::"_s,
                                          QString(), emissao});
    for (const QString &linha : linhasCabecalho) {
        cabecalho.text(0, y, linha, report::reportFont(8, true), Align::Left, largura);
        y += 4.5;
    }
    const QList<QList<Coluna>> todas = colunas(porProduto);
    for (const QList<Coluna> &linha : todas) {
        double x = 0;
        for (const Coluna &c : linha) {
            if (!c.titulo.isEmpty())
                cabecalho.text(x, y, c.titulo, report::reportFont(8, true), Align::Left,
                               c.largura * 2);
            x += c.largura;
        }
        y += 4.5;
    }
    cabecalho.line(0, y, largura, y);
    cabecalho.height(y + 1);
    report::Band &detalhe = modelo.detail();
    detalhe.height(4.5 * todas.size() + 0.5);
    double linhaY = 0.5;
    for (const QList<Coluna> &linha : todas) {
        double x = 0;
        for (const Coluna &c : linha) {
            detalhe.field(x, linhaY, c.largura - 2, c.campo, c.mascara,
                          c.mascara.isEmpty() ? Align::Left : Align::Right, report::reportFont(8));
            x += c.largura;
        }
        linhaY += 4.5;
    }
    modelo.summary()
        .height(6)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total: "_s + QString::number(rows.size()), report::reportFont(8, true));

    report::ReportRun run(modelo);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
