/*
 * Checks what TF_cancela shows for an order and which orders a user may load, and covers the
 * search window TfrmPesquisaPedido used to pick one. Most tests follow one path: prepare rows in
 * the test database, build the window, write a number into Eped, call EpedExit and read the
 * widgets. Company and user are not passed to the window but come from the application context
 * that the fixture fills, so they must be set first. Tests that read isVisible show the window
 * beforehand; the others use isHidden or compare texts. Where cases share one fixture, the loop
 * resets what an earlier case changed, except where a later case builds on it.
 */
#include "sales/ui/f_cancela.h"
#include "sales/ui/frm_pesquisa_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/sales_windows.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: order 100 (branch 1, seller 5 of supervisor 50) with two items, order 200
// (branch 2, seller 6 of supervisor 60); company 2 has an order 300. User 7.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    inventory::registerInventorySchema, stock::registerStockSchema,
                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema}};
    ScriptedMessages boxes;
    Fixture()
    {
        // The windows receive only the database, so this login is what ties their queries to
        // company 1 and user 7.
        db::Database &db = t.db();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA DOIS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 8, 'BOM PRECO')"_s);
        // The seller leads to the supervisor: an order is seen through its COD_VEND, and that
        // seller's COD_SUP_VDA decides under supervisor visibility.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, COD_SUP_VDA) VALUES (1, 5, 50),"
                " (1, 6, 60)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA')"_s);
        // Order 300 repeats the branch, customer and seller of order 100, so nothing but the
        // company code can keep it out of a result.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                " TIPO_MOVTO, SITUACAO, DATA) VALUES (1, 100, 1, 8, 5, 1, 'F', ?),"
                " (1, 200, 2, 8, 6, 1, 'A', ?), (2, 300, 1, 8, 5, 1, 'A', ?)"_s,
                {QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
                 QDateTime(QDate(2026, 3, 3), QTime(0, 0)),
                 QDateTime(QDate(2026, 3, 4), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT)"
                " VALUES (1, 100, 1, '10', 'UN', 3, 7.9), (1, 100, 2, '11', 'CX', 1, 40)"_s);
    }
};

// The window shown at 1280x720 with the order loaded.
bool mostraPedido(TF_cancela &w, const QString &pedido)
{
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1280, 720);
    // A child's isVisible stays false until its window is shown, so callers that test visibility
    // depend on this call.
    w.show();
    w.Eped->setText(pedido);
    // Hands on the result of EpedExit, so a caller can assert that the order was found before
    // reading any field.
    return w.EpedExit();
}

TEST(TF_cancela, LoadsAnOrderByNumber)
{
    Fixture f;
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.windowTitle(), u":: Consulta/Cancelamento de Pedido de Venda ::"_s);
    w.Eped->setText(u"100"_s);
    EXPECT_TRUE(w.EpedExit());
    EXPECT_TRUE(f.boxes.empty());
    // Customer, branch and movement type are shown as code, hyphen and name, the name being looked
    // up in its own table.
    EXPECT_EQ(w.edtCliente->text(), u"8-BOM PRECO"_s);
    EXPECT_EQ(w.edtFilial->text(), u"1-MATRIZ"_s);
    EXPECT_EQ(w.edtTipoMovto->text(), u"1-VENDA"_s);
    EXPECT_EQ(w.edtSituacao->text(), u"Finalizado"_s);
    // Dates appear as day/month/year and amounts with a decimal comma and two places, so 7.9
    // becomes 7,90 in the grid below.
    EXPECT_EQ(w.edtEmissao->text(), u"02/03/2026"_s);
    ASSERT_EQ(w.grdItens->rowCount(), 2);
    EXPECT_EQ(w.grdItens->item(0, 1)->text(), u"10"_s);
    EXPECT_EQ(w.grdItens->horizontalHeaderItem(5)->text(), u"Valor Unit."_s);
    EXPECT_EQ(w.grdItens->item(0, 5)->text(), u"7,90"_s);
}

