// The GPS configuration distribution over the fake handheld service: the pack's record, its
// name beside the handheld's total pack, the progress, and a refused delivery.

#include "salesforce/distribution/distribuicao_gps.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "salesforce/pdas_config.h"
#include "salesforce/tests/pacote_xml_fixture.h"
#include "salesforce/tests/support/fake_web_service_pda.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Handhelds P01 and P02 (Windows, sellers 3 and 4) with GPS rows of the sales force; P03
// (Windows, seller 5) without one. Mondays 08:00–18:00 ticked, Tuesdays not.
struct DistribuicaoGps : ::testing::Test {
    // Holds the database and the rows P01 starts from: the constructor below only updates that
    // handheld, while it inserts P02 and P03.
    PacoteXmlDb f;
    FakeWebServicePda servico;

    // Points the stored configuration at the fake service, completes the three handhelds and
    // grants user 5 the right to run the routine.
    DistribuicaoGps()
    {
        // The handhelds' folders are stored with backslashes, such as PDA\P01\, while the tests
        // read PDA/P01 under the home folder, so the distribution has to translate the separators.
        QDir(homeFolder()).mkpath(u"PDA/P01"_s);
        QDir(homeFolder()).mkpath(u"PDA/P02"_s);
        db().exec(u"UPDATE PDAS_CONFIG SET URL_WEBService1 = ?, ID_AUTENTICACAO_CLI = 'CLI00001'"_s,
                  {servico.url()});
        // FTP_SINCRON is the identifier under which the fake service files what it receives: '001'
        // for P01, '002' for P02 and '003' for P03.
        db().exec(u"UPDATE PDAS_PDA SET FTP_SINCRON = '001', DIRTEMPDOWNLOADPDB = 'PDA\\P01\\',"
                  " MODELO = 'WIN' WHERE ID_PDA = 'P01'"_s);
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO, FTP_SINCRON,"
                  " DIRTEMPDOWNLOADPDB) VALUES (1, 'P02', 'WIN 2', 'W', 'S', '002', 'PDA\\P02\\'),"
                  " (1, 'P03', 'WIN 3', 'W', 'S', '003', 'PDA\\P02\\')"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
                  " (1, 4, 'BIA', 'S', 'P02'), (1, 5, 'CAIO', 'S', 'P03')"_s);
        // The ampersand in P01's folder name tests the XML escaping, and its NULL transmission
        // time tests the default. P03 gets no row here, which must keep it out of the delivery.
        db().exec(
            u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, GPS_ATIVO,"
            " TEMPO_LEITURA_GPS, TEMPO_TRANSM_GPS, TIPO_MONITORAMENTO) VALUES"
            " (1, 'P01', 'gps & rotas', 'S', 1, NULL, 'V'), (1, 'P02', 'g2', 'S', 2, 4, 'V')"_s);
        // Tuesday has hours but is marked 'N', so the hours must not reach the record. Company 2's
        // row has other values that would show up if the wrong company were read.
        db().exec(
            u"INSERT INTO TPARAMETROS_ZARERODUD (COD_EMP, SEGUNDA, TERCA, DT_INI_SEG,"
            " DT_FIM_SEG, DT_INI_TER, DT_FIM_TER, URL_WEBSERVICE1, ID_AUTENTICACAO_CLI)"
            " VALUES (1, 'S', 'N', '08:00', '18:00', '09:00', '10:00', 'http://gps', 'GPS00001'),"
            " (2, 'N', 'N', NULL, NULL, NULL, NULL, 'http://outra', 'OUTRA001')"_s);
        // The right is tied to the routine by system, menu 3 and item 2, so this row and the next
        // must agree on all three.
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES (?, 3, 2, ?, 'S', 1)"_s,
                  {SistemaAdmAfv(), RotinaDistribuirGps()});
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 3, 2, 'S', 'N', 'N')"_s,
                  {SistemaAdmAfv()});
    }
    db::Database &db() { return f.db; }
};

