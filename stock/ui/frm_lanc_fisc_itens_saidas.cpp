// The item fiscal detail's behaviour: showing, the exits of its rates, bases and CST lists,
// the fiscal observation (C195), the book adjustment (C197) and "Salvar".

#include "stock/ui/frm_lanc_fisc_itens.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/ui/dataset_editor_binder.h"
#include "receipt/entrada/detalhe_fiscal_item.h"
#include "stock/tdm_est.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::stock {

// Prepares the window in a fixed order: the observation row is opened before its editors load,
// empty declarant codes are filled before the item's editors reload, and the groups are shown or
// hidden from the resulting values. Focus goes last, to the original quantity or the ICMS rate,
// according to the parameter.
void TfrmLancFiscItens::FormShow()
{
    const bool editando = editandoItem();
    if (editando)
        abreObs();
    binderObs_->load();
    HabilitaValorIPI();
    // The declarant's view starts as the item's own codes.
    const std::pair<const char *, const char *> declarantes[] = {
        {"CST_ICMS_ENFDECLARANTE", "CST"}, {"CST_IPI_ENFDECLARANTE", "CST_IPI"}};
    for (const auto &[declarante, proprio] : declarantes) {
        // A declarant code already present is never overwritten, and an item without its own code
        // has nothing to offer. For example, CST 010 with an empty declarant field gives 010
        // there.
        if (!textoItem(declarante).isEmpty() || textoItem(proprio).isEmpty())
            continue;
        if (editando && contexto_.movimentoEditando) {
            defineItem(declarante, textoItem(proprio));
        } else if (auto *lista = qobject_cast<QComboBox *>(
                       binderItem_->editor(QString::fromLatin1(declarante)))) {
            // While browsing, only the list is moved to the item's code and the field is left
            // alone. A code missing from the list gives index -1, which shows no selection.
            lista->setCurrentIndex(lista->findData(textoItem(proprio)));
        }
    }
    if (editando && contexto_.movimentoEditando)
        binderItem_->load();
    grpObsFiscais->setVisible(numeroObs("BC_ST") > 0 || numeroObs("VL_ST") > 0 ||
                              numeroObs("VL_IPI") > 0);
    // IPI by rate or, with a taxable-quantity factor, by unit amount.
    const bool pauta = modoPauta();
    lblAliqIPI->setText(pauta ? QStringLiteral("Pauta") : QStringLiteral("Alíquota"));
    dbeAliqIPI->setVisible(!pauta);
    dbeVlrPautaIPI->setVisible(pauta);
    lblBCIPI->setText(pauta ? QStringLiteral("Qtd.Trib.IPI") : QStringLiteral("Base de Cálculo"));
    dbeBCIPI->setVisible(!pauta);
    dbeQtdTrib->setVisible(pauta);
    ExibeAjustesFiscais();
    ExibeICMSSTDigitado();
    cxbtnLogEDI->setVisible(!textoItem("LOG_EDI").isEmpty());
    if (contexto_.habCamposOrigNf.trimmed() == QLatin1String("S")) {
        dbeQtdOrig->setFocus();
    } else {
        dbeAliqIcms->setFocus();
        dbeAliqIcms->selectAll();
    }
}

// Outside a fiscal note being edited it closes without checks. Otherwise it checks the item,
// writes it back, refreshes the observation and then validates the adjustment; a refusal at either
// check keeps the window open. The result is that of close(), so a close event that is ignored
// also returns false.
bool TfrmLancFiscItens::tlbFecharClick()
{
    if (!contexto_.notaFiscal || !contexto_.movimentoEditando || !editandoItem())
        return close();
    receipt::ItemFiscalDetalhe i =
        receipt::LeDetalheFiscal(est_.tbmvitem, contexto_.ipiNaBasePisCofins);
    const std::optional<receipt::RecusaDetalhe> r = receipt::ConfereDetalheFiscal(
        est_.Connection(), i, textoItem("CFOP_NFE"), contexto_.cfopCabecalho);
    // The codes mapped and the figures worked out stay, refused or not.
    receipt::GravaDetalheFiscal(i, est_.tbmvitem);
    // The fields were changed behind the editors, so they are reloaded, and the IPI value's lock
    // is worked out again because the item's CST may have changed.
    binderItem_->load();
    HabilitaValorIPI();
    if (r) {
        recusa(r->mensagem, binderItem_->editor(r->foco), r->tipo);
        return false;
    }
    ConfereCSTDeclarante();
    if (receipt::AjustesFiscaisAplicaveis(contexto_.habCreditoIcmsSN, contexto_.ufFilial) &&
        !ValidaAjustesFiscais())
        return false;
    return close();
}