// An order the user may not see gives the same message as one that does not exist: 200 under a
// restriction and 999 both end in "não encontrado".
TEST(TF_cancela, AnOrderOutOfSightIsNotFound)
{
    struct Case {
        QString order;
        QString setup; // the user's visibility
        bool found;
    };
    const QList<Case> cases{
        {u"300"_s, QString(), false}, // another company
        {u"999"_s, QString(), false},
        {u"200"_s, u"UPDATE TUSUARIOS SET COD_VEND = 5"_s, false}, // another seller
        {u"100"_s, u"UPDATE TUSUARIOS SET COD_VEND = 5"_s, true},
        {u"200"_s, u"UPDATE TUSUARIOS SET HABVISFIL = 'S'"_s, false},   // branch 2 unseen
        {u"200"_s, u"UPDATE TUSUARIOS SET HABVISSUPER = 'S'"_s, false}, // supervisor 60 unseen
        {u"100"_s, u"UPDATE TUSUARIOS SET HABVISSUPER = 'S'"_s, true},
    };
    Fixture f;
    // These rows allow branch 1 and supervisor 50 only, and stay for the whole test. They count
    // only while HABVISFIL or HABVISSUPER is S, which the cases switch on.
    f.t.db().exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
                  " (1, 7, 1)"_s);
    f.t.db().exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES"
                  " (1, 7, 50)"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.order + u" "_s + c.setup).toStdString());
        // Puts the user back to no restriction before each case. Otherwise the seller limit of one
        // case would still hide orders in the next.
        f.t.db().exec(u"UPDATE TUSUARIOS SET COD_VEND = NULL, HABVISFIL = 'N',"
                      " HABVISSUPER = 'N'"_s);
        // Messages pile up in the shared fixture, and the exact comparison below would also see
        // those of earlier cases.
        f.boxes.clear();
        if (!c.setup.isEmpty())
            f.t.db().exec(c.setup);
        TF_cancela w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Eped->setText(c.order);
        EXPECT_EQ(w.EpedExit(), c.found);
        EXPECT_EQ(f.boxes.texts(),
                  c.found ? QStringList{} : QStringList{u"Pedido de Venda não encontrado"_s});
        // A failed load must leave the item grid empty; order 100, the only one found here, has
        // two items.
        EXPECT_EQ(w.grdItens->rowCount(), c.found ? 2 : 0);
    }
}

TEST(TF_cancela, AnEmptyNumberOpensTheSearch)
{
    // What the search leaves in Eped: nothing (closed without a choice), another company's
    // order of that number, or an order of the company.
    struct Case {
        QString chosen;
        bool found;
    };
    const QList<Case> cases{{QString(), false}, {u"300"_s, false}, {u"100"_s, true}};
    Fixture f;
    // Gives the order a total that differs from an empty footer: 100 + 10 = 110,00 against 0,00.
    f.t.db().exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 100, VR_DESC = 10"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        f.boxes.clear();
        TF_cancela w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        int searches = 0;
        // Stands in for the search window and, like it, passes the choice back by writing Eped.
        // EpedExit then carries on with whatever text it finds there.
        w.PesquisaPedido = [&] {
            ++searches;
            w.Eped->setText(c.chosen);
        };
        EXPECT_EQ(w.EpedExit(), c.found);
        // Exactly one call, even when nothing was chosen: an Eped that is still empty ends in the
        // message and does not open the search again.
        EXPECT_EQ(searches, 1);
        EXPECT_EQ(f.boxes.texts(),
                  c.found ? QStringList{} : QStringList{u"Pedido de Venda não encontrado"_s});
        EXPECT_EQ(w.edtTotal->text(), c.found ? u"110,00"_s : u"0,00"_s);
    }
}

