// The GPS authorisation run over the fake handheld service: the delivered document runs on the
// handheld's database with the parameters of each handheld's monitoring type; an error answer
// and a handheld without GPS row are failures in the memo; a value that is no number is refused
// by the literal writer; without the right nothing is sent.

#include "salesforce/distribution/autorizacao_gps.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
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

// P01 (seller 3) tracked for the sales force, P02 (seller 4) for deliveries, P03 (seller 5)
// without GPS row.
struct AutorizacaoGps : ::testing::Test {
    PacoteXmlDb f;
    FakeWebServicePda servico;

    AutorizacaoGps()
    {
        QDir(homeFolder()).mkpath(u"PDA/P01"_s);
        QDir(homeFolder()).mkpath(u"PDA/P02"_s);
        db().exec(u"UPDATE PDAS_CONFIG SET ID_AUTENTICACAO_CLI = 'CLI00001'"_s);
        db().exec(u"UPDATE PDAS_PDA SET DIRTEMPDOWNLOADPDB = 'PDA\\P01\\', MODELO = 'WIN'"
                  " WHERE ID_PDA = 'P01'"_s);
        // P03 shares the folder of P02, so two folders are enough. It gets no PDAS_PDAGPS row
        // below, which is what makes it fail.
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO, FTP_SINCRON,"
                  " DIRTEMPDOWNLOADPDB) VALUES (1, 'P02', 'WIN 2', 'W', 'S', '002', 'PDA\\P02\\'),"
                  " (1, 'P03', 'WIN 3', 'W', 'S', '003', 'PDA\\P02\\')"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
                  " (1, 4, 'BIA', 'S', 'P02'), (1, 5, 'CAIO', 'S', 'P03')"_s);
        // TIPO_MONITORAMENTO picks the parameter table: V reads TPARAMETROS_ZARERODUD and E reads
        // TPARAMETROS_ROVIDUROZIV. P01 has no transmission time, which must arrive as 0.
        db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, GPS_ATIVO,"
                  " TEMPO_LEITURA_GPS, TEMPO_TRANSM_GPS, TIPO_MONITORAMENTO) VALUES"
                  " (1, 'P01', 'd''ávila & rotas', 'S', 1, NULL, 'V'),"
                  " (1, 'P02', 'g2', 'N', 2, 4, 'E')"_s);
        // The second row belongs to company 2 and must not reach the handhelds of company 1. No
        // second address is given, so the document has to show what takes its place.
        db().exec(u"INSERT INTO TPARAMETROS_ZARERODUD (COD_EMP, SEGUNDA, DT_INI_SEG, DT_FIM_SEG,"
                  " URL_WEBSERVICE1, URL_WEBSERVICE3, ID_AUTENTICACAO_CLI) VALUES"
                  " (1, 'S', '08:00', '18:00', 'http://gps', 'http://gps3', 'GPS00001'),"
                  " (2, 'N', NULL, NULL, 'http://outra', NULL, 'OUTRA001')"_s);
        db().exec(u"INSERT INTO TPARAMETROS_ROVIDUROZIV (COD_EMP, DOMINGO, DT_INI_DOM, DT_FIM_DOM,"
                  " URL_WEBSERVICE1, ID_AUTENTICACAO_CLI) VALUES"
                  " (1, 'S', '07:00', '12:00', 'http://entrega', 'ENT00001')"_s);
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES (?, 3, 5, ?, 'S', 1)"_s,
                  {SistemaAdmAfv(), RotinaAutorizacaoGps()});
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 3, 5, 'S', 'N', 'N')"_s,
                  {SistemaAdmAfv()});
    }
    db::Database &db() { return f.db; }

    // An empty idPda authorises all handhelds. User 5 holds the right; another number tests its
    // absence.
    ResultadoAutorizacao autoriza(const QString &idPda, int usuario = 5)
    {
        return AutorizaPdasGps(
            db(), {.empresa = 1, .codUsuario = usuario, .idPda = idPda, .urlCentral = servico.url()});
    }
    // The document delivered under `nome`, run on a fresh handheld database: its GPS_CONFIG row.
    QString linhaGps(const QString &nome)
    {
        const QByteArray enviado = servico.conteudo(PastaConfigWebServicePda(), nome);
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value and doesn't
        // compile in a function that returns a string.
        EXPECT_FALSE(enviado.isEmpty()) << servico.operacoes().join(u' ').toStdString();
        BancoDoPda pda;
        EXPECT_EQ(pda.rodaDocumento(enviado).size(), 3);
        // CAMPO_14 and CAMPO_15 hold Monday's hours, CAMPO_26 and CAMPO_27 Sunday's. One NULL
        // among the fields would turn the whole text into NULL, so missing values have to arrive
        // as empty text.
        return pda
            .valor(u"SELECT CAMPO_1 || '|' || CAMPO_2 || '|' || CAMPO_3 || '|' || CAMPO_4 || '|'"
                   " || CAMPO_5 || '|' || CAMPO_6 || '|' || CAMPO_7 || '|' || CAMPO_8 || '|'"
                   " || CAMPO_9 || '|' || CAMPO_14 || '|' || CAMPO_15 || '|' || CAMPO_26 || '|'"
                   " || CAMPO_27 FROM GPS_CONFIG"_s)
            .toString();
    }
};

