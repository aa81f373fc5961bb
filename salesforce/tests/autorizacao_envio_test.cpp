// The seller's authorisation run over the fake handheld service: the document delivered into
// the configuration folder runs on the handheld's database; an error answer of the service
// is a failure in the memo; without the client id nothing is written.

#include "salesforce/distribution/autorizacao_envio.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/db/installation_secrets.h"
#include "salesforce/pdas_config.h"
#include "salesforce/tests/banco_pda_fixture.h"
#include "salesforce/tests/pacote_xml_fixture.h"
#include "salesforce/tests/support/fake_web_service_pda.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Handheld P01 of seller 3, catalogue model '3', one segment for the sellers and one for the
// supervisors.
struct AutorizacaoVendedor : ::testing::Test {
    PacoteXmlDb f;
    FakeWebServicePda servico;

    AutorizacaoVendedor()
    {
        // Matches DIRTEMPDOWNLOADPDB below, which is stored with backslashes. The run leaves its
        // local copy there, and the first test reads it back from this folder.
        QDir(homeFolder()).mkpath(u"PDA/P01"_s);
        db().exec(u"UPDATE PDAS_CONFIG SET ID_AUTENTICACAO_CLI = 'CLI00001'"_s);
        // The ampersand in MODELO has to reach the memo unchanged; the one in the dataset name and
        // the quote in D'AVILA have to survive the XML and SQL text of the document.
        db().exec(u"UPDATE PDAS_PDA SET DIRTEMPDOWNLOADPDB = 'PDA\\P01\\', MODELO = 'WIN & CIA',"
                  " MODELO_CAPTA_PD = '3', TIPO_PESQ_CLIENTE = '4', USUARIO_PDA = 'ana',"
                  " TIME_OUT = 20 WHERE ID_PDA = 'P01'"_s);
        db().exec(u"INSERT INTO AFVC_DATASETXML (NOME) VALUES ('Clientes & Cia'), ('Metas')"_s);
        // HAB_ORBELO marks the segment that goes to the sellers and HAB_SARVIK the one for the
        // supervisors. Each is S in just one of the two rows, so a mix-up shows in the handheld's
        // tables.
        db().exec(u"INSERT INTO AFVC_SEGMENTOS (NOME, NOME_ARQUIVO_XML, SITUACAO,"
                  " ADIC_HORARIO_NOME_ARQUIVO, HAB_ORBELO, HAB_SARVIK) VALUES"
                  " ('D''AVILA', 'SEG1.XML', '1', 'N', 'S', 'N'),"
                  " ('GERENCIA', 'SEG2.XML', '1', 'N', 'N', 'S')"_s);
        // The numbers 1 and 2 are the keys of the rows just inserted, in that order. Each segment
        // has its own dataset, so the datasets sent also show which segment was chosen.
        db().exec(u"INSERT INTO AFVC_SEGMENTOSDISTRIB (ID_SEGMENTO, ID_DATASETXML) VALUES"
                  " (1, 1), (2, 2)"_s);
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES (?, 1, 3, ?, 'S', 1)"_s,
                  {SistemaAdmAfv(), RotinaAutorizacaoVendedor()});
        // Sending needs only INCLUIR; the rights to change and delete stay N.
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 1, 3, 'S', 'N', 'N')"_s,
                  {SistemaAdmAfv()});
    }
    db::Database &db() { return f.db; }

    // The central address is that of the fake service, so a test can read back what was delivered
    // and count the requests.
    ResultadoAutorizacao autoriza()
    {
        return AutorizaPdasVendedor(db(),
                                    {.empresa = 1, .codUsuario = 5, .urlCentral = servico.url()});
    }
};