// The expected values follow three sums. Total is VR_PEDIDO + VR_DESC + freight, so 100 + 10 + 5 =
// 115,00. Net is VR_PEDIDO plus the returns, which are negative: 100 - 30 = 70,00. Profitability
// is the margin over cost, (100 - 80) / 80 = 25,00 percent.
TEST(TF_cancela, TheFooterShowsTotalsFreightReturnsAndProfitability)
{
    struct Case {
        const char *name;
        QString setup;
        QString total, liquido, devolucao, rent;
        bool frete;
    };
    // The order of the cases matters. The right inserted by "right, cost 0" is still there for
    // "right, cost 80", and the last case moves that same row to company 2. Cost 0 gives "..."
    // because there is nothing to divide by.
    const QList<Case> cases{
        {"no right, no freight", QString(), u"110,00"_s, u"100,00"_s, u"0,00"_s, QString(), false},
        {"freight", u"UPDATE PV_PEDIDO SET VLR_FRETE = 5 WHERE COD_PED = 100"_s, u"115,00"_s,
         u"100,00"_s, u"0,00"_s, QString(), true},
        {"linked return", u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED_DEV, COD_PED)"
                          " VALUES (1, 1, 200, 100)"_s,
         u"110,00"_s, u"70,00"_s, u"-30,00"_s, QString(), false},
        {"right, cost 0", u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                          " ITEM) VALUES (1, 7, 'VENDAS', 2, 4)"_s,
         u"110,00"_s, u"100,00"_s, u"0,00"_s, u"..."_s, false},
        {"right, cost 80", u"UPDATE PV_PEDIDO SET VR_CUSTO = 80 WHERE COD_PED = 100"_s,
         u"110,00"_s, u"100,00"_s, u"0,00"_s, u"25,00"_s, false},
        {"right of another company", u"UPDATE TUSUARIOS_MENU SET COD_EMPRESA = 2"_s, u"110,00"_s,
         u"100,00"_s, u"0,00"_s, QString(), false},
    };
    Fixture f;
    f.t.db().exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 100, VR_DESC = 10, VR_CUSTO = 0"
                  " WHERE COD_PED = 100"_s);
    // A return is an order with a negative value. This one supplies the -30 that the linked return
    // case takes off the net total.
    f.t.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO,"
                  " SITUACAO) VALUES (1, 201, 1, 8, -30, 'F')"_s);
    f.t.db().exec(u"UPDATE PV_PED_DESCTO SET COD_PED_DEV = 201"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Freight and linked returns are cleared for each case, whereas cost and menu rights are
        // kept for the cases that follow.
        f.t.db().exec(u"UPDATE PV_PEDIDO SET VLR_FRETE = 0 WHERE COD_PED = 100"_s);
        f.t.db().exec(u"DELETE FROM PV_PED_DESCTO"_s);
        if (!c.setup.isEmpty())
            f.t.db().exec(c.setup);
        // The linked return case inserts order 200 as the return. This points the row at order
        // 201, the one worth -30, and has no effect in cases without a link.
        f.t.db().exec(u"UPDATE PV_PED_DESCTO SET COD_PED_DEV = 201"_s);
        TF_cancela w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Eped->setText(u"100"_s);
        ASSERT_TRUE(w.EpedExit());
        EXPECT_EQ(w.edtTotal->text(), c.total);
        EXPECT_EQ(w.edtDesconto->text(), u"10,00"_s);
        EXPECT_EQ(w.edtTotalLiquido->text(), c.liquido);
        EXPECT_EQ(w.edtDevolucao->text(), c.devolucao);
        // The window is not shown in this test, so the negated isHidden tells whether the field
        // would appear.
        EXPECT_EQ(!w.edtFrete->isHidden(), c.frete);
        EXPECT_EQ(!w.edtRent->isHidden(), !c.rent.isEmpty());
        // Without the right the field is hidden, and its text is then left unchecked.
        if (!c.rent.isEmpty()) {
            EXPECT_EQ(w.edtRent->text(), c.rent);
        }
        EXPECT_EQ(w.lbsit->text(), u"Finalizado"_s);
    }
}

