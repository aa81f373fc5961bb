/*
 * Lays out and fills the commission print on invoicing as an A4 band report. ImprimeComissaoIV
 * first sets up the bands: the page heading, a group header per order, a detail line per
 * commission item and the summary. Then it feeds the rows one by one in the order they arrive,
 * with no sorting of its own. Three printed fields are worked out for each row just before it is
 * handed over. The totals come from TotalizaComissao over the whole row set, not from sums kept by
 * the bands.
 */
#include "commissions/relatorio_comissao_iv.h"

#include "commissions/comissao_liquidacao.h"
#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::commissions {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// The section after the semicolon serves negative values, which keep their minus sign.
const QString kValor = u"#,0.00;-#,0.00"_s;

report::Font fonte(double pontos = 7, bool negrito = false)
{
    return report::reportFont(pontos, negrito);
}

void cabecalho(report::BandReport &r, const ImpressaoComissaoIV &p)
{
    report::Band &h = r.pageHeader();
    h.height(38);
    h.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(9, true));
    h.pageNumber(150, 0, 40, u"Página  : %1"_s, Align::Right, fonte());
    h.text(150, 4, u"Emissão : "_s + p.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), fonte(),
           Align::Right, 40);
    h.text(0, 6, u"Comissões IV (Faturamento)"_s, fonte(10, true));
    const QString data = u"dd-MM-yyyy"_s;
    const QStringList linhas{
        u"Período          : "_s + p.inicio.toString(data) + u" à "_s + p.fim.toString(data),
        u"Vendedor         : "_s + p.vendedor, u"Tipo de Consulta : "_s + p.tipoConsulta,
        u"Tipo de Data     : "_s + p.tipoData};
    // Four lines at 12, 16, 20 and 24 mm stay clear of the column titles at 33; a sixth would land
    // at 32 and run into them.
    for (int i = 0; i < linhas.size(); ++i)
        h.text(0, 12 + i * 4, linhas[i], fonte());
    const QStringList nota{u"Se Base Calc. e % estiverem"_s, u"em branco, a comissão é"_s,
                           u"diferenciada por vendedor e"_s, u"ou por produto"_s};
    for (int i = 0; i < nota.size(); ++i)
        h.text(155, 12 + i * 3, nota[i], fonte(6));
    struct Coluna {
        double x, largura;
        QString titulo;
        Align a;
    };
    // ImprimeComissaoIV repeats these positions and widths in its field calls, so a column must be
    // moved in both places. The last one ends at 174 + 16 = 190 mm, the end of the ruled line.
    const Coluna colunas[] = {{0, 12, u"Pedido"_s, Align::Left},
                              {13, 40, u"Cliente"_s, Align::Left},
                              {54, 12, u"NF"_s, Align::Right},
                              {68, 14, p.porEntrega ? u"Dt.Ent."_s : u"Dt.Ped."_s, Align::Left},
                              {83, 14, u"Dt. Pagto"_s, Align::Left},
                              {98, 14, u"Dt. Baixa"_s, Align::Left},
                              {112, 18, u"Vlr. Ped."_s, Align::Right},
                              {131, 16, u"Vlr. Com."_s, Align::Right},
                              {148, 16, u"Base Calc."_s, Align::Right},
                              {165, 8, u"%"_s, Align::Right},
                              {174, 16, u"Vlr. Com. I."_s, Align::Right}};
    for (const Coluna &c : colunas)
        h.text(c.x, 33, c.titulo, fonte(7, true), c.a, c.largura);
    h.line(0, 37, 190, 37);
}