TEST_F(AutorizacaoVendedor, TheDeliveredDocumentRunsOnTheHandheld)
{
    const ResultadoAutorizacao r = autoriza();
    EXPECT_EQ(r.erros, 0) << r.memo.join(u'\n').toStdString();
    // The blanks before the colons are part of the expected text. The asterisks and three heading
    // lines come first, which is why the failure test reads from position 4.
    EXPECT_EQ(r.memo, (QStringList{QString(69, u'*'), u"PDA              : WIN & CIA"_s,
                                   u"Autenticação: CLI00001"_s, u"Vendedor      : 3"_s,
                                   u"Status           : Autorização Enviada com Sucesso!"_s}));
    EXPECT_EQ(MensagemFinalAutorizacao(r), u"Processo de autorização finalizado!"_s);

    // Client id CLI00001 is followed directly by seller code 3.
    const QString nome = u"XMLCONFIG_CLI000013.xml"_s;
    const QByteArray enviado = servico.conteudo(PastaConfigWebServicePda(), nome);
    ASSERT_FALSE(enviado.isEmpty()) << servico.operacoes().join(u' ').toStdString();
    QFile local(QDir(homeFolder()).filePath(u"PDA/P01/"_s + nome));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    // Only white space at the ends of the local copy may differ from what the service received.
    EXPECT_EQ(local.readAll().trimmed(), enviado);

    BancoDoPda pda;
    pda.rodaDocumento(enviado);
    // The user is stored as ana and arrives in upper case; 20 is the TIME_OUT set in the
    // constructor.
    EXPECT_EQ(pda.valor(u"SELECT CAMPO_1 || '|' || CAMPO_11 || '|' || CAMPO_24 || '|' || CAMPO_60"
                        " FROM CONFIG"_s)
                  .toString(),
              u"ANA|20|0|3"_s);
    EXPECT_EQ(pda.valor(u"SELECT COUNT(*) FROM CONFIG2"_s).toInt(), 1);
    // Only the sellers' segment and its dataset.
    EXPECT_EQ(pda.valor(u"SELECT GROUP_CONCAT(NOME, ',') FROM SEGMENTOS"_s).toString(),
              u"D'AVILA"_s);
    EXPECT_EQ(pda.valor(u"SELECT GROUP_CONCAT(NOME, ',') FROM DATASETXML"_s).toString(),
              u"Clientes & Cia"_s);
    EXPECT_EQ(pda.valor(u"SELECT COUNT(*) FROM SEGMENTOSDISTRIB"_s).toInt(), 1);
}

TEST_F(AutorizacaoVendedor, AnErrorAnswerIsAFailureInTheMemo)
{
    // The service answers, but with an error. The run has to count it and write the reason to the
    // memo instead of throwing.
    servico.recusa(u"EnviaArquivo"_s, u"Pasta de configuração indisponível"_s);
    const ResultadoAutorizacao r = autoriza();
    EXPECT_EQ(r.erros, 1);
    EXPECT_EQ(r.memo.mid(4),
              (QStringList{u"Status           : Erro ao realizar envio de autorização!"_s,
                           u"Motivo           : Pasta de configuração indisponível"_s}));
}

TEST_F(AutorizacaoVendedor, WithoutTheClientIdNothingIsWrittenNorSent)
{
    // Blanks count as no id. The run stops before a handheld is processed or a request made, and
    // the flag tells the caller, as the final message stays empty.
    db().exec(u"UPDATE PDAS_CONFIG SET ID_AUTENTICACAO_CLI = '  '"_s);
    const ResultadoAutorizacao r = autoriza();
    EXPECT_TRUE(r.semIdAutenticacao);
    EXPECT_EQ(r.processados, 0);
    EXPECT_EQ(servico.requests(), 0);
    EXPECT_EQ(MensagemFinalAutorizacao(r), QString());
}

