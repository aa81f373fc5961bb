#include "purchasing/analise_produtos_dados.h"

#include "framework/core/errors.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/xlsx_reader.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeSmtpServer;

namespace {

// Products 10 ARROZ (active, maker CAMIL, two branch rows, one extra unit) and 11 SABAO
// (inactive) of company 1; product 10 of company 2.
struct AnaliseDados : ::testing::Test {
    tarvo::purchasing::testing::PurchasingFixture f;
    QTemporaryDir pasta;
    void SetUp() override
    {
        f.db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                  "(1, 1, 'CAMIL')"_s);
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, "
                  "FABRICANTE, VR_VENDA, PESO_LIQ, DT_CADASTRO) VALUES "
                  "(1, 10, 'ARROZ', 'FD', 'S', 1, 20.5, 5, ?), "
                  "(1, 11, 'SABAO', 'UN', 'N', 1, 2, 0.2, NULL), "
                  "(2, 10, 'OUTRA', 'UN', 'S', NULL, 1, 0, NULL)"_s,
                  {QDateTime(QDate(2026, 1, 5), QTime(8, 0))});
        f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, "
                  "VR_VENDA) VALUES (1, 1, 10, 3, 21), (1, 2, 10, 4, 22)"_s);
        f.db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, "
                  "UNID) VALUES (1, 10, '17891234567890', 12, 'CX')"_s);
    }
    db::RowSet executa(FiltrosAnaliseProdutos filtros)
    {
        return ExecutaAnaliseProdutos(f.db, 1, filtros);
    }
    QStringList coluna(const db::RowSet &r, const QString &nome)
    {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, nome).toString();
        return out;
    }
    report::PivotModel grade()
    {
        report::PivotModel m = ModeloAnaliseProdutos();
        m.place(u"cxdbpvgrdFabricante"_s, report::PivotArea::Row, 0);
        m.place(u"cxdbpvgrdDescricao"_s, report::PivotArea::Row, 1);
        m.place(u"cxdbpvgrdComVrVenda"_s, report::PivotArea::Data, 1);
        return m;
    }
};

} // namespace

TEST_F(AnaliseDados, FieldsHaveFixedIdentifiersAndTheRoutineTheirColumns)
{
    const QList<CampoAnaliseProdutos> &campos = CamposAnaliseProdutos();
    ASSERT_EQ(campos.size(), 168);
    QSet<QString> ids;
    for (const CampoAnaliseProdutos &c : campos)
        ids.insert(QString::fromLatin1(c.id));
    EXPECT_EQ(ids.size(), 168);
    const report::PivotModel m = ModeloAnaliseProdutos();
    EXPECT_TRUE(m.field(u"cxdbpvgrdCAMPO_FIXO_PARA_CONTROLE"_s)->control);
    EXPECT_EQ(m.field(u"cxdbpvgrdTribResNCM"_s)->column, u"NBM"_s);
    EXPECT_EQ(m.field(u"cxdbpvgrdFilEstMin"_s)->mask, u"#,0.000;-#,0.000"_s);
    EXPECT_EQ(m.field(u"cxdbpvgrdTribDetPercFCP"_s)->mask, u"#,0.0000;-#,0.0000"_s);
    EXPECT_EQ(m.field(u"cxdbpvgrdCodProd"_s)->caption, u"Código Interno"_s);

    const db::RowSet r = executa({});
    EXPECT_EQ(r.columns.size(), 168);
    EXPECT_EQ(coluna(r, u"COD_PROD"_s), QStringList{u"10"_s});
    EXPECT_EQ(coluna(r, u"FABRICANTE"_s), QStringList{u"CAMIL"_s});
    EXPECT_TRUE(r.value(0, u"FIL_EST_MIN"_s).isNull());
    EXPECT_EQ(r.value(0, u"DT_CADASTRO"_s).toDateTime().date(), QDate(2026, 1, 5));
}

