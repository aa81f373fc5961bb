/*
 * Checks how the homologation e-mail is validated and then sent, down to what an SMTP server
 * receives. EmailFixture stores two users in the test database, writes two small attachments and
 * points both users at a fake server on the local machine. The e-mail tests start from the
 * complete message of email(), vary one part of it or of the sender's record, and call
 * ValidaDadosEmail or EnviaEmailHomologacao. ScriptedMessages collects the boxes shown on the way,
 * so their texts can be compared.
 */
#include "collection/homologacao_email.h"

#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/tests/boleto_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;
using tarvo::testing::ScriptedMessages;

// The folder is trimmed and the name is joined with the separator the folder itself uses: " /rem "
// gives /rem/REMESSA.TXT and C:\REM gives C:\REM\REMESSA.TXT, with no second separator when the
// folder already ends in one.
TEST(CaminhoArquivoRemessa, OneSeparatorWhicheverWayTheFolderEnds)
{
    struct Caso {
        const char *pasta, *arquivo;
    } casos[] = {{"/rem", "/rem/REMESSA.TXT"},
                 {"/rem/", "/rem/REMESSA.TXT"},
                 {" /rem ", "/rem/REMESSA.TXT"},
                 {"C:\\REM", "C:\\REM\\REMESSA.TXT"},
                 {"C:\\REM\\", "C:\\REM\\REMESSA.TXT"}};
    for (const Caso &c : casos)
        EXPECT_EQ(CaminhoArquivoRemessa(QString::fromLatin1(c.pasta)),
                  QString::fromLatin1(c.arquivo))
            << c.pasta;
}

namespace {

// User 5 mails through the fake server; user 6 has no password. Two small files stand for the
// boletos' PDF and the remittance.
struct EmailFixture : boleto_fixture::BoletoFixture {
    FakeSmtpServer smtp;
    QTemporaryDir pasta;
    QString pdf, remessa;

    // The base fixture and the members are built before this body runs, so the database, the
    // server's port and the temporary folder are ready when the rows and files are written.
    EmailFixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        // The port is known only at run time, so it is bound as a parameter. The password of user
        // 5 is sealed with this same database; the empty one of user 6 is enough to make that
        // record incomplete.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
                " (1, 5, 'ANA', 'ANA', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS'),"
                " (1, 6, 'BIA', 'BIA', '127.0.0.1', 'bia@exemplo.com.br', '', ?, 'TLS')"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port()), int(smtp.port())});
        pdf = escreve("Boletos_101_102_103.pdf", "%PDF-1.4\n% boletos\n%%EOF\n");
        remessa = escreve("REMESSA.TXT", "01REMESSA01COBRANCA\r\n");
    }
    ~EmailFixture() { db::TRyApplicationContext::ResetForTesting(); }

    QString escreve(const char *nome, const QByteArray &conteudo)
    {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // Gives a message that passes every check as it stands. The flags enviaBoletos and
    // enviaRemessa are not set here, so the missing-file cases rely on both being on by default.
    EmailHomologacao email(int usuario = 5)
    {
        EmailHomologacao e;
        e.empresa = 1;
        e.usuario = usuario;
        e.remetente = u"DISTRIBUIDORA SUL LTDA"_s;
        e.destinatarios = u"homologacao@banco.com.br"_s;
        e.assunto = u"Homologação de Carteira de Cobrança"_s;
        e.mensagem = u"Prezado(s),\r\n\r\nSegue em anexo arquivos para homologação da Carteira de"
                     " Cobrança.\r\n\r\nObrigado."_s;
        e.arquivoBoletos = pdf;
        e.arquivoRemessa = remessa;
        return e;
    }
    EmailOptions confia()
    {
        EmailOptions o;
        o.caFile = FakeSmtpServer::certificateFile();
        return o;
    }
};

} // namespace

