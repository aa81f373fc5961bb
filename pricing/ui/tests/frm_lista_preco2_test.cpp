/*
 * Exercises the price list window against a test database, from opening through editing and saving
 * to the locks of franchise mode. Janela seeds two products and two lists, builds the Tdm_venda
 * module and opens the window on it. The tests act through the window's handlers, then read the
 * module's datasets for pending values and valor() for what is stored; the two can differ until
 * actSalvarExecute(). Changes to L1 begin with alteraL1(). The hooks executaDialogo and
 * executaPesquisa take the place of a user in the dialogs and in the product lookup, so they must
 * be set before the click that opens these.
 */
#include "pricing/ui/frm_lista_preco2.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "inventory/inventory_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/f_tab_prod.h"
#include "pricing/ui/frm_opc_lista_preco.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with products ARROZ (20.00, class 1) and FEIJAO (10.00, class 2), list "L1" holding
// ARROZ with a range; company 2's seller uses "L2", which company 1 also has.
struct Janela {
    // Declared first and so destroyed last, because the module and the window work on its
    // connection.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    purchasing::registerPurchasingSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
                    pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    std::unique_ptr<sales::Tdm_venda> dm;
    // Becomes null when the window is destroyed elsewhere, so the destructor cannot delete it
    // twice.
    QPointer<TfrmListaPreco2> w;

    Janela()
    {
        db::Database &db = t.db();
        // The context is global to the process. It is cleared and filled with connection, company
        // 1 and user 1 before the module and the window are built.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The test of a new list reads TAUDITORIA_USUARIOS after its save, so the usage log has to
        // be registered.
        app::registerUsageLogRoutines();
        // The menu row and the rights row belong together: both name Vendas, 10 and 1, the three
        // values the opening test expects from the window, and the second gives user 1 the right
        // to insert, change and delete.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES ('Vendas', 10, 1,"
                " 'Cadastro')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 10, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL) VALUES"
                " (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA, INC_ICM, CLASSE) VALUES (1, 1, 'ARROZ TIPO 1 5KG', 'FD', 15, 20, 'S',"
                " 1), (1, 2, 'FEIJAO CARIOCA 1KG', 'KG', 8, 10, 'S', 2)"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'CEREAIS'), (1, 2, 'GRAOS')"_s);
        // With a valid date, QDateTime turns the empty QTime into midnight.
        const QDateTime jan(QDate(2026, 1, 1), QTime());
        const QDateTime dez(QDate(2026, 12, 31), QTime());
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO, ATIVO,"
                " HAB_INC_AUTPROD, PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, PERCCOMISSAO,"
                " TIPO_ALTERACAO, TIPO_COMISSAO, DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES"
                " (1, 'L1', 'LISTA VAREJO', 'VAREJO', 'S', 'N', 0, 0, 0, 0, 0, ?, ?),"
                " (1, 'L2', 'LISTA ATACADO', 'ATAC', 'S', 'N', 0, 0, 0, 0, 0, ?, ?)"_s,
                {jan, dez, jan, dez});
        // The figures agree with one another: 20 plus 10 % is 22, and 22 less the maximum discount
        // of 10 % is the minimum of 19.8. Later checks for 22.0 and 10.0 go back to this row.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
                " PERC_LUCRO, VR_VENDA, VLR_MIN, DESCONTO_MAXIMO, PER_COMISSAO, ATIVO, DESTAQUE)"
                " VALUES (1, 'L1', 1, 20, 10, 22, 19.8, 10, 2, 'S', 'N')"_s);
        // The range runs from 10 to 50 units, and its price of 21 is the base of 20 plus 5 %.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (7, 1, 'L1', 1, 10, 50, 5, 21, 2)"_s);
        // The seller is in company 2 but names L2, a code that company 1 has too. The deletion
        // test depends on this.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_LSTPRC) VALUES"
                " (2, 1, 'JOAO', 'L2')"_s);
        dm = std::make_unique<sales::Tdm_venda>(db);
        // The window gets a raw pointer to the module, so dm has to outlive it.
        w = new TfrmListaPreco2(dm.get());
        w->resize(1280, 720);
        w->show();
    }
    // Undoes the construction in reverse: the window, the objects waiting on deleteLater(), the
    // module, and at the end the context. The explicit DeferredDelete pass is needed because no
    // event loop runs here, and those objects would otherwise outlive the module.
    ~Janela()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
    QVariant valor(const QString &sql) { return t.db().scalar(sql); }
    // Puts the window into editing on L1, whose one item is ARROZ. Locate() comes first because
    // the handler acts on the dataset's current row. The return type has to be void for the ASSERT
    // macros.
    void alteraL1()
    {
        ASSERT_TRUE(dm->adodtsListaPreco.Locate(u"COD_LSTPRC"_s, u"L1"_s));
        w->actAlterarExecute();
        ASSERT_EQ(dm->adodtsListaPreco.State(), db::DatasetState::Edit);
    }
    void foto(QWidget &widget, const QString &nome)
    {
        // Handles pending show and layout events first, so that the check sees the final sizes.
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(&widget, nome);
    }
};

} // namespace

