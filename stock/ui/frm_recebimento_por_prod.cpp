#include "stock/ui/frm_recebimento_por_prod.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/entry_reports.h"
#include "stock/receipt_by_product_report.h"
#include "stock/ui/f_cons_forn.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

TfrmRecebimentoPorProd::LookupRunner &lookupRunner()
{
    static TfrmRecebimentoPorProd::LookupRunner runner;
    return runner;
}

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

} // namespace

TfrmRecebimentoPorProd::TfrmRecebimentoPorProd(db::Database &db, db::Dataset *suppliers,
                                               QWidget *parent)
    : TfrmTempRel(parent), db_(db), suppliers_(suppliers)
{
    setObjectName(QStringLiteral("frmRecebimentoPorProd"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // The window's own period replaces the template's.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    if (!suppliers_) {
        ownSuppliers_ = std::make_unique<db::Dataset>(&db_, db::Dataset::Kind::Client);
        app::PreparaListaFornecedores(*ownSuppliers_, db::currentCompany());
        suppliers_ = ownSuppliers_.get();
    }

    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    auto *periodo = new QGroupBox(QStringLiteral("Período"), body());
    wwdtpIni = dateEdit(periodo, QStringLiteral("wwdtpIni"));
    wwdtpFim = dateEdit(periodo, QStringLiteral("wwdtpFim"));
    auto *periodoRow = new QHBoxLayout(periodo);
    periodoRow->addWidget(new QLabel(QStringLiteral("De"), periodo));
    periodoRow->addWidget(wwdtpIni);
    periodoRow->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    periodoRow->addWidget(wwdtpFim);

    auto *fornecedor = new QGroupBox(QStringLiteral("Fornecedor"), body());
    edtCodForn = new QLineEdit(fornecedor);
    edtCodForn->setObjectName(QStringLiteral("edtCodForn"));
    edtCodForn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtCodForn));
    edtCodForn->setMaximumWidth(80);
    btnPesqForn = new QToolButton(fornecedor);
    btnPesqForn->setObjectName(QStringLiteral("btnPesqForn"));
    btnPesqForn->setText(QStringLiteral("..."));
    edtNomeForn = new QLineEdit(fornecedor);
    edtNomeForn->setObjectName(QStringLiteral("edtNomeForn"));
    edtNomeForn->setReadOnly(true);
    auto *fornecedorRow = new QHBoxLayout(fornecedor);
    fornecedorRow->addWidget(edtCodForn);
    fornecedorRow->addWidget(btnPesqForn);
    fornecedorRow->addWidget(edtNomeForn, 1);

    auto *destacar = new QGroupBox(QStringLiteral("Destacar"), body());
    rdgDestacar = new QButtonGroup(this);
    rbSetor = new QRadioButton(QStringLiteral("Setor de Estoque"), destacar);
    rbSetor->setObjectName(QStringLiteral("rbSetor"));
    rbValores = new QRadioButton(QStringLiteral("Valores Comerciais"), destacar);
    rbValores->setObjectName(QStringLiteral("rbValores"));
    rdgDestacar->addButton(rbSetor, 0);
    rdgDestacar->addButton(rbValores, 1);
    rbSetor->setChecked(true);
    auto *destacarRow = new QHBoxLayout(destacar);
    destacarRow->addWidget(rbSetor);
    destacarRow->addWidget(rbValores);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(periodo);
    layout->addWidget(fornecedor);
    layout->addWidget(destacar);
    layout->addStretch();

    connect(btnPesqForn, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqFornClick(); }); });
    connect(edtCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodFornExit(); }); });

    ui::guarded([this] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        tipoExibicao_ = db_.scalar(QStringLiteral("SELECT TIPO_EXIBICAO FROM TUSUARIOS"
                                                  " WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                                   {db::currentCompany(), user.userCode})
                            .toInt();
    });
    ui::registraInstanciaUnica(QStringLiteral("TfrmRecebimentoPorProd"), this);
}

