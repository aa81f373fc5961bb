#include "stock/ui/frm_acompanhamento_validade.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

const QString kUnit = QStringLiteral("UR_rptrelAcompanhamentoValidade");

} // namespace

TfrmAcompanhamentoValidade::TfrmAcompanhamentoValidade(db::Database &db, QWidget *parent)
    : TfrmRelEstoqueAgrupado(db, parent)
{
    setObjectName(QStringLiteral("frmAcompanhamentoValidade"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    auto *days = new QHBoxLayout;
    days->addWidget(new QLabel(QStringLiteral("A vencer nos próximos"), body()));
    edtDias = new QLineEdit(body());
    edtDias->setObjectName(QStringLiteral("edtDias"));
    // Only whole numbers of days can be typed.
    edtDias->setValidator(new QIntValidator(0, 99999, edtDias));
    days->addWidget(edtDias);
    days->addWidget(new QLabel(QStringLiteral("dias"), body()));
    filtros()->addLayout(days);
    rdgSituacao = grupoOpcoes(QStringLiteral("Situação"), QStringLiteral("rdgSituacao"),
                              {QStringLiteral("Todos"), QStringLiteral("Apenas Ativos")}, sit_);
    rdgEstoque =
        grupoOpcoes(QStringLiteral("Estoque"), QStringLiteral("rdgEstoque"),
                    {QStringLiteral("Todos"), QStringLiteral("Apenas Com Estoque")}, estoque_);
    filtros()->addWidget(rdgSituacao);
    filtros()->addWidget(rdgEstoque);
    connect(sit_, &QButtonGroup::idClicked, this, [this] { wwrdgOrdemClick(); });
    connect(estoque_, &QButtonGroup::idClicked, this, [this] { wwrdgOrdemClick(); });
    ui::registraInstanciaUnica(QStringLiteral("TfrmAcompanhamentoValidade"), this);
}

TfrmAcompanhamentoValidade::~TfrmAcompanhamentoValidade()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAcompanhamentoValidade"), this);
}

QString TfrmAcompanhamentoValidade::Caption()
{
    return QStringLiteral(":: Acompanhamento de Validade ::");
}

TfrmAcompanhamentoValidade *TfrmAcompanhamentoValidade::instance()
{
    return ui::instanciaUnica<TfrmAcompanhamentoValidade>(
        QStringLiteral("TfrmAcompanhamentoValidade"));
}

void TfrmAcompanhamentoValidade::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmAcompanhamentoValidade::FormShow()
{
    PreencheFiliais(true);
    cbbFilial->setFocus();
    rdbClasse->setChecked(true);
    sit_->button(0)->setChecked(true);
    estoque_->button(0)->setChecked(true);
    edtDias->clear();
}

bool TfrmAcompanhamentoValidade::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool wholeNumber = false;
    const int dias = edtDias->text().trimmed().toInt(&wholeNumber);
    if (!wholeNumber || dias < 0) {
        MensagemSistema(QStringLiteral("Selecione a quantidade de dias para consulta!"),
                        QStringLiteral("I"));
        edtDias->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(QStringLiteral("Aguarde..."));
    bool printed = false;
    ui::guarded([&] {
        QString lista;
        if (!MontaListaGrupos(lista))
            return;
        FiltroAcompanhamentoValidade filtro;
        filtro.empresa = db::currentCompany();
        filtro.filial = filialSelecionada();
        filtro.ordem = ordem();
        filtro.grupos = lista;
        filtro.dias = dias;
        filtro.prodSit = sit_->checkedId() == 1 ? 1 : 0;
        filtro.prodEstoque = estoque_->checkedId() == 1 ? 1 : 0;
        const db::RowSet rows = consulta(db_, filtro);
        CabecalhoAcompanhamentoValidade cabecalho;
        cabecalho.ordem = filtro.ordem;
        cabecalho.filial = cbbFilial->currentText();
        cabecalho.dias = dias;
        cabecalho.situacao = sit_->checkedButton()->text();
        cabecalho.estoque = estoque_->checkedButton()->text();
        cabecalho.mostraFilial = filtro.filial == 0;
        cabecalho.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeAcompanhamentoValidade(rows, cabecalho),
                            QStringLiteral("Acompanhamento de Validade"), this);
        printed = true;
    });
    QApplication::restoreOverrideCursor();
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::stock
