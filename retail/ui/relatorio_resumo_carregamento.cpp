/*
 * Builds an A4 band print from a header record and a list of lines: the bands are laid out first,
 * then a ReportRun is fed one row per line and hands back the finished document. Fields find their
 * values by column name, so the names in the band layout and in the rows must stay equal. With
 * `contagem` the same layout gets another caption, taller rows, a rule to write on and blank
 * quantities.
 */
#include "retail/ui/relatorio_resumo_carregamento.h"

#include "framework/core/locale_brasil.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::retail {

using namespace Qt::StringLiterals;

report::Document RelatorioResumoCarregamento(const CabecalhoResumoCarregamento &cabecalho,
                                             const QList<LinhaResumoCarregamento> &linhas,
                                             bool contagem)
{
    const report::PageSetup pagina = report::PageSetup::a4();
    report::BandReport r(pagina);
    const report::Font fonte = report::fixedFont(8);
    const report::Font negrito = report::fixedFont(8, true);
    const report::Font titulo = report::fixedFont(11, true);
    const double largura = pagina.contentWidthMm();
    // The right-hand block of the page header starts 70 mm before the content edge.
    const double direita = largura - 70;
    report::Band &cab = r.pageHeader();
    cab.height(30)
        .text(0, 0, u":: ERP - Tarvo ::"_s, titulo)
        .text(0, 6, u"Pronta Entrega - Resumo Carregamento"_s, titulo)
        .text(direita, 0, u"Usuário Emissão   : "_s + cabecalho.usuario, fonte)
        .text(0, 13, u"Filial : "_s + cabecalho.filial, fonte)
        .text(0, 17, u"Data   : "_s + cabecalho.data.toString(u"dd-MM-yyyy"_s), fonte)
        .text(direita, 17,
              u"Carregamento      : "_s + QString::number(cabecalho.carregamento), fonte)
        .line(0, 22, largura, 22)
        .text(0, 24, u"Código"_s, fonte)
        .text(20, 24, u"Descrição"_s, fonte)
        .text(130, 24, u"Unidade"_s, fonte)
        .text(150, 24, contagem ? u"Contagem"_s : u"Quantidade"_s, fonte, report::Align::Right,
              largura - 150)
        .line(0, 29, largura, 29);
    // Nothing here sorts the lines: they go in as the caller ordered them, so those of one group
    // should come together.
    r.setGroup(u"GRUPO"_s);
    r.groupHeader().height(7).field(0, 2, largura, u"GRUPO"_s, QString(), report::Align::Left,
                                    negrito);
    report::Band &det = r.detail();
    // The left edges 0, 20, 130 and 150 repeat those of the captions in the page header; move both
    // together.
    det.height(contagem ? 6 : 4)
        .field(0, 0, 19, u"COD"_s, QString(), report::Align::Left, fonte)
        .field(20, 0, 108, u"DESC"_s, QString(), report::Align::Left, fonte)
        .field(130, 0, 18, u"UNID"_s, QString(), report::Align::Left, fonte)
        .field(150, 0, largura - 150, u"QTD"_s, QString(), report::Align::Right, fonte);
    if (contagem)
        det.line(150, 5, largura, 5); // where the count is written
    report::ReportRun run(r);
    // Three decimals with the Brazilian comma: 2.5 prints as "2,500".
    for (const LinhaResumoCarregamento &l : linhas)
        run.addRow({{u"GRUPO"_s, l.grupo},
                    {u"COD"_s, l.codigo},
                    {u"DESC"_s, l.descricao},
                    {u"UNID"_s, l.unidade},
                    {u"QTD"_s,
                     contagem ? QString() : localeBrasil().toString(l.quantidade, 'f', 3)}});
    return run.finish();
}

} // namespace tarvo::retail