TEST_F(AutorizacaoGps, EachHandheldGetsTheParametersOfItsMonitoringType)
{
    const ResultadoAutorizacao r = autoriza(u"P01"_s);
    EXPECT_EQ(r.erros, 0) << r.memo.join(u'\n').toStdString();
    // With a single handheld no line of asterisks opens the memo, which starts at once with the
    // heading lines.
    EXPECT_EQ(r.memo, (QStringList{u"PDA              : WIN"_s, u"Autenticação: CLI00001"_s,
                                   u"Dispositivo   : 3"_s,
                                   u"Status           : Autorização Enviada com Sucesso!"_s}));
    EXPECT_TRUE(MensagemFinalAutorizacaoGps(r).startsWith(
        u"GPS autorizado com sucesso!\n*****************************\nInforme ao operador do PDA\n"
        "PDA              : WIN"_s));
    const QString nome = u"XMLCONFIG_CLI000013.xml"_s;
    // The missing second address repeats the first, the third has its own, the empty transmission
    // time gives 0, and Sunday's two fields at the end stay empty.
    EXPECT_EQ(linhaGps(nome), u"http://gps|http://gps|http://gps3|GPS00001|d'ávila & rotas|1|0|S"
                              "||08:00|18:00||"_s);
    QFile local(QDir(homeFolder()).filePath(u"PDA/P01/"_s + nome));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll().trimmed(), servico.conteudo(PastaConfigWebServicePda(), nome));

    // P02 has GPS_ATIVO N and is still authorised; the document simply carries the N.
    ASSERT_EQ(autoriza(u"P02"_s).erros, 0);
    // The delivery row gives just one address, so it fills all three fields. Here Monday is empty
    // and Sunday runs from 07:00 to 12:00.
    EXPECT_EQ(linhaGps(u"XMLCONFIG_CLI000014.xml"_s),
              u"http://entrega|http://entrega|http://entrega|ENT00001|g2|2|4|N||||07:00|12:00"_s);
}

TEST_F(AutorizacaoGps, FailuresGoToTheMemoAndAreCounted)
{
    // "Todos": the handheld without GPS row fails and the others still go through.
    ResultadoAutorizacao r = autoriza(QString());
    // The failed handheld counts as processed too.
    EXPECT_EQ(r.processados, 3);
    EXPECT_EQ(r.erros, 1);
    EXPECT_TRUE(r.memo.contains(u"Motivo           : Erro ao autorizar GPS. Msg Orig: Não foi"
                                " encontrada nenhuma configuração adicional para o PDA"
                                " selecionado."_s))
        << r.memo.join(u'\n').toStdString();
    // The asterisks stand between handhelds, so three of them give two lines.
    EXPECT_EQ(r.memo.count(QString(23, u'*')), 2);
    EXPECT_EQ(servico.arquivos(PastaConfigWebServicePda()).size(), 2);

    // An error answer of the service is no success.
    servico.recusa(u"EnviaArquivo"_s, u"Sem espaço"_s);
    r = autoriza(u"P01"_s);
    EXPECT_EQ(r.erros, 1);
    // Three heading lines come before the status. The service's own reason follows the same GPS
    // prefix as the missing row did above.
    EXPECT_EQ(r.memo.mid(3), (QStringList{u"Status           : Erro ao realizar envio de"
                                          " autorização!"_s,
                                          u"Motivo           : Erro ao autorizar GPS. Msg Orig:"
                                          " Sem espaço"_s}));
    EXPECT_EQ(MensagemFinalAutorizacaoGps(r),
              u"Autorização GPS finalizada com 1 PDA(s) com erro. Verifique o resultado."_s);
}

TEST_F(AutorizacaoGps, WithoutTheRightNothingIsSent)
{
    // User 6 has no TUSUARIOS_MENU row. The right is checked before the first delivery, so asking
    // for all handhelds still sends nothing.
    EXPECT_THROW((void)autoriza(QString(), 6), Error);
    EXPECT_EQ(servico.requests(), 0);
}

TEST(ScriptsConfigGps, AMinutesValueThatIsNoNumberIsRefusedNamingTheColumn)
{
    struct Caso {
        const char16_t *coluna;
        QVariant valor;
    };
    // The second value shows that starting with a digit isn't enough: the whole text has to be a
    // number.
    const Caso casos[] = {{u"TEMPO_LEITURA_GPS", u"1; DROP TABLE X"_s},
                          {u"TEMPO_TRANSM_GPS", u"3x"_s}};
    for (const Caso &c : casos) {
        // Built by hand with one row, since MontaScriptsConfigGps works on the rows it is given
        // and takes no database.
        db::RowSet p;
        p.columns = {u"URL_WEBSERVICE1"_s, QString::fromUtf16(c.coluna)};
        p.rows = {{u"http://gps"_s, c.valor}};
        // A try block rather than EXPECT_THROW, because the message must also name the column.
        // ADD_FAILURE is reached only when the value was accepted; an exception of an unrelated
        // type passes the catch and fails the test.
        try {
            (void)MontaScriptsConfigGps(p);
            ADD_FAILURE() << "accepted " << c.valor.toString().toStdString();
        } catch (const ErroLiteralScript &e) {
            EXPECT_TRUE(errorMessage(e).contains(QString::fromUtf16(c.coluna)))
                << errorMessage(e).toStdString();
        }
    }
}

} // namespace
} // namespace tarvo::salesforce::testing
