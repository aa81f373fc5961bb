/*
 * Exercises sending a sales order by e-mail from TfrmEnviaPedVenda, from looking the order up to
 * the message arriving at a fake SMTP server. Fixture stores the sender's mail settings, a
 * customer and two orders, with the server's own port written into the user's row. One test
 * follows a successful send with a replaced PDF generator. The other walks through the refusals
 * and ends by checking that none of them opened a connection.
 */
#include "sales/ui/frm_envia_ped_venda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/tests/sessao_teste.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;
using tarvo::testing::ScriptedMessages;

namespace {

// Order 12 of customer 900 (commercial address compras@bompreco.com.br), order 13 cancelled;
// user 7 sends through the loopback server with his sealed password.
struct Fixture {
    // Comes before db, which refers into it. The constructor body also needs smtp, whose port goes
    // into the user's row, so all of these members must be ready before it runs.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema,
                                    salesforce::registerSalesforceSchema,
                                    logistics::registerLogisticsSchema,
                                    sales::registerSalesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    FakeSmtpServer smtp;
    Fixture()
    {
        sales::testing::entraComo(db, 1, 7, u"ANA SOUZA"_s, u"ANA"_s);
        // The password is sealed against this same database, and the host is the loopback address,
        // so the mail goes to the smtp member.
        db.exec(u"UPDATE TUSUARIOS SET EMAIL_HOST = '127.0.0.1', EMAIL_ENDERECO ="
                " 'vendas@exemplo.com.br', EMAIL_SENHA = ?, EMAIL_PORTA = ?,"
                " EMAIL_CRIPTOGRAFIA = 'TLS' WHERE COD_USER = 7"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port())});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA SUL LTDA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, EMAIL)"
                " VALUES (1, 900, 'MERCADO BOM PRECO LTDA', 'BOM PRECO',"
                " 'compras@bompreco.com.br')"_s);
        // The two orders differ only in number and SITUACAO: 'F' can be sent, while 'C' is the
        // cancelled one the refusal test looks up.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA)"
                " VALUES (1, 12, 1, 900, 'F', ?), (1, 13, 1, 900, 'C', ?)"_s,
                {QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 18), QTime(0, 0))});
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

TEST(TfrmEnviaPedVenda, TheFilledInOrderIsLookedUpAndSentWithItsPdf)
{
    Fixture f;
    auto *w = new TfrmEnviaPedVenda(f.db, 1, 7);
    // The pointer becomes null if the form deletes itself on closing. The final delete then does
    // nothing instead of freeing the form twice.
    QPointer<TfrmEnviaPedVenda> guarda(w);
    // The server presents its own certificate, so the client is given that file to verify the TLS
    // connection with.
    w->opcoesEmail.caFile = FakeSmtpServer::certificateFile();
    // The PDF is the order's report layout (its own tests draw it); here a small file stands in.
    using Gera = void (*)(const ContextoImpressaoPedido &, const QString &);
    // target() gives a null pointer unless the std::function holds exactly this function pointer
    // type. Checking it before the replacement below proves that the form is wired to
    // PdfLayoutPedido by default.
    const Gera *padrao = w->geraPdf.target<Gera>();
    ASSERT_TRUE(padrao && *padrao == &PdfLayoutPedido);
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this lambda, not
    // the test.
    w->geraPdf = [](const ContextoImpressaoPedido &, const QString &path) {
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n%%EOF\n");
    };
    w->show();
    // As the order list opens it: the number typed in, then the property set.
    w->edtPed->setText(u"12"_s);
    // Setting the property is what runs the lookup: the address comes from the customer's EMAIL
    // and the subject from the order number, with no click on search.
    w->setProperty("PedidoEnvio", 12);
    EXPECT_EQ(w->edtEmail->text(), u"compras@bompreco.com.br"_s);
    EXPECT_EQ(w->edtAssunto->text(), u"Pedido de venda - 12"_s);
    w->resize(1280, 720);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, u"frm_envia_ped_venda"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"frm_envia_ped_venda"_s);

    // Goes through the action itself, which does nothing when disabled, so this also shows that
    // sending is enabled after the lookup.
    w->actEnviarEmail->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(w->stbPainel0->text(), u"E-mail enviado com sucesso!"_s);
    // Stops the test here if nothing arrived, because the next line indexes the first message.
    ASSERT_EQ(f.smtp.messages().size(), 1);
    EXPECT_TRUE(f.smtp.messages()[0].data.contains("Pedido_12.PDF"));
    // The PDF stays in the orders folder after it has been sent.
    EXPECT_TRUE(QFile::exists(QDir(PastaPedidosVenda()).filePath(u"Pedido_12.PDF"_s)));
    delete guarda.data();
}

TEST(TfrmEnviaPedVenda, LookupAndSendRefusals)
{
    Fixture f;
    TfrmEnviaPedVenda w(f.db, 1, 7);
    // The form lives on the stack here, so a close must not make Qt delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    struct Caso {
        QString pedido;
        QString mensagem;
    } casos[] = {
        {QString(), u"Informe o número do pedido para pesquisa!"_s},
        {u"13"_s, u"Não é possível enviar um pedido cancelado por e-mail!"_s},
        {u"99"_s, u"Pedido não encontrado!"_s},
    };
    for (const Caso &c : casos) {
        // Texts accumulate between cases. Clearing them lets the comparison below demand exactly
        // one message, the expected one.
        f.boxes.clear();
        w.edtPed->setText(c.pedido);
        w.btnPesquisarClick();
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem}) << c.pedido.toStdString();
    }
    // Order 12 may be sent, so the emptied recipient is what the send refuses.
    f.boxes.clear();
    w.edtPed->setText(u"12"_s);
    w.edtEmail->clear();
    w.actEnviarEmailExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o e-mail do destinatário!"_s});
    // Letters never reach the order number.
    w.edtPed->clear();
    // Simulated keys pass through the box's input filtering, which setText() would bypass. Of the
    // three keys, 'a' is dropped and 12 remains.
    QTest::keyClicks(w.edtPed, u"1a2"_s);
    EXPECT_EQ(w.edtPed->text(), u"12"_s);
    EXPECT_EQ(f.smtp.connectionCount(), 0);
}

} // namespace
