/*
 * Shows the same result rows in two pivot grids that differ only in their field layout. One
 * function builds both layouts from the dimension label, the kind of analysis and whether the
 * merchandise group is present. The constructor gives each grid its model and then the rows.
 * Export works on the finished grids, one after the other, asking the user about each.
 */
#include "commissions/ui/frm_grid_meta_com.h"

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

// Both grids declare the same fields and `segundo` moves them between areas. The first puts months
// and then branches in the columns, with the seller as a filter; the second puts months and then
// sellers there, with the branch as a filter. The strings starting with cxdbpvgrd are ids that the
// grouping and sorting below look up, so a renamed id must be changed there too.
report::PivotModel modelo(const QString &dimensao, int analise, bool mercadorias, bool segundo)
{
    using report::PivotArea;
    // Quantity analysis (1) uses three decimals and any other value two. The same format serves
    // the goal, so sold and goal figures read alike; net weight keeps three decimals in both
    // cases.
    const QString numero = analise == 1 ? u"#,0.000;-#,0.000"_s : u"#,0.00;-#,0.00"_s;
    const QString vendido = analise == 1 ? u"Qtd.Total Faturada"_s : u"Vr.Total Faturado"_s;
    // The entries are positional. The number after the area orders fields within that area, so ANO
    // at 0 comes before the other filters. The last flag follows `segundo` for seller, index and
    // goal, and is true for the rest.
    QList<report::PivotField> campos{
        {u"cxdbpvgrdAno"_s, u"ANO"_s, u"Ano"_s, {}, PivotArea::Filter, 0, true},
        {u"cxdbpvgrdFilial"_s, u"FILIAL"_s, u"Filial"_s, {},
         segundo ? PivotArea::Filter : PivotArea::Column, segundo ? 1 : 1, true},
        {u"cxdbpvgrdMes"_s, u"MES"_s, u"Mês"_s, {}, PivotArea::Column, 0, true},
        {u"cxdbpvgrdDescricao"_s, u"DESCRICAO"_s, dimensao, {}, PivotArea::Row, 0, true},
        {u"cxdbpvgrdVrTotalFat"_s, u"VR_TOTAL_FAT"_s, vendido, numero, PivotArea::Data, 0, true},
        {u"cxdbpvgrdPesoLiquido"_s, u"PESO_LIQUIDO"_s, u"Peso Líquido"_s, u"#,0.000;-#,0.000"_s,
         PivotArea::Data, 1, true},
        {u"cxdbpvgrdNome"_s, u"NOME"_s, u"Vendedor"_s, {},
         segundo ? PivotArea::Column : PivotArea::Filter, segundo ? 1 : 2, segundo},
        {u"cxdbpvgrdIndRepres"_s, u"IND_REPRES"_s, u"Índice Representativo"_s, u"#,0.0000"_s,
         PivotArea::Data, 2, segundo},
        {u"cxdbpvgrdMeta"_s, u"META"_s, u"Meta"_s, numero, PivotArea::Data, 3, segundo},
    };
    // The group has to be appended before the model is built from the list. Its position 1 places
    // it after the description, which holds row position 0.
    if (mercadorias)
        campos << report::PivotField{u"cxdbpvgrdMerc"_s, u"MERC"_s, u"Mercadoria"_s, {},
                                     PivotArea::Row, 1, true};
    report::PivotModel m(campos);
    m.setGrandTotals(u"Total"_s, u"Total"_s);
    // The sold figures move together (the index with them in the second grid), and the
    // merchandise group with its description.
    m.groupFields(segundo ? QStringList{u"cxdbpvgrdVrTotalFat"_s, u"cxdbpvgrdPesoLiquido"_s,
                                        u"cxdbpvgrdIndRepres"_s}
                          : QStringList{u"cxdbpvgrdVrTotalFat"_s, u"cxdbpvgrdPesoLiquido"_s});
    if (mercadorias)
        m.groupFields({u"cxdbpvgrdDescricao"_s, u"cxdbpvgrdMerc"_s});
    // The looked-up fields are used without a null check, so each id named here must exist in the
    // list above.
    if (segundo) {
        // Descriptions, sellers and branches open folded; the months run by their best sale.
        for (const QString &id :
             {u"cxdbpvgrdDescricao"_s, u"cxdbpvgrdNome"_s, u"cxdbpvgrdFilial"_s})
            m.field(id)->collapsed = true;
        report::PivotField *mes = m.field(u"cxdbpvgrdMes"_s);
        mes->sortBySummaryOf = u"cxdbpvgrdVrTotalFat"_s;
        // Max ranks a month by its largest sold figure rather than its sum: figures of 50 and 60
        // count as 60, not 110.
        mes->sortSummary = report::PivotSummary::Max;
    }
    return m;
}

} // namespace

