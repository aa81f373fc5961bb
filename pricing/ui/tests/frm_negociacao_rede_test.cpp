/*
 * Tests the window that negotiates prices for a whole customer network, where one header owns a
 * product list and a customer list. Saving turns the two lists into one VD_CLIENTEPRECO row per
 * customer and product, so most tests edit the lists and then compare precos with the expected
 * rows. Products and customers are added or removed in the window's own datasets and reach the
 * database only with actSalvarExecute; actCancelarExecute brings the stored lists back. Janela
 * starts with a complete negotiation for network 10, and the test of a new negotiation empties it
 * first.
 */
#include "pricing/ui/frm_negociacao_rede.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: networks 10 REDE SUL (customers 100 and 101 linked to it) and 20 REDE NORTE;
// products 1 and 2; customer 102 linked to network 20. Network 10 is negotiated: ARROZ at 21.35
// and FEIJAO at 9.99 for customers 100 and 101, with their four network prices.
struct Janela {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, receivables::registerReceivablesSchema,
                    sales::registerSalesSchema, pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    QPointer<TfrmNegociacaoRede> w;

    Janela()
    {
        db::Database &db = t.db();
        // The login context is static, so it is cleared here before use and again in the
        // destructor; otherwise one test's company and user would carry over to the next.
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
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES ('Vendas', 7, 3,"
                " 'Preço Negociado por Rede')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 7, 3, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TREDES (COD_EMP, CODIGO, DESCRICAO) VALUES (1, 10, 'REDE SUL'),"
                " (1, 20, 'REDE NORTE')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 5, 'CAMIL')"_s);
        // Products 1 and 2 are already negotiated. Product 3 stays outside the negotiation, so the
        // entry test can add it, and its cost of 1234.5 shows how values above a thousand are
        // written.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA, COMISSAO, FABRICANTE, FATOR, FATORUN, PE_QTD, PE_UNID, LUCRO) VALUES"
                " (1, 1, 'ARROZ TIPO 1 5KG', 'FD', 15, 20, 2.5, 5, 6, 'PC', 10, 'CX', 33.33),"
                " (1, 2, 'FEIJAO CARIOCA 1KG', 'KG', 8, 10, 1, 5, 1, 'KG', 20, 'FD', 25),"
                " (1, 3, 'OLEO DE SOJA 900ML', 'UN', 1234.5, 1500, 1, 5, 1, 'UN', 20, 'CX',"
                " 21.5)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'CURITIBA', 'PR')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO"
                " SILVA')"_s);
        // Customer 102 belongs to network 20 and not to 10, which is what triggers the question
        // about replacing a link. Its CNPJ is NULL, so an empty value is covered too.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " CIDADE, VENDEDOR, REDE) VALUES (1, 100, 'MERCADO AVENIDA LTDA', 'MERCADO A',"
                " '11222333000181', 1, 3, 10), (1, 101, 'MERCADO BOM PRECO LTDA', 'MERCADO B',"
                " '22333444000190', 1, 3, 10), (1, 102, 'MERCADO CENTRAL LTDA', 'MERCADO C',"
                " NULL, 1, 3, 20)"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE (COD_EMP, COD_REDE, USUARIO_CAD) VALUES"
                " (1, 10, 'ANA')"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_PRODUTO (COD_EMP, COD_REDE, COD_PROD, VR_VENDA)"
                " VALUES (1, 10, 1, 21.35), (1, 10, 2, 9.99)"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_CLIENTE (COD_EMP, COD_REDE, COD_CLI) VALUES"
                " (1, 10, 100), (1, 10, 101)"_s);
        // The margins are measured over the purchase value: (21.35 - 15) / 15 gives 42.33 % and
        // (9.99 - 8) / 8 gives 24.88 %. COD_REDE ties the prices to the negotiation they came
        // from.
        db.exec(u"INSERT INTO VD_CLIENTEPRECO (COD_EMP, COD_CLI, COD_PROD, VALOR_VENDA, LUCRO,"
                " COMISSAO, COD_REDE) VALUES (1, 100, 1, 21.35, 42.33, 2.5, 10), (1, 100, 2,"
                " 9.99, 24.88, 1, 10), (1, 101, 1, 21.35, 42.33, 2.5, 10), (1, 101, 2, 9.99,"
                " 24.88, 1, 10)"_s);
        // The window is created after the data because it lists the negotiations as it opens; the
        // first test counts the rows without running a search.
        w = new TfrmNegociacaoRede(db, 1);
        w->resize(1280, 720);
        w->show();
    }
    ~Janela()
    {
        // The window goes before the context is reset and before the database member is destroyed,
        // since it works on both.
        delete w.data();
        db::TRyApplicationContext::ResetForTesting();
    }
    db::Database &db() { return t.db(); }
    // Gives one "customer/product/price/network" string per stored price, for example
    // "100/1/21.35/10". Two fixed decimals and the sort order make the lists comparable as a
    // whole, also between two moments of a test.
    QStringList precos()
    {
        QStringList linhas;
        QSqlQuery q = db().exec(u"SELECT COD_CLI, COD_PROD, VALOR_VENDA, COD_REDE FROM"
                                " VD_CLIENTEPRECO ORDER BY COD_CLI, COD_PROD"_s);
        while (q.next())
            linhas << u"%1/%2/%3/%4"_s.arg(q.value(0).toInt())
                          .arg(q.value(1).toInt())
                          .arg(q.value(2).toDouble(), 0, 'f', 2)
                          .arg(q.value(3).toInt());
        return linhas;
    }
    void digitaProduto(const QString &codigo, const QString &venda)
    {
        // setText does not make the field lose focus, so the exit handlers are called by hand.
        // Adding the product to the grid is left to the caller.
        w->edtCodProd->setText(codigo);
        w->edtCodProdExit();
        // An empty sale value means nothing is typed, and what the product lookup put in the
        // fields stays. A "0" is not empty and does run the exit handler.
        if (!venda.isEmpty()) {
            w->edtVrVenda->setText(venda);
            w->edtVrVendaExit();
        }
    }
    void foto(const QString &nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, nome);
    }
};

} // namespace

