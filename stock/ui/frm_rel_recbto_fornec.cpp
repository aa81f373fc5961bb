#include "stock/ui/frm_rel_recbto_fornec.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "stock/receipts_report.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/qrp_recbto_fornec.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

TfrmRelRecbtoFornec::LookupRunner &lookupRunner()
{
    static TfrmRelRecbtoFornec::LookupRunner runner;
    return runner;
}

using db::currentCompany;

// A handler started by the user: what it throws reaches the application's handler, which
// shows it (an exception must not cross Qt's event dispatch).
using ui::guarded;

} // namespace

TfrmRelRecbtoFornec::TfrmRelRecbtoFornec(db::Database &db, db::Dataset *suppliers, QWidget *parent)
    : QWidget(parent), db_(db), suppliers_(suppliers)
{
    setObjectName(QStringLiteral("frmRelRecbtoFornec"));
    setWindowTitle(Caption());
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose);

    if (!suppliers_) {
        ownSuppliers_ = std::make_unique<db::Dataset>(&db_, db::Dataset::Kind::Client);
        app::PreparaListaFornecedores(*ownSuppliers_, currentCompany());
        suppliers_ = ownSuppliers_.get();
    }

    // Supplier.
    edtFornecedor = new QLineEdit(this);
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    edtFornecedor->setReadOnly(true);
    btnPesqFornecedor = new QToolButton(this);
    btnPesqFornecedor->setObjectName(QStringLiteral("btnPesqFornecedor"));
    btnPesqFornecedor->setText(QStringLiteral("..."));
    btnPesqFornecedor->setToolTip(QStringLiteral("Pesquisar Alt + P"));
    btnPesqFornecedor->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    connect(btnPesqFornecedor, &QToolButton::clicked, this,
            [this] { guarded([this] { PesquisaFornecedor(); }); });

    // Branch and period.
    cmbFilial = new QComboBox(this);
    cmbFilial->setObjectName(QStringLiteral("cmbFilial"));
    dtpInicial = new QDateEdit(this);
    dtpInicial->setObjectName(QStringLiteral("dtpInicial"));
    dtpFinal = new QDateEdit(this);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit *date : {dtpInicial, dtpFinal}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }

    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setShortcut(QKeySequence(Qt::Key_Escape));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { guarded([this] { Imprimir(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { guarded([this] { Ajuda(); }); });
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this, [this] { guarded([this] { Ajuda(); }); });
    addAction(help);

    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    stbPainel0 = new QLabel(this);
    stbPainel1 = new QLabel(QStringLiteral("UF_frmRelRectoFornec"), this);
    stbPrincipal->addWidget(stbPainel0, 1);
    stbPrincipal->addPermanentWidget(stbPainel1);
    ui::hideInternalNamePanel(stbPainel1);
    ui::addUserPanel(stbPrincipal);

    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(edtFornecedor, 1);
    supplierRow->addWidget(btnPesqFornecedor);
    auto *period = new QGroupBox(QStringLiteral("Período"), this);
    auto *periodRow = new QHBoxLayout(period);
    periodRow->addWidget(dtpInicial);
    periodRow->addWidget(new QLabel(QStringLiteral("até"), period));
    periodRow->addWidget(dtpFinal);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fornecedor"), supplierRow);
    form->addRow(QStringLiteral("Filial"), cmbFilial);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The frame's order: the window's own buttons, then Ajuda, then Fechar.
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnAjuda);
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(period);
    layout->addLayout(buttons);
    ui::applyStandardIcons(this);
    layout->addWidget(stbPrincipal);
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));

    guarded([this] {
        if (!suppliers_->Active())
            suppliers_->Open();
        showSupplier();
        loadBranches();
    });
}

TfrmRelRecbtoFornec::~TfrmRelRecbtoFornec() = default;

QString TfrmRelRecbtoFornec::Caption()
{
    return QStringLiteral(":: Recebimentos por Fornecedor ::");
}

void TfrmRelRecbtoFornec::setLookupRunner(LookupRunner runner)
{
    lookupRunner() = std::move(runner);
}

void TfrmRelRecbtoFornec::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmRelRecbtoFornec::FormShow()
{
    const int first = cmbFilial->findData(1);
    cmbFilial->setCurrentIndex(first >= 0 ? first : (cmbFilial->count() > 0 ? 0 : -1));
    cmbFilial->setFocus();
    dtpInicial->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
}

void TfrmRelRecbtoFornec::showSupplier()
{
    const db::Field *name = suppliers_->FindField(QStringLiteral("FANTASIA"));
    edtFornecedor->setText(suppliers_->Active() && !suppliers_->IsEmpty() && name ? name->AsString()
                                                                                  : QString());
}

void TfrmRelRecbtoFornec::loadBranches()
{
    cmbFilial->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO"
                                          " WHERE COD_EMP = ? ORDER BY COD_DIV"),
                           {currentCompany()});
    while (q.next())
        cmbFilial->addItem(QStringLiteral("00") + q.value(0).toString() + QLatin1Char('-') +
                               q.value(1).toString(),
                           q.value(0).toInt());
}

void TfrmRelRecbtoFornec::PesquisaFornecedor()
{
    TF_consForn lookup(*suppliers_, this);
    if (lookupRunner())
        lookupRunner()(lookup);
    else
        lookup.exec();
    showSupplier();
}

void TfrmRelRecbtoFornec::Imprimir()
{
    const QDate first = dtpInicial->date();
    const QDate last = dtpFinal->date();
    if (last < first) {
        MensagemSistema(QStringLiteral("Data inicial maior que a final!"), QStringLiteral("I"));
        dtpFinal->setFocus();
        return;
    }
    stbPainel0->setText(QStringLiteral("Aguarde Pesquisando..."));

    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    const bool hasSupplier = suppliers_->Active() && !suppliers_->IsEmpty();
    const QVariant supplierCode =
        hasSupplier ? suppliers_->FieldByName(QStringLiteral("COD_FORN")).Value() : QVariant();

    // A branch or supplier not chosen is refused by the routine.
    const auto code = [](const QVariant &v) {
        bool ok = false;
        const int c = v.toString().trimmed().toInt(&ok);
        return ok ? std::optional<int>(c) : std::nullopt;
    };
    const db::RowSet rows = SP_ERP_CONS_RECBTO_POR_FORNEC(db_, {.PCOD_EMP = company.companyCode,
                                                                .PCOD_DIV = code(cmbFilial->currentData()),
                                                                .PDT_INI = first,
                                                                .PDT_FIM = last,
                                                                .PCOD_FORN = code(supplierCode)});

    if (rows.isEmpty()) {
        MensagemSistema(
            QStringLiteral("Não existe recebimentos (entradas) para este fornecedor !"),
            QStringLiteral("I"));
    } else {
        RecbtoFornecLabels labels;
        labels.empresa = QStringLiteral(":: ") + company.corporateName + QStringLiteral("::");
        labels.fornecedor = supplierCode.toString() + QLatin1Char('-') + edtFornecedor->text();
        labels.periodo = QStringLiteral("de ") + first.toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral(" até ") + last.toString(QStringLiteral("dd/MM/yyyy"));
        labels.impressao = QDate::currentDate();
        report::ShowPreview(ImprimeRecbtoFornec(rows, labels), RecbtoFornecTitulo(), this);
    }
    stbPainel0->clear();
}

void TfrmRelRecbtoFornec::Ajuda()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::stock
