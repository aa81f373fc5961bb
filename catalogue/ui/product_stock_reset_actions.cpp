/*
 * Runs the stock reset and the INC_ICM switch on the product selected in the list, then reopens
 * the datasets that show the result. Both handlers pass through podeAgir first and read the
 * product code before the list is closed. Errors of type Error are shown to the user by
 * mostraErro.
 */
#include "catalogue/ui/product_stock_reset_actions.h"

#include "catalogue/product_stock_reset.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"

#include <QAbstractButton>

namespace tarvo::catalogue {

namespace {

void mostraErro(const Error &e)
{
    // The pointer form of dynamic_cast gives null for other errors instead of throwing, and those
    // fall back to their own message.
    const auto *dbError = dynamic_cast<const db::DbError *>(&e);
    MensagemSistema(dbError ? dbError->originalMessage() : e.message(), QStringLiteral("E"));
}

} // namespace

ProductStockResetActions::ProductStockResetActions(db::Database &db, db::Dataset &lista,
                                                   db::Dataset *estoqueFiliais, QObject *parent)
    : QObject(parent), db_(db), lista_(lista), estoqueFiliais_(estoqueFiliais)
{
}

void ProductStockResetActions::aplicaPermissao(bool permitido, QAbstractButton *btnReiniciarEstoque,
                                               QAbstractButton *btnTabela)
{
    permitido_ = permitido;
    for (QAbstractButton *b : {btnReiniciarEstoque, btnTabela}) {
        if (!b)
            continue;
        b->setVisible(permitido);
        // Disabled as well as hidden: a disabled button takes no mnemonic nor click.
        b->setEnabled(permitido);
    }
}

bool ProductStockResetActions::podeAgir() const
{
    // Requiring Browse keeps the actions away from a list with a pending insert or edit, which
    // reabreLista would close.
    return permitido_ && lista_.Active() && !lista_.IsEmpty() &&
           lista_.State() == db::DatasetState::Browse;
}

void ProductStockResetActions::reabreEstoqueFiliais(int produto)
{
    if (!estoqueFiliais_)
        return;
    // The dataset is closed before its parameters change, so Open runs with the new values; a
    // parameter it lacks is skipped.
    estoqueFiliais_->Close();
    if (db::Param *p = estoqueFiliais_->FindParam(QStringLiteral("pcod_emp")))
        p->SetAsInteger(empresa);
    if (db::Param *p = estoqueFiliais_->FindParam(QStringLiteral("pCOD_PROD")))
        p->SetAsInteger(produto);
    estoqueFiliais_->Open();
}

void ProductStockResetActions::reabreLista()
{
    const int registro = lista_.RecNo();
    lista_.DisableControls();
    try {
        lista_.Close();
        lista_.Open();
        // The position is restored by number, not by product. If record 12 was selected and 11
        // remain, no move is made.
        if (registro > 0 && registro <= lista_.RecordCount())
            lista_.SetRecNo(registro);
    } catch (...) {
        // The failure path must also undo DisableControls, or the grid would stay frozen; the
        // error then goes on to the calling handler.
        lista_.EnableControls();
        if (ajustaColunaCodigo)
            ajustaColunaCodigo();
        throw;
    }
    lista_.EnableControls();
    if (ajustaColunaCodigo)
        ajustaColunaCodigo();
}

void ProductStockResetActions::btnReiniciarEstoqueClick()
{
    if (!podeAgir())
        return;
    if (!ConfirmacaoSistema(perguntaReinicioEstoque(), QStringLiteral("N")))
        return;
    const int produto = lista_.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    try {
        // The branch rows are put on this product before the reset and read again after it to show
        // the new stock.
        reabreEstoqueFiliais(produto);
        ReiniciaEstoqueProduto(db_, empresa, produto, apelido, agora());
        reabreEstoqueFiliais(produto);
        reabreLista();
    } catch (const Error &e) {
        mostraErro(e);
    }
}

void ProductStockResetActions::btnTabelaClick()
{
    if (podeAgir()) {
        marcaFiliais_ = true;
        const int produto = lista_.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        try {
            // The row's present INC_ICM value is passed along; if this throws, neither dataset is
            // reopened.
            AlternaSituacaoProduto(db_, empresa, produto,
                                   lista_.FieldByName(QStringLiteral("INC_ICM")).AsString(),
                                   apelido);
            reabreLista();
            reabreEstoqueFiliais(produto);
        } catch (const Error &e) {
            mostraErro(e);
        }
        marcaFiliais_ = false;
    }
    // Runs even when podeAgir refused the action.
    if (ajustaColunaCodigo)
        ajustaColunaCodigo();
}

} // namespace tarvo::catalogue