TEST_F(AnaliseDados, SituationAndTheRowsOfEachFlag)
{
    struct Case {
        FiltrosAnaliseProdutos filtros;
        QStringList produtos;
    } cases[] = {
        {{1, false, false, false}, {u"11"_s}},
        {{2, false, false, false}, {u"10"_s, u"11"_s}},
        {{0, false, true, false}, {u"10"_s, u"10"_s}},
        {{0, false, false, true}, {u"10"_s}},
        {{2, true, true, true}, {u"10"_s, u"10"_s, u"11"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coluna(executa(c.filtros), u"COD_PROD"_s), c.produtos);
    const db::RowSet filiais = executa({0, false, true, false});
    EXPECT_EQ(coluna(filiais, u"FIL_EST_MIN"_s), (QStringList{u"3"_s, u"4"_s}));
    EXPECT_EQ(coluna(executa({0, false, false, true}), u"MULT_UNI_UNID"_s), QStringList{u"CX"_s});
    EXPECT_THROW(PRC_ERP_ANALISE_PRODUTOS(f.db, {.PCOD_EMP = 1,
                                                 .PSITUACAO = u"X"_s,
                                                 .PEXIBE_TRIB_DET = u"N"_s,
                                                 .PEXIBE_DADOS_FILIAL = u"N"_s,
                                                 .PEXIBE_MULTI_UNID = u"N"_s}),
                 Error);
}

TEST_F(AnaliseDados, ExportReadsBackAsTheGrid)
{
    const QString arquivo = pasta.filePath(u"Relatorios_Produtos/Analise_Produtos.xlsx"_s);
    ExportaAnaliseProdutos(grade(), executa({2, false, false, false}), arquivo);
    const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(arquivo);
    EXPECT_EQ(p.nome, u"Analise_Produtos"_s);
    EXPECT_EQ(p.celulas, (QStringList{u"A1\tPRIN-Fabricante\tb"_s, u"B1\tDescrição\tb"_s,
                                      u"C1\tCOM-Vr Venda\tb"_s, u"A2\tCAMIL"_s, u"B2\tARROZ"_s,
                                      u"C2\t20.5"_s, u"A3\tCAMIL"_s, u"B3\tSABAO"_s,
                                      u"C3\t2"_s}));
    EXPECT_TRUE(ArquivoAnaliseProdutos().endsWith(u"/Relatorios_Produtos/Analise_Produtos.xlsx"_s));
}

TEST_F(AnaliseDados, WorkbookGoesByMailAndIsDeleted)
{
    FakeSmtpServer smtp;
    ASSERT_TRUE(db::prepareInstallationSecrets(f.db).isEmpty());
    f.db.exec(u"UPDATE TUSUARIOS SET EMAIL_HOST = '127.0.0.1', EMAIL_ENDERECO = "
              "'vendas@exemplo.com.br', EMAIL_SENHA = ?, EMAIL_PORTA = ?, EMAIL_CRIPTOGRAFIA = "
              "'TLS' WHERE COD_EMPRESA = 1 AND COD_USER = 1"_s,
              {db::sealCredential(f.db, u"s3nha-secreta"_s), int(smtp.port())});
    EmailOptions o;
    o.caFile = FakeSmtpServer::certificateFile();
    const QString arquivo = pasta.filePath(u"Relatorios_Produtos/Analise_Produtos.xlsx"_s);
    const ResultadoEnvioAnalise r = EnviaAnaliseProdutosEmail(
        f.db, 1, 1, grade(), executa({}),
        {u"compras@bompreco.com.br"_s, u"Análise de Produtos"_s,
         u"Segue anexo relatório Análise de Produtos.\n\nObrigado."_s, u"EMP1"_s},
        arquivo, o);
    EXPECT_TRUE(r.enviado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"E-mail enviado com sucesso!"_s);
    const auto mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{u"compras@bompreco.com.br"_s});
    EXPECT_TRUE(mails[0].data.contains("Analise_Produtos.xlsx"));
    EXPECT_FALSE(QFile::exists(arquivo));
    // The password never leaves the sealed column in clear.
    EXPECT_FALSE(f.db.scalar(u"SELECT EMAIL_SENHA FROM TUSUARIOS WHERE COD_USER = 1"_s)
                     .toString()
                     .contains(u"s3nha"_s));
}

TEST_F(AnaliseDados, BlankMailSettingsStopAfterTheWorkbookIsWritten)
{
    const QString arquivo = pasta.filePath(u"Relatorios_Produtos/Analise_Produtos.xlsx"_s);
    const ResultadoEnvioAnalise r = EnviaAnaliseProdutosEmail(
        f.db, 1, 1, grade(), executa({}),
        {u"compras@bompreco.com.br"_s, u"Análise de Produtos"_s, u"Segue."_s, u"EMP1"_s},
        arquivo);
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.mensagem, u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s);
    EXPECT_EQ(r.status, u"E-mail não enviado!!"_s);
    EXPECT_TRUE(QFile::exists(arquivo));
}
