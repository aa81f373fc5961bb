/*
 * Builds a window that searches a customer's orders between two dates and previews one of them for
 * printing. The lookup opened by actClienteExecute passes its choice to SelecionaCliente, which
 * sets codCli_; actPesquisarExecute binds that code and the dates to a query and opens cdsConsPed,
 * which the grid shows through model_. actImprimirExecute reads the order from the dataset's
 * current record, so grid row and record position must agree. Grid rows count from 0 and records
 * from 1, hence the + 1 in each conversion.
 */
#include "sales/ui/frm_imp_grafica_ped_venda.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

using ui::guarded;

// Gives both date fields the same format and calendar. No date is set here: showEvent fills it in.
QDateEdit *criaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumWidth(120);
    return d;
}

// One grid column: the dataset field, its heading and its display format. An empty formato keeps
// the field's own format, as for COD_PED.
struct Coluna {
    const char *campo;
    const char *titulo;
    const char *formato;
};

const Coluna colunas[] = {{"COD_PED", "Pedido", ""},
                          {"VR_PEDIDO", "Valor", "#,##0.00"},
                          {"DATA", "Data", "dd/mm/yyyy"},
                          {"DT_VECTO", "Data Vencto", "dd/mm/yyyy"},
                          {"DT_PG", "Data Pagto", "dd/mm/yyyy"}};

} // namespace

TfrmImpGraficaPedVenda::TfrmImpGraficaPedVenda(QWidget *parent)
    : TfrmImpGraficaPedVenda(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The form keeps a reference to db, so the connection must outlive it. cdsConsPed is declared
// before db_ and is therefore built first; it takes the parameter, because the member db_ is not
// bound yet at that point.
TfrmImpGraficaPedVenda::TfrmImpGraficaPedVenda(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), cdsConsPed(db), db_(db)
{
    setObjectName(QStringLiteral("frmImpGraficaPedVenda"));
    setWindowTitle(Caption());
    cdsConsPed.setName(QStringLiteral("cdsConsPed"));
    actFechar->setText(QStringLiteral("&Fechar"));
    actFechar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_Escape)});
    actCliente = criaAcaoTemplate(this, QStringLiteral("actCliente"), QStringLiteral("Cliente"),
                                  QStringLiteral("Pesquisar cliente"));
    actImprimir = criaAcaoTemplate(this, QStringLiteral("actImprimir"), QStringLiteral("Imprimir"),
                                   {}, QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(actCliente, &QAction::triggered, this,
            [this] { guarded([this] { actClienteExecute(); }); });
    connect(actPesquisar, &QAction::triggered, this,
            [this] { guarded([this] { actPesquisarExecute(); }); });
    connect(actImprimir, &QAction::triggered, this,
            [this] { guarded([this] { actImprimirExecute(); }); });

    auto *layout = new QVBoxLayout(body());
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Cliente:"), body()));
    edtCliente = new QLineEdit(body());
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    // Read-only because a typed name would not change codCli_, and the search goes by the code.
    edtCliente->setReadOnly(true);
    edtCliente->setMinimumWidth(320);
    filtros->addWidget(edtCliente);
    btnCliente = new QPushButton(QStringLiteral("..."), body());
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    btnCliente->setToolTip(actCliente->toolTip());
    btnCliente->setFixedWidth(32);
    // The buttons trigger the actions instead of calling the methods, so a click and a shortcut
    // take the same path.
    connect(btnCliente, &QPushButton::clicked, actCliente, &QAction::trigger);
    filtros->addWidget(btnCliente);
    filtros->addSpacing(16);
    filtros->addWidget(new QLabel(QStringLiteral("Período:"), body()));
    dtpInicial = criaData(body(), QStringLiteral("dtpInicial"));
    filtros->addWidget(dtpInicial);
    filtros->addWidget(new QLabel(QStringLiteral("a"), body()));
    dtpFinal = criaData(body(), QStringLiteral("dtpFinal"));
    filtros->addWidget(dtpFinal);
    filtros->addSpacing(16);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), body());
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    connect(btnPesquisar, &QPushButton::clicked, actPesquisar, &QAction::trigger);
    filtros->addWidget(btnPesquisar);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), body());
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    connect(btnImprimir, &QPushButton::clicked, actImprimir, &QAction::trigger);
    filtros->addWidget(btnImprimir);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    grdPedidos = new QTableView(body());
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPedidos->horizontalHeader()->setDefaultSectionSize(130);
    model_ = new db::DatasetModel(&cdsConsPed, this);
    model_->setReadOnly(true);
    grdPedidos->setModel(model_);
    grdPedidos->installEventFilter(this);
    layout->addWidget(grdPedidos, 1);
    connect(grdPedidos, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([this, index] {
            if (cdsConsPed.Active() && index.isValid())
                cdsConsPed.SetRecNo(index.row() + 1);
        });
    });
}

TfrmImpGraficaPedVenda::~TfrmImpGraficaPedVenda()
{
    // model_ is a child object, deleted only by the base destructor, after the member cdsConsPed
    // is gone. Detaching it here keeps it from pointing at a destroyed dataset in between.
    model_->setDataset(nullptr);
}

QString TfrmImpGraficaPedVenda::Caption()
{
    return QStringLiteral(":: Imp. Gráfica Ped. Venda ::");
}

void TfrmImpGraficaPedVenda::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them keeps the period the user typed; a show made by the program sets both
    // dates to the server's current day.
    if (!event->spontaneous()) {
        const QDate hoje = db_.serverDateTime().date();
        dtpInicial->setDate(hoje);
        dtpFinal->setDate(hoje);
    }
}