TEST(TF_cancela, IsRegisteredByClassName)
{
    // Registration is an explicit call, so it has to come before the class name is looked up.
    registerSalesWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TF_cancela"_s));
}

// The search's lookup buttons fill the boxes with what was chosen, the product by its display
// code; nothing chosen leaves the boxes as they were. The customer's own search then finds its
// order.
TEST(TF_cancela, TheSearchLookupButtonsFillTheirBoxes)
{
    Fixture f;
    f.t.db().exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'BOM PRECO LTDA'"_s);
    f.t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                  " (1, 10, 'ARROZ 5KG')"_s);
    TfrmPesquisaPedido w(f.t.db(), {});
    // Zero means the lookup was closed without a choice. The lambdas capture by reference, so
    // setting the variables further down changes what the next click receives.
    int cliente = 0, produto = 0;
    w.consultaCliente = [&] { return cliente; };
    w.consultaProduto = [&] { return produto; };
    // A mark that no lookup would produce: if the box still holds X after the click, it was
    // neither cleared nor overwritten with 0.
    w.edtCodCli->setText(u"X"_s);
    // Uses click() and not the handler, so the connection between button and handler is tested
    // too.
    w.btnPesquisaCli->click();
    w.btnPesquisaProd->click();
    EXPECT_EQ(w.edtCodCli->text(), u"X"_s);
    EXPECT_TRUE(w.edtCodProd->text().isEmpty());

    cliente = 8;
    produto = 10;
    w.btnPesquisaCli->click();
    w.btnPesquisaProd->click();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.edtCodCli->text(), u"8"_s);
    EXPECT_EQ(w.edtNomeFantasia->text(), u"BOM PRECO"_s);
    EXPECT_EQ(w.edtRazaoSocial->text(), u"BOM PRECO LTDA"_s);
    EXPECT_EQ(w.edtCodProd->text(), u"10"_s);
    EXPECT_EQ(w.edtDescProd->text(), u"ARROZ 5KG"_s);
    w.btnClearFilialClick();
    // The range covers 2 to 4 March, the dates of the fixture's orders, so the dates exclude none
    // of them.
    w.wwdtpIni->setDate(QDate(2026, 3, 1));
    w.wwdtpFim->setDate(QDate(2026, 3, 31));
    w.btnBuscar->click();
    EXPECT_EQ(w.dbgrdPedidos->rowCount(), 2);
    w.resize(1280, 720);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pesquisa_pedido"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"frm_pesquisa_pedido"_s);
}