TEST(TfrmListaPreco2, OpensFromItsClassNameWithItsRights)
{
    Janela j;
    registerPricingWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmListaPreco2"_s));
    // One instance: the open window is the one the registry gives.
    EXPECT_EQ(CriaFormPorNome(u"TfrmListaPreco2"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Lista de Preço ::"_s);
    EXPECT_EQ(j.w->sistema(), u"Vendas"_s);
    EXPECT_EQ(j.w->menu(), 10);
    EXPECT_EQ(j.w->item(), 1);
    EXPECT_EQ(j.dm->adodtsListaPreco.RecordCount(), 2);
}

TEST(TfrmListaPreco2, ANewListWithoutItemsIsNotSaved)
{
    Janela j;
    j.w->actNovoExecute();
    j.w->edtCodigo->setText(u"N1"_s);
    j.dm->adodtsListaPreco.FieldByName(u"COD_LSTPRC"_s).SetValue(u"N1"_s);
    j.dm->adodtsListaPreco.FieldByName(u"DESCRICAO"_s).SetValue(u"NOVA"_s);
    j.dm->adodtsListaPreco.FieldByName(u"DT_VIGENCIA_INICIO"_s)
        .SetValue(QDateTime(QDate(2026, 1, 1), QTime()));
    j.dm->adodtsListaPreco.FieldByName(u"DT_VIGENCIA_FINAL"_s)
        .SetValue(QDateTime(QDate(2026, 6, 30), QTime()));
    j.dm->adodtsListaPreco.FieldByName(u"PERCREAJUSTEPADRAO"_s).SetAsFloat(5);
    // Switched off by hand, so that the check after the refused save proves that the save switched
    // it on again.
    j.w->btnCriar->setEnabled(false);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.texts().last(), u"Não existe itens para esta lista de preço"_s);
    EXPECT_TRUE(j.w->btnCriar->isEnabled());
    // The refusal leaves the insert open, so the header is kept and the list can still be filled.
    EXPECT_EQ(j.dm->adodtsListaPreco.State(), db::DatasetState::Insert);

    // Criar on the standard price: 20.00 at +5 % with 10 % discount.
    j.w->executaDialogo = [](QDialog &d) {
        // The hook receives a plain QDialog. The cast relies on Criar opening a TfrmOpcCriacao2.
        auto &c = static_cast<TfrmOpcCriacao2 &>(d);
        c.edtReajuste->setText(u"5"_s);
        c.edtDescMax->setText(u"10"_s);
        c.btnConfirmarClick();
    };
    j.w->btnCriarClick();
    EXPECT_EQ(j.boxes.texts().last(), u"Lista criada com sucesso!"_s);
    db::Dataset &itens = j.dm->adodtsListaPrecoItem;
    ASSERT_TRUE(itens.Locate(u"COD_PROD"_s, 1));
    // The base is the product's sale price of 20, not its purchase price of 15. From there 20 x
    // 1.05 gives 21.00, and 21.00 x 0.90 gives the minimum of 18.90.
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_CUSTO_ATUAL"_s).AsFloat(), 20.00);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_VENDA"_s).AsFloat(), 21.00);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VLR_MIN"_s).AsFloat(), 18.90);
    EXPECT_FALSE(j.w->btnCriar->isEnabled());
    j.w->actSalvarExecute();
    // Both products of company 1 were taken into the list.
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'N1'"_s).toInt(),
              2);
    // A valid value is enough to prove that the audit line exists, and the LIKE pattern allows for
    // any text after the code.
    EXPECT_TRUE(j.valor(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS WHERE ROTINA LIKE"
                        " 'Cad. Lista Preço - Criar; Código: N1%'"_s)
                    .isValid());
}

