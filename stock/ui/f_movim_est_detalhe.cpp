// The stock movement window's item checks and its "Detalhamento fiscal do item": the item
// fiscal detail window opens for the current item, and whenever an item check asks for a
// fiscal value to be keyed there.

#include "stock/ui/f_movim_est.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/grid_modal_helpers.h"
#include "receipt/entrada/detalhe_fiscal_item.h"
#include "receipt/entrada/validacao_entrada.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_lanc_fisc_itens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace tarvo::stock {

namespace {

// Keeps a null field apart from a stored zero: the PIS and COFINS rates and codes reach the item
// check as an invalid QVariant when nothing was filled in.
QVariant valorOuNulo(const db::Dataset &d, const char *campo)
{
    const db::Field &f = d.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QVariant() : f.Value();
}

double numero(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsFloat();
}

QString texto(const db::Dataset &d, const char *campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsString().trimmed();
}

} // namespace

// Checks in two stages. ValidaItem runs for every item; the CST check and the CFOP digit
// comparison run only when validaCST is set and the document is not an internal movement. A
// refusal returns false even if the user then corrects the item in the detail window, so the
// caller's action has to be started again.
bool TF_movim_est::ConfereItem(bool validaCST)
{
    db::Dataset &itens = est_->tbmvitem;
    const bool nota = !rdbMovInterno->isChecked();
    receipt::ItemValidacao v;
    // Product, quantity and unit price are taken as the text in the editors, while the numeric
    // copies further down come from the dataset.
    v.produto = dbeProduto->text();
    v.qtd = dbeQtd->text();
    v.vrUnit = dbeVrUnit->text();
    v.filialEstoque = itens.FieldByName(QStringLiteral("COD_FIL_EST_FISICO")).AsInteger();
    v.stPercMva = numero(itens, "ST_PERC_MVA");
    v.icms = numero(itens, "ICMS");
    v.notaFiscal = nota;
    v.escrituraFiscal = texto(est_->tbMovim, "FISCAL") == QLatin1String("S");
    v.aliqPis = valorOuNulo(itens, "ALIQ_PIS");
    v.cstPis = valorOuNulo(itens, "CST_PIS");
    v.aliqCofins = valorOuNulo(itens, "ALIQ_COFINS");
    v.cstCofins = valorOuNulo(itens, "CST_COFINS");
    v.camposOriginais = parametrosEstoque.HAB_CAMPOS_ORIG_NF.trimmed() == QLatin1String("S");
    v.qtdNum = numero(itens, "QTD");
    v.vrUnitNum = numero(itens, "VRUNIT");
    v.vrDesconto = numero(itens, "VR_DESCONTO");
    v.qtdOrig = numero(itens, "QTD_ORIG");
    v.vrUnitOrig = numero(itens, "VRUNIT_ORIG");
    v.unidOrig = texto(itens, "UNID_ORIG");
    v.unidProduto = dbeUnid->text();
    bool stConfirmado = false;
    // Each pass returns the first refusal still standing. A question answered with yes sets
    // stConfirmado and the checks run again with it; for example, one question and no other
    // refusal takes two passes, the second returning nothing and ending the loop. Answering no
    // ends the check as refused.
    while (const std::optional<receipt::RecusaEntrada> r = receipt::ValidaItem(v, stConfirmado)) {
        if (r->pergunta) {
            if (!ConfirmacaoSistema(r->mensagem, r->padraoSim ? QStringLiteral("S")
                                                              : QStringLiteral("N")))
                return false;
            stConfirmado = true;
            continue;
        }
        MensagemSistema(r->mensagem, r->tipo);
        // Passing false keeps the detail from calling this check again, which would meet the same
        // refusal and recurse without end.
        if (r->acao == receipt::RecusaEntrada::Acao::AbreDetalheFiscal)
            DetalheFiscalItem(false);
        else if (QWidget *foco = binderItem_->editor(r->foco))
            foco->setFocus();
        return false;
    }
    if (!validaCST || !nota)
        return true;
    // ValidaCSTItem works on this copy of the item's fiscal fields, so its results reach the
    // dataset only through GravaDetalheFiscal.
    receipt::ItemFiscalDetalhe fiscal = receipt::LeDetalheFiscal(
        itens, tratamentoFiscal.IPI_BC_PISCOFINS == QLatin1String("S"));
    const std::optional<receipt::RecusaEntrada> cst =
        receipt::ValidaCSTItem(est_->Connection(), fiscal);
    // The figures worked out and the codes mapped stay in the item, refused or not.
    receipt::GravaDetalheFiscal(fiscal, itens);
    if (cst) {
        MensagemSistema(cst->mensagem, cst->tipo);
        // The default argument makes the detail repeat the item check, but with validaCST false,
        // so it stops before the CST stage and cannot come back here.
        DetalheFiscalItem();
        return false;
    }
    const QString cfopItem = texto(itens, "CFOP_NFE");
    const QString cfopCabecalho = texto(est_->tbMovim, "CFOP");
    // Only the first digit has to match: an item with 1403 under a header with 1102 passes, while
    // 2102 under 1102 is refused. An item with no CFOP of its own passes.
    if (!cfopItem.isEmpty() && cfopItem.left(1) != cfopCabecalho.left(1)) {
        MensagemSistema(QStringLiteral("Primeiro dígito do CFOP do item deve ser igual ao do "
                                       "mestre da NF!"),
                        QStringLiteral("I"));
        DetalheFiscalItem();
        return false;
    }
    return true;
}

