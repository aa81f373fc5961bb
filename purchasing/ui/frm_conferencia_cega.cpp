#include "purchasing/ui/frm_conferencia_cega.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/previsao_conferencia_compras.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_cons_ped_compras.h"

#include <QAction>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

TfrmConferenciaCega::TfrmConferenciaCega(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db), consulta_(db)
{
    setObjectName(u"frmConferenciaCega"_s);
    setWindowTitle(Caption());
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    mostraConsulta = [](QDialog &consulta) { consulta.exec(); };

    edtCodPed = new QLineEdit(body());
    edtCodPed->setObjectName(u"edtCodPed"_s);
    edtCodPed->setMaximumWidth(110);
    // Digits only; Backspace still edits.
    edtCodPed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtCodPed));
    btnPesquisa = new QToolButton(body());
    btnPesquisa->setObjectName(u"btnPesquisa"_s);
    btnPesquisa->setDefaultAction(actPesquisar);
    actPesquisar->setText(u"..."_s);
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtCodPed);
    linha->addWidget(btnPesquisa);
    linha->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(u"Núm.Pedido"_s, linha);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addStretch(1);

    connect(edtCodPed, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodPedExit(); }); });
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
}

QString TfrmConferenciaCega::Caption()
{
    return u":: Conferência Cega ::"_s;
}

void TfrmConferenciaCega::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(u"UR_rptrelConferenciaCega"_s);
    if (!event->spontaneous())
        FormShow();
}

void TfrmConferenciaCega::FormShow()
{
    edtCodPed->setFocus();
}

bool TfrmConferenciaCega::VerificaPedidoCancelado()
{
    const QString numero = edtCodPed->text().trimmed();
    if (numero.isEmpty() || !PedidoCompraCancelado(db_, db::currentCompany(), numero.toInt()))
        return false;
    MensagemSistema(u"Não é possível selecionar/imprimir um pedido de compra cancelado!"_s, u"I"_s);
    edtCodPed->setFocus();
    return true;
}

void TfrmConferenciaCega::edtCodPedExit()
{
    if (edtCodPed->text().trimmed().isEmpty())
        actPesquisarExecute();
    else
        VerificaPedidoCancelado();
}

void TfrmConferenciaCega::actPesquisarExecute()
{
    {
        TfrmConsPedCompras consulta(db_, consulta_, this);
        consulta.MostraCancelados = u"N"_s;
        consulta.MostraFinalizados = u"N"_s;
        mostraConsulta(consulta);
        if (consulta_.Active() && !consulta_.IsEmpty())
            edtCodPed->setText(consulta_.FieldByName(u"COD_PED"_s).AsString());
    }
    consulta_.Close();
    if (edtCodPed->text().trimmed().isEmpty())
        edtCodPed->setFocus();
}

bool TfrmConferenciaCega::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([this, &impresso] { impresso = Imprime(true).has_value(); });
    return impresso;
}

std::optional<report::Document> TfrmConferenciaCega::Imprime(bool preview)
{
    if (!TfrmTempRel::actImprimirExecute())
        return std::nullopt;
    const EsperaRelatorio espera(stbPainel0);
    if (edtCodPed->text().trimmed().isEmpty()) {
        MensagemSistema(u"Seleciona um pedido de compras para fazer a impressão!"_s, u"I"_s);
        edtCodPed->setFocus();
        return std::nullopt;
    }
    if (VerificaPedidoCancelado())
        return std::nullopt;
    const db::RowSet rows =
        SP_ERP_CONFERENCIA_CEGA_PED_COMPRA(db_, db::currentCompany(), edtCodPed->text().toInt());
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::Document documento =
        ImprimeConferenciaCega(rows, empresa.corporateName, db_.serverDateTime());
    if (preview)
        report::ShowPreview(documento, Caption(), this);
    return documento;
}

} // namespace tarvo::purchasing
