/*
 * Checks the mailing of a sales order from the address lookup to the message a local fake SMTP
 * server receives. The fixture fills a test database and points both mail users at that server's
 * port. The lookup test stops at the query result, while the sending tests pass a request, a
 * callback that writes the PDF and TLS options to the service. They then compare the returned
 * result with the file on disk and with what the server recorded.
 */
#include "sales/envio_pedido_email.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/test_database.h"
#include "sales/impressao_pedido.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;

namespace {

// Order 12 of customer 900 (a commercial address), order 13 cancelled; user 5 sends from
// vendas@exemplo.com.br with its password sealed in the secret store.
class EnvioPedidoEmailTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema,
                                    salesforce::registerSalesforceSchema,
                                    logistics::registerLogisticsSchema, registerSalesSchema}};
    // Refers to the database inside t, so t has to stay declared first: members are initialised in
    // declaration order.
    db::Database &db = t.db();
    // Built before the constructor body runs, so its port is already known when the users are
    // inserted.
    FakeSmtpServer smtp;

    EnvioPedidoEmailTest()
    {
        // The context is static and outlives a test, so it is reset here and again in the
        // destructor to keep one test's state out of the next.
        db::TRyApplicationContext::ResetForTesting();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA SUL LTDA')"_s);
        // Customer 901 has a NULL EMAIL, which leads its order 14 to the "no address" answer.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, EMAIL)"
                " VALUES (1, 900, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 'compras@bompreco.com.br'),"
                " (1, 901, 'SEM CONTATO LTDA', 'SEM', NULL)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA)"
                " VALUES (1, 12, 1, 900, 'F', ?), (1, 13, 1, 900, 'C', ?), (1, 14, 1, 901, 'A', ?)"_s,
                {QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
                 QDateTime(QDate(2026, 12, 18), QTime(0, 0))});
        // User 6 differs from user 5 in the mail settings by address and by a NULL password. The
        // three bound values are user 5's sealed password, then the port once for each user.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
                " (1, 5, 'ANA', 'ANA', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS'),"
                " (1, 6, 'BIA', 'BIA', '127.0.0.1', 'bia@exemplo.com.br', NULL, ?, 'TLS')"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port()), int(smtp.port())});
    }
    ~EnvioPedidoEmailTest() override { db::TRyApplicationContext::ResetForTesting(); }

    EnvioPedidoEmail envio(int user = 5)
    {
        EnvioPedidoEmail e;
        e.company = 1;
        e.user = user;
        e.order = 12;
        e.emails = u"compras@bompreco.com.br"_s;
        e.assunto = u"Pedido de venda - 12"_s;
        e.mensagem = u"Segue em anexo o pedido de vendas em formato PDF.\r\nObrigado."_s;
        return e;
    }
    // The program's PDF needs the GUI's fonts; this test program has none, so the file stands
    // for it with the order number the service passed.
    static void pdfDoPedido(const ContextoImpressaoPedido &ctx, const QString &path)
    {
        // The file is flushed and closed when f goes out of scope, so it is complete once the
        // callback returns.
        QFile f(path);
        // ASSERT_TRUE needs a void function and leaves only this one: the failure is recorded, but
        // the caller carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n% Pedido " + QByteArray::number(ctx.pedido.COD_PED) + "\n%%EOF\n");
    }
    EmailOptions confiaNoServidor()
    {
        EmailOptions o;
        o.caFile = FakeSmtpServer::certificateFile();
        return o;
    }
};

TEST_F(EnvioPedidoEmailTest, TheLookupFillsTheCommercialAddressesOrSaysWhyNot)
{
    // An empty mensagem is the accepted case; a refused order gives its reason and no addresses.
    struct Caso {
        int pedido;
        const char *mensagem, *emails;
    } casos[] = {
        {12, "", "compras@bompreco.com.br"},
        {13, "Não é possível enviar um pedido cancelado por e-mail!", ""},
        {99, "Pedido não encontrado!", ""},
        {14, "Não foi encontrado nenhum endereço de e-mail relacionado ao pedido.", ""},
    };
    for (const Caso &c : casos) {
        const ConsultaEnvioPedido r = ConsultaPedidoParaEnvio(db, 1, c.pedido);
        // The expected texts hold accented letters in UTF-8, so fromLatin1 would garble them.
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.pedido;
        EXPECT_EQ(r.emails, QString::fromUtf8(c.emails)) << c.pedido;
    }
    EXPECT_EQ(ConsultaPedidoParaEnvio(db, 1, 12).assunto, u"Pedido de venda - 12"_s);
}

TEST_F(EnvioPedidoEmailTest, TheFooterIsTheSettingSharedWithThePurchaseOrderMail)
{
    QFile ini(homePath(u"KELM.INI"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[BANCO DE DADOS]\r\nDRIVER=SQLITE\r\n[EMAIL]\r\nRODAPE=Distribuidora Exemplo - "
              "www.exemplo.com.br\r\n");
    // Closing writes out the buffered text before the service is called.
    ini.close();
    const ResultadoEnvioPedido r =
        EnviaPedidoPorEmail(db, envio(), pdfDoPedido, confiaNoServidor());
    // Removed before the assertions below, since a failing ASSERT returns at once and would leave
    // the footer setting to later tests.
    QFile::remove(homePath(u"KELM.INI"_s));
    ASSERT_TRUE(r.enviado) << r.mensagem.toStdString();
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    // The message ends without a line break, so the footer follows after exactly one blank line.
    EXPECT_TRUE(
        mails[0].data.contains("Obrigado.\r\n\r\nDistribuidora Exemplo - www.exemplo.com.br"));
    EXPECT_FALSE(mails[0].data.contains("Mensagem enviada pelo Tarvo ERP"));
}

TEST_F(EnvioPedidoEmailTest, TheOrderReachesTheServerWithItsPdf)
{
    const ResultadoEnvioPedido r = EnviaPedidoPorEmail(db, envio(), pdfDoPedido,
                                                       confiaNoServidor());
    EXPECT_TRUE(r.enviado) << r.mensagem.toStdString();
    EXPECT_EQ(r.status, u"E-mail enviado com sucesso!"_s);
    EXPECT_TRUE(r.arquivo.endsWith(u"/Pedidos_de_Venda/Pedido_12.PDF"_s)) << r.arquivo.toStdString();
    QFile pdf(r.arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));

    const auto mails = smtp.messages();
    // Fatal on purpose: with no message recorded, mails[0] would be out of range.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].mailFrom, u"vendas@exemplo.com.br"_s);
    EXPECT_EQ(mails[0].recipients, QStringList{u"compras@bompreco.com.br"_s});
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].data.contains("Pedido_12.PDF"));
    EXPECT_TRUE(mails[0].data.contains("DISTRIBUIDORA SUL LTDA"));
    // The attachment travels in base64: "%PDF-1.4\n% Pedido 12" begins with these characters.
    EXPECT_TRUE(mails[0].data.contains(QByteArray("%PDF-1.4\n% Pedido 12").toBase64().left(20)));
}

TEST_F(EnvioPedidoEmailTest, AUserWithoutMailSettingsIsToldAfterThePdfIsWritten)
{
    const ResultadoEnvioPedido r = EnviaPedidoPorEmail(db, envio(6), pdfDoPedido,
                                                       confiaNoServidor());
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.mensagem, u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s);
    EXPECT_EQ(r.status, u"E-mail não enviado!"_s);
    EXPECT_TRUE(QFileInfo::exists(r.arquivo));
    // No connection at all: the refusal comes before the server is contacted, though the PDF
    // already exists.
    EXPECT_EQ(smtp.connectionCount(), 0);
}

} // namespace