void TF_movim_est::DetalheFiscalItem(bool validaItem)
{
    db::Dataset &h = est_->tbMovim;
    db::Dataset &itens = est_->tbmvitem;
    // An item being edited is enough to go on, even without a header row; otherwise both a header
    // and at least one item are needed.
    if ((!h.Active() || h.IsEmpty()) && !editandoItem())
        return;
    if (!editandoItem() && (!itens.Active() || itens.IsEmpty()))
        return;
    // The defaults are filled in before the check, so that it judges the values the detail would
    // show.
    PreencheFiscalItem();
    if (validaItem && !ConfereItem(false))
        return;
    // Puts the current row in edit state so that the detail can change it. While browsing, the row
    // is left as it is.
    if (editandoCabecalho() && !editandoItem())
        itens.Edit();
    const bool nota = !rdbMovInterno->isChecked();
    // Filled only when null, so a value already keyed is never replaced. It is worked out from the
    // item's total, base reduction and ICMS rate.
    if (nota && editandoItem() && itens.FieldByName(QStringLiteral("VR_ICMS_ORIGINAL")).IsNull()) {
        itens.FieldByName(QStringLiteral("VR_ICMS_ORIGINAL"))
            .SetValue(receipt::ICMSOriginalItem(numero(itens, "VR_TOTAL"),
                                                numero(itens, "RED_BASE_ICMS"),
                                                numero(itens, "ICMS")));
    }
    ContextoDetalheFiscal c;
    c.notaFiscal = nota;
    c.movimentoEditando = editandoCabecalho();
    c.cfopCabecalho = texto(h, "CFOP");
    c.ipiNaBasePisCofins = tratamentoFiscal.IPI_BC_PISCOFINS == QLatin1String("S");
    c.ufFilial = UFFilial;
    c.habCamposOrigNf = parametrosEstoque.HAB_CAMPOS_ORIG_NF;
    // The item's purchase-order links are made and removed in the detail's grid.
    c.compras = &compras;
    c.fornecedor = h.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    c.cnpjFornecedor = parceiro_ ? parceiro_->CNPJ : QString();
    // A movement in New mode is passed as 0, whatever the header's LANC field holds.
    c.lanc = modo_ == Modo::Novo ? 0 : h.FieldByName(QStringLiteral("LANC")).AsInteger();
    c.unidProduto = dbeUnid->text().trimmed();
    if (c.unidProduto.isEmpty()) {
        // An item shown from the grid has not been through the product's field.
        const int produto =
            itens.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt();
        c.unidProduto = est_->Connection()
                            .scalar(QStringLiteral("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? "
                                                   "AND COD_PROD = ?"),
                                    {db::currentCompany(), produto})
                            .toString()
                            .trimmed();
    }
    TfrmLancFiscItens::LeParametrosNota(est_->Connection(), db::currentCompany(), c);
    // The window is a child of this one and could be destroyed while it is shown; QPointer then
    // turns null, and deleting null does nothing.
    QPointer<TfrmLancFiscItens> janela = new TfrmLancFiscItens(*est_, c, this);
    if (exibeDetalheFiscal)
        exibeDetalheFiscal(*janela);
    else
        ui::ExibeFormModal(janela);
    delete janela.data();
    // Linking orders in the detail leaves the conference to be made again.
    SinalizaValidacaoCompras(compras.validado() ? QStringLiteral("Valida")
                                                : QStringLiteral("Validar"));
    // The detail works on the module's dataset rather than on this window's editors, so they are
    // loaded again from the current item.
    binderItem_->load();
}

} // namespace tarvo::stock
