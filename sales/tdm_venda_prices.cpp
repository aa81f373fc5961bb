// The price lists, price updates and customer baskets of the sales data module.

#include "catalogue/branch_price_lists.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/messages.h"
#include "framework/core/password_hash.h"
#include "framework/core/rounding.h"
#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "pricing/price_formation.h"
#include "pricing/product_lookup_query.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

#include <bit>
#include <utility>

namespace tarvo::sales {

namespace {

using db::Dataset;
using db::DatasetState;
using db::FieldKind;
using db::FieldType;

QString text(const char *s)
{
    // Literals are decoded as UTF-8 because the messages carry accented Portuguese text, so this
    // source has to stay saved as UTF-8.
    return QString::fromUtf8(s);
}

// Gives a writable field even from a const Dataset; handlers here use it both to read and to set
// values.
db::Field &field(const Dataset &d, const char *name)
{
    return d.FieldByName(text(name));
}

double number(const Dataset &d, const char *name)
{
    return field(d, name).AsFloat();
}

void calculatedNumber(Dataset &d, const char *name)
{
    d.addField(text(name), FieldType::Float, FieldKind::Calculated);
}

// Edit and Insert both count, so a caller that wants an editable row calls Edit() only when
// neither is active and a pending insert is left as it is.
bool editing(const Dataset &d)
{
    return d.State() == DatasetState::Edit || d.State() == DatasetState::Insert;
}

// A field of another dataset's current record; 0 when that dataset is closed or empty.
double currentNumber(const Dataset &d, const char *name)
{
    // Calculated fields of a workbench item can be evaluated while the product dataset is closed:
    // saveBranchCosts closes the products before the items. The guard yields 0 then, instead of
    // reading a row that is not there.
    if (!d.Active() || d.IsEmpty())
        return 0;
    return number(d, name);
}

// Shows the message and then aborts the operation in progress. Control does not come back, and
// callers rely on that: nothing after a refuse() call runs, so checks need neither a return nor a
// break behind it.
[[noreturn]] void refuse(const char *message)
{
    MensagemSistema(text(message), text("I"));
    db::Abort();
}

// Discount price of a quantity range, to the cent; nothing for a range without price.
void rangeDiscountPrice(Dataset &d)
{
    const double price = number(d, "VLR_VENDA");
    // With a zero price Vlr_Desc is not assigned at all, so it shows as blank rather than as 0.00.
    if (price != 0)
        field(d, "Vlr_Desc")
            .SetAsFloat(pricing::valorMinimo(pricing::ModoLista::Percentual, price,
                                             number(d, "PERC_DESCONTO")));
}

// The cost base and commission kind of a list item: the row's own when read with it, else the
// list's (a new row knows only its list code).
struct ListKind {
    // 1 makes the first workbench take the product's purchase price as the item's cost base; any
    // other value makes it take the sale price. The second workbench uses the purchase price
    // whatever this holds.
    int tipoAlteracao = 0;
    // 1 turns on the minimum and maximum commission check when the item is posted; other values
    // skip it.
    int tipoComissao = 0;
};

// Both kinds stay 0 when the list is not found, which means the sale price as cost base in the
// first workbench and no commission check.
ListKind listKind(db::Database &db, const Dataset &items, int company)
{
    ListKind kind;
    const db::Field *alteracao = items.FindField(text("TIPO_ALTERACAO"));
    const db::Field *comissao = items.FindField(text("TIPO_COMISSAO"));
    // One filled column is enough to use the row. Both come from the same joined list record, so
    // if only one is null, the list itself holds null there and a query would bring nothing more.
    // Both null is what a freshly inserted row looks like, and that case goes on to the query.
    if ((alteracao && !alteracao->IsNull()) || (comissao && !comissao->IsNull())) {
        kind.tipoAlteracao = alteracao ? alteracao->AsInteger() : 0;
        kind.tipoComissao = comissao ? comissao->AsInteger() : 0;
        return kind;
    }
    QSqlQuery q = db.exec(text("SELECT TIPO_ALTERACAO, TIPO_COMISSAO FROM VD_LISTAPRECO"
                               " WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
                          {company, field(items, "COD_LSTPRC").AsString().trimmed()});
    if (q.next()) {
        kind.tipoAlteracao = q.value(0).toInt();
        kind.tipoComissao = q.value(1).toInt();
    }
    return kind;
}

// The checks every workbench list-item row passes before it is written.
void checkListChange(Dataset &items)
{
    // An inserted row has no earlier list code to protect, so only edits are compared.
    if (items.State() != DatasetState::Edit)
        return;
    const db::Field &code = field(items, "COD_LSTPRC");
    // Both sides are trimmed, so a code that differs only in surrounding blanks, such as "01 "
    // against "01", does not count as a change of list.
    if (code.AsString().trimmed() != code.OldValue().toString().trimmed())
        refuse("Não é possível alterar a lista de preço!");
}

void checkCommissionRange(Dataset &items)
{
    // The refusing cases carry no break because refuse() never returns; a case that merely warned
    // would fall through into the next message.
    switch (pricing::verificaFaixaComissao(number(items, "COMISSAO_MIN"),
                                           number(items, "COMISSAO_MAX"))) {
    case pricing::FaixaComissao::InformeMinima:
        refuse("Informe a comissão mínima!");
    case pricing::FaixaComissao::InformeMaxima:
        refuse("Informe a comissão máxima!");
    case pricing::FaixaComissao::MinimaMaiorQueMaxima:
        refuse("A comissão mínima não pode ser maior que a comissão máxima!!");
    case pricing::FaixaComissao::Valida:
        break;
    }
}

} // namespace

// Holds every dataset that the make functions below set up, so a dataset added there belongs here
// too. The pointers refer to members of this module: the caller does not own them, and they are
// valid only as long as the module is.
QList<db::Dataset *> Tdm_venda::priceDatasets()
{
    return {&adodtsListaPreco,
            &adodtsListaPrecoItem,
            &adoqryLckListaPreco,
            &adodtsLstPrcItmQtd,
            &adodtsLstPrcAtualizacaoProd,
            &adodtsLstPrcAtualizacao,
            &adodtsLstPrcAtualizacaoPromCrit,
            &adodtsLstPrcAtualizacaoProd2,
            &adodtsLstPrcAtualizacao2,
            &adodtsLstPrcAtualizacaoPromCrit2,
            &adodtsVincCliProd,
            &adodtsVincCliProdItens,
            &adodtsVincCliProdDetalhes,
            &adodtsLckCestaClientes,
            &adodtsLckCesta,
            &adodtsRelCestaCliente,
            &tb_NegocPreco,
            &adodtsNegocPreco,
            &cdsTempProdForaLstPrc};
}

// Only configures names, statements and handlers; no dataset is opened here. Many handlers capture
// this or a reference to a sibling dataset, so the module has to stay at the same address and
// outlive any use of its datasets.
void Tdm_venda::makePriceDatasets()
{
    makePriceListDatasets();
    makePriceWorkbenchDatasets();
    makeBasketDatasets();
    makeNegotiatedPriceDatasets();
}

void Tdm_venda::makePriceListDatasets()
{
    // --- Price lists and their items (the list window sets the values and applies the batch).
    adodtsListaPreco.setName(text("adodtsListaPreco"));
    adodtsListaPreco.setSql(
        text("SELECT * FROM VD_LISTAPRECO WHERE COD_EMP = :COD_EMP ORDER BY COD_LSTPRC"));
    adodtsListaPreco.setUpdateTable(text("VD_LISTAPRECO"));
    adodtsListaPreco.SetCachedUpdates(true);

    adodtsListaPrecoItem.setName(text("adodtsListaPrecoItem"));
    adodtsListaPrecoItem.setSql(text("SELECT * FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = :COD_EMP"
                                     " AND COD_LSTPRC = :COD_LSTPRC ORDER BY COD_PROD"));
    adodtsListaPrecoItem.setUpdateTable(text("VD_LISTAPRECO_ITEM"));
    adodtsListaPrecoItem.SetCachedUpdates(true);
    adodtsListaPrecoItem.addCalculatedText("COD_PROD_EXIB", 30);
    adodtsListaPrecoItem.addCalculatedText("DESCRICAO_PROD", 60);
    calculatedNumber(adodtsListaPrecoItem, "VR_COMPRA");
    // The products are read again at each opening (AbreItensListaPreco reads them together).
    adodtsListaPrecoItem.BeforeOpen = [this](Dataset &) {
        // listaPreLida_ is a one-shot signal. AbreItensListaPreco fills the cache, sets the flag
        // and opens, so this opening keeps the cache. The flag is then dropped, and a later plain
        // reopening finds it false and clears the cache, so ProdutoDaLista reads current product
        // data instead of old values.
        if (!listaPreLida_)
            listaProdutos_.clear();
        listaPreLida_ = false;
    };
    adodtsListaPrecoItem.AfterInsert = [this](Dataset &d) {
        // Without a current list there is no key to hand down, so the new item keeps its key
        // fields unset.
        if (!adodtsListaPreco.Active() || adodtsListaPreco.IsEmpty())
            return;
        field(d, "COD_LSTPRC").SetValue(field(adodtsListaPreco, "COD_LSTPRC").Value());
        field(d, "COD_EMP").SetValue(field(adodtsListaPreco, "COD_EMP").Value());
    };
    // An item without a price never stays in the list.
    adodtsListaPrecoItem.AfterPost = [](Dataset &d) {
        // Only a null price removes the row; a price of 0 stays. The test sits in AfterPost
        // because the row must have finished posting before it can be deleted as the current row.
        if (field(d, "VR_VENDA").IsNull())
            d.Delete();
    };
    // Runs for every row the grid shows: the names are made once.
    adodtsListaPrecoItem.OnCalcFields = [this](Dataset &d) {
        static const QString codProd = QStringLiteral("COD_PROD");
        static const QString codProdExib = QStringLiteral("COD_PROD_EXIB");
        static const QString descricaoProd = QStringLiteral("DESCRICAO_PROD");
        static const QString vrCompra = QStringLiteral("VR_COMPRA");
        const db::Field &produto = d.FieldByName(codProd);
        // A row still without a product, such as one just inserted, is left blank and causes no
        // lookup.
        if (produto.IsNull())
            return;
        // The reference points into the product cache and is good only until the cache next
        // changes. It is read right away and never stored.
        const ProdutoLista &p = ProdutoDaLista(produto.AsInteger());
        if (!p.existe)
            return;
        d.FieldByName(codProdExib).SetValue(p.codigoExibicao);
        d.FieldByName(descricaoProd).SetValue(p.descricao);
        d.FieldByName(vrCompra).SetAsFloat(p.vrCompra);
    };

    // Only the name is fixed here; AbreListasPreco builds the statement each time, because its
    // conditions depend on the open window.
    adoqryLckListaPreco.setName(text("adoqryLckListaPreco"));

    adodtsLstPrcItmQtd.setName(text("adodtsLstPrcItmQtd"));
    // Reads the ranges of one product. AbreItensListaPreco replaces this with a statement for the
    // whole list, and both must deliver UNID_PROD because OnCalcFields reads it. The left join
    // keeps a range whose product record is absent.
    adodtsLstPrcItmQtd.setSql(
        text("SELECT Q.*, P.UNID AS UNID_PROD FROM VD_LISTAPRECO_ITEMQTD Q LEFT JOIN CE_PRODUTOS P"
             " ON P.COD_EMP = Q.COD_EMP AND P.COD_PROD = Q.COD_PROD WHERE Q.COD_EMP = :COD_EMP"
             " AND Q.COD_LSTPRC = :COD_LSTPRC AND Q.COD_PROD = :COD_PROD ORDER BY Q.QTD_MIN"));
    adodtsLstPrcItmQtd.setUpdateTable(text("VD_LISTAPRECO_ITEMQTD"));
    adodtsLstPrcItmQtd.SetCachedUpdates(true);
    adodtsLstPrcItmQtd.addCalculatedText("UNID", 5);
    adodtsLstPrcItmQtd.addCalculatedText("UNID2", 5);
    calculatedNumber(adodtsLstPrcItmQtd, "Vlr_Desc");
    // No window holds a unit text for these ranges: they show the product's own unit.
    adodtsLstPrcItmQtd.OnCalcFields = [](Dataset &d) {
        const QString unit = field(d, "UNID_PROD").AsString();
        field(d, "UNID").SetValue(unit);
        field(d, "UNID2").SetValue(unit);
        rangeDiscountPrice(d);
    };
}

void Tdm_venda::makePriceWorkbenchDatasets()
{
    // --- First workbench.
    adodtsLstPrcAtualizacaoProd.setName(text("adodtsLstPrcAtualizacaoProd"));
    // The collation clause is appended directly behind P.DESCRICAO and applies to that column. A
    // further sort column has to come after the clause, not before it.
    adodtsLstPrcAtualizacaoProd.setSql(
        text("SELECT P.*, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD) AS COD_PROD_EXIB"
             " FROM CE_PRODUTOS P WHERE P.COD_EMP = :COD_EMP ORDER BY P.DESCRICAO") +
        db::textCollationClause(db_->engine()));
    adodtsLstPrcAtualizacaoProd.setUpdateTable(text("CE_PRODUTOS"));
    adodtsLstPrcAtualizacaoProd.BeforePost = [this](Dataset &d) { firstProductBeforePost(d); };
    // Three windows share this dataset, each registering its own hook. Only the first one set, in
    // this order, is called, so a hook that stays registered hides those tested after it.
    adodtsLstPrcAtualizacaoProd.AfterScroll = [this](Dataset &) {
        if (LstPrcAtualizacaoBuscaLista)
            LstPrcAtualizacaoBuscaLista();
        else if (AlteracaoPrecosIIIBuscaLista)
            AlteracaoPrecosIIIBuscaLista();
        else if (AlteraPrecoIIBuscaLista)
            AlteraPrecoIIBuscaLista();
    };
    adodtsLstPrcAtualizacao.setName(text("adodtsLstPrcAtualizacao"));
    workbenchItemSetup(adodtsLstPrcAtualizacao, adodtsLstPrcAtualizacaoProd, true);
    adodtsLstPrcAtualizacaoPromCrit.setName(text("adodtsLstPrcAtualizacaoPromCrit"));
    rangeDatasetSetup(adodtsLstPrcAtualizacaoPromCrit, adodtsLstPrcAtualizacao, true);

    // --- Second workbench.
    adodtsLstPrcAtualizacaoProd2.setName(text("adodtsLstPrcAtualizacaoProd2"));
    // The statement is copied from the first workbench, whose setSql must therefore have run
    // already.
    adodtsLstPrcAtualizacaoProd2.setSql(adodtsLstPrcAtualizacaoProd.sql());
    adodtsLstPrcAtualizacaoProd2.setUpdateTable(text("CE_PRODUTOS"));
    // A zero purchase price is raised to one cent before saving, and the value from before the
    // edit is kept as the previous one. Changing 10.00 to 0 thus stores VR_COMPRA 0.01 and
    // VR_COMPRA_ANTERIOR 10.00.
    adodtsLstPrcAtualizacaoProd2.BeforePost = [](Dataset &d) {
        db::Field &compra = field(d, "VR_COMPRA");
        if (compra.AsFloat() == 0)
            compra.SetAsFloat(0.01);
        field(d, "VR_COMPRA_ANTERIOR").SetValue(compra.OldValue());
    };
    adodtsLstPrcAtualizacaoProd2.AfterScroll = [this](Dataset &) {
        if (LstPrcAtualizacaoIIBuscaLista)
            LstPrcAtualizacaoIIBuscaLista();
    };
    adodtsLstPrcAtualizacao2.setName(text("adodtsLstPrcAtualizacao2"));
    workbenchItemSetup(adodtsLstPrcAtualizacao2, adodtsLstPrcAtualizacaoProd2, false);
    adodtsLstPrcAtualizacaoPromCrit2.setName(text("adodtsLstPrcAtualizacaoPromCrit2"));
    rangeDatasetSetup(adodtsLstPrcAtualizacaoPromCrit2, adodtsLstPrcAtualizacao2, false);
}

void Tdm_venda::makeBasketDatasets()
{
    // --- Customer baskets. Deletes reach only the links (VD_CLIENTEXPRODUTO): deleting a
    // customer of the list deletes that customer's links, never the customer or the products.
    adodtsVincCliProd.setName(text("adodtsVincCliProd"));
    // A customer has one link for each linked product, so DISTINCT reduces them to one row per
    // customer. The city is a left join, which keeps customers whose city code matches no city.
    adodtsVincCliProd.setSql(
        text("SELECT DISTINCT V.COD_EMP, V.COD_CLI, C.NOME_FANTASIA, C.BAIRRO, CI.DESCRICAO"
             " FROM VD_CLIENTEXPRODUTO V JOIN TCLIENTES C ON C.COD_EMP = V.COD_EMP AND"
             " C.COD_CLI = V.COD_CLI LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND"
             " CI.COD_CID = C.CIDADE WHERE V.COD_EMP = :COD_EMP ORDER BY C.NOME_FANTASIA"));
    adodtsVincCliProd.setUpdateTable(text("VD_CLIENTEXPRODUTO"));
    // The key stops at the customer and leaves out COD_PROD, since a row here stands for all of
    // that customer's links. Adding the product to the key would break deletion, because the
    // statement does not select it.
    adodtsVincCliProd.setKeyFields(text("COD_EMP;COD_CLI"));
    adodtsVincCliProd.addCalculatedText("CALC_FANTASIA", 30);
    adodtsVincCliProd.OnCalcFields = [this](Dataset &d) {
        if (field(d, "COD_CLI").AsInteger() == 0)
            return;
        field(d, "CALC_FANTASIA")
            .SetValue(app::NomeFantasiaCliente(*db_, company(), field(d, "COD_CLI").AsInteger())
                          .value_or(QString()));
    };

    adodtsVincCliProdItens.setName(text("adodtsVincCliProdItens"));
    adodtsVincCliProdItens.setSql(text("SELECT * FROM VD_CLIENTEXPRODUTO WHERE COD_EMP = :PCOD_EMP"
                                       " AND COD_CLI = :PCOD_CLI ORDER BY COD_PROD"));
    adodtsVincCliProdItens.setUpdateTable(text("VD_CLIENTEXPRODUTO"));
    adodtsVincCliProdItens.addCalculatedText("CALC_EXPAND", 1);
    adodtsVincCliProdItens.addCalculatedText("CALC_DESCRICAO", 60);
    calculatedNumber(adodtsVincCliProdItens, "CALC_VR_COMPRA");
    calculatedNumber(adodtsVincCliProdItens, "CALC_PERC_LUCRO");
    calculatedNumber(adodtsVincCliProdItens, "CALC_VR_TOTAL");
    adodtsVincCliProdItens.addField(text("CALC_QTD_ITENS"), FieldType::Integer,
                                    FieldKind::Calculated);
    // Runs two queries for each calculated row, one for the product and one for its component
    // count, so the cost grows with the size of the basket. Rows without a product code leave
    // early and query nothing.
    adodtsVincCliProdItens.OnCalcFields = [this](Dataset &d) {
        const QVariant product = field(d, "COD_PROD").Value();
        if (product.toInt() == 0)
            return;
        QSqlQuery q = db_->exec(text("SELECT VR_VENDA, LUCRO, VR_COMPRA, DESCRICAO FROM"
                                     " CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                                {company(), product});
        if (q.next()) {
            // Values are taken by position, so this order must follow the SELECT list: sale price,
            // profit, purchase price, description. A product that is not found leaves these fields
            // unset.
            field(d, "CALC_VR_TOTAL").SetValue(q.value(0));
            field(d, "CALC_PERC_LUCRO").SetValue(q.value(1));
            field(d, "CALC_VR_COMPRA").SetValue(q.value(2));
            field(d, "CALC_DESCRICAO").SetValue(q.value(3).toString());
        }
        // Counts the rows of the product tree directly under this product; one without components
        // shows 0.
        field(d, "CALC_QTD_ITENS")
            .SetValue(db_->scalar(text("SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE"
                                       " COD_EMP = ? AND COD_PROD = ?"),
                                  {company(), product})
                          .toInt());
    };
    // Each hook is tested before the call, because the module also works when no window has
    // registered one. The search hook is called with false and then with true, in that order,
    // after the row has been saved.
    adodtsVincCliProdItens.AfterPost = [this](Dataset &) {
        if (VincCliProdPesquisaItens) {
            VincCliProdPesquisaItens(false);
            VincCliProdPesquisaItens(true);
        }
        if (VincCliProdHabilitaProdInferior)
            VincCliProdHabilitaProdInferior(false);
    };
    // A cancelled edit saved nothing, so unlike AfterPost this does not search the items again.
    adodtsVincCliProdItens.AfterCancel = [this](Dataset &) {
        if (VincCliProdHabilitaProdInferior)
            VincCliProdHabilitaProdInferior(false);
    };

    adodtsVincCliProdDetalhes.setName(text("adodtsVincCliProdDetalhes"));
    // The left join keeps a component in the list even when its product record is absent;
    // description, unit and price are null then.
    adodtsVincCliProdDetalhes.setSql(text(
        "SELECT A.COD_COMPONENTE, P.DESCRICAO, A.QTD_COMPONENTE, P.UNID, P.VR_VENDA"
        " FROM CE_ARVOREPRODUTOS A LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND"
        " P.COD_PROD = A.COD_COMPONENTE WHERE A.COD_EMP = :PCOD_EMP AND A.COD_PROD = :PCOD_PROD"
        " ORDER BY A.COD_COMPONENTE"));

    adodtsLckCestaClientes.setName(text("adodtsLckCestaClientes"));
    adodtsLckCestaClientes.setSql(
        text("SELECT DISTINCT V.COD_CLI, C.NOME_FANTASIA FROM VD_CLIENTEXPRODUTO V JOIN"
             " TCLIENTES C ON C.COD_EMP = V.COD_EMP AND C.COD_CLI = V.COD_CLI"
             " WHERE V.COD_EMP = :PCOD_EMP ORDER BY C.NOME_FANTASIA"));
    adodtsLckCesta.setName(text("adodtsLckCesta"));
    adodtsLckCesta.setSql(
        text("SELECT V.COD_PROD, P.DESCRICAO FROM VD_CLIENTEXPRODUTO V JOIN CE_PRODUTOS P"
             " ON P.COD_EMP = V.COD_EMP AND P.COD_PROD = V.COD_PROD"
             " WHERE V.COD_EMP = :PCOD_EMP AND V.COD_CLI = :PCOD_CLI ORDER BY P.DESCRICAO") +
        db::textCollationClause(db_->engine()));
    adodtsRelCestaCliente.setName(text("adodtsRelCestaCliente"));
    // Gives one row per component: a basket product with three components takes three rows, and
    // one without components still takes one row with null component columns, thanks to the left
    // joins. The collation clause has to follow NOME_FANTASIA directly, so the remaining sort
    // columns are added after it.
    adodtsRelCestaCliente.setSql(
        text("SELECT V.COD_CLI, C.NOME_FANTASIA, V.COD_PROD, P.DESCRICAO, A.COD_COMPONENTE,"
             " PC.DESCRICAO AS DESCRICAO_COMPONENTE, A.QTD_COMPONENTE, PC.UNID, PC.VR_VENDA"
             " FROM VD_CLIENTEXPRODUTO V JOIN TCLIENTES C ON C.COD_EMP = V.COD_EMP AND"
             " C.COD_CLI = V.COD_CLI JOIN CE_PRODUTOS P ON P.COD_EMP = V.COD_EMP AND"
             " P.COD_PROD = V.COD_PROD LEFT JOIN CE_ARVOREPRODUTOS A ON A.COD_EMP = V.COD_EMP AND"
             " A.COD_PROD = V.COD_PROD LEFT JOIN CE_PRODUTOS PC ON PC.COD_EMP = A.COD_EMP AND"
             " PC.COD_PROD = A.COD_COMPONENTE WHERE V.COD_EMP = :PCOD_EMP"
             " ORDER BY C.NOME_FANTASIA") +
        db::textCollationClause(db_->engine()) + QStringLiteral(", V.COD_PROD, A.COD_COMPONENTE"));
}

void Tdm_venda::makeNegotiatedPriceDatasets()
{
    // --- Negotiated prices. The negotiation password's hash is never read into a dataset.
    tb_NegocPreco.setName(text("tb_NegocPreco"));
    tb_NegocPreco.setSql(
        text("SELECT COD_EMP, COD_CLI, COD_PROD, SEQUENCIA, VLR_VENDA, VLR_COMPRA, PERC_COMISSAO,"
             " VLR_NEGOC, PERC_COMISSAO_NEGOC, TIPO_VALIDADE, DT_VAL_INI, DT_VAL_FIM, STATUS,"
             " DT_NEGOCIACAO, DT_ALTERA, USUARIO FROM VD_NEGOCPRECO WHERE COD_EMP = :COD_EMP"
             " ORDER BY SEQUENCIA"));
    // Sequence and customer identify the record to write. The password functions at the end find
    // their row by the same pair plus the company.
    GravaRegistrosSQL(tb_NegocPreco, text("VD_NEGOCPRECO"), {text("SEQUENCIA"), text("COD_CLI")});

    adodtsNegocPreco.setName(text("adodtsNegocPreco"));
    // The same prices with customer and product names joined for display. Left joins keep a
    // negotiation whose customer or product is absent. Saving is set up on tb_NegocPreco, not
    // here.
    adodtsNegocPreco.setSql(
        text("SELECT N.COD_EMP, N.COD_CLI, N.COD_PROD, N.SEQUENCIA, N.VLR_VENDA, N.VLR_COMPRA,"
             " N.PERC_COMISSAO, N.VLR_NEGOC, N.PERC_COMISSAO_NEGOC, N.TIPO_VALIDADE, N.DT_VAL_INI,"
             " N.DT_VAL_FIM, N.STATUS, N.DT_NEGOCIACAO, N.DT_ALTERA, N.USUARIO, C.NOME_FANTASIA,"
             " P.DESCRICAO FROM VD_NEGOCPRECO N LEFT JOIN TCLIENTES C ON C.COD_EMP = N.COD_EMP AND"
             " C.COD_CLI = N.COD_CLI LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = N.COD_EMP AND"
             " P.COD_PROD = N.COD_PROD WHERE N.COD_EMP = :COD_EMP"
             " ORDER BY N.DT_NEGOCIACAO, N.COD_PROD, N.COD_CLI"));
    adodtsNegocPreco.addCalculatedText("Desc_TipoValidade", 20);
    adodtsNegocPreco.addCalculatedText("Desc_Status", 20);
    adodtsNegocPreco.OnCalcFields = [](Dataset &d) {
        // Only "P" reads as next order; any other value, null included, shows as a period.
        field(d, "Desc_TipoValidade")
            .SetValue(field(d, "TIPO_VALIDADE").AsString() == text("P") ? text("Próx.Pedido")
                                                                        : text("Período"));
        // Only "A" shows as registered; any other value, null included, shows as used.
        field(d, "Desc_Status")
            .SetValue(field(d, "STATUS").AsString() == text("A") ? text("Cadastrado")
                                                                 : text("Utilizado"));
    };

    cdsTempProdForaLstPrc.setName(text("cdsTempProdForaLstPrc"));
    // The fields are declared by hand because this dataset is given no statement to take them
    // from.
    cdsTempProdForaLstPrc.addFieldDef(text("COD_PROD"), FieldType::Integer);
    cdsTempProdForaLstPrc.addFieldDef(text("COD_PROD_EXIB"), FieldType::String, 30);
    cdsTempProdForaLstPrc.addFieldDef(text("DESCRICAO"), FieldType::String, 60);
}

// Sets up the list items of one product for either workbench. The handlers keep a reference to the
// product dataset and read its current row, so it must outlive the items and stand on the product
// that the items belong to.
void Tdm_venda::workbenchItemSetup(Dataset &items, Dataset &product, bool first)
{
    // The two list columns are joined in so that listKind and OnCalcFields can read them without a
    // query for each row. They belong to VD_LISTAPRECO, while updates go to VD_LISTAPRECO_ITEM
    // only.
    items.setSql(text("SELECT I.*, L.TIPO_ALTERACAO, L.TIPO_COMISSAO FROM VD_LISTAPRECO_ITEM I"
                      " JOIN VD_LISTAPRECO L ON L.COD_EMP = I.COD_EMP AND"
                      " L.COD_LSTPRC = I.COD_LSTPRC WHERE I.COD_EMP = :COD_EMP AND"
                      " I.COD_PROD = :COD_PROD ORDER BY I.COD_LSTPRC"));
    items.setUpdateTable(text("VD_LISTAPRECO_ITEM"));
    if (first) {
        items.addCalculatedText("EXPAND", 1);
        calculatedNumber(items, "LUCRO");
        items.addCalculatedText("TIPO_REAJUSTE", 16);
    } else {
        items.addField(text("EXPAND"), FieldType::Boolean, FieldKind::Calculated);
        calculatedNumber(items, "VR_SUGERIDO");
        calculatedNumber(items, "LUCRO");
        // Remembers the sale price as it was when the edit began; BeforePost compares against it.
        // One member is enough because only the current row can be in edit.
        items.BeforeEdit = [this](Dataset &d) { vrVendaEdicao_ = field(d, "VR_VENDA").Value(); };
    }

    items.BeforePost = [this, &product, first](Dataset &d) {
        // Comes first so that a forbidden change of list is refused before any field of the row is
        // overwritten.
        checkListChange(d);
        const int emp = company();
        field(d, "COD_EMP").SetValue(emp);
        field(d, "COD_PROD").SetValue(field(product, "COD_PROD").Value());
        const ListKind kind = listKind(*db_, d, emp);
        // The second workbench works on cost throughout; the first follows the list. For a product
        // bought at 10 and sold at 15, the first workbench stores 10 in VR_CUSTO_ATUAL when the
        // list's kind is 1 and 15 when it is 0.
        const bool onCost = !first || kind.tipoAlteracao == 1;
        field(d, "VR_CUSTO_ATUAL")
            .SetValue(field(product, onCost ? "VR_COMPRA" : "VR_VENDA").Value());
        if (kind.tipoComissao == 1)
            checkCommissionRange(d);
        // Restricted to edits because an insert does not pass through BeforeEdit, and
        // vrVendaEdicao_ could still hold another row's price. Raising 20 to 22 records 20 as the
        // previous price; posting with the price still at 20 leaves the earlier record alone.
        if (!first && d.State() == DatasetState::Edit) {
            const db::Field &venda = field(d, "VR_VENDA");
            if (venda.AsFloat() != vrVendaEdicao_.toDouble())
                field(d, "VR_VENDA_ANTERIOR").SetValue(vrVendaEdicao_);
        }
    };
    // The item's quantity ranges go with it.
    items.BeforeDelete = [this, first](Dataset &) { ExcluiPrecosPorQuantidade(true, first); };

    items.OnCalcFields = [&product, first](Dataset &d) {
        const double compra = currentNumber(product, "VR_COMPRA");
        const double venda = number(d, "VR_VENDA");
        if (first) {
            // When no margin can be computed the first workbench shows 0, whereas the second one
            // below leaves the field unset.
            field(d, "LUCRO").SetAsFloat(pricing::margemSobreCusto(venda, compra).value_or(0.0));
            const db::Field &tipo = field(d, "TIPO_ALTERACAO");
            // Null is tested apart from 0, so a row whose list kind is not known yet shows nothing
            // instead of the label for kind 0.
            field(d, "TIPO_REAJUSTE")
                .SetValue(tipo.IsNull()           ? QString()
                          : tipo.AsInteger() == 0 ? text("Vlr Venda Padrão")
                          : tipo.AsInteger() == 1 ? text("Preço de Custo")
                                                  : QString());
            return;
        }
        // Tag 99 switches these calculations off, leaving LUCRO and VR_SUGERIDO unset.
        // firstProductBeforePost gives the same tag value a similar meaning for the product
        // dataset.
        if (d.Tag() == 99)
            return;
        // The tax substitution paid on purchase is part of the cost.
        const double st = currentNumber(product, "VR_ST_CUSTO");
        const double cost = compra + st;
        // The test is on the purchase price alone: with a purchase price of 0 no margin is shown,
        // even if there is substitution tax. With 10 bought and 2 of tax, the margin is taken on
        // 12.
        if (compra != 0)
            if (const auto margem = pricing::margemSobreCusto(venda, cost))
                field(d, "LUCRO").SetAsFloat(*margem);
        // The tax is added after the margin has been applied, so it is passed on without markup.
        // If the list calculation gives 13 for the purchase price and the tax is 2, the suggestion
        // is 15.
        field(d, "VR_SUGERIDO")
            .SetAsFloat(pricing::vendaLista(pricing::ModoLista::Percentual, compra,
                                            number(d, "PERC_LUCRO"), true) +
                        st);
    };
}

// Asks the open window for the unit. For the first workbench AlteraPrecoIIUnidade takes precedence
// over LstPrcAtualizacaoUnidade; with no hook set the result is empty and the unit columns stay
// blank.
QString Tdm_venda::rangeUnit(bool first) const
{
    if (!first)
        return LstPrcAtualizacaoIIUnidade ? LstPrcAtualizacaoIIUnidade() : QString();
    if (AlteraPrecoIIUnidade)
        return AlteraPrecoIIUnidade();
    return LstPrcAtualizacaoUnidade ? LstPrcAtualizacaoUnidade() : QString();
}

// Sets up the quantity ranges below a workbench's items. BeforePost takes the range's key from the
// current row of the items dataset, which must therefore stand on the owning item when a range is
// saved.
void Tdm_venda::rangeDatasetSetup(Dataset &ranges, Dataset &items, bool first)
{
    ranges.setSql(text("SELECT * FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = :COD_EMP AND"
                       " COD_LSTPRC = :COD_LSTPRC AND COD_PROD = :COD_PROD ORDER BY QTD_MIN"));
    ranges.setUpdateTable(text("VD_LISTAPRECO_ITEMQTD"));
    ranges.addCalculatedText("UNID", 5);
    ranges.addCalculatedText("UNID2", 5);
    calculatedNumber(ranges, "Vlr_Desc");
    ranges.OnCalcFields = [this, first](Dataset &d) {
        const QString unit = rangeUnit(first);
        if (!unit.isEmpty()) {
            field(d, "UNID").SetValue(unit);
            field(d, "UNID2").SetValue(unit);
        }
        rangeDiscountPrice(d);
    };
    // A price of 50 with discount 0 is saved with 0.01 percent, while a price of 0 keeps its zero
    // discount. The key fields are overwritten on each post, so whatever the row held there before
    // does not matter.
    ranges.BeforePost = [this, &items](Dataset &d) {
        // A range with a price but without discount is kept with the smallest discount.
        if (number(d, "VLR_VENDA") != 0 && number(d, "PERC_DESCONTO") == 0)
            field(d, "PERC_DESCONTO").SetAsFloat(0.01);
        field(d, "COD_EMP").SetValue(company());
        field(d, "COD_PROD").SetValue(field(items, "COD_PROD").Value());
        field(d, "COD_LSTPRC").SetValue(field(items, "COD_LSTPRC").AsString().trimmed());
        // A number is drawn only for a new range; an edited one keeps its SEQ and with it its
        // identity.
        if (field(d, "SEQ").IsNull())
            field(d, "SEQ").SetValue(
                app::ProximoCodigo(*db_, text("SEQ"), text("VD_LISTAPRECO_ITEMQTD")));
    };
}

// Builds the lookup for whichever window is open: the first workbench sees lists of kind 0, the
// second those of kind 1, and without either hook all lists of the company appear. If both hooks
// are set, the first workbench decides.
void Tdm_venda::AbreListasPreco()
{
    QString sql = text("SELECT * FROM VD_LISTAPRECO WHERE COD_EMP = ?");
    if (LstPrcAtualizacaoBuscaLista)
        sql += text(" AND TIPO_ALTERACAO = 0");
    else if (LstPrcAtualizacaoIIBuscaLista)
        sql += text(" AND TIPO_ALTERACAO = 1");
    // The hook is asked first, so the parameter query runs only when the window has that option
    // on. Both have to agree before lists without a default branch are left out.
    if (CaixasAbertoListas && CaixasAbertoListas() &&
        db_->scalar(text("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO")).toString().trimmed() ==
            text("S"))
        sql += text(" AND COD_FIL_PDR IS NOT NULL");
    sql += text(" ORDER BY COD_LSTPRC");
    adoqryLckListaPreco.Close();
    adoqryLckListaPreco.setSql(sql);
    adoqryLckListaPreco.setParams({company()});
    adoqryLckListaPreco.Open();
}

// Adds products to listaProdutos_ without clearing it. A produto of 0 means all products of the
// list; any other value reads just that one and ignores lista. Branch and filter come from
// listaFilial_ and listaFiltro_, which must be set beforehand.
void Tdm_venda::readListProducts(const QString &lista, int produto)
{
    // One statement for every item of the list (or the one product asked for).
    // The display code inline: the server function would run its own query for every item.
    QString sql = text("SELECT P.COD_PROD, ") + pricing::codigoExibicao(text("P")) +
                  text(", P.DESCRICAO, P.UNID, P.FRANQUIA_ALTERA_PRECO, P.CLASSE, P.GRUPO,"
                       " P.FABRICANTE,");
    QVariantList values;
    // Branch 0 means company-wide prices. For a branch, the left join keeps products without a
    // branch row, whose prices then arrive as null. Both variants must list the sale price before
    // the purchase price, as the row reader goes by position.
    if (listaFilial_ != 0) {
        sql += text(" F.VR_VENDA, F.VR_COMPRA FROM CE_PRODUTOS P LEFT JOIN CE_PRODUTOS_FILIAL F"
                    " ON F.COD_EMP = P.COD_EMP AND F.COD_PROD = P.COD_PROD AND F.COD_FIL = ?");
        // This placeholder stands in the join, ahead of the WHERE clause, so the branch must be
        // the first value bound.
        values << listaFilial_;
    } else {
        sql += text(" P.VR_VENDA, P.VR_COMPRA FROM CE_PRODUTOS P");
    }
    sql += text(" WHERE P.COD_EMP = ?");
    values << company();
    if (produto != 0) {
        sql += text(" AND P.COD_PROD = ?");
        values << produto;
    } else {
        sql += text(" AND P.COD_PROD IN (SELECT COD_PROD FROM VD_LISTAPRECO_ITEM"
                    " WHERE COD_EMP = ? AND COD_LSTPRC = ?)");
        values << company() << lista;
    }
    // An unset filter lets everything through, but a set one rejects products without a value.
    // With filter 3, a product of 3 passes, while 4 and null do not.
    const auto passa = [](const QVariant &filtro, const QVariant &valor) {
        return filtro.isNull() || (!valor.isNull() && valor.toInt() == filtro.toInt());
    };
    // Rounding goes through decimal text; a catalogue repeats its prices, so each distinct
    // value is rounded once per reading.
    QHash<quint64, double> arredondados; // by the value's bits: 0 and -0 stay apart
    // Returns the value rounded to four decimals. The cache is local to one reading and the result
    // is returned by value, so later inserts into the hash cannot disturb it.
    const auto arredonda = [&arredondados](double valor) {
        const auto bits = std::bit_cast<quint64>(valor);
        auto it = arredondados.constFind(bits);
        if (it == arredondados.constEnd())
            it = arredondados.insert(bits, ArredondaValor(valor, 4));
        return *it;
    };
    const bool semFiltro = listaFiltro_.vazio();
    const QByteArray nao("N");
    // Streamed: a long list's products are taken in while the server still sends them.
    db::forEachCopiedRow(*db_, sql, values, [&](const db::RowView &row) {
        // Column numbers follow the SELECT built above: 0 product, 1 display code, 2 description,
        // 3 unit, 4 franchise flag, 5 to 7 the filter columns, 8 sale price, 9 purchase price.
        // Inserting a column there means renumbering here. The strings are converted into copies,
        // so the cached entry does not depend on the row view.
        ProdutoLista p;
        p.existe = true;
        p.codigoExibicao = QString::fromUtf8(row.utf8(1));
        p.unidade = QString::fromUtf8(row.utf8(3)).trimmed();
        // Only an explicit "N" forbids the change; an empty or null flag permits it.
        p.franquiaAlteraPreco = row.utf8(4).trimmed() != QByteArrayView(nao);
        // A product outside the filter shows no description and no cost; without a filter
        // the filter's columns are not read.
        if (semFiltro ||
            (passa(listaFiltro_.classe, row.value(5)) && passa(listaFiltro_.grupo, row.value(6)) &&
             passa(listaFiltro_.fabricante, row.value(7)))) {
            p.descricao = QString::fromUtf8(row.utf8(2));
            p.vrVenda = arredonda(row.toDouble(8));
            p.vrCompra = arredonda(row.toDouble(9));
        }
        listaProdutos_.emplace(row.toInt(0), std::move(p));
    });
}

// Answers from the cache and reads a single product on a miss, for example one just added to the
// list. A code that is still not found gets an empty entry, so repainting the grid does not query
// for it again. The reference is valid only until listaProdutos_ next changes.
const Tdm_venda::ProdutoLista &Tdm_venda::ProdutoDaLista(int produto)
{
    auto it = listaProdutos_.constFind(produto);
    if (it == listaProdutos_.constEnd()) {
        readListProducts(QString(), produto);
        it = listaProdutos_.constFind(produto);
        if (it == listaProdutos_.constEnd())
            it = listaProdutos_.insert(produto, ProdutoLista());
    }
    return *it;
}

void Tdm_venda::AbreItensListaPreco(const QString &lista, int filial,
                                    const FiltroProdutosLista &filtro)
{
    const int emp = company();
    // Branch and filter must be stored before readListProducts runs, and they stay in force for
    // the single reads that ProdutoDaLista makes later. The cache is cleared because its prices
    // and blanked descriptions depend on both.
    listaFilial_ = filial;
    listaFiltro_ = filtro;
    listaProdutos_.clear();
    readListProducts(lista, 0);

    QString sql = text("SELECT I.* FROM VD_LISTAPRECO_ITEM I WHERE I.COD_EMP = ? AND"
                       " I.COD_LSTPRC = ?");
    QVariantList values{emp, lista};
    if (!filtro.vazio()) {
        // EXISTS filters by product without adding columns or repeating items, so the dataset
        // still carries only the columns of VD_LISTAPRECO_ITEM.
        sql += text(" AND EXISTS (SELECT 1 FROM CE_PRODUTOS P WHERE P.COD_EMP = I.COD_EMP AND"
                    " P.COD_PROD = I.COD_PROD");
        const QList<QPair<const char *, QVariant>> conditions{
            {" AND P.CLASSE = ?", filtro.classe},
            {" AND P.GRUPO = ?", filtro.grupo},
            {" AND P.FABRICANTE = ?", filtro.fabricante}};
        // Condition and value are appended together, which keeps placeholders and parameters in
        // step. With class 3, no group and manufacturer 7, two conditions are added and the values
        // end up as company, list, 3, 7.
        for (const auto &[fragment, value] : conditions)
            if (!value.isNull()) {
                sql += text(fragment);
                values << value;
            }
        sql += text(")");
    }
    sql += text(" ORDER BY I.COD_PROD");
    adodtsListaPrecoItem.Close();
    adodtsListaPrecoItem.setSql(sql);
    adodtsListaPrecoItem.setParams(values);
    // Set immediately before Open so that the BeforeOpen handler keeps the products just read;
    // without it they would be cleared and fetched again one by one.
    listaPreLida_ = true;
    adodtsListaPrecoItem.Open();

    // Loads the ranges of the whole list in one go, sorted by product and then by minimum
    // quantity. The product filter is not applied to them.
    adodtsLstPrcItmQtd.Close();
    adodtsLstPrcItmQtd.setSql(
        text("SELECT Q.*, P.UNID AS UNID_PROD FROM VD_LISTAPRECO_ITEMQTD Q LEFT JOIN CE_PRODUTOS P"
             " ON P.COD_EMP = Q.COD_EMP AND P.COD_PROD = Q.COD_PROD WHERE Q.COD_EMP = ?"
             " AND Q.COD_LSTPRC = ? ORDER BY Q.COD_PROD, Q.QTD_MIN"));
    adodtsLstPrcItmQtd.setParams({emp, lista});
    adodtsLstPrcItmQtd.Open();
}

// Deletes the quantity ranges of the workbench's current item, or those of its whole list when
// somenteProdutoAtual is false. The key is read from the item's current row, so this has to run
// while that row still exists; the item handler calls it from BeforeDelete for that reason.
void Tdm_venda::ExcluiPrecosPorQuantidade(bool somenteProdutoAtual, bool primeiraAtualizacao)
{
    const Dataset &items = primeiraAtualizacao ? adodtsLstPrcAtualizacao : adodtsLstPrcAtualizacao2;
    // Starts at FROM so that the count and the delete share the same condition and values and
    // cannot address different rows.
    QString where = text(" FROM VD_LISTAPRECO_ITEMQTD WHERE COD_LSTPRC = ? AND COD_EMP = ?");
    QVariantList values{field(items, "COD_LSTPRC").AsString().trimmed(), company()};
    if (somenteProdutoAtual) {
        where += text(" AND COD_PROD = ?");
        values << field(items, "COD_PROD").Value();
    }
    if (db_->scalar(text("SELECT COUNT(*)") + where, values).toInt() > 0)
        db_->exec(text("DELETE") + where, values);
}

// Puts the product row into edit if necessary and has the sale price worked out by the calculation
// type configured in the database. It does not post; that stays with the caller.
void Tdm_venda::RecalculaPrecoVenda()
{
    Dataset &d = adodtsLstPrcAtualizacaoProd;
    if (!editing(d))
        d.Edit();
    stock::CalculaPrecoVenda(d, stock::tipoCalculoVrVenda(*db_));
}

// The counterpart of RecalculaPrecoVenda: the profit percentage is worked out while the row is
// left in edit, unposted.
void Tdm_venda::RecalculaLucro()
{
    Dataset &d = adodtsLstPrcAtualizacaoProd;
    if (!editing(d))
        d.Edit();
    stock::CalculaPercentualLucro(d, stock::tipoCalculoVrVenda(*db_));
}

// The selected grid column tells which value the user has been changing. Cost or profit leads to a
// new sale price, and the sale price leads to a new profit, so the entered value is kept and the
// other one follows. Any other column, or no hook, changes nothing.
void Tdm_venda::recalculateBySelectedColumn()
{
    const QString column =
        LstPrcAtualizacaoColunaProdutos ? LstPrcAtualizacaoColunaProdutos().toUpper() : QString();
    if (column == text("VR_COMPRA") || column == text("LUCRO"))
        RecalculaPrecoVenda();
    else if (column == text("VR_VENDA"))
        RecalculaLucro();
}

void Tdm_venda::firstProductBeforePost(Dataset &d)
{
    // Inserted products pass without these checks; the rules below concern price changes of
    // existing ones.
    if (d.State() != DatasetState::Edit)
        return;
    const bool perBranch =
        db_->scalar(text("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO")).toString().trimmed() ==
        text("S");
    if (perBranch && LstPrcAtualizacaoBuscaLista) {
        // Recalculation has to come before saveBranchCosts, which reads the prices from the row.
        // Tag 99 skips it and keeps the values as they stand.
        if (d.Tag() != 99)
            recalculateBySelectedColumn();
        // Leaves by Abort, so the post does not go on to CE_PRODUTOS and the zero check below is
        // not reached on this path.
        saveBranchCosts(d);
        return;
    }
    // A zero price is refused with the user's values kept in the row.
    if (number(d, "VR_COMPRA") == 0 || number(d, "VR_VENDA") == 0 || number(d, "LUCRO") == 0)
        refuse("Preço de compra, venda e lucro devem ser maiores que zero.");
    // Comes after the zero check, so the recalculation starts from a cost, sale price and profit
    // that are all nonzero.
    if (d.Tag() != 99 && LstPrcAtualizacaoBuscaLista)
        recalculateBySelectedColumn();
}

// Stores the edited prices for one branch instead of the company. It takes the values from the
// row, writes them in one transaction, reloads the window and finally aborts the post that called
// it. It never returns normally.
void Tdm_venda::saveBranchCosts(Dataset &d)
{
    const QString combo = LstPrcAtualizacaoFilial ? LstPrcAtualizacaoFilial() : QString();
    bool ok = false;
    // The number before the first hyphen is the branch: "12 - Centro" gives 12. An empty selection
    // or text without a leading number makes ok false and is refused before anything is written.
    const int branch = combo.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&ok);
    if (!ok)
        refuse("Selecione a filial.");

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QVariant emp = field(d, "COD_EMP").Value();
    const QVariant product = field(d, "COD_PROD").Value();
    const double compra = number(d, "VR_COMPRA");
    const double venda = number(d, "VR_VENDA");
    {
        // The branch row and its lists change together or not at all.
        db::Transaction tx(*db_);
        // The change time comes from the database server, so stamps written from different
        // workstations share one clock.
        db_->exec(text("UPDATE CE_PRODUTOS_FILIAL SET VR_COMPRA = ?, VR_VENDA = ?, LUCRO = ?,"
                       " USUARIO_ALT = ?, DATA_HORA_ALT = ? WHERE COD_EMP = ? AND COD_PROD = ?"
                       " AND COD_FIL = ?"),
                  {compra, venda, number(d, "LUCRO"), user.name, db::DataHoraServidor(*db_), emp,
                   product, branch});
        catalogue::SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL(*db_, {.PCOD_EMP = emp.toInt(),
                                                                    .PCOD_FIL = branch,
                                                                    .PCOD_PROD = product.toInt(),
                                                                    .PVR_COMPRA = compra,
                                                                    .PVR_VENDA = venda});
        // The commit comes before the window is refreshed, so the new search runs outside the
        // transaction and finds the saved values.
        tx.commit();
    }

    // The company-wide row stays as it was: the window searches again and shows the lists.
    adodtsLstPrcAtualizacaoProd.DisableControls();
    // Controls of both datasets are switched off while they are closed and reopened, so the grids
    // do not redraw in between. Each DisableControls needs its EnableControls below.
    adodtsLstPrcAtualizacao.DisableControls();
    // Closing discards the edited row, whose values now live in the branch record only.
    adodtsLstPrcAtualizacaoProd.Close();
    adodtsLstPrcAtualizacao.Close();
    // This hook is what searches and opens the datasets again; without it both stay closed.
    if (LstPrcAtualizacaoActLocalizar)
        LstPrcAtualizacaoActLocalizar();
    adodtsLstPrcAtualizacaoProd.EnableControls();
    adodtsLstPrcAtualizacao.EnableControls();
    // Ends the post that is still in progress without showing a message. Returning instead would
    // let it carry on and write the branch's prices to the company-wide product.
    db::Abort();
}

// Only the hash of the password is written. An empty password stores null, which removes an
// earlier one.
void Tdm_venda::GravaSenhaNegocPreco(int sequencia, int cliente, const QString &senha)
{
    db_->exec(text("UPDATE VD_NEGOCPRECO SET SENHA_NEGOC_ESPECIFICA = ? WHERE COD_EMP = ?"
                   " AND SEQUENCIA = ? AND COD_CLI = ?"),
              {senha.isEmpty() ? QVariant() : QVariant(hashPassword(senha)), company(), sequencia,
               cliente});
}

// Reads the stored hash for this one check and leaves the comparison to verifyPassword, as hashes
// are not compared as plain text here. A password cleared by GravaSenhaNegocPreco arrives as empty
// text.
bool Tdm_venda::ConfereSenhaNegocPreco(int sequencia, int cliente, const QString &senha)
{
    const QVariant stored =
        db_->scalar(text("SELECT SENHA_NEGOC_ESPECIFICA FROM VD_NEGOCPRECO WHERE COD_EMP = ?"
                         " AND SEQUENCIA = ? AND COD_CLI = ?"),
                    {company(), sequencia, cliente});
    return verifyPassword(stored.toString(), senha);
}

} // namespace tarvo::sales
