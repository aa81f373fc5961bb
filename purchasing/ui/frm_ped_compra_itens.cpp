/*
 * Runs the entry of items and instalments as two small cycles over in-memory datasets: new or
 * change puts a row in edit, save checks and posts it, cancel drops it, and a layout call then
 * switches the controls. New and change need the order itself to be in edit and no other row of
 * that kind open. Loading a product fills produto_ and vrCompraProduto_, which pricing and the
 * unit conversion at item save rely on, so the product has to be loaded first. Posting or deleting
 * a row refreshes the totals. The remaining handlers open related windows, release an order for
 * transmission and guard the closing of the window.
 */
#include "purchasing/ui/frm_ped_compra.h"

#include "catalogue/ui/frm_calculadora_impostos.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "purchasing/gravacao_pedido_compra.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_movim_est.h"
#include "stock/ui/stock_windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

// The items and the instalments of the order being entered: both stay pending in memory until
// the order is saved.

namespace tarvo::purchasing {

namespace {

// Decodes literals as UTF-8, so the accented messages below display correctly.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// --- Items.

void TfrmPed_Compra::btnCalcImpostoClick()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    // With no item, or with a code that is not a number, the product is 0 and the calculator still
    // opens.
    const int produto = i.Active() && !i.IsEmpty() ? i.FieldByName(S("COD_PROD")).AsString().toInt()
                                                   : 0;
    catalogue::TfrmCalculadoraImpostos::Abre(produto, this);
}

bool TfrmPed_Compra::bloqueiaEstoqueCD() const
{
    // Both parameters must be 'S'; either one alone does not block. The result goes to
    // ValidaEstoqueCD when the product code is left and again when the item is saved.
    return params_.exibeEstoqueCd == QLatin1String("S") &&
           params_.bloqueiaSemEstoqueCd == QLatin1String("S");
}

void TfrmPed_Compra::actFecharSAPExecute()
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    // Works on the listed order, so it does nothing while an order is being entered. The list is
    // searched again only when the release succeeds.
    if (!modoReposicao_ || editandoPedido() || !h.Active() || h.IsEmpty())
        return;
    if (DisponibilizaPedidoTransmissao(dm_, db::currentCompany(),
                                       h.FieldByName(S("COD_PED")).AsInteger()))
        PesquisaPedidos();
}

void TfrmPed_Compra::actNovo_ItemExecute()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    if (!editandoPedido() || editandoItem())
        return;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    // The count is taken before the append, so it does not include the item about to be added.
    if (!ValidaLimiteItens(params_.maxItensPedido, i.RecordCount())) {
        MensagemSistema(msgLimiteItens(), S("I"));
        return;
    }
    // The new number is the highest in use plus one, not the row count: items 1, 2 and 5 give 6,
    // so a number still held is not reused after a deletion. An empty order starts at 1. The scan
    // moves the cursor, so it has to end before Append.
    int ultimo = 0;
    for (i.First(); !i.Eof(); i.Next())
        ultimo = qMax(ultimo, i.FieldByName(S("ITEM")).AsInteger());
    db::Dataset &h = dm_.adodtsPed_Compra;
    i.Append();
    i.FieldByName(S("COD_EMP")).SetValue(db::currentCompany());
    // An order still being inserted has no number to copy, so its items carry 0 in memory.
    i.FieldByName(S("COD_PED")).SetValue(h.State() == db::DatasetState::Insert
                                             ? 0
                                             : h.FieldByName(S("COD_PED")).AsInteger());
    i.FieldByName(S("ITEM")).SetValue(ultimo + 1);
    // actSalvar_ItemExecute accepts only items in this status; without it the new row could not be
    // saved.
    i.FieldByName(S("SITUACAO")).SetValue(S("ABE"));
    layoutItens(true);
    edtCodProd->setFocus();
}

