/*
 * Builds the suppliers list as a paged document. One column table drives the titles, the detail
 * fields and the filling of each row, so the three stay aligned. The bands are laid out first;
 * then the query's rows are fed one by one to the run, which yields the finished document.
 */
#include "admin/relacao_fornecedores.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

namespace tarvo::admin {

using namespace Qt::StringLiterals;

namespace {

// One printed column: its title, the row key its detail field reads, and its left edge and width
// in millimetres.
struct Coluna {
    const char16_t *titulo;
    const char16_t *campo;
    double x;
    double largura;
};

// Landscape A4 leaves 277 mm between the margins.
constexpr Coluna kColunas[] = {
    {u"Razão Social", u"RAZAO_SOCIAL", 0, 66},   {u"Endereço", u"ENDERECO", 67, 70},
    {u"Telefones", u"TELEFONES", 138, 36},       {u"CNPJ/CPF", u"CNPJ", 175, 30},
    {u"Cidade", u"DESC_CIDADE", 206, 37},        {u"UF", u"UF", 244, 8},
    {u"Cond.Pagto.", u"DESC_CPG", 253, 24},
};

// Lays out the page header. The column titles sit at 13, between the rules at 12 and 17.5, and
// take their left edges from kColunas, as the detail fields do.
void cabecalho(report::BandReport &r, double largura, const QDateTime &emissao)
{
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(9, true);
    report::Band &b = r.pageHeader();
    b.text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 45, 0, u"Página  :"_s, normal)
        .pageNumber(largura - 20, 0, 20, u"%1"_s, report::Align::Right, normal)
        .text(largura - 45, 4.5, u"Emissão :"_s, normal)
        .text(largura - 30, 4.5, emissao.toString(u"dd/MM/yyyy hh:mm"_s), normal,
              report::Align::Right, 30)
        .text(0, 6, u"Relação de Fornecedores"_s, report::reportFont(11, true),
              report::Align::Center, largura)
        .line(0, 12, largura, 12);
    for (const Coluna &c : kColunas)
        b.text(c.x, 13, QString::fromUtf16(c.titulo), report::reportFont(8, true));
    b.line(0, 17.5, largura, 17.5).height(18.5);
}

} // namespace

report::Document RelacaoFornecedores(db::Database &db, int empresa, const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    cabecalho(r, largura, emissao);
    const report::Font normal = report::reportFont(8);
    report::Band &d = r.detail().height(4.5);
    for (const Coluna &c : kColunas)
        d.field(c.x, 0.5, c.largura, QString::fromUtf16(c.campo), QString(), report::Align::Left,
                normal);
    // The total adds up UM, a field that is 1 in each row, so three suppliers give 3.
    const report::Font negrito = report::reportFont(9, true);
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(0, 2.5, u"Total de Registros:"_s, negrito)
        .sum(35, 2.5, 20, u"UM"_s, u"0"_s, negrito, report::TextSource::ReportSum);
    // The selected columns must keep the order of kColunas, since the loop reads them by position.
    // The left joins keep a supplier whose city or payment term has no match; that cell prints
    // blank.
    QSqlQuery q = db.exec(
        u"SELECT F.RAZAO_SOCIAL, F.ENDERECO, F.TELEFONES, F.CNPJ, RTRIM(C.DESCRICAO) AS"
        " DESC_CIDADE, F.UF, RTRIM(P.DESCRICAO) AS DESC_CPG FROM TFORNECEDOR F LEFT JOIN TCIDADES"
        " C ON C.COD_EMP = F.COD_EMP AND C.COD_CID = F.CIDADE LEFT JOIN TCPG P ON P.COD_EMP ="
        " F.COD_EMP AND P.COD_PAGTO = F.CPG WHERE F.COD_EMP = ? ORDER BY F.COD_FORN,"
        " F.RAZAO_SOCIAL"_s,
        {empresa});
    report::ReportRun run(r);
    while (q.next()) {
        report::Row linha;
        for (int i = 0; i < int(std::size(kColunas)); ++i)
            linha.insert(QString::fromUtf16(kColunas[i].campo), q.value(i).toString().trimmed());
        linha.insert(u"UM"_s, 1);
        run.addRow(linha);
    }
    return run.finish();
}

} // namespace tarvo::admin