// A failure writing the ranges: the message, the database as before, the window still in edit
// with every change.
TEST(TfrmListaPreco2, FailedSaveKeepsTheWindowInEdit)
{
    Janela j;
    j.alteraL1();
    // Takes SEQ 60 under another company and list, so that the range added below with the same
    // number fails when it is written. The row goes straight into the table, behind the open
    // window.
    j.t.db().exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD)"
                  " VALUES (60, 2, 'L9', 1)"_s);
    j.dm->adodtsListaPreco.FieldByName(u"DESCRICAO"_s).SetValue(u"NAO GRAVA"_s);
    db::Dataset &faixas = j.dm->adodtsLstPrcItmQtd;
    faixas.Append();
    faixas.FieldByName(u"SEQ"_s).SetValue(60);
    faixas.FieldByName(u"COD_PROD"_s).SetValue(1);
    // Post() only places the range in the dataset, where nothing clashes yet; the failure comes
    // with the save.
    faixas.Post();
    j.w->actSalvarExecute();
    ASSERT_FALSE(j.boxes.empty());
    // Just the window's own prefix is compared, because the rest is the database's wording.
    EXPECT_TRUE(j.boxes.texts().last().startsWith(
        u"Erro ao salvar quantidade de itens da lista de preço. Msg Org: "_s));
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Error);
    // Header and ranges are saved as one unit, so the failing range also keeps the new description
    // out of the table.
    EXPECT_EQ(j.valor(u"SELECT DESCRICAO FROM VD_LISTAPRECO WHERE COD_LSTPRC = 'L1'"_s).toString(),
              u"LISTA VAREJO"_s);
    EXPECT_EQ(j.dm->adodtsListaPreco.State(), db::DatasetState::Edit);
    EXPECT_EQ(j.dm->adodtsListaPreco.FieldByName(u"DESCRICAO"_s).AsString(), u"NAO GRAVA"_s);
    // The range is still pending after the failure, so another save can send it again.
    EXPECT_TRUE(faixas.UpdatesPending());
    EXPECT_EQ(j.w->pgcPrincipal->currentWidget(), j.w->tbsDetalhe);
}

// Cancelling the readjustment dialog leaves the options as they were.
TEST(TfrmListaPreco2, CancelledReadjustmentKeepsTheOptions)
{
    Janela j;
    j.alteraL1();
    j.w->executaDialogo = [](QDialog &d) {
        auto &r = static_cast<TfrmOpcReajuste2 &>(d);
        r.ckbDescMax->setChecked(true);
        r.edtDescMax->setText(u"3"_s);
        r.btnCancelarClick();
    };
    j.w->btnReajusteClick();
    // The dialog held a discount of 3 when it was cancelled, yet both options are still on and the
    // item keeps its 10.
    EXPECT_TRUE(j.w->Opcoes.reajuste);
    EXPECT_TRUE(j.w->Opcoes.descontoMaximo);
    EXPECT_DOUBLE_EQ(j.dm->adodtsListaPrecoItem.FieldByName(u"DESCONTO_MAXIMO"_s).AsFloat(), 10.0);

    // Confirmed with only the discount: the readjustment option goes off.
    j.boxes.answerYes().answerYes();
    // The same input as before, now confirmed, with two Yes answers waiting for the questions that
    // follow.
    j.w->executaDialogo = [](QDialog &d) {
        auto &r = static_cast<TfrmOpcReajuste2 &>(d);
        r.ckbDescMax->setChecked(true);
        r.edtDescMax->setText(u"3"_s);
        r.btnConfirmarClick();
    };
    j.w->btnReajusteClick();
    EXPECT_FALSE(j.w->Opcoes.reajuste);
    EXPECT_TRUE(j.w->Opcoes.descontoMaximo);
    db::Dataset &itens = j.dm->adodtsListaPrecoItem;
    // The price stays at 22 because the readjustment was not ticked. The minimum is worked out
    // again from the new discount: 22 x 0.97 = 21.34.
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_VENDA"_s).AsFloat(), 22.0);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VLR_MIN"_s).AsFloat(), 21.34);
    EXPECT_EQ(j.boxes.texts().last(), u"Reajuste efetuado com sucesso!"_s);
}