bool TfrmPed_Compra::carregaProduto(const QString &codigo)
{
    const int empresa = db::currentCompany();
    // The clerk types a display code; the query needs the internal one.
    const int interno = stock::RetornaCodigoProdutoInterno(db_, empresa, codigo);
    QString sql = S("SELECT COD_PROD, DESCRICAO, UNID, FATORUN, FATOR, PE_UNID, PE_QTD, VR_COMPRA "
                    "FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?");
    // 'A' and 'I' each restrict the search by INC_ICM, and other values leave it open. A product
    // that exists but is filtered out gets the same "não cadastrado" message as an unknown one.
    if (params_.situacaoItens == QLatin1String("A"))
        sql += S(" AND INC_ICM = 'S'");
    else if (params_.situacaoItens == QLatin1String("I"))
        sql += S(" AND INC_ICM = 'N'");
    // The row stays open after the return, because edtCodProdExit reads the internal code and the
    // description from it.
    db::Dataset &p = dm_.adodtsProdutos;
    p.Close();
    p.setSql(sql);
    p.setParams({empresa, interno});
    p.Open();
    if (p.IsEmpty()) {
        MensagemSistema(S("Produto não cadastrado !"), S("I"));
        edtCodProd->setFocus();
        return false;
    }
    // The values are matched by position, so their order must follow the members of
    // UnidadesProduto.
    produto_ = {p.FieldByName(S("UNID")).AsString(), p.FieldByName(S("FATORUN")).AsString(),
                p.FieldByName(S("FATOR")).AsFloat(), p.FieldByName(S("PE_UNID")).AsString(),
                p.FieldByName(S("PE_QTD")).AsFloat()};
    vrCompraProduto_ = p.FieldByName(S("VR_COMPRA")).AsFloat();
    // The units the product is bought in: its base unit, its factor unit and its pallet unit.
    dblckUnidade->blockSignals(true);
    // Signals are off during the rebuild, since clearing the list and adding its first entry both
    // change the current index and would otherwise notify listeners with a half-filled list.
    dblckUnidade->clear();
    // Empty and repeated units are skipped: "UN", "CX" and a blank pallet unit give two entries,
    // and "UN", "UN", "PL" also give two.
    for (const QString &u : {produto_.unid, produto_.fatorUn, produto_.peUnid.trimmed()})
        if (!u.isEmpty() && dblckUnidade->findData(u) < 0)
            dblckUnidade->addItem(u, u);
    dblckUnidade->blockSignals(false);
    return true;
}

// Turns the code typed or picked into a filled item: load the product, refuse repeats, check the
// stock, then write product, unit and price to the row. A refusal returns before those fields are
// written.
void TfrmPed_Compra::edtCodProdExit()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    if (!editandoItem())
        return;
    QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        // An empty code opens the product picker. Cancelling it leaves the item as it was, while a
        // choice with code 0 clears the product.
        const auto escolhido = EscolheProduto(db_, estoque_, this);
        if (!escolhido)
            return;
        const int produto = escolhido->codigo;
        if (produto == 0) {
            i.FieldByName(S("COD_PROD")).Clear();
            edtCodProd->setFocus();
            return;
        }
        // The picker returns an internal code; it is changed to the display form so that both
        // routes continue through carregaProduto alike.
        codigo = stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), produto);
        edtCodProd->setText(codigo);
    }
    if (!carregaProduto(codigo))
        return;
    // Repeats are compared by internal code, so two display codes for one product still match.
    const QString interno = dm_.adodtsProdutos.FieldByName(S("COD_PROD")).AsString();
    // Checked only for an item being inserted; changing an existing item to a product already in
    // the order is not refused here.
    if (params_.bloqueiaItemRepetido == QLatin1String("S") &&
        i.State() == db::DatasetState::Insert) {
        const int atual = i.FieldByName(S("ITEM")).AsInteger();
        const db::Bookmark marca = i.GetBookmark();
        bool repetido = false;
        for (int n = 1; n <= i.RecordCount() && !repetido; ++n) {
            i.SetRecNo(n);
            // The item's own number is excluded so that it cannot match itself. Inserting item 4
            // with product 120 when item 2 already holds 120 stops the scan at item 2.
            repetido = i.FieldByName(S("ITEM")).AsInteger() != atual &&
                       i.FieldByName(S("COD_PROD")).AsString() == interno;
        }
        Q_UNUSED(marca);
        if (repetido) {
            i.Cancel();
            MensagemSistema(S("Produto ") + interno + S(" já foi incluído neste pedido.") +
                                S(" Operação cancelada!"),
                            S("I"));
            layoutItens(false);
            return;
        }
    }
    const int filial = dm_.adodtsPed_Compra.FieldByName(S("COD_DIV")).AsInteger();
    // No quantity has been confirmed yet, hence nullptr; the save repeats the check with the
    // quantity. The refusal itself says whether the item is dropped or the clerk may enter another
    // code.
    if (const RecusaEstoqueCD recusa = ValidaEstoqueCD(db_, db::currentCompany(), filial,
                                                       interno.toInt(), bloqueiaEstoqueCD(),
                                                       nullptr)) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        if (recusa.cancelaItem)
            actCancelar_ItemExecute();
        else
            edtCodProd->setFocus();
        return;
    }
    // Must be read before COD_PROD is overwritten on the next line, or a changed product would go
    // unnoticed and keep the old price.
    const bool outroProduto = i.FieldByName(S("COD_PROD")).AsString() != interno;
    i.FieldByName(S("COD_PROD")).SetValue(interno);
    i.FieldByName(S("DESCRICAO")).SetValue(dm_.adodtsProdutos.FieldByName(S("DESCRICAO")).Value());
    i.FieldByName(S("UNID")).SetValue(produto_.unid);
    i.FieldByName(S("COD_PROD_EXIB")).SetValue(codigo);
    // A changed item keeps its typed price unless its product changed.
    if (i.State() == db::DatasetState::Insert || outroProduto) {
        const PrecoItem preco =
            PrecoItemCompra(db_, db::currentCompany(), filial, interno.toInt(), vrCompraProduto_);
        i.FieldByName(S("VR_UNIT")).SetValue(preco.vrUnit);
        // Without a price list the field is set to null, which leaves the price open to typing
        // further down.
        i.FieldByName(S("COD_LSTPRC"))
            .SetValue(preco.codLstPrc.isEmpty() ? QVariant() : QVariant(preco.codLstPrc));
        if (preco.foraDaLista)
            MensagemSistema(msgProdutoForaDaLista(), S("I"));
    }
    // The fields were set on the dataset directly, so the editors are loaded from it again.
    itm_->load();
    // The price of a replenishment list cannot be typed over.
    dbeVlr_Unit->setReadOnly(!i.FieldByName(S("COD_LSTPRC")).AsString().isEmpty());
    dbeQtd->setFocus();
}

