/*
 * Shows product positivation rows in a pivot grid, with a customer total below it, and exports the
 * grid to an Excel workbook. The constructor gives the grid a model built from a fixed field list,
 * and Exibe later supplies the rows and the total. The expand button works on that same model and
 * then refreshes the grid. Its caption doubles as the expanded or collapsed state, so Exibe resets
 * caption and model together. The export reads the grid's current model and rows, without a query.
 */
#include "reports/ui/frm_posit_prod_grid.h"

#include "framework/core/messages.h"
#include "framework/report/pivot_export.h"
#include "framework/report/ui/pivot_grid.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Turns a compact table into the pivot's field list. Each column name must match one in the rows
// given to Exibe, since btnExpandirClick looks its column up by that name.
QList<report::PivotField> camposPositivacao()
{
    using report::PivotArea;
    // The part after the semicolon formats negatives; quantities keep three decimals and money
    // two.
    const QString qtd = u"#,0.000;-#,0.000"_s;
    const QString valor = u"#,0.00;-#,0.00"_s;
    struct Campo {
        const char *id, *coluna;
        QString rotulo;
        PivotArea area;
        int indice;
        QString mascara;
    };
    // The index restarts in each area: rows run from 0 to 8, while data and filter fields each
    // start again at 0. A new field in the middle of an area means renumbering those after it.
    const Campo campos[] = {
        {"pvtVend", "VEND", u"Vendedor"_s, PivotArea::Row, 0, {}},
        {"pvtMerc", "MERC", u"Mercadoria"_s, PivotArea::Row, 1, {}},
        {"pvtPosMerc", "CM", u"Pos.Merc"_s, PivotArea::Row, 2, {}},
        {"pvtTipo", "TIP", u"Tipo"_s, PivotArea::Row, 3, {}},
        {"pvtPosTipo", "CT", u"Pos.Tipo"_s, PivotArea::Row, 4, {}},
        {"pvtProd", "PROD", u"Produto"_s, PivotArea::Row, 5, {}},
        {"pvtCodProd", "COD_PROD_EXIBE", u"Cód.Prod."_s, PivotArea::Row, 6, {}},
        {"pvtAux", "AUX", u"Cód.Aux."_s, PivotArea::Row, 7, {}},
        {"pvtPosProd", "CP", u"Pos.Prod"_s, PivotArea::Row, 8, {}},
        {"pvtQtd", "QTD", u"Quantidade"_s, PivotArea::Data, 0, qtd},
        {"pvtVr", "VR", u"Valor R$"_s, PivotArea::Data, 1, valor},
        {"pvtFab", "FAB", u"Fabricante"_s, PivotArea::Filter, 0, {}},
        {"pvtPosFab", "CF", u"Pos.Fab"_s, PivotArea::Filter, 1, {}},
    };
    QList<report::PivotField> out;
    for (const Campo &c : campos) {
        report::PivotField f;
        f.id = QString::fromLatin1(c.id);
        f.column = QString::fromLatin1(c.coluna);
        f.caption = c.rotulo;
        f.mask = c.mascara;
        f.area = c.area;
        f.areaIndex = c.indice;
        f.visible = true;
        out << f;
    }
    return out;
}

} // namespace

// The pivot model is complete before the grid gets it; it is moved in, so later changes must go
// through grid->model().
TfrmPositProdGrid::TfrmPositProdGrid(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(u"frmPositProdGrid"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    grid = new report::PivotGrid(body());
    grid->setObjectName(u"cxpvtgrdPositProd"_s);
    report::PivotModel modelo(camposPositivacao());
    modelo.setGrandTotals(u"Totais"_s, u"Total Geral:"_s);
    modelo.setGrandTotalOverData(true);
    grid->setPivotModel(std::move(modelo));
    layout->addWidget(grid, 1);
    auto *rodape = new QHBoxLayout;
    auto *rotulo = new QLabel(u"Total Geral de Clientes Positivados:"_s, body());
    lblTotClientes = new QLabel(body());
    lblTotClientes->setObjectName(u"lblTotClientes"_s);
    btnExpandir = new QPushButton(u"Retrair linhas"_s, body());
    btnExpandir->setObjectName(u"btnExpandir"_s);
    btnExportar = new QPushButton(u"Exportar"_s, body());
    btnExportar->setObjectName(u"btnExportar"_s);
    rodape->addWidget(rotulo);
    rodape->addWidget(lblTotClientes);
    rodape->addStretch();
    rodape->addWidget(btnExpandir);
    rodape->addWidget(btnExportar);
    layout->addLayout(rodape);
    connect(btnExpandir, &QPushButton::clicked, this, [this] { btnExpandirClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    resize(1000, 600);
}

QString TfrmPositProdGrid::Caption()
{
    return u":: Positivação de Vendas por Produto ::"_s;
}

// Expects the column names used in camposPositivacao. The new rows go in before the groups are
// expanded, and the caption returns to "Retrair linhas" so that the next click collapses them.
void TfrmPositProdGrid::Exibe(db::RowSet rows, int totalClientes)
{
    grid->setRows(std::move(rows));
    grid->model().expandAll();
    grid->refresh();
    lblTotClientes->setText(QString::number(totalClientes));
    btnExpandir->setText(u"Retrair linhas"_s);
}

void TfrmPositProdGrid::btnExpandirClick()
{
    if (btnExpandir->text() == u"Retrair linhas"_s) {
        // Every group of the first row field to one line: the whole row area collapsed.
        const report::PivotField *primeiro = grid->model().firstRowField();
        // No row field, or a column absent from the rows, both give -1, and the loop is then
        // skipped.
        const qsizetype chave = primeiro ? grid->rows().columns.indexOf(primeiro->column) : -1;
        if (chave >= 0)
            for (const QVariantList &r : grid->rows().rows)
                grid->model().setCollapsed({r.value(chave).toString()}, true);
        btnExpandir->setText(u"Expandir linhas"_s);
    } else {
        grid->model().expandAll();
        btnExpandir->setText(u"Retrair linhas"_s);
    }
    grid->refresh();
}

void TfrmPositProdGrid::btnExportarClick()
{
    if (!ConfirmacaoSistema(u"Deseja exportar Grid para Excel ?"_s, u"Y"_s))
        return;
    // A function set by the caller replaces the dialog; an empty name from either one ends the
    // export quietly.
    QString arquivo = escolheArquivoExportacao
                          ? escolheArquivoExportacao()
                          : QFileDialog::getSaveFileName(this, u"Exportar"_s, QString(),
                                                         u"Excel (*.xlsx)"_s);
    if (arquivo.isEmpty())
        return;
    const QFileInfo info(arquivo);
    // Forces the extension: "C:/rel/vendas.xls" and "C:/rel/vendas" both become
    // "C:/rel/vendas.xlsx".
    arquivo = info.path() + u"/"_s + info.completeBaseName() + u".xlsx"_s;
    // Building the table and writing the workbook share one handler, so a standard exception from
    // either becomes a message and the window stays open.
    try {
        report::ExportaTabelaDinamica(
            report::buildPivotTable(grid->model(), grid->rows().columns, grid->rows().rows),
            u"Positivacao_Produto"_s, arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao exportar primeiro Grid para Excel! - Msg. Org: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

} // namespace tarvo::reports