// The header details follow the order: boxes or pallets, the related document when the order
// has one or its customer reports one, the address among the customer's, the digitation batch.
TEST(TF_cancela, TheHeaderDetailsFollowTheOrder)
{
    Fixture f;
    db::Database &db = f.t.db();
    // COD_ENDERECO is 2 while address 1 is the default, so the combo has to follow the order and
    // not the customer's default.
    db.exec(u"UPDATE PV_PEDIDO SET CXAPAL = '3 CX', DOC_RELACIONADO = 'OC-77', COD_ENDERECO = 2,"
            " COD_LOTE = 7, SEQ_ENTREGA = 4 WHERE COD_PED = 100"_s);
    // Address 3 is inactive, which is why the combo below holds two entries and not three.
    db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, APELIDO, TIPO,"
            " PADRAO, ATIVO) VALUES (1, 8, 1, 'LOJA', 'E', 'S', 'S'), (1, 8, 2, 'DEPOSITO', 'E',"
            " 'N', 'S'), (1, 8, 3, 'ANTIGO', 'E', 'N', 'N')"_s);
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO')"_s);
    db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 1, 'VW 9150')"_s);
    // The batch links the order to its route and vehicle: COD_LOTE 7 leads to itinerary 1 and
    // vehicle 1, whose texts fill the box.
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI) VALUES"
            " (1, 7, 1, 1)"_s);
    TF_cancela w(db);
    ASSERT_TRUE(mostraPedido(w, u"100"_s));
    EXPECT_EQ(w.edtCxaPal->text(), u"3 CX"_s);
    EXPECT_EQ(w.edtDocRel->text(), u"OC-77"_s);
    EXPECT_TRUE(w.edtDocRel->isVisible());
    EXPECT_TRUE(w.lblDocRel->isVisible());
    ASSERT_TRUE(w.wwdblckEndereco->isVisible());
    EXPECT_EQ(w.wwdblckEndereco->count(), 2);
    EXPECT_EQ(w.wwdblckEndereco->itemText(0), u"LOJA"_s);
    EXPECT_EQ(w.wwdblckEndereco->currentText(), u"DEPOSITO"_s);
    ASSERT_TRUE(w.grbLotDig->isVisible());
    EXPECT_EQ(w.grbLotDig->title(), u"Lote Digitação - 7"_s);
    EXPECT_EQ(w.edtItinerario->text(), u"CENTRO"_s);
    EXPECT_EQ(w.edtVeiculo->text(), u"VW 9150"_s);
    EXPECT_EQ(w.edtSeqEntrega->text(), u"4"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_cancela_detalhes"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"tf_cancela_detalhes"_s);

    // Without any of it: hidden, unless the customer reports related documents.
    w.Eped->setText(u"200"_s);
    ASSERT_TRUE(w.EpedExit());
    EXPECT_TRUE(w.edtCxaPal->text().isEmpty());
    EXPECT_FALSE(w.edtDocRel->isVisible());
    EXPECT_FALSE(w.wwdblckEndereco->isVisible());
    EXPECT_FALSE(w.grbLotDig->isVisible());
    db.exec(u"UPDATE TCLIENTES SET INF_DOC_RELACIONAL = 'S'"_s);
    // Eped still holds 200. The second call must read the order and its customer again although
    // the number has not changed, or the new flag would go unnoticed.
    ASSERT_TRUE(w.EpedExit());
    EXPECT_TRUE(w.edtDocRel->isVisible());
}

