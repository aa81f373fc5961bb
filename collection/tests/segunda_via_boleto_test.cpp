#include "collection/segunda_via_boleto.h"

#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/scripted_messages.h"
#include "collection/reimp_boleto.h"
#include "collection/tests/reimp_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::testing::FakeSmtpServer;
using tarvo::testing::ScriptedMessages;
using namespace Qt::StringLiterals;

namespace {

// User 7 has no mail settings, user 8 a host and address without password; branch 1 mails
// through the fake server with its NF-e settings, and branch 2 is the NF-e default branch.
struct Fixture : reimp_fixture::ReimpFixture {
    ScriptedMessages boxes;
    FakeSmtpServer smtp;
    db::Dataset boleto{&db, db::Dataset::Kind::Client};

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        parametrosEmailNFe(int(smtp.port()));
        db.exec(u"INSERT INTO NFE_PARAMETROS VALUES (2, '127.0.0.2', 'matriz@exemplo.com.br', ?,"
                " 2525, 'SSL')"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s)});
        db.exec(u"INSERT INTO NFE_STATUS VALUES (2)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_PORTA) VALUES (1, 7, 'ANA', 'ANA', NULL, NULL, NULL),"
                " (1, 8, 'BIA', 'BIA', 'smtp.bia.com.br', 'bia@exemplo.com.br', 587)"_s);
        AbreBoletoReimpressao(dm, 1, u"100"_s, boleto);
    }

    PedidoSegundaVia pedido(int usuario = 7)
    {
        PedidoSegundaVia p;
        p.empresa = 1;
        p.usuario = usuario;
        p.filial = 1;
        p.email = true;
        p.destinatarios = u"financeiro@bompreco.com.br"_s;
        p.assunto = u"2ª Via do boleto"_s;
        p.mensagem = MensagemSegundaVia(u"Ry"_s);
        p.nomeCliente = u"BOM PRECO"_s;
        p.opcoes.caFile = FakeSmtpServer::certificateFile();
        return p;
    }
};

// A user without mail settings sends with the branch's NF-e settings; the server receives the
// file the reprint wrote, and nothing is written to the database.
TEST(SegundaViaBoleto, MailsTheReprintedPdfWithTheBranchsSettings)
{
    Fixture f;
    const auto antes = f.conteudo();
    const ResultadoSegundaVia r = GeraSegundaVia(f.dm, f.crp, f.filiais, f.boleto, f.pedido());
    EXPECT_TRUE(r.enviado) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(r.status, u"E-mail enviado com sucesso!"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Boleto 100-BOM PRECO enviado para financeiro@bompreco.com.br com"
                          " sucesso!"_s});
    const auto mensagens = f.smtp.messages();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens[0].recipients, QStringList{u"financeiro@bompreco.com.br"_s})
        << mensagens[0].recipients.join(u',').toStdString();
    EXPECT_EQ(mensagens[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mensagens[0].data.contains("Boleto_100.pdf"));
    EXPECT_TRUE(mensagens[0].data.contains("X-Priority: 1") ||
                mensagens[0].data.contains("Importance: High"));
    EXPECT_EQ(f.conteudo(), antes);
}

// Where the five settings come from.
TEST(SegundaViaBoleto, SettingsFromTheUserOrAllFiveFromTheNFeBranch)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
              " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
              " (1, 9, 'CAU', 'CAU', 'smtp.cau.com.br', 'cau@exemplo.com.br', 'x', 465, 'TLS')"_s);
    const struct {
        int usuario, filial;
        const char *host;
        int porta;
        const char *cripto;
    } casos[] = {
        {9, 1, "smtp.cau.com.br", 465, "TLS"},
        {8, 1, "127.0.0.1", int(f.smtp.port()), "TLS"}, // no password: not the host alone
        {7, 0, "127.0.0.2", 2525, "SSL"},               // branch 0: the NF-e default branch
        {7, 5, "", 0, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.usuario * 10 + c.filial);
        const auto cfg = LeConfiguracaoEmailSegundaVia(f.db, 1, c.usuario, c.filial);
        EXPECT_EQ(cfg.host, QString::fromLatin1(c.host));
        EXPECT_EQ(cfg.porta, c.porta);
        EXPECT_EQ(cfg.criptografia, QString::fromLatin1(c.cripto));
    }
    // without any settings: refused before anything is written
    auto p = f.pedido();
    p.filial = 5;
    const ResultadoSegundaVia r = GeraSegundaVia(f.dm, f.crp, f.filiais, f.boleto, p);
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.status, u"E-mail não enviado!!"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"E-mail não enviado! Verifique as configurações de"
                                           " e-mail do cadastro de usuário!"_s});
    EXPECT_TRUE(QDir(f.pastaBoletos).isEmpty());
    EXPECT_EQ(f.smtp.connectionCount(), 0);
}

// Without the wallet's folder the reprint writes nothing and nothing is sent.
TEST(SegundaViaBoleto, WithoutTheFolderNothingIsSent)
{
    Fixture f;
    f.carteira18(u"DIRARQBOLETOSHTML = ''"_s);
    const ResultadoSegundaVia r = GeraSegundaVia(f.dm, f.crp, f.filiais, f.boleto, f.pedido());
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.status, u"E-mail não enviado!!"_s);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts()[0].startsWith(
        u"Não existe diretório para criação dos arquivos de boleto!"_s));
    EXPECT_EQ(f.smtp.connectionCount(), 0);
}

} // namespace