TEST(EmailHomologacao, TheChecksComeInOrderAndNameTheirControl)
{
    EmailFixture f;
    struct Caso {
        std::function<void(EmailHomologacao &)> muda;
        const char16_t *mensagem;
        CampoEmail campo;
    };
    // Each case spoils one part of a valid message, so the box and the control can come from that
    // check alone. Clearing a path asks for the file, while adding .x to it reports the file as
    // not found; both name the same control.
    const Caso casos[] = {
        {[](EmailHomologacao &e) { e.usuario = 6; },
         u"Informações de e-mail incompletas no cadastro do usuário, verifique!",
         CampoEmail::Usuario},
        {[](EmailHomologacao &e) { e.remetente = u"  "_s; }, u"Informe o nome do remetente!",
         CampoEmail::Remetente},
        {[](EmailHomologacao &e) { e.destinatarios.clear(); }, u"Informe o e-mail do destinatário!",
         CampoEmail::Destinatarios},
        {[](EmailHomologacao &e) { e.assunto.clear(); }, u"Informe o assunto!",
         CampoEmail::Assunto},
        {[](EmailHomologacao &e) { e.mensagem.clear(); }, u"Informe uma mensagem!",
         CampoEmail::Mensagem},
        {[](EmailHomologacao &e) { e.enviaBoletos = e.enviaRemessa = false; },
         u"Escolha ao menos um arquivo para enviar!", CampoEmail::Opcoes},
        {[](EmailHomologacao &e) { e.arquivoBoletos.clear(); },
         u"Informe o arquivo de boleto para envio!", CampoEmail::ArquivoBoletos},
        {[](EmailHomologacao &e) { e.arquivoRemessa.clear(); },
         u"Informe o arquivo de remessa para envio!", CampoEmail::ArquivoRemessa},
        {[](EmailHomologacao &e) { e.arquivoBoletos += u".x"_s; },
         u"Arquivo de boleto não encontrado no caminho especificado!", CampoEmail::ArquivoBoletos},
        {[](EmailHomologacao &e) { e.arquivoRemessa += u".x"_s; },
         u"Arquivo de remessa não encontrado no caminho especificado!", CampoEmail::ArquivoRemessa},
        // a box left unticked does not need its file
        {[](EmailHomologacao &e) {
             e.enviaBoletos = false;
             e.arquivoBoletos.clear();
         },
         nullptr, CampoEmail::Nenhum},
    };
    for (const Caso &c : casos) {
        ScriptedMessages boxes;
        EmailHomologacao e = f.email();
        c.muda(e);
        EXPECT_EQ(ValidaDadosEmail(f.db, e), c.campo);
        if (c.mensagem) {
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // Validation works from the database and the disk alone, so no case may have reached the
    // server.
    EXPECT_EQ(f.smtp.connectionCount(), 0);
}

TEST(EmailHomologacao, OnlyTheRemittanceTickedSendsOneAttachment)
{
    EmailFixture f;
    ScriptedMessages boxes;
    EmailHomologacao e = f.email();
    // The path stays filled and the boletos' file exists, so only this flag can keep it out of the
    // mail.
    e.enviaBoletos = false;
    ASSERT_EQ(ValidaDadosEmail(f.db, e), CampoEmail::Nenhum);
    QString status;
    ASSERT_TRUE(EnviaEmailHomologacao(f.db, e, status, f.confia()))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts(), QStringList{u"E-mail enviado com sucesso!"_s});
    EXPECT_TRUE(status.isEmpty());
    const auto mails = f.smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{u"homologacao@banco.com.br"_s});
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_EQ(mails[0].data.count("filename="), 1);
    EXPECT_TRUE(mails[0].data.contains("REMESSA.TXT"));
    EXPECT_FALSE(mails[0].data.contains("Boletos_101_102_103.pdf"));
}

TEST(EmailHomologacao, AFailedSendSaysSoAndLeavesTheStatus)
{
    EmailFixture f;
    ScriptedMessages boxes;
    // The record stays complete but now holds another password, so the failure comes from the
    // login during the send and not from a missing field.
    f.db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = ? WHERE COD_USER = 5"_s,
              {db::sealCredential(f.db, u"errada"_s)});
    QString status;
    EXPECT_FALSE(EnviaEmailHomologacao(f.db, f.email(), status, f.confia()));
    EXPECT_EQ(status, u"E-mail não enviado!!"_s);
    ASSERT_EQ(boxes.count(), 1);
    // Only the two ends of the box are fixed; whatever stands between the carriage returns is left
    // open.
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Problemas no processo de envio do e-mail!\r"_s));
    EXPECT_TRUE(boxes.texts().first().endsWith(u"\rFalha ao realizar envio, tente novamente!"_s));
    EXPECT_TRUE(f.smtp.messages().isEmpty());
}