void TfrmImpGraficaPedVenda::closeEvent(QCloseEvent *event)
{
    cdsConsPed.Close();
    // The lookup is a window of its own and would otherwise stay open after this one closes.
    if (consulta_)
        consulta_->close();
    TfrmTempNewForm::closeEvent(event);
}

bool TfrmImpGraficaPedVenda::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Del in the list deletes nothing.
    if (watched == grdPedidos && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier))
            return true;
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Sets code and name together so that the shown customer is the one searched. The orders already
// listed stay until the next search.
void TfrmImpGraficaPedVenda::SelecionaCliente(int codigo, const QString &nomeFantasia)
{
    codCli_ = codigo;
    edtCliente->setText(nomeFantasia);
}

void TfrmImpGraficaPedVenda::actClienteExecute()
{
    // One lookup at a time: a second request brings the open one to the front.
    if (consulta_) {
        consulta_->raise();
        return;
    }
    consulta_ = new TF_conCliente(db_, this);
    consulta_->setAttribute(Qt::WA_DeleteOnClose);
    consulta_->setWindowFlag(Qt::Window);
    consulta_->move(30, 30);
    // The lookup is not modal, so its result arrives by signal. A code of 0 or less counts as no
    // choice and keeps the previous customer. As the lookup deletes itself on closing, the
    // destroyed signal resets consulta_, which lets the next request open a new one.
    connect(consulta_, &QDialog::accepted, this, [this] {
        if (consulta_ && consulta_->CodCli() > 0)
            SelecionaCliente(consulta_->CodCli(), consulta_->NomeFantasia());
    });
    connect(consulta_, &QObject::destroyed, this, [this] { consulta_ = nullptr; });
    consulta_->show();
}

bool TfrmImpGraficaPedVenda::actPesquisarExecute()
{
    // Equal dates pass and search a single day. A refusal comes before the dataset is closed, so
    // the earlier list stays on screen.
    if (dtpInicial->date() > dtpFinal->date()) {
        MensagemSistema(QStringLiteral("A data inicial não pode ser maior que a data final"),
                        QStringLiteral("I"));
        dtpInicial->setFocus();
        return false;
    }
    cdsConsPed.Close();
    stbPainel0->setText(QStringLiteral("Aguarde Pesquisando..."));
    // Only the current company's orders; DATA keeps a time, so the final day counts whole.
    cdsConsPed.setSql(QStringLiteral("SELECT COD_PED, VR_PEDIDO, DATA, DT_VECTO, DT_PG"
                                     " FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_CLI = ?"
                                     " AND DATA >= ? AND DATA < ? ORDER BY DATA, COD_PED"));
    // The values follow the order of the question marks. An invalid QTime beside a valid date
    // means midnight: 01/03 to 05/03 binds DATA >= 01/03 00:00 and DATA < 06/03 00:00, so an order
    // of 05/03 at 18:30 is found.
    cdsConsPed.setParams({db::currentCompany(), codCli_, QDateTime(dtpInicial->date(), QTime()),
                          QDateTime(dtpFinal->date().addDays(1), QTime())});
    cdsConsPed.Open();
    for (const Coluna &c : colunas) {
        db::Field &f = cdsConsPed.FieldByName(QLatin1String(c.campo));
        f.SetDisplayLabel(QString::fromUtf8(c.titulo));
        if (*c.formato)
            f.SetDisplayFormat(QLatin1String(c.formato));
    }
    if (cdsConsPed.IsEmpty()) {
        MensagemSistema(QStringLiteral("Não há pedido feito pelo cliente neste intervalo de datas"),
                        QStringLiteral("I"));
    } else {
        stbPainel0->clear();
        // Makes the first order current, so printing works without a click in the grid.
        grdPedidos->selectRow(0);
    }
    return true;
}

QString TfrmImpGraficaPedVenda::ModeloImpressao() const
{
    // segundaJanela() is virtual: the same code picks the design for this window and for its
    // descendant.
    return ModeloImpressaoJanela(LeParametrosImpressaoGrafica(db_), segundaJanela());
}

void TfrmImpGraficaPedVenda::actImprimirExecute()
{
    if (!cdsConsPed.Active() || cdsConsPed.IsEmpty())
        return;
    // Moving through the grid with the arrow keys emits no clicked signal, so the record may lag
    // behind the highlighted row. Setting it again here prints the row the user sees as current.
    const QModelIndex atual = grdPedidos->currentIndex();
    if (atual.isValid())
        cdsConsPed.SetRecNo(atual.row() + 1);
    const int pedido = cdsConsPed.FieldByName(QStringLiteral("COD_PED")).AsInteger();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    report::ShowPreview(
        ImprimePedidoGrafico(db_, db::currentCompany(), pedido, ModeloImpressao(), usuario.name),
        QStringLiteral("Previsão do Relatório"), this);
}

TfrmImpGraficaPedVenda2::TfrmImpGraficaPedVenda2(QWidget *parent) : TfrmImpGraficaPedVenda(parent)
{
    // Replaces the name set by the base constructor, so the two windows can be told apart by
    // object name.
    setObjectName(QStringLiteral("frmImpGraficaPedVenda2"));
}

TfrmImpGraficaPedVenda2::TfrmImpGraficaPedVenda2(db::Database &db, QWidget *parent)
    : TfrmImpGraficaPedVenda(db, parent)
{
    setObjectName(QStringLiteral("frmImpGraficaPedVenda2"));
}

} // namespace tarvo::sales