TEST(TfrmListaPreco2, ItemDeletionTakesItsRangesOnlyAtTheSave)
{
    Janela j;
    j.alteraL1();
    j.boxes.answerYes();
    j.w->btnExcluirItemClick();
    EXPECT_EQ(j.boxes.texts().last(), u"Item excluído com sucesso."_s);
    // The message already reports the item as deleted, but the deletion is still pending, so the
    // table keeps its range.
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD"_s).toInt(), 1);
    // Cancelar brings back the item and its ranges.
    j.w->actCancelarExecute();
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD"_s).toInt(), 1);
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM"_s).toInt(), 1);
}

TEST(TfrmListaPreco2, AListUsedByASellerOfAnotherCompanyIsNotDeleted)
{
    Janela j;
    ASSERT_TRUE(j.dm->adodtsListaPreco.Locate(u"COD_LSTPRC"_s, u"L2"_s));
    j.boxes.answerYes();
    j.w->actExcluirExecute();
    // The one seller seeded belongs to company 2, so the check behind this refusal has to look
    // beyond the current company.
    EXPECT_EQ(j.boxes.texts().last(), u"Não é possível excluir a lista de preços L2 pois está"
                                      " vinculada à um ou mais vendedores!"_s);
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO WHERE COD_LSTPRC = 'L2'"_s).toInt(), 1);
}

TEST(TfrmListaPreco2, Picture)
{
    Janela j;
    j.foto(*j.w, u"frm_lista_preco2_lista"_s);
    j.alteraL1();
    j.foto(*j.w, u"frm_lista_preco2_detalhe"_s);
    j.w->pgcProduto->setCurrentWidget(j.w->tbsPromCriterio);
    j.foto(*j.w, u"frm_lista_preco2_faixas"_s);
    j.w->pgcProduto->setCurrentWidget(j.w->tbsProduto);
    // The dialogs are locals declared after j, so they are gone before its destructor deletes the
    // window passed to them.
    TfrmOpcCriacao2 criacao(0, nullptr, j.w);
    criacao.resize(1280, 720);
    j.foto(criacao, u"frm_opc_criacao2"_s);
    TfrmOpcReajuste2 reajuste(1, u"MARIA"_s, j.w);
    reajuste.resize(1280, 720);
    reajuste.ckbReajuste->setChecked(true);
    reajuste.edtReajuste->setText(u"5,00"_s);
    j.foto(reajuste, u"frm_opc_reajuste2"_s);
    // Gets a selection made by hand, FEIJAO with its seeded prices of 10 and 8, so that there is a
    // row 0 for Marca() to mark.
    TfrmOpcAtualizacao atualizacao(
        0, {ProdutoSelecionado{2, u"2"_s, u"FEIJAO CARIOCA 1KG"_s, 10, 8}}, j.w);
    atualizacao.resize(1280, 720);
    atualizacao.Marca(0, u"S"_s);
    j.foto(atualizacao, u"frm_opc_atualizacao"_s);
}

namespace {

// Collects the product codes the lookup found, in the dataset's order, and leaves its cursor at
// the end. A dataset that is not open gives an empty list.
QList<int> listados(TF_tabProd &p)
{
    QList<int> codes;
    db::Dataset &prod = p.modulo().tbProd;
    if (!prod.Active())
        return codes;
    for (prod.First(); !prod.Eof(); prod.Next())
        codes.append(prod.FieldByName(u"COD_PROD"_s).AsInteger());
    return codes;
}

// Finds a column by its title, so that the tests do not depend on column positions. The first
// match wins, and -1 means that no title matched, which the callers check for.
int colunaDe(QAbstractItemModel &model, const QString &titulo)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == titulo)
            return c;
    return -1;
}

} // namespace