// Validates the typed item, converts its quantity, then posts it and updates the order total. The
// row's unit, quantity and prices are written only after all the checks have passed.
void TfrmPed_Compra::actSalvar_ItemExecute()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (!editandoItem() || i.FieldByName(S("SITUACAO")).AsString().trimmed() != QLatin1String("ABE"))
        return;
    // Shows the reason and puts the focus on the field to correct; the item stays in edit.
    const auto recusa = [](const QString &mensagem, QWidget *foco) {
        MensagemSistema(mensagem, S("I"));
        foco->setFocus();
    };
    if (edtCodProd->text().trimmed().isEmpty())
        return recusa(S("Informe o código do produto"), edtCodProd);
    if (i.FieldByName(S("UNID")).AsString().isEmpty())
        return recusa(S("Informe a unidade do produto"), dblckUnidade);
    if (dbeQtd->text().trimmed().isEmpty())
        return recusa(S("Informe a quantidade do produto"), dbeQtd);
    if (dbeVlr_Unit->text().trimmed().isEmpty())
        return recusa(S("Informe o valor unitário do produto"), dbeVlr_Unit);
    // This first calculation tests the typed text and fills vrUnit. Its total is replaced below,
    // once the quantity has been converted.
    double vrUnit = 0;
    double total = 0;
    try {
        total = CalculaTotalItem(dbeQtd->text(), dbeVlr_Unit->text(), vrUnit);
    } catch (const Error &) {
        return recusa(S("O valor unitário do produto inválido!"), dbeVlr_Unit);
    }
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negatives.
    if (!(vrUnit > 0))
        return recusa(S("O valor unitário do produto deve ser maior que zero!"), dbeVlr_Unit);
    QString unid = i.FieldByName(S("UNID")).AsString();
    double qtd = i.FieldByName(S("QTD")).AsFloat();
    // Converts local copies, using the units in produto_, which must belong to this item's
    // product. On failure the row keeps what was typed.
    if (!ConvertUnid(produto_, unid, qtd))
        return recusa(msgQuantidadeInvalida(), dbeQtd);
    // The same check as on leaving the product code, now with the converted quantity.
    if (const RecusaEstoqueCD recusa = ValidaEstoqueCD(
            db_, db::currentCompany(), dm_.adodtsPed_Compra.FieldByName(S("COD_DIV")).AsInteger(),
            i.FieldByName(S("COD_PROD")).AsString().toInt(), bloqueiaEstoqueCD(), &qtd)) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        if (recusa.cancelaItem)
            actCancelar_ItemExecute();
        else
            dbeQtd->setFocus();
        return;
    }
    i.FieldByName(S("UNID")).SetValue(unid);
    i.FieldByName(S("QTD")).SetValue(qtd);
    i.FieldByName(S("VR_UNIT")).SetValue(vrUnit);
    // The total comes from the converted quantity and the price as typed. The quantity's decimal
    // point becomes a comma to match the typed text, so "12.5" is passed as "12,5".
    total = CalculaTotalItem(i.FieldByName(S("QTD")).AsString().replace(QLatin1Char('.'),
                                                                        QLatin1Char(',')),
                             dbeVlr_Unit->text(), vrUnit);
    i.FieldByName(S("VR_TOTAL")).SetValue(total);
    db::Dataset &h = dm_.adodtsPed_Compra;
    // The item's product can move the delivery forecast of the whole order. The header is touched
    // only when the returned date is valid and differs from the one shown, and both the dataset
    // and the editor are updated so they agree.
    const QDate entrega = AjustaPrevisaoEntrega(
        db_, db::currentCompany(), h.FieldByName(S("COD_DIV")).AsInteger(),
        i.FieldByName(S("COD_PROD")).AsString().toInt(),
        h.FieldByName(S("DATA")).AsDateTime().date(), DataDigitada(dbePrevEntrega->text()));
    if (entrega.isValid() && entrega != DataDigitada(dbePrevEntrega->text())) {
        h.FieldByName(S("PREV_ENTREGA")).SetValue(QDateTime(entrega, {}));
        dbePrevEntrega->setText(entrega.toString(S("dd/MM/yyyy")));
    }
    i.Post();
    CalcVrTotalPed();
    layoutItens(false);
}