// ---------------------------------------------------------------- rates and bases

void TfrmLancFiscItens::dbeAliqIPIExit()
{
    // Rate and base have separate rules, so each field's exit applies its own to the item; PIS and
    // COFINS below follow the same pairing.
    aplicaRegra(receipt::CalculaIPIDetalhe);
}

void TfrmLancFiscItens::dbeBCIPIExit()
{
    aplicaRegra(receipt::CalculaBaseIPIDetalhe);
}

void TfrmLancFiscItens::dbeAliqPISExit()
{
    aplicaRegra(receipt::CalculaPISDetalhe);
}

void TfrmLancFiscItens::dbeBCPISExit()
{
    aplicaRegra(receipt::CalculaBasePISDetalhe);
}

void TfrmLancFiscItens::dbeAliqCOFINSExit()
{
    aplicaRegra(receipt::CalculaCOFINSDetalhe);
}

void TfrmLancFiscItens::dbeBCCOFINSExit()
{
    aplicaRegra(receipt::CalculaBaseCOFINSDetalhe);
}

void TfrmLancFiscItens::dbeVlr_BCFCPExit()
{
    aplicaRegra(receipt::CalculaFCPDetalhe);
}

void TfrmLancFiscItens::dbeVlr_BCFCPSTExit()
{
    aplicaRegra(receipt::CalculaFCPSTDetalhe);
}

void TfrmLancFiscItens::dbeAliqIcmsExit()
{
    // The ICMS rate is one of the two item values that decide whether the adjustment group shows,
    // the other being the CST, so both exits refresh it.
    ExibeAjustesFiscais();
}

void TfrmLancFiscItens::HabilitaValorIPI()
{
    // The IPI value is keyed by hand only under CST 49 and 99.
    const bool digitado = receipt::IPIDigitado(textoItem("CST_IPI"));
    // The lock stops changes, the focus policy keeps Tab and clicks off the field, and the grey
    // shows why. All three are set in both directions, so a change of CST undoes them.
    binderItem_->setLocked(QStringLiteral("VLR_IPI"), !digitado);
    dbeVlrIPI->setFocusPolicy(digitado ? Qt::StrongFocus : Qt::NoFocus);
    dbeVlrIPI->setStyleSheet(digitado ? QString()
                                      : QStringLiteral("QLineEdit { background: #e4e4e4; }"));
}

// ---------------------------------------------------------------- CST lists

bool TfrmLancFiscItens::wwdbcbbSitTribIPIExit()
{
    // When the check does not apply, true means "not refused", so the caller lets the user move
    // on.
    if (!checaNota())
        return true;
    // The CST checks share this cycle: copy the item into a structure, let the rule check and
    // alter it, write it back and reload the editors. The write comes before the refusal is
    // tested, so whatever the rule changed is kept even when the code is refused.
    receipt::ItemFiscalDetalhe i =
        receipt::LeDetalheFiscal(est_.tbmvitem, contexto_.ipiNaBasePisCofins);
    const std::optional<receipt::RecusaDetalhe> r = receipt::ConfereIPIDetalhe(est_.Connection(), i);
    receipt::GravaDetalheFiscal(i, est_.tbmvitem);
    binderItem_->load();
    if (r) {
        recusa(r->mensagem, binderItem_->editor(r->foco), r->tipo);
        return false;
    }
    wwdbcbbSitTribIPIEnfDecla->setFocus();
    HabilitaValorIPI();
    return true;
}

void TfrmLancFiscItens::wwdbcbbSitTribIPIChange()
{
    HabilitaValorIPI();
}

bool TfrmLancFiscItens::wwdbcbbSitTribIPIEnfDeclaExit()
{
    if (!checaNota())
        return true;
    // An empty code and XX are both refused before the observation is touched, so VL_IPI is only
    // reworked from an accepted code.
    const QString c = textoItem("CST_IPI_ENFDECLARANTE");
    if (c.isEmpty() || c == QLatin1String("XX")) {
        recusa(QStringLiteral("Informe uma CST de IPI sob o enfoque do declarante válida!"),
               wwdbcbbSitTribIPIEnfDecla);
        return false;
    }
    ConfereCSTIPIDeclarante();
    return true;
}