// "Incluir Item" without a code: the lookup searches within the window's class filter, and only
// a confirmed choice becomes an item.
TEST(TfrmListaPreco2, IncluirItemWithoutACodeTakesTheLookupsConfirmedChoice)
{
    Janela j;
    registerPricingWindows();
    // Asks the opener for a single instance. The fixture's window is already open, so that one
    // must come back and not a new one.
    ui::ModoAbertura unica;
    unica.instancia = ui::ModoAbertura::Instancia::Unica;
    ASSERT_EQ(ui::windowOpener().open(u"TfrmListaPreco2"_s, unica), j.w.data());
    j.alteraL1();
    // findData() searches the class codes kept as item data, so the 2 is a code and not a
    // position.
    j.w->cbbClasse->setCurrentIndex(j.w->cbbClasse->findData(2));
    EXPECT_EQ(j.w->property("FiltroClasse").toInt(), 2);
    EXPECT_EQ(j.w->property("FiltroGrupo").toInt(), 0);
    EXPECT_EQ(j.w->property("FiltroFabricante").toInt(), 0);
    db::Dataset &itens = j.dm->adodtsListaPrecoItem;

    // Closed without a choice: nothing is added.
    j.w->executaPesquisa = [](TF_tabProd &p) {
        // Shown and closed without Escolhe(), as when the user gives up.
        p.show();
        p.close();
    };
    j.w->btnIncluirItemClick();
    EXPECT_EQ(itens.RecordCount(), 1);

    // Captured by reference, so that what the hook saw can be checked once the click has returned.
    QList<int> vistos;
    j.w->executaPesquisa = [&vistos](TF_tabProd &p) {
        p.show();
        p.chkSemelhanca->setChecked(true);
        // The letter A occurs in both product names, so it is the class filter that leaves product
        // 2 alone in the result.
        p.edtPesquisa->setText(u"A"_s);
        p.Pesquisa();
        vistos = listados(p);
        p.Escolhe();
    };
    j.w->btnIncluirItemClick();
    EXPECT_EQ(vistos, QList<int>({2}));
    ASSERT_EQ(itens.RecordCount(), 2);
    ASSERT_TRUE(itens.Locate(u"COD_PROD"_s, 2));
    // As with Criar, the base is the sale price, here 10, and not the purchase price of 8.
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_CUSTO_ATUAL"_s).AsFloat(), 10.0);
    EXPECT_EQ(itens.FieldByName(u"ATIVO"_s).AsString(), u"S"_s);

    // The same product again is refused.
    j.w->btnIncluirItemClick();
    // The hook is still set and picks product 2 once more, which is how the duplicate arises.
    EXPECT_EQ(j.boxes.texts().last(), u"Produto duplicado. Operação Cancelada."_s);
    EXPECT_EQ(itens.RecordCount(), 2);

    // A title click sorts the items, except on "Vlr. Compra" (ARROZ 15.00, FEIJAO 8.00).
    QHeaderView *titulos = j.w->dbgItens->horizontalHeader();
    // Clicks a title, moves to the first item and returns its product code, which reveals the
    // order. The column is checked with EXPECT_GE because an ASSERT cannot stand in a lambda that
    // returns a value.
    const auto primeiroDepoisDoClique = [&](const QString &titulo) {
        const int c = colunaDe(*j.w->dbgItens->model(), titulo);
        EXPECT_GE(c, 0) << titulo.toStdString();
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(c) + 5, titulos->height() / 2));
        itens.First();
        return itens.FieldByName(u"COD_PROD"_s).AsInteger();
    };
    // ARROZ staying first proves that nothing was sorted: an ascending sort by 15.00 and 8.00
    // would have put FEIJAO on top.
    EXPECT_EQ(primeiroDepoisDoClique(u"Vlr. Compra"_s), 1);
    EXPECT_EQ(primeiroDepoisDoClique(u"Vlr. Venda"_s), 2);
}