// The order's value sits in the group header while the rows are items, so a plain sum over the
// rows would count an order once per item; hence the totals are computed apart.
void resumo(report::BandReport &r, const db::RowSet &rows, const ImpressaoComissaoIV &p)
{
    const TotaisComissao t = TotalizaComissao(rows);
    report::Band &s = r.summary();
    // The extra 20 mm hold the settlement date at 22 and the signature line at 35; without a
    // settlement the last figure is at 15.
    s.height(p.baixadoEm ? 40 : 20).line(0, 1, 190, 1);
    const QList<std::pair<QString, QString>> linhas{
        {u"Total de Registros :"_s, QString::number(t.pedidos)},
        {u"Vlr. Total Ped.:"_s, formatFloat(u"#,##0.00"_s, t.bruto)},
        {u"Vlr. Total Com.:"_s, formatFloat(u"#,##0.00"_s, t.comissaoTotal)}};
    for (int i = 0; i < linhas.size(); ++i) {
        s.text(100, 3 + i * 4, linhas[i].first, fonte(8, true));
        s.text(150, 3 + i * 4, linhas[i].second, fonte(8, true), Align::Right, 40);
    }
    s.text(150, 15, formatFloat(u"#,##0.00"_s, t.comissaoBruta), fonte(8), Align::Right, 40);
    if (p.baixadoEm) {
        s.text(0, 22, u"Relatório baixado em :"_s, fonte(8, true));
        s.text(40, 22, p.baixadoEm->toString(u"dd/MM/yyyy"_s), fonte(8));
        s.text(0, 32, u"Assinatura :"_s, fonte(8, true));
        s.line(30, 35, 140, 35);
    }
}

} // namespace

report::Document ImprimeComissaoIV(const db::RowSet &rows, const ImpressaoComissaoIV &p)
{
    report::BandReport r(report::PageSetup::a4());
    cabecalho(r, p);
    report::Grouping &g = r.setGroup(u"COD_PED"_s);
    g.keepTogether = true;
    report::Band &h = r.groupHeader();
    h.height(4);
    h.field(0, 0.3, 12, u"COD_PED"_s, {}, Align::Left, fonte());
    h.field(13, 0.3, 40, u"NOME_FANTASIA"_s, {}, Align::Left, fonte());
    h.field(54, 0.3, 12, u"NF"_s, {}, Align::Right, fonte());
    h.field(68, 0.3, 14, p.porEntrega ? u"DT_ENTREGA"_s : u"DT_PEDIDO"_s, u"dd/MM/yy"_s,
            Align::Left, fonte());
    h.field(83, 0.3, 14, u"DT_PG"_s, u"dd/MM/yy"_s, Align::Left, fonte());
    h.field(98, 0.3, 14, u"DT_BX"_s, u"dd/MM/yy"_s, Align::Left, fonte());
    h.field(112, 0.3, 18, u"VR_PEDIDO"_s, kValor, Align::Right, fonte());
    h.field(131, 0.3, 16, u"VR_COMISSAO"_s, kValor, Align::Right, fonte());
    report::Band &d = r.detail();
    d.height(3.5);
    d.field(148, 0, 16, u"BASE_EXIBE"_s, kValor, Align::Right, fonte());
    d.field(165, 0, 8, u"PERC_EXIBE"_s, kValor, Align::Right, fonte());
    d.field(174, 0, 16, u"COM_IT"_s, kValor, Align::Right, fonte());
    resumo(r, rows, p);
    report::ReportRun run(r);
    for (const QVariantList &row : rows.rows) {
        report::Row l;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            l.insert(rows.columns[c], row[c]);
        // Zero, null and text that is not a whole number all give 0 here, and the field is then
        // replaced by an empty value.
        if (l.value(u"NF"_s).toInt() == 0)
            l.insert(u"NF"_s, QVariant());
        const double dif = l.value(u"COMISSAO_DIFERENCIADA"_s).toDouble();
        // A differentiated commission other than zero wins over the item's own: 8 and 12.5 give 8,
        // 0 and 12.5 give 12.5.
        l.insert(u"COM_IT"_s, dif != 0 ? dif : l.value(u"VLR_COMISSAO_ITEM"_s).toDouble());
        const double base = l.value(u"BASECALC_COMISSAO_ITEM"_s).toDouble();
        // A zero base, like a zero percentage below, becomes an empty value instead of 0, which is
        // the blank the note in the page heading explains.
        l.insert(u"BASE_EXIBE"_s, base != 0 ? QVariant(base) : QVariant());
        const double perc = l.value(u"PERC_COMISSAO_ITEM"_s).toDouble();
        l.insert(u"PERC_EXIBE"_s, perc != 0 ? QVariant(perc) : QVariant());
        run.addRow(l);
    }
    return run.finish();
}

} // namespace tarvo::commissions