TEST_F(DistribuicaoGps, EachHandheldGetsItsRecordUnderTheGpsPackName)
{
    const ResultadoDistribuicaoGps r = DistribuiConfigGps(db(), 1, 5);
    EXPECT_EQ(r.erros, 0) << r.log.join(u'\n').toStdString() << r.mensagemErro.toStdString();
    EXPECT_EQ(r.progressoMaximo, 6);
    // The whole record is compared byte for byte, so field order and the open-close form of empty
    // fields count. CAMPO_7 is 0 from the NULL transmission time, CAMPO_14 and CAMPO_15 hold
    // Monday's hours, and CAMPO_16 and CAMPO_17 stay empty although Tuesday's row has 09:00 and
    // 10:00.
    const QByteArray enviado = servico.conteudo(u"001"_s, NomePacoteGps());
    EXPECT_EQ(enviado, "<DataSet><DataSetConfig><Config><CAMPO_1>http://gps</CAMPO_1>"
                       "<CAMPO_2>http://gps</CAMPO_2><CAMPO_3>http://gps</CAMPO_3>"
                       "<CAMPO_4>GPS00001</CAMPO_4><CAMPO_5>gps &amp; rotas</CAMPO_5>"
                       "<CAMPO_6>1</CAMPO_6><CAMPO_7>0</CAMPO_7><CAMPO_8>S</CAMPO_8>"
                       "<CAMPO_9></CAMPO_9><CAMPO_10></CAMPO_10><CAMPO_11></CAMPO_11>"
                       "<CAMPO_12></CAMPO_12><CAMPO_13></CAMPO_13>"
                       "<CAMPO_14>08:00</CAMPO_14><CAMPO_15>18:00</CAMPO_15>"
                       "<CAMPO_16></CAMPO_16><CAMPO_17></CAMPO_17><CAMPO_18></CAMPO_18>"
                       "<CAMPO_19></CAMPO_19><CAMPO_20></CAMPO_20><CAMPO_21></CAMPO_21>"
                       "<CAMPO_22></CAMPO_22><CAMPO_23></CAMPO_23><CAMPO_24></CAMPO_24>"
                       "<CAMPO_25></CAMPO_25><CAMPO_26></CAMPO_26><CAMPO_27></CAMPO_27>"
                       "</Config></DataSetConfig></DataSet>");
    EXPECT_FALSE(servico.conteudo(u"002"_s, NomePacoteGps()).isEmpty());
    // P03 is active and has a seller, but without a GPS row nothing is delivered to it.
    EXPECT_TRUE(servico.conteudo(u"003"_s, NomePacoteGps()).isEmpty());
    // Kept locally under its own name: the handheld's total pack stays as it was.
    QFile local(QDir(homeFolder()).filePath(u"PDA/P01/"_s + NomePacoteGps()));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll(), enviado);
    EXPECT_FALSE(QFile::exists(QDir(homeFolder()).filePath(u"PDA/P01/XMLPACKTOTAL.XML"_s)));
    // The first three entries are the run's heading, so mid(3, 3) holds P01's lines.
    EXPECT_EQ(r.log.mid(3, 3), (QStringList{u"Preparando  PDA           : P01-WIN"_s,
                                            u"Distribuindo PDA          : P01-WIN"_s,
                                            u"Distribuição Concluida PDA: P01-WIN"_s}));
    // Three heading lines, three for each of the two handhelds and three closing lines make 12.
    EXPECT_EQ(r.log.size(), 3 + 6 + 3);
}

// Both deliveries are refused, and the count of 2 shows that the run goes on to P02 after P01
// fails. The refusal's text goes to the log, while mensagemErro stays empty because the run itself
// was not cut short.
TEST_F(DistribuicaoGps, ARefusedDeliveryIsLoggedAndCounted)
{
    servico.recusa(u"EnviaArquivo"_s, u"Sem espaço"_s);
    const ResultadoDistribuicaoGps r = DistribuiConfigGps(db(), 1, 5);
    EXPECT_EQ(r.erros, 2);
    EXPECT_TRUE(r.log.contains(u"Erro no envio PDA         : P02-WIN 2 - Sem espaço"_s))
        << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(r.mensagemErro.isEmpty());
}

// Unlike a refused delivery, a bad parameter stops everything: P02's row is valid, yet the service
// receives no request. The error is returned in mensagemErro rather than thrown, and the log still
// gets its closing line of 62 asterisks.
TEST_F(DistribuicaoGps, AnUnknownMonitoringTypeEndsTheRunWithItsMessage)
{
    db().exec(u"UPDATE PDAS_PDAGPS SET TIPO_MONITORAMENTO = 'X' WHERE ID_PDA = 'P01'"_s);
    const ResultadoDistribuicaoGps r = DistribuiConfigGps(db(), 1, 5);
    EXPECT_EQ(r.mensagemErro,
              u"Erro ao autorizar GPS. Msg Orig: Parâmetros GPS do PDA não encontrados."_s);
    EXPECT_EQ(servico.requests(), 0);
    EXPECT_EQ(r.log.back(), QString(62, u'*'));
}

// A missing right is thrown as Error, not returned in the result, and it is checked before the
// service is contacted.
TEST_F(DistribuicaoGps, WithoutTheRightNothingIsSent)
{
    db().exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    EXPECT_THROW((void)DistribuiConfigGps(db(), 1, 5), Error);
    EXPECT_EQ(servico.requests(), 0);
}

} // namespace
} // namespace tarvo::salesforce::testing
