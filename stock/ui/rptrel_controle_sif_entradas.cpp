#include "stock/ui/rptrel_controle_sif_entradas.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolButton>

namespace tarvo::stock {

TrptrelControleSIFEntradas::TrptrelControleSIFEntradas(db::Database &db, QWidget *parent)
    : TrptrelControleSIF(db, true, parent)
{
    setObjectName(QStringLiteral("rptrelControleSIFEntradas"));
    setWindowTitle(Caption());
    edtCodForn = new QLineEdit(body());
    edtCodForn->setObjectName(QStringLiteral("edtCodForn"));
    edtCodForn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}")), edtCodForn));
    edtCodForn->installEventFilter(this);
    edtFantasia = new QLineEdit(body());
    edtFantasia->setObjectName(QStringLiteral("edtFantasia"));
    edtFantasia->setReadOnly(true);
    btnPesquisar = new QToolButton(body());
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setDefaultAction(actPesquisar);
    actPesquisar->setText(QStringLiteral("..."));
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    auto *fornecedor = new QHBoxLayout;
    fornecedor->addWidget(edtCodForn);
    fornecedor->addWidget(btnPesquisar);
    fornecedor->addWidget(edtFantasia, 1);
    filtros_->addRow(QStringLiteral("Fornecedor"), fornecedor);
    ui::registraInstanciaUnica(QStringLiteral("TrptrelControleSIFEntradas"), this);
}

TrptrelControleSIFEntradas::~TrptrelControleSIFEntradas()
{
    ui::retiraInstanciaUnica(QStringLiteral("TrptrelControleSIFEntradas"), this);
}

QString TrptrelControleSIFEntradas::Caption()
{
    return QStringLiteral(":: Controle SIF/SISP - Entradas ::");
}

TrptrelControleSIFEntradas *TrptrelControleSIFEntradas::instance()
{
    return ui::instanciaUnica<TrptrelControleSIFEntradas>(
        QStringLiteral("TrptrelControleSIFEntradas"));
}

bool TrptrelControleSIFEntradas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodForn) {
        if (event->type() == QEvent::FocusOut)
            ui::guarded([this] { edtCodFornExit(); });
        else if (event->type() == QEvent::MouseButtonPress)
            ui::guarded([this] { edtCodFornClick(); });
    }
    return TrptrelControleSIF::eventFilter(watched, event);
}

bool TrptrelControleSIFEntradas::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return TrptrelControleSIF::event(event);
}

void TrptrelControleSIFEntradas::actPesquisarExecute()
{
    if (abrePesquisaFornecedor) {
        abrePesquisaFornecedor();
        return;
    }
    if (!suppliers_) {
        suppliers_ = std::make_unique<db::Dataset>(&db_, db::Dataset::Kind::Client);
        suppliers_->setSql(
            QStringLiteral("SELECT COD_FORN, FANTASIA FROM TFORNECEDOR WHERE COD_EMP = :PCOD_EMP"
                           " ORDER BY COD_FORN"));
    }
    suppliers_->ParamByName(QStringLiteral("PCOD_EMP")).SetAsInteger(db::currentCompany());
    if (!suppliers_->Active())
        suppliers_->Open();
    auto *lookup = new TF_consForn(*suppliers_, this);
    lookup->setWindowFlag(Qt::Window);
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    connect(lookup, &QDialog::finished, this, [this] {
        if (suppliers_->Active() && !suppliers_->IsEmpty())
            fornecedorEscolhido(
                suppliers_->FieldByName(QStringLiteral("COD_FORN")).Value().toInt(),
                suppliers_->FieldByName(QStringLiteral("FANTASIA")).Value().toString());
    });
    lookup->move(10, 0);
    lookup->show();
}

void TrptrelControleSIFEntradas::fornecedorEscolhido(int codigo, const QString &fantasia)
{
    escolhido_ = true;
    codigoEscolhido_ = codigo;
    fantasiaEscolhida_ = fantasia;
}

void TrptrelControleSIFEntradas::FormActivate()
{
    if (!escolhido_)
        return;
    escolhido_ = false;
    edtCodForn->setText(QString::number(codigoEscolhido_));
    edtFantasia->setText(fantasiaEscolhida_);
}

bool TrptrelControleSIFEntradas::edtCodFornExit()
{
    const QString code = edtCodForn->text().trimmed();
    if (code.isEmpty())
        return true;
    const std::optional<QString> fantasia =
        app::FantasiaFornecedor(db_, db::currentCompany(), code.toInt());
    if (!fantasia) {
        MensagemSistema(QStringLiteral("Fornecedor não cadastrado"), QStringLiteral("I"));
        edtFantasia->clear();
        edtCodForn->setFocus();
        return false;
    }
    edtFantasia->setText(*fantasia);
    return true;
}

void TrptrelControleSIFEntradas::edtCodFornClick()
{
    if (edtFantasia->text().isEmpty())
        return;
    edtCodForn->clear();
    edtFantasia->clear();
}

int TrptrelControleSIFEntradas::codigoFornecedor() const
{
    return edtCodForn->text().trimmed().toInt();
}

QString TrptrelControleSIFEntradas::fornecedorCabecalho(bool sintetico) const
{
    const QString code = edtCodForn->text().trimmed();
    if (code.isEmpty())
        return sintetico ? QStringLiteral("TODOS") : QStringLiteral("0 - TODOS");
    return code + QStringLiteral(" - ") + edtFantasia->text();
}

void TrptrelControleSIFEntradas::preencheTitulos(SifLayout layout, SifReportLabels &labels) const
{
    labels.titulo = layout == SifLayout::Sintetico
                        ? QStringLiteral("Controle SIF - Entradas - Sintético")
                        : QStringLiteral("Controle SIF - Entradas");
}

QString TrptrelControleSIFEntradas::unitName() const
{
    return QStringLiteral("UR_rptrelControleSIFEntradas");
}

} // namespace tarvo::stock
