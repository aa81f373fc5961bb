/*
 * Shows a row set of seller goals as a pivot table in a window of its own and exports that table
 * to an .xlsx file. modelo() turns the analysis number into captions, number formats and a field
 * layout, and the constructor hands that model and the rows to the grid. From then on the grid is
 * what the window works from: Exportar() takes the table from it and runs no new query.
 */
#include "commissions/ui/frm_meta_vend_grid.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/report/pivot_export.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/ui/file_picker.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// meta picks the goal and sold captions and the number format those two columns share. With meta 1
// they read "Meta Qtd." and "Qtd.Total Faturada" with three decimals; with 0, "Meta R$" and
// "Vr.Total Faturado" with two; 2 and 3 are counts and show whole numbers. Percentage, daily
// objective and trend keep two decimals whatever the analysis.
report::PivotModel modelo(int meta)
{
    const QString dinheiro = u"#,0.00;-#,0.00"_s;
    const QString numero = meta == 1 ? u"#,0.000;-#,0.000"_s
                           : meta == 0 ? dinheiro
                                       : u"0"_s;
    const QString meta_ = meta == 1 ? u"Meta Qtd."_s
                          : meta == 2 ? u"Meta Pedidos"_s
                          : meta == 3 ? u"Meta Cli.Posit."_s
                                      : u"Meta R$"_s;
    const QString vendido = meta == 1 ? u"Qtd.Total Faturada"_s
                            : meta == 2 ? u"Qtd.Total Pedidos"_s
                            : meta == 3 ? u"Clientes Posit."_s
                                        : u"Vr.Total Faturado"_s;
    using report::PivotArea;
    // The first string is the key that field() and groupFields() use below, so renaming one means
    // renaming it there too. The number after the area is the position inside that area and starts
    // again at 0 for the next.
    report::PivotModel m({
        {u"cxdbpvgrdAno"_s, u"ANO"_s, u"Ano"_s, {}, PivotArea::Filter, 0, true},
        {u"cxdbpvgrdFilial"_s, u"FILIAL"_s, u"Filial"_s, {}, PivotArea::Filter, 1, true},
        {u"cxdbpvgrdMes"_s, u"MES"_s, u"Mês"_s, {}, PivotArea::Column, 0, true},
        {u"cxdbpvgrdDiasRestantes"_s, u"DIAS_RESTANTES"_s, u"Dias Restantes"_s, {},
         PivotArea::Column, 1, true},
        {u"cxdbpvgrdNome"_s, u"NOME"_s, u"Vendedor"_s, {}, PivotArea::Row, 0, true},
        {u"cxdbpvgrdMeta"_s, u"META"_s, meta_, numero, PivotArea::Data, 0, true},
        {u"cxdbpvgrdFaturado"_s, u"FATURADO"_s, vendido, numero, PivotArea::Data, 1, true},
        {u"cxdbpvgrdPercFat"_s, u"PERC_FAT"_s, u"Perc.Faturado"_s, dinheiro, PivotArea::Data, 2,
         true},
        {u"cxdbpvgrdObjDiario"_s, u"OBJ_DIARIO"_s, u"Objetivo Diário"_s, dinheiro,
         PivotArea::Data, 3, true},
        {u"cxdbpvgrdTend"_s, u"TEND"_s, u"Tendência"_s, dinheiro, PivotArea::Data, 4, true},
    });
    m.setGrandTotals(u"Total"_s, u"Total"_s);
    // The share of the goal is the average of the rows; its total is the custom one, which
    // nothing computes, so it stays empty.
    report::PivotField *perc = m.field(u"cxdbpvgrdPercFat"_s);
    perc->summary = report::PivotSummary::Average;
    perc->customTotal = true;
    m.groupFields({u"cxdbpvgrdMeta"_s, u"cxdbpvgrdFaturado"_s, u"cxdbpvgrdPercFat"_s});
    // The days left move with their month and open folded under it.
    m.groupFields({u"cxdbpvgrdMes"_s, u"cxdbpvgrdDiasRestantes"_s});
    m.field(u"cxdbpvgrdDiasRestantes"_s)->collapsed = true;
    return m;
}

} // namespace

// The window deletes itself when closed, so it has to be created with new, and a pointer kept by
// the caller is dead after that.
TfrmMetaVendGrid::TfrmMetaVendGrid(const db::RowSet &linhas, int meta, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frmMetaVendGrid"_s);
    setWindowTitle(u":: Metas Comerciais - Vendedor ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    auto *exportar = new QPushButton(u"Exportar"_s, this);
    exportar->setObjectName(u"btnExportar"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(exportar);
    barra->addStretch(1);
    barra->addWidget(fechar);
    layout->addLayout(barra);
    grid = new report::PivotGrid(this);
    grid->setObjectName(u"cxdbpvgrdMetaVend"_s);
    grid->setPivotModel(modelo(meta));
    grid->setRows(linhas);
    grid->setFixedWidths(350, 188);
    layout->addWidget(grid, 1);
    connect(exportar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmMetaVendGrid::Exportar()
{
    if (!ConfirmacaoSistema(u"Deseja exportar Grid para Excel ?"_s, u"S"_s))
        return;
    ::tarvo::ui::PedidoArquivo pedido;
    pedido.tipo = ::tarvo::ui::PedidoArquivo::Tipo::Salvar;
    pedido.filtro = u"Excel (*.xlsx)"_s;
    pedido.sufixoPadrao = u"xlsx"_s;
    const QString arquivo = ::tarvo::ui::EscolheArquivo(pedido);
    // An empty path means no file was chosen: nothing is written and no message appears.
    if (arquivo.isEmpty())
        return;
    // A failure while writing ends in a message, and the window stays open for another try.
    try {
        report::ExportaTabelaDinamica(grid->table(), u"Metas"_s, arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao exportar primeiro Grid para Excel! - Msg. Org: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

} // namespace tarvo::commissions