TfrmRecebimentoPorProd::~TfrmRecebimentoPorProd()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmRecebimentoPorProd"), this);
}

QString TfrmRecebimentoPorProd::Caption()
{
    return QStringLiteral(":: Recebimento por Produto ::");
}

TfrmRecebimentoPorProd *TfrmRecebimentoPorProd::instance()
{
    return ui::instanciaUnica<TfrmRecebimentoPorProd>(QStringLiteral("TfrmRecebimentoPorProd"));
}

void TfrmRecebimentoPorProd::setLookupRunner(LookupRunner runner)
{
    lookupRunner() = std::move(runner);
}

void TfrmRecebimentoPorProd::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(QStringLiteral("UR_rptrelRecebimentoPorProd"));
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TfrmRecebimentoPorProd::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    wwdtpIni->setDate(QDate::currentDate());
    wwdtpFim->setDate(QDate::currentDate());
}

void TfrmRecebimentoPorProd::btnPesqFornClick()
{
    if (!suppliers_->Active())
        suppliers_->Open();
    TF_consForn lookup(*suppliers_, this);
    if (lookupRunner())
        lookupRunner()(lookup);
    else
        lookup.exec();
    if (!suppliers_->Active() || suppliers_->IsEmpty()) {
        edtCodForn->clear();
        edtNomeForn->clear();
        return;
    }
    edtCodForn->setText(suppliers_->FieldByName(QStringLiteral("COD_FORN")).AsString());
    edtNomeForn->setText(nomeFornecedorExibicao(
        tipoExibicao_, suppliers_->FieldByName(QStringLiteral("FANTASIA")).AsString().trimmed(),
        suppliers_->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString().trimmed(),
        edtNomeForn->text()));
}

void TfrmRecebimentoPorProd::edtCodFornExit()
{
    const QString code = edtCodForn->text().trimmed();
    if (code.isEmpty()) {
        edtNomeForn->clear();
        return;
    }
    const std::optional<app::NomesCadastro> nomes =
        app::NomesFornecedor(db_, db::currentCompany(), code.toLongLong());
    if (!nomes) {
        MensagemSistema(QStringLiteral("Fornecedor não cadastrado"), QStringLiteral("I"));
        edtCodForn->setFocus();
        return;
    }
    edtNomeForn->setText(nomeFornecedorExibicao(tipoExibicao_, nomes->fantasia.trimmed(),
                                                nomes->razaoSocial.trimmed(), edtNomeForn->text()));
}

bool TfrmRecebimentoPorProd::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    ui::guarded([&] {
        const QDate first = wwdtpIni->date();
        const QDate last = wwdtpFim->date();
        if (last < first) {
            stbPainel0->clear();
            MensagemSistema(QStringLiteral("Data inicial maior que a final!"), QStringLiteral("I"));
            wwdtpFim->setFocus();
            return;
        }
        bool ok = false;
        int supplier = edtCodForn->text().trimmed().toInt(&ok);
        if (!ok)
            supplier = 0;
        const db::RowSet rows =
            PRC_ERP_CONS_CEMOVIM_RECEB_POR_PROD(
                db_, {.PCOD_EMP = db::currentCompany(),
                      .PDT_INI = first,
                      .PDT_FIM = last,
                      .PCOD_DIV = codigoItemCombo(cbbFilial->currentText()),
                      .PCOD_FORN = supplier})
                .rows;
        if (rows.isEmpty()) {
            MensagemSistema(QStringLiteral("Não existem dados a serem impressos!"),
                            QStringLiteral("I"));
            return;
        }
        RecebimentoPorProdLabels labels;
        labels.filial = cbbFilial->currentText();
        labels.inicial = first;
        labels.final_ = last;
        labels.valoresComerciais = rdgDestacar->checkedId() == 1;
        labels.tipoExibicao = tipoExibicao_;
        labels.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeRecebimentoPorProd(rows, labels), Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    repaint();
    return printed;
}

} // namespace tarvo::stock