TEST(TfrmNegociacaoRede, OpensFromItsMenuRowAndListsTheNegotiations)
{
    Janela j;
    registerPricingWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmNegociacaoRede"_s));
    // One instance: the open window is the one the registry gives.
    EXPECT_EQ(CriaFormPorNome(u"TfrmNegociacaoRede"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u":: Preço Negociado por Rede ::"_s);
    EXPECT_EQ(j.w->sistema(), u"Vendas"_s);
    EXPECT_EQ(j.w->menu(), 7);
    EXPECT_EQ(j.w->item(), 3);
    // The details are already loaded for the current negotiation: two products and two customers,
    // all of network 10.
    EXPECT_EQ(j.w->adodtsNegocRede.RecordCount(), 1);
    EXPECT_EQ(j.w->adodtsProdNegoc.RecordCount(), 2);
    EXPECT_EQ(j.w->adodtsCliNegoc.RecordCount(), 2);
    // The grids' titles as shown, left to right.
    const auto titulos = [](QTableView *grade) {
        const QAbstractItemModel *m = grade->model();
        QStringList lista;
        // The loop walks the positions on screen and turns each one into the model's column, so
        // the titles come out as the user sees them even if columns were moved.
        for (int v = 0; v < m->columnCount(); ++v)
            lista << m->headerData(grade->horizontalHeader()->logicalIndex(v), Qt::Horizontal)
                         .toString();
        return lista;
    };
    EXPECT_EQ(titulos(j.w->wwdbgdProdNegoc),
              (QStringList{u"Produto"_s, u"Descrição"_s, u"Unid."_s, u"Vr. Compra"_s,
                           u"Vr. Venda"_s, u"Lucro"_s, u"Fator Conv."_s, u"Unid. Fator"_s,
                           u"Fator Enc."_s, u"Unid Enc."_s}));
    EXPECT_EQ(titulos(j.w->wwdbgdCliNegoc),
              (QStringList{u"Cliente"_s, u"Razão Social"_s, u"Nome Fantasia"_s, u"CNPJ"_s,
                           u"Cidade"_s, u"Vendedor"_s}));
    EXPECT_EQ(
        titulos(j.w->dbGridMain),
        (QStringList{u"Código"_s, u"Descrição"_s, u"Usuário Cadastro"_s, u"Usuário Alteração"_s}));
    EXPECT_TRUE(j.boxes.empty());
}

TEST(TfrmNegociacaoRede, ProductEntry)
{
    Janela j;
    // Products can be entered only while the negotiation is being edited, so the tests that change
    // a stored one start with this action.
    j.w->actAlterarExecute();
    ASSERT_EQ(j.w->adodtsNegocRede.State(), db::DatasetState::Edit);
    // Unknown product.
    j.digitaProduto(u"99"_s, {});
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Produto não cadastrado!"_s});
    // The unknown code is cleared from the field, so it cannot be added by mistake.
    EXPECT_TRUE(j.w->edtCodProd->text().isEmpty());
    // Already in the grid.
    j.digitaProduto(u"1"_s, {});
    // A repeated product is refused when it is added, not when its code is typed: the lookup of
    // product 1 goes through and this click brings the message.
    j.w->btnAdicionarProdClick();
    EXPECT_EQ(j.boxes.last().text, u"Produto já inserido!"_s);
    // A sale value of 0 shows no margin; a typed value is shown with two decimals.
    j.digitaProduto(u"3"_s, u"0"_s);
    EXPECT_EQ(j.w->edtVrCompra->text(), u"1234,50"_s);
    EXPECT_EQ(j.w->edtLucro->text(), u"21,50"_s); // the product's own margin
    // The margin is emptied first because a sale value of 0 leaves the field as it was; above,
    // 21,50 survived a typed 0. Starting from empty shows that no margin is calculated.
    j.w->edtLucro->clear();
    j.w->edtVrVenda->setText(u"0"_s);
    j.w->edtVrVendaExit();
    EXPECT_EQ(j.w->edtLucro->text(), QString());
    // The point separates thousands and the comma decimals, so "1.300,5" is read as 1300.5 and
    // written back without the point as "1300,50".
    j.w->edtVrVenda->setText(u"1.300,5"_s);
    j.w->edtVrVendaExit();
    EXPECT_EQ(j.w->edtVrVenda->text(), u"1300,50"_s);
    // The margin is the gain over the cost: (1300.5 - 1234.5) / 1234.5 = 66 / 1234.5, which rounds
    // to 5.35 %.
    EXPECT_EQ(j.w->edtLucro->text(), u"5,35"_s);
    j.w->btnAdicionarProdClick();
    EXPECT_EQ(j.w->adodtsProdNegoc.RecordCount(), 3);
    // Comparing with == is sound here because 1300.5 has an exact binary form.
    EXPECT_EQ(j.w->adodtsProdNegoc.FieldByName(u"VR_VENDA"_s).AsFloat(), 1300.50);
    // The grid shows the maker's name, found through code 5 on the product, and not the code.
    EXPECT_EQ(j.w->adodtsProdNegoc.FieldByName(u"FABRICANTE"_s).AsString(), u"CAMIL"_s);
    // Nothing reached the database before Salvar.
    EXPECT_EQ(j.db().scalar(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_PRODUTO"_s).toInt(), 2);
}

TEST(TfrmNegociacaoRede, RemovingAProductAndCancellingLeavesThePrices)
{
    Janela j;
    const QStringList antes = j.precos();
    j.w->actAlterarExecute();
    // The remove button acts on the current row, so Locate has to place the dataset on the product
    // first.
    ASSERT_TRUE(j.w->adodtsProdNegoc.Locate(u"COD_PROD"_s, 1));
    j.boxes.answerYes();
    j.w->btnRemoverProdClick();
    EXPECT_EQ(j.boxes.last().text,
              u"Deseja realmente excluir o produto ARROZ TIPO 1 5KG da Negociação de Preços por"
              " rede?"_s);
    // The preselected button is No, so pressing Enter without reading does not remove the product.
    EXPECT_EQ(j.boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(j.w->adodtsProdNegoc.RecordCount(), 1);
    // The row has left the grid, but the stored prices are untouched until the save.
    EXPECT_EQ(j.precos(), antes);
    j.w->actCancelarExecute();
    EXPECT_EQ(j.precos(), antes);
    EXPECT_EQ(j.w->adodtsProdNegoc.RecordCount(), 2);
    EXPECT_EQ(j.db().scalar(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_PRODUTO"_s).toInt(), 2);
}

TEST(TfrmNegociacaoRede, RemovingAProductAndSavingTakesItsPricesFromEveryCustomer)
{
    Janela j;
    j.w->actAlterarExecute();
    ASSERT_TRUE(j.w->adodtsProdNegoc.Locate(u"COD_PROD"_s, 2));
    j.boxes.answerYes();
    j.w->btnRemoverProdClick();
    ASSERT_TRUE(j.w->adodtsCliNegoc.Locate(u"COD_CLI"_s, 101));
    j.boxes.answerYes();
    j.w->btnRemoverCliClick();
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->statusText(), u"Gravado"_s);
    // The four stored prices are customers 100 and 101 times products 1 and 2. Taking out product
    // 2 and customer 101 leaves a single pair, so removals from both lists are applied in one
    // save.
    EXPECT_EQ(j.precos(), QStringList{u"100/1/21.35/10"_s});
    EXPECT_EQ(j.db().scalar(u"SELECT USUARIO_ALT FROM VD_NEGOCPRECO_REDE"_s), u"MARIA"_s);
}

TEST(TfrmNegociacaoRede, ANewNegotiationOffersTheNetworksCustomers)
{
    Janela j;
    // All four tables are emptied, which frees network 10 for a new negotiation. The customers
    // keep their network code in TCLIENTES, and that is where the offered names come from.
    j.db().exec(u"DELETE FROM VD_NEGOCPRECO_REDE_CLIENTE"_s);
    j.db().exec(u"DELETE FROM VD_NEGOCPRECO_REDE_PRODUTO"_s);
    j.db().exec(u"DELETE FROM VD_NEGOCPRECO_REDE"_s);
    j.db().exec(u"DELETE FROM VD_CLIENTEPRECO"_s);
    j.w->actNovoExecute();
    ASSERT_EQ(j.w->adodtsNegocRede.State(), db::DatasetState::Insert);
    // Refused: the list stays as it was.
    j.w->dblckDescRede->setCurrentIndex(j.w->dblckDescRede->findData(10));
    j.boxes.answerNo();
    // Selecting an index in code does not run the click handler, so it is called directly. The
    // answer is scripted before it because the question appears inside the call.
    j.w->dblckDescRedeClick();
    EXPECT_EQ(j.boxes.last().text,
              u"A rede selecionada possui um ou mais clientes vinculados a ela. \n Clientes: \n"
              "    * 100 - MERCADO A\n    * 101 - MERCADO B\n\nDeseja adicionar esses clientes"
              " automaticamente?"_s);
    EXPECT_EQ(j.w->adodtsCliNegoc.RecordCount(), 0);
    j.boxes.answerYes();
    // Running the handler again on the same network repeats the question, and this time both
    // customers are added.
    j.w->dblckDescRedeClick();
    EXPECT_EQ(j.w->adodtsCliNegoc.RecordCount(), 2);
    // A customer of another network is added once the user confirms.
    j.w->edtCodCli->setText(u"102"_s);
    j.w->edtCodCliExit();
    EXPECT_EQ(j.w->edtRazaoSocial->text(), u"MERCADO CENTRAL LTDA"_s);
    j.boxes.answerYes();
    j.w->btnAdicionarCliClick();
    EXPECT_EQ(j.boxes.last().text, u"Cliente já possui uma rede vinculada a seu cadastro: \n"
                                   "* 20 - REDE NORTE\nDeseja substituir o vínculo?"_s);
    EXPECT_EQ(j.w->adodtsCliNegoc.RecordCount(), 3);
    // No product yet.
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.last().text,
              u"Informe ao menos um produto para a Negociação de Preços por rede!"_s);
    j.digitaProduto(u"1"_s, u"19,90"_s);
    j.w->btnAdicionarProdClick();
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->statusText(), u"Gravado"_s);
    // Three customers times one product give three rows. Customer 102 gets the price of network 10
    // like the others, although it is registered under network 20.
    EXPECT_EQ(j.precos(),
              (QStringList{u"100/1/19.90/10"_s, u"101/1/19.90/10"_s, u"102/1/19.90/10"_s}));
    // This window never changes the customer's own network.
    EXPECT_EQ(j.db().scalar(u"SELECT REDE FROM TCLIENTES WHERE COD_CLI = 102"_s).toInt(), 20);
    // A second negotiation for the same network is refused at insert.
    j.w->actNovoExecute();
    j.w->dblckDescRede->setCurrentIndex(j.w->dblckDescRede->findData(10));
    // The question about the network's customers comes up again and has to be answered, even
    // though this negotiation is meant to be refused.
    j.boxes.answerNo();
    j.w->dblckDescRedeClick();
    j.w->actSalvarExecute();
    // No product was entered for this negotiation, yet the message is about the network: the
    // duplicate is reported ahead of the missing product.
    EXPECT_EQ(j.boxes.last().text,
              u"Rede já cadastrada em uma Negociação de Preços por Rede!\nEscolha outra rede!\n"
              "Impossível cadastrá-la em duplicidade."_s);
    j.w->actCancelarExecute();
}

TEST(TfrmNegociacaoRede, AnsweringNoToTheDeletionKeepsEverything)
{
    Janela j;
    // The snapshot is taken before the refused deletion, so any change to the prices would show as
    // a difference.
    const QStringList antes = j.precos();
    j.boxes.answerNo();
    j.w->actExcluirExecute();
    EXPECT_EQ(j.precos(), antes);
    EXPECT_EQ(j.db().scalar(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE"_s).toInt(), 1);
    j.boxes.answerYes();
    j.w->actExcluirExecute();
    EXPECT_EQ(j.w->statusText(), u"Excluido"_s);
    // Deleting the negotiation also removes its prices; all four carried network 10, so nothing is
    // left. The linked customers and the grid row go with it.
    EXPECT_TRUE(j.precos().isEmpty());
    EXPECT_EQ(j.db().scalar(u"SELECT COUNT(*) FROM VD_NEGOCPRECO_REDE_CLIENTE"_s).toInt(), 0);
    EXPECT_EQ(j.w->adodtsNegocRede.RecordCount(), 0);
}

TEST(TfrmNegociacaoRede, Picture)
{
    Janela j;
    // An order of customer 100 gives the window sales to show: 12 units of product 1 at 21.35 make
    // 256.20. It is dated with the current time, so it stays recent whenever the test runs.
    j.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, SITUACAO, VR_PEDIDO,"
                " VR_CUSTO) VALUES (1, 1, 100, CURRENT_TIMESTAMP, 'A', 1234.56, 1000)"_s);
    j.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " VR_CUSTO) VALUES (1, 1, 1, '1', 12, 256.20, 15)"_s);
    j.w->actAlterarExecute();
    j.w->adodtsProdNegoc.First();
    j.w->adodtsCliNegoc.First();
    // Both datasets stand on their first row, and the cell handlers are called directly so that
    // whatever depends on the current row is filled in before the picture is taken.
    j.w->wwdbgdProdNegocCellChanged();
    j.w->wwdbgdCliNegocCellChanged();
    j.foto(u"frm_negociacao_rede"_s);
    j.w->actCancelarExecute();
    // The edit is cancelled before the other pages are shown, so they picture the stored
    // negotiation, whose creator is ANA and not the logged-in MARIA.
    j.w->pgcPrincipal->setCurrentWidget(j.w->tbsAuditoria);
    EXPECT_EQ(j.w->edtUsuarioCad->text(), u"ANA"_s);
    j.foto(u"frm_negociacao_rede_auditoria"_s);
    j.w->pgcPrincipal->setCurrentWidget(j.w->tbsPesquisa);
    j.foto(u"frm_negociacao_rede_lista"_s);
}
