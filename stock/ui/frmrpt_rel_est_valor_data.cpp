#include "stock/ui/frmrpt_rel_est_valor_data.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/valued_stock_at_date.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

const QString kUnit = QStringLiteral("ur_rptrelEstValorData");

} // namespace

TfrmrptrelEstValorData::TfrmrptrelEstValorData(db::Database &db, QWidget *parent)
    : TfrmRelEstoqueAgrupado(db, parent)
{
    setObjectName(QStringLiteral("frmrptrelEstValorData"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    filtros()->insertWidget(2, new QLabel(QStringLiteral("Posição em: "), body()));
    wwdtpData = new QDateEdit(body());
    wwdtpData->setObjectName(QStringLiteral("wwdtpData"));
    wwdtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    wwdtpData->setCalendarPopup(true);
    filtros()->insertWidget(3, wwdtpData);
    wwrdgSit = grupoOpcoes(
        QStringLiteral("Situação"), QStringLiteral("wwrdgSit"),
        {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Ambos")}, sit_);
    wwrdgCusto =
        grupoOpcoes(QStringLiteral("Custo"), QStringLiteral("wwrdgCusto"),
                    {QStringLiteral("Cadastro Produto"), QStringLiteral("Custo Médio")}, custo_);
    filtros()->addWidget(wwrdgSit);
    filtros()->addWidget(wwrdgCusto);
    ui::registraInstanciaUnica(QStringLiteral("TfrmrptrelEstValorData"), this);
}

TfrmrptrelEstValorData::~TfrmrptrelEstValorData()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmrptrelEstValorData"), this);
}

QString TfrmrptrelEstValorData::Caption()
{
    return QStringLiteral(":: Estoque Valorizado ::");
}

TfrmrptrelEstValorData *TfrmrptrelEstValorData::instance()
{
    return ui::instanciaUnica<TfrmrptrelEstValorData>(QStringLiteral("TfrmrptrelEstValorData"));
}

void TfrmrptrelEstValorData::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmrptrelEstValorData::FormShow()
{
    PreencheFiliais(false);
    cbbFilial->setFocus();
    rdbClasse->setChecked(true);
    sit_->button(2)->setChecked(true);
    custo_->button(0)->setChecked(true);
    wwdtpData->setDate(db_.serverDateTime().date());
}

bool TfrmrptrelEstValorData::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(QStringLiteral("Aguarde..."));
    bool printed = false;
    ui::guarded([&] {
        QString lista;
        if (!MontaListaGrupos(lista))
            return;
        FiltroEstoqueValorData filtro;
        filtro.empresa = db::currentCompany();
        filtro.filial = filialSelecionada();
        filtro.ordem = ordem();
        filtro.grupos = lista;
        filtro.situacao = qMax(0, sit_->checkedId());
        filtro.data = wwdtpData->date();
        filtro.custo = qMax(0, custo_->checkedId());
        const db::RowSet rows = consulta(db_, ArgumentosEstoqueValorData(filtro));
        CabecalhoEstoqueValorData cabecalho;
        cabecalho.ordem = filtro.ordem;
        cabecalho.filial = cbbFilial->currentText();
        cabecalho.situacao = sit_->checkedButton()->text();
        cabecalho.data = filtro.data;
        cabecalho.custo = custo_->checkedButton()->text();
        cabecalho.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeEstoqueValorData(rows, cabecalho), Caption(), this);
        printed = true;
    });
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(QStringLiteral("Impressão Concluída!"));
    return printed;
}

} // namespace tarvo::stock
