#include "framework/core/app_home.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/layout_check.h"
#include "purchasing/envio_pedido_compra_email.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_env_ped_compra_email.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;

namespace {

// Order 15 of supplier 10 (compras@fornecedor.com.br) with one item; user 1 sends from
// vendas@exemplo.com.br with the password sealed in the secret store.
struct Mail : tarvo::purchasing::testing::PurchasingFixture {
    FakeSmtpServer smtp;
    tarvo::testing::ScriptedMessages boxes;

    Mail()
    {
        db.exec(
            u"UPDATE TFORNECEDOR SET EMAIL = 'compras@fornecedor.com.br' WHERE COD_FORN = 10"_s);
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_COMPRADOR, "
                "COD_CPG, SITUACAO) VALUES (1, 15, ?, 90, 10, 1, 3, 'P')"_s,
                {QDateTime(QDate(2026, 12, 10), QTime(9, 0))});
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, QTD, "
                "VR_UNIT, VR_TOTAL, SITUACAO) VALUES (1, 15, 1, '7', 'ARROZ 5KG', 'UN', 2, 45, 90, "
                "'A')"_s);
        db.exec(u"UPDATE TUSUARIOS SET EMAIL_HOST = '127.0.0.1', "
                "EMAIL_ENDERECO = 'vendas@exemplo.com.br', EMAIL_SENHA = ?, EMAIL_PORTA = ?, "
                "EMAIL_CRIPTOGRAFIA = 'TLS' WHERE COD_USER = 1"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port())});
    }

    EmailOptions confiaNoServidor() const
    {
        EmailOptions o;
        o.caFile = FakeSmtpServer::certificateFile();
        return o;
    }
};

TEST(PurchaseOrderEmail, TheSupplierGetsThePdfOfTheOrder)
{
    Mail f;
    TfrmEnvPedCompraEmail w(f.db, 1, 15);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmEnvPedCompraEmail"_s);
    EXPECT_EQ(w.windowTitle(), u":: Enviar Pedido de Compra ::"_s);
    EXPECT_EQ(w.edtDestinatario->text(), u"compras@fornecedor.com.br"_s);
    EXPECT_EQ(w.edtAssunto->text(), u"Pedido de compra"_s);
    EXPECT_EQ(w.mmMensagem->toPlainText(),
              u"Segue em anexo pedido para compra em formato PDF.\nObrigado."_s);
    w.opcoes = f.confiaNoServidor();
    w.BitBtn1Click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Pedido 15 enviado para compras@fornecedor.com.br com sucesso!"_s});
    EXPECT_EQ(w.stbStatus->text(), u"E-mail enviado com sucesso!"_s);
    const QString arquivo = ArquivoPdfPedidoCompra(15);
    EXPECT_TRUE(arquivo.endsWith(u"/Pedidos_de_Compra/Pedido 15.PDF"_s)) << arquivo.toStdString();
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));

    const auto mails = f.smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{u"compras@fornecedor.com.br"_s});
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].data.contains("Pedido 15.PDF"));
    EXPECT_TRUE(mails[0].data.contains("Subject: Pedido de compra"));
    EXPECT_TRUE(mails[0].data.contains("EMP1")); // the company's trade name as the sender's
}

TEST(PurchaseOrderEmail, TheFooterComesFromTheSettingsFile)
{
    struct Caso {
        const char *kelmIni; // nullptr: no settings file
        const char *presente;
        const char *ausente;
    };
    const Caso casos[] = {
        {nullptr, "Mensagem enviada pelo Tarvo ERP", "Distribuidora Exemplo"},
        {"[BANCO DE DADOS]\r\nDRIVER=SQLITE\r\n[EMAIL]\r\nRODAPE=Distribuidora Exemplo - "
         "www.exemplo.com.br\r\n",
         "Distribuidora Exemplo - www.exemplo.com.br", "Mensagem enviada pelo Tarvo ERP"},
        {"[BANCO DE DADOS]\r\nDRIVER=SQLITE\r\n[EMAIL]\r\nRODAPE=\r\n", "Obrigado.",
         "Mensagem enviada pelo Tarvo ERP"},
    };
    for (const Caso &c : casos) {
        Mail f;
        QFile::remove(homePath(u"KELM.INI"_s));
        if (c.kelmIni) {
            QFile ini(homePath(u"KELM.INI"_s));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.kelmIni);
        }
        EnvioPedidoCompra envio;
        envio.empresa = 1;
        envio.usuario = 1;
        envio.pedido = 15;
        envio.destinatario = u"compras@fornecedor.com.br"_s;
        const ResultadoEnvioPedidoCompra r =
            EnviaPedidoCompraPorEmail(f.db, envio, PdfPedidoCompra(f.db), f.confiaNoServidor());
        ASSERT_TRUE(r.enviado) << r.mensagem.toStdString();
        const auto mails = f.smtp.messages();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_TRUE(mails[0].data.contains(c.presente)) << c.presente;
        EXPECT_FALSE(mails[0].data.contains(c.ausente)) << c.ausente;
    }
    QFile::remove(homePath(u"KELM.INI"_s));
}

TEST(PurchaseOrderEmail, WithoutMailSettingsTheUserIsToldAfterThePdfIsWritten)
{
    Mail f;
    f.db.exec(u"UPDATE TUSUARIOS SET EMAIL_HOST = NULL"_s);
    QFile::remove(ArquivoPdfPedidoCompra(15));
    EnvioPedidoCompra envio;
    envio.empresa = 1;
    envio.usuario = 1;
    envio.pedido = 15;
    envio.destinatario = u"compras@fornecedor.com.br"_s;
    const ResultadoEnvioPedidoCompra r =
        EnviaPedidoCompraPorEmail(f.db, envio, PdfPedidoCompra(f.db), f.confiaNoServidor());
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.mensagem, u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s);
    EXPECT_EQ(r.status, u"E-mail não enviado!!"_s);
    EXPECT_TRUE(QFile::exists(r.arquivo));
    EXPECT_TRUE(f.smtp.messages().isEmpty());

    // A cancelled order gives the print's message only.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C'"_s);
    const ResultadoEnvioPedidoCompra c =
        EnviaPedidoCompraPorEmail(f.db, envio, PdfPedidoCompra(f.db), f.confiaNoServidor());
    EXPECT_EQ(c.mensagem, u"Não é possível fazer a impressão de um pedido de compras cancelado!"_s);
}

} // namespace