// Keys: what each field takes, Enter moving on, Esc clearing or dropping.
TEST(TfrmListaPreco2, KeysOfTheFields)
{
    Janela j;
    j.alteraL1();
    struct Caso {
        QLineEdit *campo;
        const char *teclas;
        const char *texto;
    };
    // Each row pairs the keys typed with the text that must remain. The product code takes digits
    // and a hyphen, the sale price a comma, the weight a point, and a letter alone in the
    // readjustment leaves nothing.
    const Caso casos[] = {
        {j.w->edtCodProd, "1a2-", "12-"},
        {j.w->dbeVrVenda, "x3,5", "3,5"},
        {j.w->edtPeso, "1.2z", "1.2"},
        {j.w->edtReajustePadrao, "b", ""},
    };
    for (const Caso &c : casos) {
        // A read-only field ignores typing, so the lock is lifted to test the key filter alone.
        // clear() then removes the value already shown.
        c.campo->setReadOnly(false);
        c.campo->clear();
        QTest::keyClicks(c.campo, QString::fromLatin1(c.teclas));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.texto))
            << c.campo->objectName().toStdString();
    }

    // Enter in the product code and the note moves on.
    QApplication::setActiveWindow(j.w);
    for (QLineEdit *e : {j.w->edtCodProd, j.w->dbeObs}) {
        e->setFocus();
        // Makes sure the field really has the focus; otherwise the check after Enter would pass
        // without Enter having moved anything.
        ASSERT_EQ(QApplication::focusWidget(), e);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), e) << e->objectName().toStdString();
    }

    // Esc in a validity date clears it.
    QTest::keyClick(j.w->edtDtInicio, Qt::Key_Escape);
    // Checks the text shown and the field behind it, which must become null and not keep the old
    // date.
    EXPECT_TRUE(j.w->edtDtInicio->text().isEmpty());
    EXPECT_TRUE(j.dm->adodtsListaPreco.FieldByName(u"DT_VIGENCIA_INICIO"_s).IsNull());

    // A letter in the readjustment drops the item being edited.
    db::Dataset &itens = j.dm->adodtsListaPrecoItem;
    // The 99 is written but not posted. Browse state together with the old 22.0 proves that the
    // change was thrown away and not saved to the dataset.
    itens.Edit();
    itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(99);
    QTest::keyClick(j.w->dbePercLucro, Qt::Key_Q);
    EXPECT_EQ(itens.State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_VENDA"_s).AsFloat(), 22.0);

    // Esc on "Incluir Item" drops it too.
    itens.Edit();
    itens.FieldByName(u"VR_VENDA"_s).SetAsFloat(99);
    QTest::keyClick(j.w->btnIncluirItem, Qt::Key_Escape);
    EXPECT_EQ(itens.State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(itens.FieldByName(u"VR_VENDA"_s).AsFloat(), 22.0);

    // Ctrl+Delete in the item grid does nothing.
    QTest::keyClick(j.w->dbgItens, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(itens.RecordCount(), 1);
}

// "Vlr. Min" of a range: a typed minimum sets the range's discount, to the cent of a percent.
TEST(TfrmListaPreco2, TypedRangeMinimumSetsItsDiscount)
{
    Janela j;
    QAbstractItemModel &model = *j.w->dbgFaixas->model();
    db::Dataset &faixas = j.dm->adodtsLstPrcItmQtd;
    j.alteraL1();
    j.w->pgcProduto->setCurrentWidget(j.w->tbsPromCriterio);
    const int minimo = colunaDe(model, u"Vlr. Min"_s);
    const int venda = colunaDe(model, u"Vlr. Venda"_s);
    ASSERT_GE(minimo, 0);
    ASSERT_GE(venda, 0);
    // The column can be edited because alteraL1() has begun a change. The last check of this test
    // finds it locked again after Cancelar.
    ASSERT_TRUE(model.flags(model.index(0, minimo)) & Qt::ItemIsEditable);
    struct Caso {
        const char *venda;
        const char *minimo;
        double desconto;
    };
    // The discount is the gap between price and minimum as a percentage of the price: (21.00 -
    // 18.90) / 21.00 is 10 %, and (10.00 - 9.05) / 10.00 is 9.5 %. The 9.50 of the third case is
    // left over from the second.
    const Caso casos[] = {
        {"21,00", "18,90", 10.00},
        {"10,00", "9,05", 9.50},
        {"10,00", "0", 9.50}, // zero changes nothing
    };
    for (const Caso &c : casos) {
        // The price goes in first, because the minimum typed next is measured against it.
        ASSERT_TRUE(model.setData(model.index(0, venda), QString::fromLatin1(c.venda)));
        ASSERT_TRUE(model.setData(model.index(0, minimo), QString::fromLatin1(c.minimo)));
        // Setting a cell also posts the range, so no row stays open in edit.
        EXPECT_EQ(faixas.State(), db::DatasetState::Browse);
        EXPECT_DOUBLE_EQ(faixas.FieldByName(u"PERC_DESCONTO"_s).AsFloat(), c.desconto) << c.minimo;
    }
    // 10.00 less 9.5 % is 9.05, so the minimum from before the ignored zero still stands.
    EXPECT_DOUBLE_EQ(faixas.FieldByName(u"Vlr_Desc"_s).AsFloat(), 9.05);

    // Only while the list is being changed.
    j.w->actCancelarExecute();
    EXPECT_FALSE(model.flags(model.index(0, minimo)) & Qt::ItemIsEditable);
}

// Franchise mode: list buttons, validity and active flag locked on show and after Alterar; the
// prices of an item whose product may not change its price are locked too.
TEST(TfrmListaPreco2, FranchiseRestrictions)
{
    // Each mode gets its own Janela, since rows and window state would carry over from one round
    // to the next.
    for (const bool franquia : {false, true}) {
        Janela j;
        // This division row with FRANQUIA 'S' is what turns the mode on; without it franquia()
        // stays false.
        if (franquia)
            j.t.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, MATRIZ,"
                          " FRANQUIA) VALUES (1, 1, 'MATRIZ', 'S', 'S')"_s);
        // Set in both rounds, so that the normal one shows that the 'N' locks nothing outside
        // franchise mode.
        j.t.db().exec(u"UPDATE CE_PRODUTOS SET FRANQUIA_ALTERA_PRECO = 'N' WHERE COD_PROD = 1"_s);
        // The fixture showed the window before these rows were written, so FormShow() runs again
        // to take them in.
        j.w->FormShow();
        EXPECT_EQ(j.w->franquia(), franquia);
        j.alteraL1();
        for (QPushButton *b :
             {j.w->btnIncluirItem, j.w->btnExcluirItem, j.w->btnReajuste, j.w->btnAtualizar})
            EXPECT_EQ(b->isEnabled(), !franquia) << b->objectName().toStdString();
        // The filter button is not among the locked ones and stays available in both modes.
        EXPECT_TRUE(j.w->btnFiltrar->isEnabled());
        EXPECT_EQ(j.w->edtDtInicio->isReadOnly(), franquia);
        EXPECT_EQ(j.w->ckbAtivo->isEnabled(), !franquia);
        // The list's type is spelled out because these fields belong to different widget classes,
        // from which no common pointer type can be deduced.
        for (QWidget *w :
             std::initializer_list<QWidget *>{j.w->dbePercLucro, j.w->dbeVrVenda, j.w->dbeDescMax,
                                              j.w->dbeVlrMin, j.w->dbgFaixas, j.w->edtPeso})
            EXPECT_EQ(w->isEnabled(), !franquia) << w->objectName().toStdString();
        // Coming back to the product tab keeps them locked.
        j.w->pgcProduto->setCurrentWidget(j.w->tbsMaisDados);
        j.w->pgcProduto->setCurrentWidget(j.w->tbsProduto);
        EXPECT_EQ(j.w->btnIncluirItem->isEnabled(), !franquia);
        // Ends the change of L1 before Novo starts an insert on the same dataset.
        j.w->actCancelarExecute();

        // A new list is built as usual.
        j.w->actNovoExecute();
        // Expected in both rounds: the locks apply to an existing list, not to one being created.
        EXPECT_TRUE(j.w->btnIncluirItem->isEnabled());
        EXPECT_TRUE(j.w->ckbAtivo->isEnabled());
        j.w->actCancelarExecute();
    }
}
