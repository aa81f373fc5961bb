/*
 * Builds two listings of customer business, titles on a landscape page and movements on a portrait
 * one. Each routine writes labels and column titles into the page header, binds detail fields to
 * column names, gathers the rows into a RowSet under those same names and hands report and rows to
 * RodaRelatorio. A running y carries the position down the header, so the rule and the band's
 * height can only be set after the last line of text. The titles listing alone has a summary band,
 * filled from totals the caller has already worked out.
 */
#include "receivables/titulos_cliente_impressao.h"

#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "receivables/relatorios_comum.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// Only position ties a value to its name: the values of each row follow r.columns one by one, so
// an entry moved or added in one list has to move in the other as well.
db::RowSet linhasRelatorio(const QList<LinhaTituloCliente> &linhas)
{
    db::RowSet r;
    r.columns = {u"TITULO"_s,  u"TIPO"_s,     u"PARCELA"_s,    u"SERIE"_s,    u"DATA"_s,
                 u"VR_PAR"_s,  u"DT_VECTO"_s, u"VLR_PAGO"_s,   u"DT_PAGTO"_s, u"BOLETO"_s,
                 u"BOLID"_s,   u"ATRASO"_s,   u"ROMID"_s,      u"ROMID_CR"_s, u"DT_VECTO_ORIG"_s,
                 u"TIPOLIQ"_s, u"VR_SALDO"_s, u"PARC_TRANSP"_s};
    // Numbers that are zero or negative become null: 12 stays 12, while a BOLID of 0 or an ATRASO
    // of -3 carries no value into the report.
    const auto numero = [](int n) { return n > 0 ? QVariant(n) : QVariant(); };
    // The payment date decides whether an amount paid goes in. Without a valid date the value is
    // null, so an unpaid instalment is told apart from one paid with 0.00.
    for (const LinhaTituloCliente &l : linhas)
        r.rows << QVariantList{
            l.titulo,        l.tipo,
            l.parcela,       l.serie,
            l.data,          l.vrPar,
            l.dtVecto,       l.dtPagto.isValid() ? QVariant(l.vrPago) : QVariant(),
            l.dtPagto,       l.boleto,
            numero(l.bolid), numero(l.atraso),
            numero(l.romId), numero(l.romIdCr),
            l.dtVectoOrig,   l.tipoLiq,
            l.vrSaldo,       l.parcTransp};
    return r;
}

// One printed column. `x` and `largura` share the unit of kWidth, `campo` has to be a column name
// of the RowSet that is printed, and an empty `mascara` leaves the value without a format.
struct Coluna {
    double x, largura;
    QString titulo, campo, mascara;
    Align alinha;
};

// Each column ends before the next begins: Valor starts at 60 with a width of 20, ends at 80, and
// Dt. Vecto follows at 82. The last one ends at 252 + 20 = 272, inside the 277 of the rule.
// Widening a column means moving those to its right.
QList<Coluna> colunas()
{
    const QString dinheiro = u"#,0.00;-#,0.00"_s;
    const QString data = u"dd/MM/yy"_s;
    return {{0, 14, u"Titulo"_s, u"TITULO"_s, {}, Align::Right},
            {16, 8, u"Tipo"_s, u"TIPO"_s, {}, Align::Left},
            {25, 8, u"Parc."_s, u"PARCELA"_s, {}, Align::Right},
            {35, 8, u"Série"_s, u"SERIE"_s, {}, Align::Left},
            {44, 15, u"Data"_s, u"DATA"_s, data, Align::Left},
            {60, 20, u"Valor"_s, u"VR_PAR"_s, dinheiro, Align::Right},
            {82, 15, u"Dt. Vecto"_s, u"DT_VECTO"_s, data, Align::Left},
            {98, 20, u"Vlr.Pago"_s, u"VLR_PAGO"_s, dinheiro, Align::Right},
            {120, 15, u"Dt. Pagto"_s, u"DT_PAGTO"_s, data, Align::Left},
            {136, 6, u"BO."_s, u"BOLETO"_s, {}, Align::Left},
            {143, 14, u"Bol."_s, u"BOLID"_s, {}, Align::Right},
            {158, 10, u"Atraso"_s, u"ATRASO"_s, {}, Align::Right},
            {169, 12, u"R.Carga"_s, u"ROMID"_s, {}, Align::Right},
            {182, 12, u"R.Cob"_s, u"ROMID_CR"_s, {}, Align::Right},
            {196, 18, u"Dt.Vecto.Orig"_s, u"DT_VECTO_ORIG"_s, data, Align::Left},
            {215, 14, u"Tipo Liq"_s, u"TIPOLIQ"_s, {}, Align::Left},
            {230, 20, u"Vr.Saldo"_s, u"VR_SALDO"_s, dinheiro, Align::Right},
            {252, 20, u"Parc.Transp"_s, u"PARC_TRANSP"_s, {}, Align::Right}};
}

} // namespace

