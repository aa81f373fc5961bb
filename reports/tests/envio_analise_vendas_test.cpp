// The sales analyses centre's mailing: the workbook reaching the SMTP server from the user's
// account and deleted afterwards, and a blank mail password stopping before any connection
// with the workbook left in its folder.

#include "reports/envio_analise_vendas.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "reports/analise_vendas_dados.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;

namespace {

// User 5 sends from vendas@exemplo.com.br with its password sealed; user 6's password is blank.
struct EnvioAnaliseVendas : ::testing::Test {
    // Declaration order matters: db refers into t, so t must be built first, and smtp must exist
    // before the constructor body asks for its port.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    FakeSmtpServer smtp;
    report::PivotModel modelo{CamposAnaliseVendas()};
    db::RowSet linhas;

    EnvioAnaliseVendas()
    {
        // Both accounts point at the local fake server, so even an unwanted connection for user 6
        // would be counted there. That user's password is two spaces rather than empty, which
        // makes the test cover blank text too. The sealed password is bound as a parameter because
        // it is produced at run time with this database.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
                " (1, 5, 'ANA', 'x', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS'),"
                " (1, 6, 'BETO', 'x', '127.0.0.1', 'beto@exemplo.com.br', '  ', ?, 'TLS')"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port()), int(smtp.port())});
        modelo.setGrandTotals(u"Total"_s, u"Total Geral"_s);
        modelo.place(u"dbpvtVendedor"_s, report::PivotArea::Row, 0);
        modelo.place(u"dbpvtVrPedido"_s, report::PivotArea::Data, 0);
        // The columns come from the analysis itself and the two needed are found by name, so the
        // rows follow a change in column order. Both names must be present, as the positions are
        // used unchecked.
        linhas.columns = ColunasAnaliseVendas();
        const int vendedor = int(linhas.columns.indexOf(u"VENDEDOR"_s));
        const int valor = int(linhas.columns.indexOf(u"VR_PEDIDO"_s));
        for (const auto &[quem, quanto] :
             QList<std::pair<QString, double>>{{u"5-ANA"_s, 30.0}, {u"7-BRUNO"_s, 14.0}}) {
            // Each row is as wide as the column list; cells not set stay null.
            QVariantList linha(linhas.columns.size());
            linha[vendedor] = quem;
            linha[valor] = quanto;
            linhas.rows << linha;
        }
    }
    app::ResultadoEnvioPlanilha envia(int usuario)
    {
        EmailOptions o;
        // The accounts use TLS, so the client is given the fake server's certificate as its CA
        // file to verify the connection against.
        o.caFile = FakeSmtpServer::certificateFile();
        return EnviaAnaliseVendasEmail(db, 1, usuario, modelo, linhas,
                                       {u"gerente@exemplo.com.br"_s, u"Análise de Vendas"_s,
                                        u"Segue anexo relatório Análise de Vendas."_s,
                                        u"DISTRIBUIDORA MODELO"_s},
                                       ArquivoAnaliseVendas(), o);
    }
};

} // namespace

TEST_F(EnvioAnaliseVendas, TheWorkbookIsSentFromTheUsersAccountThenDeleted)
{
    EXPECT_TRUE(ArquivoAnaliseVendas().endsWith(u"/Relatorios_Vendas/Analise_Vendas.xlsx"_s));
    const app::ResultadoEnvioPlanilha r = envia(5);
    EXPECT_EQ(r.mensagem, u"E-mail enviado com sucesso!"_s);
    EXPECT_TRUE(r.fechaJanela);
    const auto mails = smtp.messages();
    // Stops the test if no mail arrived, since the next checks index the first message.
    ASSERT_EQ(mails.size(), 1);
    // The login seen by the server is the address in user 5's row, which shows that the account
    // came from the database and not from the call's arguments.
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].data.contains("Analise_Vendas.xlsx"));
    // After a successful send the workbook must be gone from its fixed path.
    EXPECT_FALSE(QFile::exists(ArquivoAnaliseVendas()));
}

TEST_F(EnvioAnaliseVendas, ABlankMailPasswordStopsBeforeAnyConnection)
{
    // The call is the same as for user 5 except for the account, so the different outcome comes
    // from the blank password: the window stays open and the server sees no connection at all, not
    // merely a failed login.
    const app::ResultadoEnvioPlanilha r = envia(6);
    EXPECT_EQ(r.mensagem, u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s);
    EXPECT_EQ(r.status, u"E-mail não enviado!!"_s);
    EXPECT_FALSE(r.fechaJanela);
    EXPECT_EQ(smtp.connectionCount(), 0);
    ASSERT_TRUE(QFile::exists(ArquivoAnaliseVendas()));
    // Reading the file back shows that it is a complete workbook: the sheet name is checked, and
    // the cells are joined into one text so the seller can be found wherever the pivot placed him.
    const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(ArquivoAnaliseVendas());
    EXPECT_EQ(p.nome, u"Analise_Vendas"_s);
    EXPECT_TRUE(p.celulas.join(u'\n').contains(u"7-BRUNO"_s));
    // Nothing else deletes the file on this path, so the test removes it to leave the shared
    // folder as the next run expects.
    QFile::remove(ArquivoAnaliseVendas());
}
