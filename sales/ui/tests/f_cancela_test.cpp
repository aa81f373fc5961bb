#include "sales/ui/f_cancela.h"
#include "sales/ui/frm_pesquisa_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "framework/db/ry_application_context.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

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
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, COD_SUP_VDA) VALUES (1, 5, 50),"
                " (1, 6, 60)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA')"_s);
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

TEST(TF_cancela, LoadsAnOrderByNumber)
{
    Fixture f;
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.windowTitle(), u":: Consulta/Cancelamento de Pedido de Venda ::"_s);
    w.Eped->setText(u"100"_s);
    EXPECT_TRUE(w.EpedExit());
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(w.edtCliente->text(), u"8-BOM PRECO"_s);
    EXPECT_EQ(w.edtFilial->text(), u"1-MATRIZ"_s);
    EXPECT_EQ(w.edtTipoMovto->text(), u"1-VENDA"_s);
    EXPECT_EQ(w.edtSituacao->text(), u"Finalizado"_s);
    EXPECT_EQ(w.edtEmissao->text(), u"02/03/2026"_s);
    ASSERT_EQ(w.grdItens->rowCount(), 2);
    EXPECT_EQ(w.grdItens->item(0, 1)->text(), u"10"_s);
    EXPECT_EQ(w.grdItens->horizontalHeaderItem(5)->text(), u"Valor Unit."_s);
    EXPECT_EQ(w.grdItens->item(0, 5)->text(), u"7,90"_s);
}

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
    f.t.db().exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
                  " (1, 7, 1)"_s);
    f.t.db().exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES"
                  " (1, 7, 50)"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.order + u" "_s + c.setup).toStdString());
        f.t.db().exec(u"UPDATE TUSUARIOS SET COD_VEND = NULL, HABVISFIL = 'N',"
                      " HABVISSUPER = 'N'"_s);
        f.boxes.clear();
        if (!c.setup.isEmpty())
            f.t.db().exec(c.setup);
        TF_cancela w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Eped->setText(c.order);
        EXPECT_EQ(w.EpedExit(), c.found);
        EXPECT_EQ(f.boxes.texts(),
                  c.found ? QStringList{} : QStringList{u"Pedido de Venda não encontrado"_s});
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
    f.t.db().exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 100, VR_DESC = 10"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        f.boxes.clear();
        TF_cancela w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        int searches = 0;
        w.PesquisaPedido = [&] {
            ++searches;
            w.Eped->setText(c.chosen);
        };
        EXPECT_EQ(w.EpedExit(), c.found);
        EXPECT_EQ(searches, 1);
        EXPECT_EQ(f.boxes.texts(),
                  c.found ? QStringList{} : QStringList{u"Pedido de Venda não encontrado"_s});
        EXPECT_EQ(w.edtTotal->text(), c.found ? u"110,00"_s : u"0,00"_s);
    }
}

TEST(TF_cancela, TheFooterShowsTotalsFreightReturnsAndProfitability)
{
    struct Case {
        const char *name;
        QString setup;
        QString total, liquido, devolucao, rent;
        bool frete;
    };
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
    f.t.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO,"
                  " SITUACAO) VALUES (1, 201, 1, 8, -30, 'F')"_s);
    f.t.db().exec(u"UPDATE PV_PED_DESCTO SET COD_PED_DEV = 201"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.t.db().exec(u"UPDATE PV_PEDIDO SET VLR_FRETE = 0 WHERE COD_PED = 100"_s);
        f.t.db().exec(u"DELETE FROM PV_PED_DESCTO"_s);
        if (!c.setup.isEmpty())
            f.t.db().exec(c.setup);
        f.t.db().exec(u"UPDATE PV_PED_DESCTO SET COD_PED_DEV = 201"_s);
        TF_cancela w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.Eped->setText(u"100"_s);
        ASSERT_TRUE(w.EpedExit());
        EXPECT_EQ(w.edtTotal->text(), c.total);
        EXPECT_EQ(w.edtDesconto->text(), u"10,00"_s);
        EXPECT_EQ(w.edtTotalLiquido->text(), c.liquido);
        EXPECT_EQ(w.edtDevolucao->text(), c.devolucao);
        EXPECT_EQ(!w.edtFrete->isHidden(), c.frete);
        EXPECT_EQ(!w.edtRent->isHidden(), !c.rent.isEmpty());
        if (!c.rent.isEmpty()) {
            EXPECT_EQ(w.edtRent->text(), c.rent);
        }
        EXPECT_EQ(w.lbsit->text(), u"Finalizado"_s);
    }
}

TEST(TF_cancela, IsRegisteredByClassName)
{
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
    int cliente = 0, produto = 0;
    w.consultaCliente = [&] { return cliente; };
    w.consultaProduto = [&] { return produto; };
    w.edtCodCli->setText(u"X"_s);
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
    w.wwdtpIni->setDate(QDate(2026, 3, 1));
    w.wwdtpFim->setDate(QDate(2026, 3, 31));
    w.btnBuscar->click();
    EXPECT_EQ(w.dbgrdPedidos->rowCount(), 2);
    w.resize(1280, 720);
    w.grab().save(QDir::temp().filePath(u"frm_pesquisa_pedido.png"_s));
}

} // namespace