bool TfrmLancFiscItens::wwdbcbbSitTribPISExit()
{
    if (!checaNota())
        return true;
    receipt::ItemFiscalDetalhe i =
        receipt::LeDetalheFiscal(est_.tbmvitem, contexto_.ipiNaBasePisCofins);
    const std::optional<receipt::RecusaDetalhe> r = receipt::ConferePISDetalhe(est_.Connection(), i);
    receipt::GravaDetalheFiscal(i, est_.tbmvitem);
    binderItem_->load();
    if (r) {
        recusa(r->mensagem, binderItem_->editor(r->foco), r->tipo);
        return false;
    }
    // An accepted code sends the focus on to the COFINS rate; a refused one sends it to the field
    // named by the refusal.
    dbeAliqCOFINS->setFocus();
    return true;
}

bool TfrmLancFiscItens::wwdbcbbSitTribCOFINSExit()
{
    if (!checaNota())
        return true;
    receipt::ItemFiscalDetalhe i =
        receipt::LeDetalheFiscal(est_.tbmvitem, contexto_.ipiNaBasePisCofins);
    const std::optional<receipt::RecusaDetalhe> r =
        receipt::ConfereCOFINSDetalhe(est_.Connection(), i);
    receipt::GravaDetalheFiscal(i, est_.tbmvitem);
    binderItem_->load();
    if (r) {
        recusa(r->mensagem, binderItem_->editor(r->foco), r->tipo);
        return false;
    }
    // The adjustment group may be hidden for this item, and a hidden field cannot usefully take
    // the focus, so the cycle then returns to the ICMS rate.
    if (grpAjustesFiscais->isVisible())
        dbeVL_BC_ICMS->setFocus();
    else
        dbeAliqIcms->setFocus();
    return true;
}

void TfrmLancFiscItens::dblckCSTSTExit()
{
    // The declarant's list shows the item's code; its field changes only when picked there.
    dblckCSTEnfDecla->setCurrentIndex(dblckCSTEnfDecla->findData(textoItem("CST")));
    ExibeAjustesFiscais();
}

void TfrmLancFiscItens::dblckCSTEnfDeclaExit()
{
    ConfereCSTDeclarante();
}

// ---------------------------------------------------------------- C195

void TfrmLancFiscItens::ConfereCSTDeclarante()
{
    // The selection in the list is compared, not the stored field, because leaving the item's CST
    // moves only the list. Codes 010 and 060 differ, so the ST figures are worked out and the
    // group shows if VL_ST is above zero; equal codes zero both figures.
    const QString declarante = dblckCSTEnfDecla->currentData().toString().trimmed();
    if (declarante != textoItem("CST")) {
        CalculaObsFiscaisST();
        ExibeObsFiscais(numeroObs("VL_ST") > 0);
    } else {
        // Without an observation row there is nothing to zero, so the writes are skipped.
        if (!est_.tbOBSFiscal.IsEmpty()) {
            defineObs("VL_ST", 0);
            defineObs("BC_ST", 0);
        }
        ExibeObsFiscais(false);
    }
    binderObs_->load();
}

// Only an item under IPI CST 00 whose declarant code is something else carries its IPI to the
// observation. With VLR_IPI 35.00 and codes 00 and 49, VL_IPI becomes 35.00; with 00 and 00 an
// existing row gets 0.
void TfrmLancFiscItens::ConfereCSTIPIDeclarante()
{
    if (textoItem("CST_IPI") == QLatin1String("00") &&
        textoItem("CST_IPI_ENFDECLARANTE") != QLatin1String("00")) {
        defineObs("VL_IPI", numeroItem("VLR_IPI"));
        ExibeObsFiscais(true);
    } else {
        if (!est_.tbOBSFiscal.IsEmpty())
            defineObs("VL_IPI", 0);
        ExibeObsFiscais(false);
    }
    binderObs_->load();
}

// False is only a request: the group stays while any of its three values is above zero. Clearing
// the ST figures therefore does not hide a VL_IPI of 12.50. Callers must write the values first,
// since the decision reads them here.
void TfrmLancFiscItens::ExibeObsFiscais(bool exibe)
{
    if (exibe)
        grpObsFiscais->show();
    else if (!(numeroObs("BC_ST") > 0 || numeroObs("VL_ST") > 0 || numeroObs("VL_IPI") > 0))
        grpObsFiscais->hide();
}

