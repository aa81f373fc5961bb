#include "inventory/ui/frm_avancar_ciclo_contagem_inventario.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/ui/tarvo_application.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::inventory {

namespace {

QTableView *grid(QStandardItemModel *model, const char *name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    return view;
}

QStandardItem *text(const QVariant &value)
{
    return new QStandardItem(value.toString());
}

QStandardItem *number(double value, int decimals)
{
    auto *item = new QStandardItem(formatFloat(value, decimals));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TfrmAvancarCicloContagemInventario::TfrmAvancarCicloContagemInventario(
    db::Database &db, const stock::TRyInventId &id, const stock::TRyInventStatus &status, int user,
    QWidget *parent)
    : QDialog(parent), db_(db), id_(id), status_(status), user_(user),
      divergent_(new QStandardItemModel(this)), uncounted_(new QStandardItemModel(this)),
      counted_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmAvancarCicloContagemInventario"));
    setMinimumSize(650, 350);
    divergent_->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("EAN"),
         QStringLiteral("Estoque"), QStringLiteral("Contagem"), QStringLiteral("Qtd. Diverg."),
         QStringLiteral("Val. Custo"), QStringLiteral("Val Diverg."), QStringLiteral("Unidade")});
    uncounted_->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("EAN"),
         QStringLiteral("Qtd. Estoque"), QStringLiteral("Val. Custo"), QStringLiteral("Val. Estoque"),
         QStringLiteral("Unid. Medida")});
    counted_->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("EAN"),
         QStringLiteral("Qtd. Estoque"), QStringLiteral("Val. Custo"), QStringLiteral("Val. Estoque"),
         QStringLiteral("Contagem"), QStringLiteral("Unidade")});
    pgcItens = new QTabWidget(this);
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    grdDivergencia = grid(divergent_, "grdDivergencia", pgcItens);
    grdSemContagem = grid(uncounted_, "grdSemContagem", pgcItens);
    grdContados = grid(counted_, "grdContados", pgcItens);
    pgcItens->addTab(grdDivergencia, QStringLiteral("Itens com divergência"));
    pgcItens->addTab(grdSemContagem, QStringLiteral("Itens sem contagem"));
    pgcItens->addTab(grdContados, QStringLiteral("Itens contados com sucesso"));
    const bool last = id_.cycle >= 3;
    setWindowTitle(last ? QStringLiteral("Encerrar Contagem do Inventário")
                        : QStringLiteral("Avançar Ciclo de Contagem do Inventário"));
    btnAvancar = new QPushButton(last ? QStringLiteral("Encerrar Contagem")
                                      : QStringLiteral("Avancar Ciclo de Contagem"),
                                 this);
    btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAvancar);
    buttons->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcItens, 1);
    layout->addLayout(buttons);
    connect(btnAvancar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAvancarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    loadGrids();
}

bool TfrmAvancarCicloContagemInventario::Executa(db::Database &db, const stock::TRyInventId &id,
                                                 const stock::TRyInventStatus &status, int user,
                                                 QWidget *parent)
{
    if (!id.valid)
        return false;
    TfrmAvancarCicloContagemInventario dialog(db, id, status, user, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TfrmAvancarCicloContagemInventario::loadGrids()
{
    const db::RowSet rows = stock::TRyConferenciaInventario::AbreItensInventario(db_, id_);
    for (int i = 0; i < rows.size(); ++i) {
        const auto v = [&rows, i](const char *column) {
            return rows.value(i, QString::fromLatin1(column));
        };
        const int cycleStatus = v("STATUS_CICLO").toInt();
        if (cycleStatus == 1)
            divergent_->appendRow({text(v("COD_PROD")), text(v("DESCRICAO")), text(v("EAN")),
                                   number(v("QTD_ESTOQUE").toDouble(), 3),
                                   number(v("QTD_CONTAGEM").toDouble(), 3),
                                   number(v("QTD_DIVERGENCIA").toDouble(), 3),
                                   number(v("VAL_CUSTO").toDouble(), 4),
                                   number(v("VAL_DIVERGENCIA").toDouble(), 2),
                                   text(v("COD_UNID_ESTOQUE"))});
        else if (cycleStatus == 0)
            uncounted_->appendRow({text(v("COD_PROD")), text(v("DESCRICAO")), text(v("EAN")),
                                   number(v("QTD_ESTOQUE").toDouble(), 3),
                                   number(v("VAL_CUSTO").toDouble(), 4),
                                   number(v("VAL_ESTOQUE").toDouble(), 2),
                                   text(v("COD_UNID_ESTOQUE"))});
        else
            counted_->appendRow({text(v("COD_PROD")), text(v("DESCRICAO")), text(v("EAN")),
                                 number(v("QTD_ESTOQUE").toDouble(), 3),
                                 number(v("VAL_CUSTO").toDouble(), 4),
                                 number(v("VAL_ESTOQUE").toDouble(), 2),
                                 number(v("QTD_CONTAGEM").toDouble(), 3),
                                 text(v("COD_UNID_ESTOQUE"))});
    }
}

void TfrmAvancarCicloContagemInventario::btnAvancarClick()
{
    QString error;
    if (stock::TRyConferenciaInventario::AvancaCicloContagem(db_, id_, user_, error)) {
        accept();
        return;
    }
    MensagemSistema(error, QStringLiteral("E"));
}

} // namespace tarvo::inventory