// Forwards with `mercadorias` false. The overload taking the flag is protected, so outside code
// gets the merchandise layout through the derived class.
TfrmGridMetaCom::TfrmGridMetaCom(const db::RowSet &linhas, const QString &rotuloDimensao,
                                 int analise, QWidget *parent)
    : TfrmGridMetaCom(linhas, rotuloDimensao, analise, false, parent)
{
}

TfrmGridMetaCom::TfrmGridMetaCom(const db::RowSet &linhas, const QString &rotuloDimensao,
                                 int analise, bool mercadorias, QWidget *parent)
    : QWidget(parent)
{
    // The window deletes itself on close, so callers must allocate it with new and not use it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(mercadorias ? u"frmGridMetaComMercadorias"_s : u"frmGridMetaCom"_s);
    setWindowTitle(u":: Metas Comerciais ::"_s);
    monta(linhas, rotuloDimensao, analise, mercadorias);
}

void TfrmGridMetaCom::monta(const db::RowSet &linhas, const QString &rotuloDimensao, int analise,
                            bool mercadorias)
{
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    auto *exportar = new QPushButton(u"Exportar"_s, this);
    exportar->setObjectName(u"btnExportar"_s);
    exportar->setShortcut(QKeySequence(u"Ctrl+E"_s));
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(exportar);
    barra->addStretch(1);
    barra->addWidget(fechar);
    layout->addLayout(barra);
    grid1 = new report::PivotGrid(this);
    grid1->setObjectName(u"cxdbpvgrdMetas1"_s);
    grid2 = new report::PivotGrid(this);
    grid2->setObjectName(u"cxdbpvgrdMetas2"_s);
    grid1->setPivotModel(modelo(rotuloDimensao, analise, mercadorias, false));
    grid2->setPivotModel(modelo(rotuloDimensao, analise, mercadorias, true));
    // Both grids receive identical rows, so any difference between them comes from their models.
    // The equal stretch factor shares the height evenly.
    for (report::PivotGrid *g : {grid1, grid2}) {
        g->setRows(linhas);
        layout->addWidget(g, 1);
    }
    grid1->setFixedWidths(0, 188);
    grid2->setFixedWidths(350, 188);
    connect(exportar, &QPushButton::clicked, this, [this] { Exportar(); });
    // Closing through this button also deletes the window, because of the attribute set in the
    // constructor.
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
}

// Handles the grids in array order, and each has its own question and file choice. The array
// copies the grid pointers, so monta must already have created both.
void TfrmGridMetaCom::Exportar()
{
    const struct {
        report::PivotGrid *grid;
        QString pergunta;
        QString erro;
    } grades[] = {
        {grid1, u"Deseja exportar o primeiro Grid para Excel ?"_s,
         u"Erro ao exportar primeiro Grid para Excel! - Msg. Org: "_s},
        {grid2, u"Deseja exportar o segundo Grid para Excel ?"_s,
         u"Erro ao exportar segundo Grid para Excel! - Msg. Org: "_s},
    };
    for (const auto &g : grades) {
        // Declining skips only this grid; the next one is still offered.
        if (!ConfirmacaoSistema(g.pergunta, u"S"_s))
            continue;
        ::tarvo::ui::PedidoArquivo pedido;
        pedido.tipo = ::tarvo::ui::PedidoArquivo::Tipo::Salvar;
        pedido.filtro = u"Excel (*.xlsx)"_s;
        pedido.sufixoPadrao = u"xlsx"_s;
        const QString arquivo = ::tarvo::ui::EscolheArquivo(pedido);
        // An empty path means that no file was chosen, so nothing is written for this grid and the
        // loop goes on.
        if (arquivo.isEmpty())
            continue;
        // Only the writing is covered. An exception from the question or the file picker would
        // leave this method without the grid-specific message.
        try {
            report::ExportaTabelaDinamica(g.grid->table(), u"Metas"_s, arquivo);
        } catch (const std::exception &e) {
            // An error ends the export: the second grid is not offered.
            MensagemSistema(g.erro + errorMessage(e), u"E"_s);
            return;
        }
    }
}

} // namespace tarvo::commissions