// Supervisor handheld 7 with its login sealed, one spreadsheet, the supervisors' segment only.
TEST_F(AutorizacaoVendedor, TheSupervisorDocumentIsNamedByTheHandheldAndRunsOnIt)
{
    // The supervisor routine has a menu entry of its own, item 4, and the right is given for that
    // item.
    db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
              " VALUES (?, 1, 4, ?, 'S', 1)"_s,
              {SistemaAdmAfv(), RotinaAutorizacaoSupervisor()});
    db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
              " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 1, 4, 'S', 'N', 'N')"_s,
              {SistemaAdmAfv()});
    // Handheld id 7 exists in two companies; only company 1's may be sent, which SUPERVISAO in the
    // memo shows. The password is stored sealed, so the run has to open it before writing it, and
    // the quote in it must be escaped in the script.
    db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO, HAB_SUPERVISOR,"
              " DIRTEMPDOWNLOADPDB, USUARIO_PDA, SENHA_PDA, TICKET_MED_XX_MESES) VALUES"
              " (1, '7', 'SUPERVISAO', 'W', 'S', 'S', 'PDA\\P01\\', 'carla', ?, 6),"
              " (2, '7', 'OUTRA', 'W', 'S', 'S', 'PDA\\P01\\', 'x', NULL, 1)"_s,
              {db::installationSecrets(db()).seal(u"senha'7"_s)});
    db().exec(u"INSERT INTO AFVC_DATASETXML_CAMPOS (ID_DATASETXML, ID_DATASETXML_CAMPOS, NOME,"
              " TIPO, FIELD_NAME, NOME_EXIBICAO) VALUES (2, 1, 'VLR', 'N', 'VLR_META', 'Meta')"_s);
    db().exec(u"INSERT INTO SUPD_PLANILHAS (COD_PLAN, COD_ABA, COD_EXIB, NOME_EXIB, HAB_GRAF,"
              " VISIVEL) VALUES (1, 1, 1, 'Vendas & Metas', 'S', 'S')"_s);
    const ResultadoAutorizacao r =
        AutorizaPdasSupervisor(db(), {.empresa = 1, .codUsuario = 5, .urlCentral = servico.url()});
    EXPECT_EQ(r.erros, 0) << r.memo.join(u'\n').toStdString();
    EXPECT_EQ(r.memo.mid(1),
              (QStringList{u"ID PDA         : 7"_s, u"Descrição     : SUPERVISAO"_s,
                           u"Autenticação: CLI00001"_s,
                           u"Status           : Autorização Enviada com Sucesso!"_s}));
    // Here 9999 and the handheld id follow the client id in place of the seller code, giving
    // XMLCONFIG_CLI0000199997.xml.
    const QByteArray enviado =
        servico.conteudo(PastaConfigWebServicePda(),
                         u"XMLCONFIG_"_s + u"CLI00001"_s + u"9999"_s + u"7"_s + u".xml"_s);
    ASSERT_FALSE(enviado.isEmpty()) << servico.operacoes().join(u' ').toStdString();
    BancoDoPda pda;
    pda.rodaDocumento(enviado);
    // A NULL operand makes the whole || result NULL, so UWS2 has to be stored as empty text for
    // this to match. Login and password arrive in upper case.
    EXPECT_EQ(pda.valor(u"SELECT SUP || '|' || LG || '|' || PW || '|' || TKTMED || '|' || UWS2"
                        " FROM SUPD_CONFIG"_s)
                  .toString(),
              u"SUPERVISAO|CARLA|SENHA'7|6|"_s);
    EXPECT_EQ(pda.valor(u"SELECT GROUP_CONCAT(NOME, ',') FROM SEGMENTOS"_s).toString(),
              u"GERENCIA"_s);
    EXPECT_EQ(pda.valor(u"SELECT NOME_EXIB FROM SUPD_PLANILHAS"_s).toString(), u"Vendas & Metas"_s);
    EXPECT_EQ(pda.valor(u"SELECT FIELD_NAME FROM DATASETXML_CAMPOS"_s).toString(), u"VLR_META"_s);
}

TEST_F(AutorizacaoVendedor, WithoutTheRightNothingIsSent)
{
    // Takes INCLUIR from every row. The right is checked before anything is sent, so the service
    // sees no request at all.
    db().exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    EXPECT_THROW((void)autoriza(), Error);
    EXPECT_EQ(servico.requests(), 0);
}

} // namespace
} // namespace tarvo::salesforce::testing
