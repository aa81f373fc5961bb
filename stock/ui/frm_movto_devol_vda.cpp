#include "stock/ui/frm_movto_devol_vda.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_modal_helpers.h"
#include "receipt/entrada/movimento_entrada.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

QDate dataDe(const QLineEdit *e)
{
    return lerDataBR(e->text()).value_or(QDate());
}

// The return list's grid: only "Qtd. Devolvida" is typed, and its cells are painted.
class SoQtdDevolvida : public ui::HighlightedColumnDelegate {
public:
    explicit SoQtdDevolvida(QTableView *grid)
        : ui::HighlightedColumnDelegate(grid, QStringLiteral("QtdDevol")), grid_(grid)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const auto *m = qobject_cast<const db::DatasetModel *>(grid_->model());
        const db::Field *f = m ? m->fieldAt(index.column()) : nullptr;
        if (!f || f->FieldName().compare(QLatin1String("QtdDevol"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return ui::HighlightedColumnDelegate::createEditor(parent, option, index);
    }

private:
    QTableView *grid_;
};

} // namespace

QString TfrmMovtoDevolVda::Caption()
{
    return QStringLiteral(":: Devolução de Venda ::");
}

TfrmMovtoDevolVda::TfrmMovtoDevolVda(Tdm_est &est, int cliente, QWidget *parent)
    : TfrmTempGridToGrid(parent), est_(est), cliente_(cliente)
{
    setObjectName(QStringLiteral("frmMovtoDevolVda"));
    setWindowTitle(Caption());
    setWindowFlag(Qt::Window);
    ckbSYSPerObrigatorio->setChecked(true);
    spbTdsBaixo->hide();
    spbTdsCima->hide();
    lblGridSup->setText(QStringLiteral("Pedidos "));
    lblGridInf->setText(QStringLiteral("Itens do Pedido a serem Devolvido"));

    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    auto *linhaFilial = new QHBoxLayout;
    auto *lblFilial = new QLabel(QStringLiteral("Filial"), this);
    dblckFilial = new QComboBox(this);
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope =
        app::lookupScope(est_.Connection(), db::currentCompany(), usuario.userCode);
    for (const receipt::FilialEntrada &f : receipt::ListaFiliaisMovimento(est_.Connection(), scope))
        dblckFilial->addItem(f.Filial, f.COD_DIV);
    linhaFilial->addWidget(lblFilial);
    linhaFilial->addWidget(dblckFilial, 1);
    linhaFilial->addStretch(2);
    layout->insertLayout(0, linhaFilial);

    // The item sub-grid of the current order, under the orders.
    btnExpandeItens = new QToolButton(this);
    btnExpandeItens->setObjectName(QStringLiteral("btnExpandeItens"));
    btnExpandeItens->setText(QStringLiteral("+ Itens"));
    btnExpandeItens->setCheckable(true);
    dbgItens = new QTableView(this);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->hide();
    const int abaixoDosPedidos = layout->indexOf(dbGridMainSup) + 1;
    layout->insertWidget(abaixoDosPedidos, btnExpandeItens, 0, Qt::AlignLeft);
    layout->insertWidget(abaixoDosPedidos + 1, dbgItens, 1);
    connect(btnExpandeItens, &QToolButton::toggled, this, [this](bool aberto) {
        dbgItens->setVisible(aberto);
        btnExpandeItens->setText(aberto ? QStringLiteral("- Itens") : QStringLiteral("+ Itens"));
    });

    actSalvar = new QAction(QStringLiteral("Salvar"), this);
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    tlbButton->addAction(actSalvar);
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });

    PreparaDatasetsDevolucao(est_);
    setDatasets(&est_.cdsPedido, &est_.cdsItensDevol);
    auto *sup = qobject_cast<db::DatasetModel *>(dbGridMainSup->model());
    sup->setColumns({{QStringLiteral("Cod_Ped"), QStringLiteral("Pedido")},
                     {QStringLiteral("NF"), QStringLiteral("NF")},
                     {QStringLiteral("Data"), QStringLiteral("Data")},
                     {QStringLiteral("NomeFantasia"), QStringLiteral("Nome Fantasia")}});
    sup->setReadOnly(true);
    modelItens_ = new db::DatasetModel(&est_.cdsItens, this);
    modelItens_->setColumns({{QStringLiteral("Item"), QStringLiteral("Item")},
                             {QStringLiteral("Cod_Prod"), QStringLiteral("Cód. Prod.")},
                             {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                             {QStringLiteral("Vr_Unit"), QStringLiteral("Vr. Unit")},
                             {QStringLiteral("Vr_Total"), QStringLiteral("Vr. Total")},
                             {QStringLiteral("Qtd"), QStringLiteral("Qtd")},
                             {QStringLiteral("Vr_Venda_Orig"), QStringLiteral("Vr. Venda Orig.")}});
    modelItens_->setReadOnly(true);
    dbgItens->setModel(modelItens_);
    auto *inf = qobject_cast<db::DatasetModel *>(dbGridMainInf->model());
    inf->setColumns({{QStringLiteral("Cod_Ped"), QStringLiteral("Pedido")},
                     {QStringLiteral("Item"), QStringLiteral("Item")},
                     {QStringLiteral("Cod_Prod"), QStringLiteral("Código")},
                     {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                     {QStringLiteral("QtdDevol"), QStringLiteral("Qtd. Devolvida")},
                     {QStringLiteral("Qtd"), QStringLiteral("Qtd")},
                     {QStringLiteral("Vr_Unit"), QStringLiteral("Vr.Unit")},
                     {QStringLiteral("Vr_Total"), QStringLiteral("Vr.Total")},
                     {QStringLiteral("Vr_Venda_Orig"), QStringLiteral("Vr.Venda. Orig")}});
    dbGridMainInf->setItemDelegate(new SoQtdDevolvida(dbGridMainInf));
    dbGridMainInf->installEventFilter(this);
    connect(inf, &db::DatasetModel::editFailed, this, [](const QString &m) {
        if (!m.isEmpty())
            MensagemSistema(m, QStringLiteral("I"));
    });
}

TfrmMovtoDevolVda::~TfrmMovtoDevolVda()
{
    // The datasets outlive the window; the grids let go of them first.
    setDatasets(nullptr, nullptr);
    modelItens_->setDataset(nullptr);
}

int TfrmMovtoDevolVda::filial() const
{
    return dblckFilial->currentData().toInt();
}

void TfrmMovtoDevolVda::showEvent(QShowEvent *event)
{
    TfrmTempGridToGrid::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TfrmMovtoDevolVda::FormShow()
{
    PreparaDatasetsDevolucao(est_);
    dblckFilial->setCurrentIndex(qMax(0, dblckFilial->findData(1)));
    const QDate hoje = est_.Connection().serverDateTime().date();
    mskDtIni->setText(hoje.addDays(-7).toString(QStringLiteral("dd/MM/yy")));
    mskDtFim->setText(hoje.toString(QStringLiteral("dd/MM/yy")));
    actLocalizarExecute();
}

bool TfrmMovtoDevolVda::actLocalizarExecute()
{
    if (!TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    FiltroPedidosDevolucao f;
    f.empresa = db::currentCompany();
    f.filial = filial();
    f.inicial = dataDe(mskDtIni);
    f.final = dataDe(mskDtFim);
    f.cliente = cliente_;
    if (ConsultaPedidosDevolucao(est_, f) == 0)
        MensagemSistema(QStringLiteral("Não existem movimentação nesta Filial dentro do período "
                                       "informado"),
                        QStringLiteral("I"));
    return true;
}

void TfrmMovtoDevolVda::MoveRegistros(Movimento movimento)
{
    if (movimento == Movimento::Baixo) {
        const bool soItem = !dbgItens->isHidden() && !est_.cdsItens.IsEmpty() &&
                            dbgItens->selectionModel()->hasSelection();
        MoveParaDevolucao(est_, filial(), soItem);
    } else if (movimento == Movimento::Cima) {
        RetornaItemPedido(est_);
    }
}

bool TfrmMovtoDevolVda::eventFilter(QObject *watched, QEvent *event)
{
    // No row can be typed into an empty return list.
    if (watched == dbGridMainInf && event->type() == QEvent::KeyPress &&
        (est_.cdsItensDevol.IsEmpty() ||
         est_.cdsItensDevol.FieldByName(QStringLiteral("Cod_Ped")).IsNull())) {
        if (est_.cdsItensDevol.State() != db::DatasetState::Browse)
            est_.cdsItensDevol.Cancel();
        return true;
    }
    return TfrmTempGridToGrid::eventFilter(watched, event);
}

void TfrmMovtoDevolVda::actSalvarExecute()
{
    ResultadoDevolucao r;
    try {
        r = DevolucaoPorPeriodo(est_);
    } catch (const db::AbortError &) {
        return; // the return list refused the row being typed, and said why
    }
    if (!r.confirmada()) {
        MensagemSistema(QStringLiteral("Não há registros modificados"), QStringLiteral("I"));
        return;
    }
    Q_EMIT devolucaoConfirmada(r);
    close();
}

} // namespace tarvo::stock