void TfrmLancFiscItens::CalculaObsFiscaisST()
{
    // Both the inputs of the calculation and the typed ST base and value are passed, together with
    // the parameter, and the choice between them is left to the rule.
    receipt::STObservacao s;
    s.vrTotal = numeroItem("VR_TOTAL");
    s.vlrIpi = numeroItem("VLR_IPI");
    s.icms = numeroItem("ICMS");
    s.redBaseIcms = numeroItem("RED_BASE_ICMS");
    s.stPercMva = numeroItem("ST_PERC_MVA");
    s.stAliqIcmsInterna = numeroItem("ST_ALIQ_ICMS_INTERNA");
    s.stRedBcOperProp = numeroItem("ST_RED_BC_OPER_PROP");
    s.bcIcmsStDigitado = numeroItem("BC_ICMS_ST");
    s.vrIcmsStDigitado = numeroItem("VR_ICMS_ST");
    s.cst = textoItem("CST");
    s.habDigIcmsStEntrada = contexto_.habDigIcmsStEntrada;
    const receipt::ValoresSTObservacao v = receipt::CalculaObsFiscaisST(s);
    // Both results are written even when zero, so figures from an earlier calculation do not
    // linger.
    defineObs("BC_ST", v.bcSt);
    defineObs("VL_ST", v.vlSt);
    binderObs_->load();
}

void TfrmLancFiscItens::ExibeICMSSTDigitado()
{
    const bool digitado = contexto_.habDigIcmsStEntrada.trimmed() == QLatin1String("S");
    // The casts give the labels and the edits one common type, which the braced list needs in
    // order to be iterated.
    for (QWidget *w : {static_cast<QWidget *>(lblBCIcmsST), static_cast<QWidget *>(dbeBCIcmsST),
                       static_cast<QWidget *>(lblVrIcmsST), static_cast<QWidget *>(dbeVrIcmsST)})
        w->setVisible(digitado);
}

// ---------------------------------------------------------------- C197

void TfrmLancFiscItens::ExibeAjustesFiscais()
{
    // The parameter and the branch's state must allow adjustments, and the item's CST and rate
    // must call for one. The namespace qualifier is needed, since the bare name would find this
    // method itself.
    grpAjustesFiscais->setVisible(
        receipt::AjustesFiscaisAplicaveis(contexto_.habCreditoIcmsSN, contexto_.ufFilial) &&
        receipt::ExibeAjustesFiscais(textoItem("CST"), numeroItem("ICMS")));
}

bool TfrmLancFiscItens::ValidaAjustesFiscais()
{
    // CST 060 reads as 60 and so has its adjustment cleared, as does any item with an ICMS rate
    // above zero. CST 101 with rate 0 goes on to the comparison. Empty or non-numeric text counts
    // as 0.
    if (textoItem("CST").toInt() < 100 || numeroItem("ICMS") > 0) {
        // No simplified-regime credit to adjust: the adjustment goes.
        if (!est_.tbOBSFiscal.IsEmpty())
            for (const char *campo : {"VL_BC_ICMS", "ALIQ_ICMS", "VL_ICMS"})
                defineObs(campo, 0);
        binderObs_->load();
        return true;
    }
    const double base = numeroObs("VL_BC_ICMS"), aliquota = numeroObs("ALIQ_ICMS");
    const double valor = numeroObs("VL_ICMS");
    // Three zeros mean no adjustment was entered and pass. One value above zero is enough to have
    // all three compared, so a base of 1000 with rate and value at 0 is still checked.
    if ((base > 0 || aliquota > 0 || valor > 0) &&
        !receipt::AjusteFiscalConfere(base, aliquota, valor)) {
        recusa(QStringLiteral("Valor de ICMS do ajuste fiscal não condiz com valores informados "
                              "em base de cálculo e alíquota!"),
               dbeVL_ICMS);
        return false;
    }
    return true;
}

void TfrmLancFiscItens::cxbtnLogEDIClick()
{
    // The button is shown only when the item has text in LOG_EDI, as decided when the window
    // opens.
    MensagemSistema(textoItem("LOG_EDI"), QStringLiteral("I"));
}

} // namespace tarvo::stock