// Eped takes digits only and Esc there closes the window.
TEST(TF_cancela, EpedTakesDigitsAndEscCloses)
{
    Fixture f;
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Sent as key presses because setText would bypass the key handling. The letter and the hyphen
    // are dropped, leaving 100.
    QTest::keyClicks(w.Eped, u"1a0-0"_s);
    EXPECT_EQ(w.Eped->text(), u"100"_s);
    // Backspace is not a digit, yet it has to pass the filter or a wrong number could not be
    // corrected.
    QTest::keyClick(w.Eped, Qt::Key_Backspace);
    EXPECT_EQ(w.Eped->text(), u"10"_s);
    QTest::keyClick(w.Eped, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// What the order entry variant adds: the item observation on "7" without free descriptions,
// the item's stock branch on "2" lowering stock at the sale's branch, the medicine lots on "8".
TEST(TF_cancela, TheVariantsPagesAndFields)
{
    struct Case {
        const char *tipo;
        const char *descLivre;
        const char *filialVenda;
        bool obs, filial, medicamentos;
    };
    // The last row has the branch parameter on with form 1 and still expects no field, so the
    // parameter alone is not enough. The second row does the same for form 7 with free
    // descriptions on.
    const Case cases[] = {{"7", "N", "N", true, false, false},
                          {"7", "S", "N", false, false, false},
                          {"2", "N", "S", false, true, false},
                          {"8", "N", "N", false, false, true},
                          {"1", "N", "S", false, false, false}};
    Fixture f;
    db::Database &db = f.t.db();
    // One parameter row is created here and rewritten by the UPDATE in the loop, so each case
    // replaces the one before it.
    db.exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
    // Only item 1 gets an observation and a stock branch; item 2 is used at the end of the loop to
    // check that both fields empty.
    db.exec(u"UPDATE PV_PED_ITEM SET OBS = 'SEM GELO', COD_FIL_EST_FISICO = 2 WHERE ITEM = 1"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 10, 'DIPIRONA')"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM_LOTE_MED (COD_EMP, COD_PED, ITEM, SEQ, COD_PROD, LOTE, QTD,"
            " DT_VALIDADE, VR_PMC) VALUES (1, 100, 1, 1, 10, 'L01', 2, ?, 12.5),"
            " (1, 100, 1, 2, 10, 'L02', 1, ?, 12.5)"_s,
            {QDateTime(QDate(2027, 5, 1), QTime(0, 0)), QDateTime(QDate(2027, 8, 1), QTime(0, 0))});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + c.descLivre + c.filialVenda);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?, DESC_LIVRE_PROD_PEDVENDA = ?,"
                " HAB_BXEST_FIL_POR_VDA = ?"_s,
                {QString::fromLatin1(c.tipo), QString::fromLatin1(c.descLivre),
                 QString::fromLatin1(c.filialVenda)});
        // Built after the parameters are written, so that each case opens a window that can read
        // its own form type.
        TF_cancela w(db);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.Eped->setText(u"100"_s);
        ASSERT_TRUE(w.EpedExit());
        EXPECT_EQ(w.dbeObsItem->isVisible(), c.obs);
        EXPECT_EQ(w.edtFilEstq->isVisible(), c.filial);
        // The page is looked up even when it must not show: it stays in the tab widget and only
        // its tab is hidden, so the index is valid in each case.
        const int pagina = w.pgcManu_Orca->indexOf(w.tbsLoteMed);
        ASSERT_GE(pagina, 0);
        EXPECT_EQ(w.pgcManu_Orca->isTabVisible(pagina), c.medicamentos);
        EXPECT_EQ(w.pgcManu_Orca->tabText(pagina), u"Medicamentos"_s);
        // The texts are filled whether or not the fields are visible, so these two checks apply to
        // all cases. The branch is padded to three digits, 2 becoming 002.
        EXPECT_EQ(w.dbeObsItem->text(), u"SEM GELO"_s);
        EXPECT_EQ(w.edtFilEstq->text(), u"002"_s);
        if (c.medicamentos) {
            // Item 1 is the only one with lots, so there is a single row here. Its two lots, 2 and
            // 1, make up the item's quantity of 3 and are listed without selecting the row.
            ASSERT_EQ(w.grdItensLoteMed->rowCount(), 1);
            EXPECT_EQ(w.grdItensLoteMed->item(0, 2)->text(), u"DIPIRONA"_s);
            ASSERT_EQ(w.grdLotesMed->rowCount(), 2);
            EXPECT_EQ(w.grdLotesMed->item(0, 0)->text(), u"L01"_s);
            EXPECT_EQ(w.grdLotesMed->item(0, 1)->text(), u"2,000"_s);
            EXPECT_EQ(w.grdLotesMed->item(1, 3)->text(), u"01/08/2027"_s);
            EXPECT_EQ(w.grdLotesMed->item(1, 4)->text(), u"12,50"_s);
        } else {
            EXPECT_EQ(w.grdItensLoteMed->rowCount(), 0);
        }
        // The second item has neither.
        w.grdItens->setCurrentCell(1, 0);
        EXPECT_TRUE(w.dbeObsItem->text().isEmpty());
        EXPECT_TRUE(w.edtFilEstq->text().isEmpty());
    }
}

