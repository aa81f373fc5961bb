// The composition window's print actions: the load is saved when it is being composed, then
// printed to the order printer or to the screen.

#include "logistics/ui/frm_composicao.h"

#include "framework/app/impressora_texto.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/raw_print.h"
#include "framework/report/text_preview.h"
#include "framework/report/ui/report_preview.h"
#include "logistics/canhotos_romaneio.h"
#include "logistics/composicao_romaneio.h"
#include "logistics/entrega_sindicato.h"
#include "logistics/impressao_romaneio.h"
#include "logistics/ui/campos_composicao.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

void TfrmComposicao::actImpTelaExecute()
{
    imprimeTela_ = true;
    actImprimirExecute();
}

void TfrmComposicao::actImprimirExecute()
{
    if (!cab_)
        return;
    if (itens_.isEmpty()) {
        imprimeTela_ = false;
        MensagemSistema(u"Não é possível imprimir este Romaneio porque não há ítens a serem"
                        " impressos"_s,
                        u"I"_s);
        return;
    }
    if (incluindo_ || alterando_) {
        // The deliveries are counted when the load is saved, so the field is still empty
        // while it is composed: the stored documents answer for it.
        if (dbeQtdEnt->text().trimmed().toInt() == 0 &&
            QtdEntrega(db_, cab_->codEmp(), cab_->romId()) == 0) {
            imprimeTela_ = false;
            MensagemSistema(u"Não há ítens na Composição do Romaneio a serem impressos"_s, u"I"_s);
            return;
        }
        salvandoImpressao_ = true;
        const bool salvo = SalvarExecute();
        salvandoImpressao_ = false;
        // A save stopped by a check prints nothing.
        if (!salvo) {
            imprimeTela_ = false;
            return;
        }
    }
    if (!ImpRomaneio())
        return;
    if (ConfirmacaoSistema(u"Deseja emitir relação de Canhotos Fiscais?"_s, u"S"_s))
        ImpCanhotos();
}

void TfrmComposicao::ImpCanhotos()
{
    try {
        const int romId = cab_->romId();
        const QList<CanhotoRomaneio> canhotos = ConsultaCanhotos(db_, cab_->codEmp(), romId);
        if (canhotos.isEmpty()) {
            MensagemSistema(mensagemSemCanhotos(romId), u"I"_s);
            return;
        }
        report::ShowPreview(RelacaoCanhotos(canhotos, romId,
                                            CanhotosComPesquisa(db_, cab_->codEmp()),
                                            QDateTime::currentDateTime()),
                            u"Relação de Canhotos Fiscais"_s, this);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

bool TfrmComposicao::ImpRomaneio()
{
    const bool tela = imprimeTela_;
    imprimeTela_ = false;
    if (TipoImpressaoRomaneio(db_, cab_->codEmp()) == u"8"_s) {
        try {
            report::Document d;
            {
                CursorEsperaCompo espera;
                d = RelatorioEntregaSindicato(db_, db::currentCompany(),
                                              dbeRomId->text().trimmed().toInt(),
                                              QDateTime::currentDateTime());
            }
            report::ShowPreview(d, u"Romaneio de Separação"_s, this);
            return true;
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
            return false;
        }
    }
    CabecalhoImpressaoRomaneio c;
    c.romId = dbeRomId->text().trimmed().toInt();
    c.data = cab_->valor(u"DATA"_s).toDate();
    c.veiculo = dblVeiculo->currentText();
    c.placa = dbePlaca->text();
    c.motorista = dblMotorista->currentText();
    c.itinerario = lblItnDes->text();
    c.ajudante = dblAjudante->currentText();
    c.conferente = dbeConferente->text();
    c.datHorSai = dbeDatHorSai->text();
    c.kmIni = dbeKMIni->text();
    c.qtdEnt = dbeQtdEnt->text();
    c.qtdEngSai = dbeQtdEngSai->text();
    try {
        ImpressaoRomaneio out;
        {
            CursorEsperaCompo espera;
            out = logistics::ImpRomaneio(db_, cab_->codEmp(), c, {tela, razaoSocial_ ? 1 : 0});
        }
        if (tela) {
            report::ShowPreview(
                report::TextPreviewDocument(out.tela,
                                            {u":: ERP - Corvane ::"_s, u"Romaneio de Separação "_s,
                                             QDateTime::currentDateTime()}),
                u"Romaneio de Separação"_s, this);
            return true;
        }
        report::sendRaw(out.impressao, report::RawDestination::forPath(app::CaminhoImpressoraTexto(
                                           db_, cab_->codEmp(), usuarioCompo())));
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return false;
    }
}

} // namespace tarvo::logistics
