/*
 * Makes the collection windows creatable by class name and plugs boleto work into the receivables
 * windows. registerCollectionWindows fills the form registry and ends with
 * instalaBoletoNosTitulos, which hands two receivables window classes the functions they call
 * back. Those functions get the database, and where needed the collection module, from their
 * caller, so this code keeps no state of its own. The receivables side reaches boleto issue and
 * cancellation through the installed functions, which have to be in place before its windows use
 * them.
 */
#include "collection/ui/collection_windows.h"

#include "collection/emissao_boleto.h"
#include "collection/tdm_cobranca.h"
#include "collection/ui/frm_assistente_config_carteira_cobranca.h"
#include "collection/ui/frm_bol_seg_via.h"
#include "collection/ui/frm_canc_boleto.h"
#include "collection/ui/frm_cap_liq_bol.h"
#include "collection/ui/frm_emi_boleto.h"
#include "collection/ui/frm_ger_cob_escr.h"
#include "collection/ui/frm_parametros_boleto.h"
#include "collection/ui/frm_reimp_boleto.h"
#include "collection/ui/frm_tit_det_cob.h"
#include "framework/db/dataset.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "receivables/tdm_crp.h"
#include "receivables/ui/tf_bxcrp.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;
using receivables::LinhaTituloCliente;

// The instalment's boleto on that bank and wallet, through the collection module given or one
// of its own.
void emiteBoletoDoTitulo(db::Database &db, TdmCobranca *dado, int empresa,
                         const LinhaTituloCliente &linha, const QString &banco,
                         const QString &carteira)
{
    // Stays empty when the caller lends its module. Otherwise it owns the one made here, which has
    // to outlive the issue below because cobranca is a reference to it.
    std::unique_ptr<TdmCobranca> propria;
    if (!dado)
        propria = std::make_unique<TdmCobranca>(db);
    TdmCobranca &cobranca = dado ? *dado : *propria;
    receivables::Tdm_crp crp(db);
    db::Dataset filiais(db);
    filiais.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ?"_s);
    filiais.setParams({empresa});
    filiais.Open();
    receivables::EmissaoBoletos(cobranca, crp, filiais, empresa)
        .ImprimirBoletoPorTitulo(linha.codDiv, linha.titulo, linha.tipo, linha.parcela,
                                 linha.serie, banco, carteira);
}

// The open boleto cancellation window or a new one, on the boleto, as a modal window of its
// own in the middle of the screen; its lookup messages come before it shows.
void abreCancelamentoBoleto(db::Database &db, const QString &seuNumero)
{
    auto *janela = ui::instanciaUnica<receivables::TfrmCancBoleto>(u"TfrmCancBoleto"_s);
    if (!janela)
        janela = new receivables::TfrmCancBoleto(db);
    janela->edtBolID->setText(seuNumero);
    // Setting the text from code moves no focus, so the exit handler is called by hand, as if the
    // user had typed the number and left the field.
    janela->edtBolIDExit();
    // Giving a widget a new parent hides it, so show() has to come after this, for a window that
    // was already open too.
    janela->setParent(nullptr, Qt::Window);
    janela->setWindowModality(Qt::ApplicationModal);
    // With no screen known the window keeps the position it has.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    janela->show();
}

} // namespace

void instalaBoletoNosTitulos()
{
    receivables::BoletoDoTitulo acoes;
    acoes.segundaVia = &receivables::TfrmBolSegVia::Abre;
    acoes.emite = &emiteBoletoDoTitulo;
    // The window is returned without a call to show(); that is left to the caller.
    acoes.detalhes = [](db::Database &db, TdmCobranca *cobranca, const LinhaTituloCliente &linha,
                        int codCli, const QString &nome, QWidget *parent) -> QWidget * {
        return new receivables::TfrmTitDetCob(db, cobranca, linha, codCli, nome, parent);
    };
    receivables::TF_tituloscli::DefineBoletoDoTitulo(std::move(acoes));
    receivables::TF_bxcrp::DefineAbreCancelamentoBoleto(&abreCancelamentoBoleto);
}

void registerCollectionWindows()
{
    registerFormClass<TfrmParametrosBoleto>(QStringLiteral("TfrmParametrosBoleto"));
    registerFormClass<TfrmGerCobEscr>(QStringLiteral("TfrmGerCobEscr"));
    // The menu opens a new one; the settlement checks take the open one (it registers itself).
    registerFormClass<receivables::TfrmCancBoleto>(QStringLiteral("TfrmCancBoleto"));
    registerFormClass<receivables::TfrmEmiBoleto>(QStringLiteral("TfrmEmiBoleto"));
    registerFormClass<receivables::TfrmCapLiqBol>(QStringLiteral("TfrmCapLiqBol"));
    registerFormClass<receivables::TfrmReimpBoleto>(QStringLiteral("TfrmReimpBoleto"));
    registerFormClass<receivables::TfrmAssistenteConfigCarteiraCobranca>(
        QStringLiteral("TfrmAssistenteConfigCarteiraCobranca"));
    instalaBoletoNosTitulos();
}

} // namespace tarvo::collection
