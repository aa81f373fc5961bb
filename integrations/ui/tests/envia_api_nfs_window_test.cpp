/*
 * Drives the invoice sending window through its own controls, against a test database and a local
 * fake HTTP server. The fixture seeds two invoices, points the integration's base URL at the fake
 * server and fills the application context. The test then follows one course: search, mark rows,
 * send, search again. Later steps rely on what earlier ones stored, so their order matters.
 * Message boxes are captured, and have to be cleared before the next step's texts are compared.
 */
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "integrations/ui/frm_envia_api_nfs.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1: invoices 1011 and 1012 of the partner's orders 501 and 502, branch 1.
struct Janela {
    // Members are built in this order and destroyed in reverse. The database must come first
    // because db is a reference into it, and relay must exist before the constructor body asks for
    // its address.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    registerIntegrationsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    tarvo::testing::FakeHttpServer relay;

    Janela()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 9, 'MERCADO BOM LTDA', 'MERCADO BOM')"_s);
        // For n = 11 this gives entry 11, invoice 1011 (11 + 1000), order 501 (11 + 490) and web
        // order 11; for n = 12 it gives 1012, 502 and 12. The link rows below must use the same
        // sums, or an invoice would no longer lead to its order.
        for (int n : {11, 12}) {
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_EMISSAO,"
                    " VR_NF, VR_PRODUTOS, VR_FRETE, PESO_BRUTO, PESO_LIQ, SERIE) VALUES (1, 1, ?,"
                    " ?, 9, ?, 1234.5, 1200, 34.5, '12,5', '11,25', '1')"_s,
                    {n, n + 1000, QDateTime(QDate(2026, 12, 10), QTime(9, 0))});
            db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1,"
                    " ?, ?)"_s,
                    {n, n + 490});
            db.exec(u"INSERT INTO PV_PEDIDO_VINC_WEBP (COD_EMP, COD_PED, COD_PEDWEB,"
                    " ORIGEM_PEDIDO) VALUES (1, ?, ?, 2)"_s,
                    {n + 490, n});
        }
        // COD_ORIGEM 2 matches the ORIGEM_PEDIDO of the orders above, and the row is stored under
        // branch 0 although the invoices are of branch 1. The address is the fake server's, so
        // requests stay on this machine.
        db.exec(u"INSERT INTO PARAM_INTEGRADORES (COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM,"
                " VALOR_PARAM) VALUES (1, 0, 2, 'URL_PADRAO', ?)"_s,
                {relay.baseAddress()});
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Janela()
    {
        // Objects released with deleteLater wait for this event. It is delivered here because the
        // destructor body still has the database and the context, which go away right after.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(FrmEnviaAPINFs, SearchMarksEveryRowAndSendingColoursAndRecordsThem)
{
    // Declared before the window so that it is destroyed after it: the window holds a reference to
    // the fixture's database.
    Janela f;
    auto w = std::make_unique<TfrmEnviaAPINFs>(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    w->btnPesquisar->click();
    // An unexpected message would mean that the search failed, so the test stops here and prints
    // the texts instead of reading grid cells that may not exist.
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(w->wwDBGrid1->rowCount(), 2);
    EXPECT_TRUE(w->ckbMarcarTodas->isChecked());
    EXPECT_TRUE(w->btnEnviar->isEnabled());
    EXPECT_EQ(w->wwDBGrid1->item(0, 2)->text(), u"MERCADO BOM LTDA"_s);
    // The stored 1234.5 is shown with a dot for thousands, a comma for decimals and two places.
    EXPECT_EQ(w->wwDBGrid1->item(0, 4)->text(), u"1.234,50"_s);
    // Unchecking one row unchecks "Marcar todas"; checking it marks every row again.
    w->wwDBGrid1->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w->ckbMarcarTodas->isChecked());
    w->ckbMarcarTodas->click();
    EXPECT_EQ(w->wwDBGrid1->item(1, 0)->checkState(), Qt::Checked);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmEnviaAPINFs"_s);

    // The answers are used up in request order: 200 goes to the first row and 400 to the second.
    // This is why exactly one invoice is counted as sent, and why row 0 turns green and row 1 red.
    f.relay.scriptStatuses({200, 400});
    w->btnEnviar->click();
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts()[0].startsWith(u"Processo finalizado"_s));
    EXPECT_NE(f.caixas.texts()[0].indexOf(u"Enviadas: 1."_s), -1);
    f.caixas.clear();
    EXPECT_EQ(w->wwDBGrid1->item(0, 1)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(w->wwDBGrid1->item(1, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(w->btnEnviar->isEnabled());
    // Order 501 belongs to row 0, the one answered with 200.
    EXPECT_EQ(f.db.scalar(u"SELECT TRANSMITE_PED FROM NF_ENVIO_API WHERE COD_PED = 501"_s).toInt(),
              1);

    // Nothing left to send.
    w->btnPesquisar->click();
    // The refused invoice is not listed again under this filter either: the same search found two
    // rows before sending and now finds none.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Sem movimento para o filtro selecionado!"_s});
    f.caixas.clear();
    // "Enviados" lists the sent one.
    w->rdgFiltro->button(1)->click();
    w->btnPesquisar->click();
    EXPECT_EQ(w->wwDBGrid1->rowCount(), 1);
}
