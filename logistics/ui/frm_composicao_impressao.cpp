// The composition window's print actions: the load is saved when it is being composed, then
// printed to the order printer or to the screen.

#include "logistics/ui/frm_composicao.h"

#include "framework/app/impressora_texto.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/raw_print.h"
#include "framework/report/text_preview.h"
#include "framework/report/ui/report_preview.h"
#include "logistics/canhotos_romaneio.h"
#include "logistics/composicao_romaneio.h"
#include "logistics/entrega_sindicato.h"
#include "logistics/impressao_romaneio.h"
#include "logistics/registro_entrega.h"
#include "logistics/ui/frm_emi_bol_por_rom_id.h"
#include "logistics/ui/campos_composicao.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The busy cursor and "Aguarde a impressão" while a print is made; both cleared after it.
struct AguardaImpressao {
    explicit AguardaImpressao(QStatusBar *barra) : barra_(barra)
    {
        barra_->showMessage(u"Aguarde a impressão"_s);
        barra_->repaint();
    }
    ~AguardaImpressao() { barra_->clearMessage(); }
    AguardaImpressao(const AguardaImpressao &) = delete;
    AguardaImpressao &operator=(const AguardaImpressao &) = delete;

private:
    CursorEsperaCompo cursor_;
    QStatusBar *barra_;
};

} // namespace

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
    if (ExisteLayoutRegistroEntrega(db_, cab_->codEmp()) &&
        ConfirmacaoSistema(u"Deseja emitir o Registro de Entregas?"_s, u"S"_s))
        ImpRegistroEntrega();
    if (ConfirmacaoSistema(u"Deseja emitir relação de Canhotos Fiscais?"_s, u"S"_s))
        ImpCanhotos();
    if (db_.scalar(u"SELECT ROM_BOL_IMP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {cab_->codEmp()})
            .toString()
            .trimmed() == u"S"_s)
        AbreBoletosRomaneio();
}

void TfrmComposicao::ImpRegistroEntrega()
{
    try {
        QList<RegistroEntregaImpresso> folhas;
        {
            AguardaImpressao espera(StatusBar1);
            folhas = logistics::ImpRegistroEntrega(db_, cab_->codEmp(), cab_->romId(),
                                                   db::currentNickname(),
                                                   db::DataHoraServidor(db_));
        }
        for (const RegistroEntregaImpresso &f : std::as_const(folhas))
            report::ShowPreview(f.documento, u"Registro de Entregas"_s, this);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

void TfrmComposicao::AbreBoletosRomaneio()
{
    TfrmEmiBolPorRomID boletos(db_, this);
    boletos.edtRomID->setText(QString::number(cab_->romId()));
    executaModalCompo(boletos);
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
                AguardaImpressao espera(StatusBar1);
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
            AguardaImpressao espera(StatusBar1);
            out = logistics::ImpRomaneio(db_, cab_->codEmp(), c, {tela, razaoSocial_ ? 1 : 0});
        }
        if (tela) {
            report::ShowPreview(
                report::TextPreviewDocument(out.tela,
                                            {u":: ERP - Tarvo ::"_s, u"Romaneio de Separação "_s,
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