report::Document ImprimeTitulosCliente(const QList<LinhaTituloCliente> &linhas,
                                       const CabecalhoTitulosCliente &cab)
{
    constexpr double kWidth = 277.0;
    const auto f = report::fixedFont(7);
    const auto b = report::fixedFont(7, true);
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    report::Band &ph = r.pageHeader();
    ph.text(0, 0, u":: ERP - Tarvo ::"_s, b)
        .text(110, 0, u"Titulos por Cliente"_s, report::fixedFont(10, true))
        .text(220, 0, u"Emissão :"_s, b)
        .text(238, 0, cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s), f)
        .text(220, 4, u"Página :"_s, b)
        .pageNumber(238, 4, 20, u"%1"_s, Align::Left, f);
    // Tops of the header lines: 9 and 13 for the filters, 18 for the column titles, 22 for the
    // rule, which gives a header 23 high.
    double y = 9;
    ph.text(0, y, u"Filial  :"_s, b).text(22, y, cab.filial, f);
    ph.text(140, y, u"Cliente :"_s, b).text(162, y, cab.cliente, f);
    y += 4;
    ph.text(0, y, u"Situação :"_s, b).text(22, y, cab.situacao, f);
    // The status stands on this line in any case, so a missing period leaves the columns below
    // where they are.
    if (!cab.periodo.isEmpty())
        ph.text(140, y, u"Período :"_s, b).text(162, y, cab.periodo, f);
    y += 5;
    r.detail().height(4);
    // Title and field come from the same Coluna in one pass, which keeps heading and data on the
    // same x, width and alignment.
    for (const Coluna &c : colunas()) {
        ph.text(c.x, y, c.titulo, b, c.alinha, c.largura);
        r.detail().field(c.x, 0, c.largura, c.campo, c.mascara, c.alinha, f);
    }
    y += 4;
    ph.line(0, y, kWidth, y).height(y + 1);
    report::Band &s = r.summary();
    // The height of 11 covers the second line at 6 even when there is no open total to print
    // there, so the band keeps its size.
    s.height(11).line(0, 0.5, kWidth, 0.5);
    s.text(0, 2, cab.legendaTotal, b).text(45, 2, cab.total, f);
    if (!cab.totalAberto.isEmpty())
        s.text(0, 6, u"Total Aberto R$ :"_s, b).text(45, 6, cab.totalAberto, f);
    s.text(140, 2, u"Média de dias atrasado:"_s, b)
        .text(190, 2, QString::number(cab.mediaDiasAtraso), f);
    return RodaRelatorio(r, linhasRelatorio(linhas));
}

// Follows the steps of ImprimeTitulosCliente with its own column list and no summary band. The
// period has a line to itself here and is printed even when empty.
report::Document ImprimeMovimentacaoCliente(const QList<MovimentoCliente> &linhas,
                                            const CabecalhoMovimentacaoCliente &cab)
{
    constexpr double kWidth = 190.0;
    const auto f = report::fixedFont(7);
    const auto b = report::fixedFont(7, true);
    report::BandReport r(report::PageSetup::a4(report::Orientation::Portrait));
    report::Band &ph = r.pageHeader();
    ph.text(0, 0, u":: ERP - Tarvo ::"_s, b)
        .text(65, 0, u"Movimentação de Clientes"_s, report::fixedFont(10, true))
        .text(140, 0, u"Emissão :"_s, b)
        .text(156, 0, cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s), f)
        .text(140, 4, u"Página  :"_s, b)
        .pageNumber(156, 4, 20, u"%1"_s, Align::Left, f);
    // Three filter lines at 9, 13 and 17, the column titles at 22 and the rule at 26, so the
    // header is 27 high.
    double y = 9;
    ph.text(0, y, u"Filial  :"_s, b).text(20, y, cab.filial, f);
    y += 4;
    ph.text(0, y, u"Cliente :"_s, b).text(20, y, cab.cliente, f);
    y += 4;
    ph.text(0, y, u"Período :"_s, b).text(20, y, cab.periodo, f);
    y += 5;
    // The last column ends at 146 + 44 = 190, exactly the length of the rule, so there is no room
    // left on the right for another.
    const QList<Coluna> cols{
        {0, 16, u"Pedido"_s, u"COD_PED"_s, {}, Align::Right},
        {18, 16, u"Data"_s, u"DATA"_s, u"dd/MM/yy"_s, Align::Left},
        {36, 16, u"Dt.Entrega"_s, u"DT_ENTREGA"_s, u"dd/MM/yy"_s, Align::Left},
        {54, 22, u"Total R$"_s, u"VR_PEDIDO"_s, u"#,0.00;-#,0.00"_s, Align::Right},
        {78, 24, u"Situação"_s, u"SITUACAO"_s, {}, Align::Left},
        {104, 40, u"Tipo de Movimento"_s, u"TIPO_MOVTO"_s, {}, Align::Left},
        {146, 44, u"Condição de Pagamento"_s, u"COD_PAGTO"_s, {}, Align::Left}};
    r.detail().height(4);
    for (const Coluna &c : cols) {
        ph.text(c.x, y, c.titulo, b, c.alinha, c.largura);
        r.detail().field(c.x, 0, c.largura, c.campo, c.mascara, c.alinha, f);
    }
    y += 4;
    ph.line(0, y, kWidth, y).height(y + 1);
    // The names repeat the `campo` of each entry in `cols`, and the values below follow these
    // names by position.
    db::RowSet rows;
    rows.columns = {u"COD_PED"_s,  u"DATA"_s,       u"DT_ENTREGA"_s, u"VR_PEDIDO"_s,
                    u"SITUACAO"_s, u"TIPO_MOVTO"_s, u"COD_PAGTO"_s};
    for (const MovimentoCliente &m : linhas)
        rows.rows << QVariantList{m.codPed,   m.data,      m.dtEntrega, m.vrPedido,
                                  m.situacao, m.tipoMovto, m.codPagto};
    return RodaRelatorio(r, rows);
}

} // namespace tarvo::receivables