// A linked return expands into its items and a kit into its products, each in a grid of its
// own under the row, loaded once.
TEST(TF_cancela, ReturnsAndKitsExpandIntoTheirItems)
{
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 10, 'ARROZ 5KG', 'PC'), (1, 11, 'FEIJAO 1KG', 'PC')"_s);
    // The return's header is negative, while its item below keeps a positive quantity and total: 2
    // × 7.9 = 15.8.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, TIPO_MOVTO, SITUACAO,"
            " DATA, VR_PEDIDO, USUARIO) VALUES (1, 150, 1, 8, 2, 'F', ?, -15.8, 'ANA')"_s,
            {QDateTime(QDate(2026, 3, 5), QTime(0, 0))});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " VR_TOTAL) VALUES (1, 150, 1, '10', 'UN', 2, 7.9, 15.8)"_s);
    // COD_PED is the sale and COD_PED_DEV the return, so opening order 100 must list order 150.
    db.exec(u"INSERT INTO PV_PED_DESCTO (COD_EMP, COD_FIL, COD_PED, COD_PED_DEV) VALUES"
            " (1, 1, 100, 150)"_s);
    db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP, DESCRICAO_COMP)"
            " VALUES (1, 100, 1, 3, 'CESTA')"_s);
    // Quantities are per kit. The sale has three kits, so the grid multiplies them: 1.5 becomes
    // 4,500.
    db.exec(u"INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD, QTD_PROD,"
            " VR_VENDA) VALUES (1, 100, 1, 1, 10, 1.5, 7.33), (1, 100, 1, 2, 11, 1, 4)"_s);
    TF_cancela w(db);
    ASSERT_TRUE(mostraPedido(w, u"100"_s));
    ASSERT_EQ(w.grdDevolucoes->topLevelItemCount(), 1);
    QTreeWidgetItem *retorno = w.grdDevolucoes->topLevelItem(0);
    EXPECT_EQ(retorno->text(0), u"150"_s);
    EXPECT_EQ(retorno->text(2), u"-15,80"_s);
    w.grdDevolucoes->expandItem(retorno);
    ASSERT_EQ(retorno->childCount(), 1);
    // The items are not tree rows: the single child carries a table as its widget. The cast gives
    // null if it is missing or of another type, hence the assertion before it is used.
    auto *itens = qobject_cast<QTableWidget *>(w.grdDevolucoes->itemWidget(retorno->child(0), 0));
    ASSERT_NE(itens, nullptr);
    ASSERT_EQ(itens->rowCount(), 1);
    EXPECT_EQ(itens->horizontalHeaderItem(3)->text(), u"Qtd"_s);
    EXPECT_EQ(itens->item(0, 2)->text(), u"ARROZ 5KG"_s);
    EXPECT_EQ(itens->item(0, 3)->text(), u"2,000"_s);
    // Closing and opening the row again must reuse the first table; a second load would add
    // another child.
    w.grdDevolucoes->collapseItem(retorno);
    w.grdDevolucoes->expandItem(retorno);
    EXPECT_EQ(retorno->childCount(), 1);

    ASSERT_EQ(w.grdKits->topLevelItemCount(), 1);
    QTreeWidgetItem *kit = w.grdKits->topLevelItem(0);
    EXPECT_EQ(kit->text(1), u"CESTA"_s);
    w.grdKits->expandItem(kit);
    ASSERT_EQ(kit->childCount(), 1);
    auto *produtos = qobject_cast<QTableWidget *>(w.grdKits->itemWidget(kit->child(0), 0));
    ASSERT_NE(produtos, nullptr);
    ASSERT_EQ(produtos->rowCount(), 2);
    EXPECT_EQ(produtos->item(0, 1)->text(), u"ARROZ 5KG"_s);
    // The kit item row has no unit of its own, so PC comes from the product table.
    EXPECT_EQ(produtos->item(0, 2)->text(), u"PC"_s);
    EXPECT_EQ(produtos->item(0, 5)->text(), u"4,500"_s);  // 1,5 × 3
    EXPECT_EQ(produtos->item(0, 6)->text(), u"32,99"_s);  // 1,5 × 3 × 7,33 = 32,985
    // Brings the kits page to the front, so that the size check and the picture deal with this
    // grid.
    w.pgcManu_Orca->setCurrentWidget(w.grdKits);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"tf_cancela_kits"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"tf_cancela_kits"_s);
}

} // namespace