void TfrmPed_Compra::actAlterar_ItemExecute()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    if (!editandoPedido() || editandoItem() || i.IsEmpty())
        return;
    // The product is loaded before Edit to refill produto_ and the unit list for the save. If it
    // is not found, or the item status parameter filters it out, the row does not enter edit.
    const QString codigo = i.FieldByName(S("COD_PROD_EXIB")).AsString();
    if (!carregaProduto(codigo))
        return;
    i.Edit();
    layoutItens(true);
    edtCodProd->setText(codigo);
}

// Also the way out when a stock refusal cancels the item, both on leaving the product code and on
// saving.
void TfrmPed_Compra::actCancelar_ItemExecute()
{
    if (!editandoItem())
        return;
    dm_.adodtsPed_Compra_Item.Cancel();
    layoutItens(false);
}

void TfrmPed_Compra::btnExcluir_ItemClick()
{
    db::Dataset &i = dm_.adodtsPed_Compra_Item;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (!i.Active() || i.IsEmpty())
        return;
    // Tested before the edit state, so the clerk is told the reason even when the order is not
    // being entered.
    if (dm_.adodtsPed_Compra.FieldByName(S("SITUACAO")).AsString().trimmed() != QLatin1String("A")) {
        MensagemSistema(S("Pedido aprovado ou finalizado, exclusão de ítem não permitida!"),
                        S("I"));
        return;
    }
    if (!editandoPedido() && !editandoItem())
        return;
    if (editandoItem())
        i.Cancel();
    i.Delete();
    CalcVrTotalPed();
    layoutItens(false);
}

void TfrmPed_Compra::actNFRecebimentoExecute()
{
    db::Dataset &h = dm_.adodtsPed_Compra;
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (!h.Active() || h.IsEmpty() || editandoItem())
        return;
    // Orders in any other status are left without a message; one in these two that has no stock
    // movement gets "não vinculado".
    const QString situacao = h.FieldByName(S("SITUACAO")).AsString().trimmed();
    if (situacao != QLatin1String("F") && situacao != QLatin1String("D"))
        return;
    // A module local to this call holds the query. It has to outlive the movement window, which
    // exec() ensures by returning only when the window closes.
    stock::Tdm_est est(db_);
    est.tbMovim.Close();
    est.tbMovim.setSql(S("SELECT * FROM CE_MOVIM WHERE COD_EMP = ? AND COD_PEDIDO = ?"));
    est.tbMovim.setParams({db::currentCompany(), h.FieldByName(S("COD_PED")).AsInteger()});
    est.tbMovim.Open();
    if (est.tbMovim.IsEmpty()) {
        MensagemSistema(S("Pedido não vinculado!"), S("I"));
        return;
    }
    stock::TF_movim_est movimento(&est, this);
    movimento.exec();
}

