// The logistics analysis centre's workbook and its mailing: the grid as shown written with its
// totals in bold, two recipients reaching the SMTP server with the workbook, and a user without
// mail settings refused after the workbook was written, which stays in its folder.

#include "logistics/regras/envio_analise_logistica.h"

#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "logistics/regras/analise_logistica_dados.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;

namespace {

// Loads 500 and 501 by their value; user 5 sends from vendas@exemplo.com.br with its password
// sealed, user 6 has no mail server.
struct EnvioAnalise {
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    FakeSmtpServer smtp;
    report::PivotModel modelo{CamposAnaliseLogistica()};
    db::RowSet linhas;

    EnvioAnalise()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA, EMAIL_HOST,"
                " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
                " (1, 5, 'ANA', 'x', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS'),"
                " (1, 6, 'BETO', 'x', NULL, 'beto@exemplo.com.br', ?, ?, 'TLS')"_s,
                {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port()),
                 db::sealCredential(db, u"outra"_s), int(smtp.port())});
        TotaisAnaliseLogistica(modelo);
        modelo.place(u"dbpvtRomId"_s, report::PivotArea::Row, 0);
        modelo.place(u"dbpvtVrVenda"_s, report::PivotArea::Data, 0);
        linhas.columns = ColunasAnaliseLogistica();
        const int romId = int(linhas.columns.indexOf(u"ROMID"_s));
        const int venda = int(linhas.columns.indexOf(u"VR_VENDA"_s));
        for (const auto &[carga, valor] :
             QList<std::pair<int, double>>{{500, 30.0}, {500, 15.0}, {501, 14.0}}) {
            QVariantList linha(linhas.columns.size());
            linha[romId] = carga;
            linha[venda] = valor;
            linhas.rows << linha;
        }
    }
    ResultadoEnvioAnaliseLogistica envia(int usuario, const QString &destinatarios)
    {
        EmailOptions o;
        o.caFile = FakeSmtpServer::certificateFile();
        return EnviaAnaliseLogisticaEmail(db, 1, usuario, modelo, linhas,
                                          {destinatarios, u"Análise de Logística"_s,
                                           u"Segue anexo relatório Análise de Logística."_s,
                                           u"DISTRIBUIDORA MODELO"_s},
                                          ArquivoAnaliseLogistica(), o);
    }
};

} // namespace

TEST(EnvioAnaliseLogistica, TheWorkbookIsTheGridWithItsTotalsInBold)
{
    EnvioAnalise f;
    const QString arquivo = homePath(u"exportadas/ANALISE.xlsx"_s);
    ExportaAnaliseLogistica(f.modelo, f.linhas, arquivo);
    const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(arquivo);
    EXPECT_EQ(p.nome, u"Analise_Logistica"_s);
    EXPECT_EQ(p.celulas, (QStringList{u"A1\tROM-Romaneio\tb"_s, u"B1\tENTREGA-Vr.Venda\tb"_s,
                                      u"A2\t500"_s, u"B2\t45"_s, u"A3\t501"_s, u"B3\t14"_s,
                                      u"A4\tTotal Geral\tb"_s, u"B4\t59\tb"_s}));
}

TEST(EnvioAnaliseLogistica, ACollapsedLoadStaysOneLineInTheWorkbook)
{
    EnvioAnalise f;
    const int produto = int(f.linhas.columns.indexOf(u"PRODUTO"_s));
    f.linhas.rows[0][produto] = u"ARROZ"_s;
    f.linhas.rows[1][produto] = u"FEIJAO"_s;
    f.linhas.rows[2][produto] = u"ARROZ"_s;
    f.modelo.place(u"dbpvtProduto"_s, report::PivotArea::Row, 1);
    f.modelo.setCollapsed({u"500"_s}, true);
    const QString arquivo = homePath(u"ANALISE.xlsx"_s);
    ExportaAnaliseLogistica(f.modelo, f.linhas, arquivo);
    EXPECT_EQ(tarvo::testing::LePlanilha(arquivo).celulas,
              (QStringList{u"A1\tROM-Romaneio\tb"_s, u"B1\tPRO-Produto\tb"_s,
                           u"C1\tENTREGA-Vr.Venda\tb"_s, u"A2\t500"_s, u"C2\t45"_s,
                           u"A3\t501"_s, u"B3\tARROZ"_s, u"C3\t14"_s,
                           u"A4\tTotal Geral\tb"_s, u"C4\t59\tb"_s}));
}

TEST(EnvioAnaliseLogistica, TwoRecipientsGetTheWorkbookThenItIsDeleted)
{
    EnvioAnalise f;
    const ResultadoEnvioAnaliseLogistica r =
        f.envia(5, u"gerente@exemplo.com.br,diretor@exemplo.com.br"_s);
    EXPECT_EQ(r.mensagem, u"E-mail enviado com sucesso!"_s);
    EXPECT_TRUE(r.enviado);
    EXPECT_TRUE(r.fechaJanela);
    const auto mails = f.smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients,
              (QStringList{u"gerente@exemplo.com.br"_s, u"diretor@exemplo.com.br"_s}));
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].data.contains("Analise_Logistica.xlsx"));
    EXPECT_FALSE(QFile::exists(ArquivoAnaliseLogistica()));
}

TEST(EnvioAnaliseLogistica, MissingMailSettingsLeaveTheWorkbookInItsFolder)
{
    EnvioAnalise f;
    // An older file of a failed sending is replaced.
    QFile antigo(ArquivoAnaliseLogistica());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(antigo).absolutePath()));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("velho");
    antigo.close();
    const ResultadoEnvioAnaliseLogistica r = f.envia(6, u"gerente@exemplo.com.br"_s);
    EXPECT_EQ(r.mensagem, u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s);
    EXPECT_EQ(r.tipo, u"I"_s);
    EXPECT_EQ(r.status, u"E-mail não enviado!!"_s);
    EXPECT_FALSE(r.fechaJanela);
    EXPECT_EQ(f.smtp.connectionCount(), 0);
    ASSERT_TRUE(QFile::exists(ArquivoAnaliseLogistica()));
    EXPECT_EQ(tarvo::testing::LePlanilha(ArquivoAnaliseLogistica()).nome, u"Analise_Logistica"_s);
}
