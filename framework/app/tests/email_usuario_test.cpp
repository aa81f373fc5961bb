/*
 * Sends a user's mail through a fake SMTP server and watches what happens to the stored password
 * on the way. The fixture builds a database with the application schema and one user row that
 * points at the fake server. The tests then alter EMAIL_SENHA or leave it alone, and check the
 * row, the account read from it and what reached the server.
 */
#include "framework/app/app_schema.h"
#include "framework/app/email_usuario.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;

namespace {

// User 5 mails through the fake server with the password an older version scrambled.
struct EmailUsuarioTest : ::testing::Test {
    // Declaration order matters: db refers into t, and the constructor body needs smtp's port and
    // embaralhada, so these are ready before the row is inserted.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    FakeSmtpServer smtp;
    const QString embaralhada = CriptografaTexto(u"s3nha-secreta"_s, u"E"_s);

    EmailUsuarioTest()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
                " (1, 5, 'ANA', 'ANA', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS')"_s,
                {embaralhada, int(smtp.port())});
    }
    QString guardada()
    {
        return db
            .scalar(u"SELECT EMAIL_SENHA FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND"
                    " COD_USER = 5"_s)
            .toString();
    }
    // Reads the account afresh on every call, so a send sees the row as it stands now. A failure
    // may come back as the returned text or as a thrown Error; an empty text means the mail went.
    QString envia()
    {
        app::EmailDoUsuario email;
        email.remetente = u"DISTRIBUIDORA SUL LTDA"_s;
        email.assunto = u"Pedido de venda - 12"_s;
        email.corpo = u"Segue o pedido."_s;
        email.destinatarios = u"compras@bompreco.com.br"_s;
        EmailOptions o;
        o.caFile = FakeSmtpServer::certificateFile();
        QString erro;
        app::EnviaEmailDoUsuario(db, 1, 5, app::LeContaEmailUsuario(db, 1, 5), email, erro, o);
        return erro;
    }
};

} // namespace

TEST_F(EmailUsuarioTest, AnOlderScrambledPasswordIsSealedOnceAndTheMailGoes)
{
    ASSERT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
    EXPECT_TRUE(envia().isEmpty());
    const QString selada = guardada();
    EXPECT_TRUE(SecretStore::isSealed(selada)) << selada.toStdString();
    EXPECT_FALSE(selada.contains(u"s3nha"_s));
    // The opened value is the plain password, so the scrambling was undone before sealing and not
    // wrapped inside it.
    EXPECT_EQ(db::revealCredential(db, selada, {}), u"s3nha-secreta"_s);

    // Sealed now: the next send opens it and leaves the row as it is.
    EXPECT_TRUE(envia().isEmpty());
    EXPECT_EQ(guardada(), selada);
    const auto mails = smtp.messages();
    // Stops here on a wrong count, because the lines below index both messages.
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_EQ(mails[1].recipients, QStringList{u"compras@bompreco.com.br"_s});
}

TEST_F(EmailUsuarioTest, TheAccountIsCompleteOnlyWithHostAddressAndPassword)
{
    EXPECT_TRUE(app::LeContaEmailUsuario(db, 1, 5).completa());
    // User 99 has no row: the read gives an incomplete account instead of throwing.
    EXPECT_FALSE(app::LeContaEmailUsuario(db, 1, 99).completa());
    // Two blanks count as no password, although the column is not empty.
    db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = '  ' WHERE COD_USER = 5"_s);
    EXPECT_FALSE(app::LeContaEmailUsuario(db, 1, 5).completa());
}

// A sealed password this workstation cannot open stops the send before any connection.
TEST_F(EmailUsuarioTest, APasswordThisWorkstationCannotOpenSendsNothing)
{
    ASSERT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
    db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = ? WHERE COD_USER = 5"_s,
            {db::sealCredential(db, u"s3nha-secreta"_s)});
    const QString selada = guardada();
    // Only the last four characters change, so the value keeps its length and its beginning but no
    // longer opens.
    db.exec(u"UPDATE TUSUARIOS SET EMAIL_SENHA = ? WHERE COD_USER = 5"_s,
            {selada.left(selada.size() - 4) + u"AAAA"_s});
    EXPECT_THROW(envia(), Error);
    EXPECT_EQ(smtp.connectionCount(), 0);
}