// --- Instalments (pending in memory until the order is saved).

void TfrmPed_Compra::actNovo_ParcExecute()
{
    db::Dataset &p = dm_.adodtsCC_Parcelas;
    db::Dataset &h = dm_.adodtsPed_Compra;
    if (!editandoPedido() || editando(p))
        return;
    // Numbered like the items, by the highest in use plus one: instalments 1 and 3 are followed by
    // 4.
    int ultima = 0;
    for (p.First(); !p.Eof(); p.Next())
        ultima = qMax(ultima, p.FieldByName(S("PARCELA")).AsInteger());
    p.Append();
    p.FieldByName(S("COD_EMP")).SetValue(db::currentCompany());
    p.FieldByName(S("COD_FORN")).SetValue(h.FieldByName(S("COD_FORN")).AsInteger());
    p.FieldByName(S("COD_TITULO")).SetValue(h.FieldByName(S("COD_PED")).AsInteger());
    p.FieldByName(S("PARCELA")).SetValue(ultima + 1);
    layoutParcelas(true);
    // Today is only a starting value in the date editor; the row receives its due date at save.
    dtpVencto->setDate(QDate::currentDate());
    dbeVrParcela->setFocus();
}

void TfrmPed_Compra::actAlterar_ParcExecute()
{
    db::Dataset &p = dm_.adodtsCC_Parcelas;
    if (!editandoPedido() || editando(p) || !p.Active() || p.IsEmpty())
        return;
    p.Edit();
    layoutParcelas(true);
}

void TfrmPed_Compra::actSalvar_ParcExecute()
{
    db::Dataset &p = dm_.adodtsCC_Parcelas;
    if (!editando(p))
        return;
    // The due date is copied from the date editor here, so the row does not hold the chosen date
    // before this point.
    p.FieldByName(S("DT_VENCTO")).SetValue(dtpVencto->date());
    // The original due date is filled once. An instalment first saved for the 10th and later moved
    // to the 25th keeps the 10th here.
    if (p.FieldByName(S("DT_VENCTO_ORIG")).IsNull())
        p.FieldByName(S("DT_VENCTO_ORIG")).SetValue(dtpVencto->date());
    p.Post();
    SomaParcelas();
    financeiroAlterado_ = true;
    layoutParcelas(false);
}

void TfrmPed_Compra::actCancelar_ParcExecute()
{
    db::Dataset &p = dm_.adodtsCC_Parcelas;
    if (editando(p))
        p.Cancel();
    financeiroAlterado_ = false;
    // With both buttons disabled, the instalment controls are left as they are; resetting the
    // layout could change controls not in use.
    if (btnNovo_Parc->isEnabled() || btnSalvar_Parc->isEnabled())
        layoutParcelas(false);
}

void TfrmPed_Compra::actExcluir_ParcExecute()
{
    db::Dataset &p = dm_.adodtsCC_Parcelas;
    if (!p.Active() || p.IsEmpty())
        return;
    // As with items, the status is tested before the edit state so that the reason is shown.
    if (dm_.adodtsPed_Compra.FieldByName(S("SITUACAO")).AsString().trimmed() != QLatin1String("A")) {
        MensagemSistema(S("Pedido aprovado ou finalizado, exclusão de parcela não permitida!"),
                        S("I"));
        return;
    }
    if (!editandoPedido())
        return;
    if (editando(p))
        p.Cancel();
    p.Delete();
    SomaParcelas();
    layoutParcelas(false);
}

// Closing drops the items keyed into an order not yet saved: the clerk is asked first.
void TfrmPed_Compra::closeEvent(QCloseEvent *event)
{
    const db::Dataset &items = dm_.adodtsPed_Compra_Item;
    // An item still being keyed counts once it has a product code, so a new line left blank does
    // not by itself raise the question.
    const bool temItens =
        items.Active() &&
        (!items.IsEmpty() ||
         (editando(items) && !items.FieldByName(S("COD_PROD")).AsString().trimmed().isEmpty()));
    // The question is put only when the order is in edit and has items. Declining ignores the
    // event and skips the base class, so the window and its pending rows stay.
    if (editandoPedido() && temItens &&
        !ConfirmacaoSistema(S("Os itens digitados neste pedido ainda não foram gravados. "
                              "Deseja fechar a janela e descartá-los?"),
                            S("N"))) {
        event->ignore();
        return;
    }
    ui::TfrmTempManut::closeEvent(event);
}

} // namespace tarvo::purchasing
