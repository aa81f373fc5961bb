#include "receivables/captura_escritural.h"

#include "collection/motor_ry_boleto.h"
#include "collection/ui/tests/captura_escritural_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace tarvo::receivables::testing;
using namespace Qt::StringLiterals;

namespace {

using Fixture = CapturaEscrituralFixture;

QString memo(const ResultadoCapturaEscritural &r)
{
    return r.captura.linhas.join(u'\n');
}

collection::TituloRetornoMotor pagoPeloPacote(const char *seuNumero)
{
    collection::TituloRetornoMotor t;
    t.seuNumero = QString::fromLatin1(seuNumero);
    t.tipoOcorrencia = 51;
    t.codigoOcorrencia = u"06"_s;
    t.descricaoOcorrencia = u"06-Liquidação"_s;
    t.dataOcorrencia = QDate(2026, 12, 2);
    t.dataCredito = QDate(2026, 12, 3);
    t.valorDocumento = 100;
    t.valorRecebido = 100;
    return t;
}

} // namespace

// Each engine the portfolio names reads the file through the one capture call; a second capture
// of the same file settles nothing again.
TEST(CapturaPeloMotor, EachEngineRoadSettlesOnceAndASecondCaptureSettlesNothing)
{
    for (const char *tipo : {"Ry", "ACBR"}) {
        SCOPED_TRACE(tipo);
        Fixture f;
        f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = ?"_s, {QString::fromLatin1(tipo)});
        collection::MotorRyBoleto ry;
        collection::MotorBoletoGravador acbr(collection::TipoMotorBoleto::ACBr);
        acbr.retorno = {pagoPeloPacote("8001"), pagoPeloPacote("8002")};
        int perguntas = 0;
        f.pedido.confirmaRecaptura = [&perguntas] { return ++perguntas > 0; };
        const QByteArray arquivo = Fixture::retorno({{"06", 8001}, {"06", 8002}});
        f.grava(arquivo);
        ResultadoCapturaEscritural r = CapturaRetornoEscritural(f.db, ry, acbr, f.pedido);
        EXPECT_EQ(r.captura.totais.liquidados, 2) << memo(r).toStdString();
        EXPECT_EQ(f.pagas(), 2);
        EXPECT_EQ(acbr.retornosLidos.size(), QByteArray(tipo) == "ACBR" ? 1 : 0);
        EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});

        f.grava(arquivo);
        r = CapturaRetornoEscritural(f.db, ry, acbr, f.pedido);
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(r.captura.totais.liquidados, 0) << memo(r).toStdString();
        EXPECT_EQ(r.captura.totais.erros, 2);
        EXPECT_EQ(f.pagas(), 2);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
        EXPECT_EQ(f.auditorias(), 2);
    }
}

// The old capture model takes the bank's nosso número: the Santander reader's check digit is
// dropped, and a number with a letter or naming no boleto is an error line, never a settlement.
TEST(CapturaPeloMotor, OldModelNumbersSettleOnlyTheBoletoTheyName)
{
    Fixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET NOVO_MODELO_CAP = 'N'"_s);
    QByteArray arquivo =
        Fixture::retorno({{"06", 8001}, {"06", 8002}, {"06", 9999}, {"06", 8003}});
    // The second detail names 8002 with a letter where its check digit would be.
    arquivo.replace(2 * 402 + 62, 8, "0008002A");
    f.grava(arquivo);
    const ResultadoCapturaEscritural r = f.captura();
    const QStringList &l = r.captura.linhas;
    EXPECT_TRUE(l.contains(u"Boleto Número: 8001 Liquidado com Êxito"_s)) << memo(r).toStdString();
    EXPECT_TRUE(l.contains(u"Boleto Número: 8003 Liquidado com Êxito"_s));
    EXPECT_TRUE(l.contains(u"Boleto: 0008002A não encontrado no Banco de Dados"_s));
    EXPECT_TRUE(l.contains(u"Falha na Liquidação do Boleto Número: 9999 não encontrado no Banco"
                           " de Dados"_s));
    EXPECT_EQ(r.captura.totais.liquidados, 2);
    EXPECT_EQ(r.captura.totais.erros, 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL AND"
                      " BOLID = 8002"_s),
              0);
    EXPECT_EQ(f.pagas(), 2);
}

// A title whose settlement fails in the middle of the file leaves the others settled.
TEST(CapturaPeloMotor, ATitleThatFailsInTheMiddleLeavesTheOthersSettled)
{
    Fixture f;
    // 8002 was paid at the counter before the return came.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE BOLID = 8002"_s,
              {QDate(2026, 12, 1).startOfDay()});
    f.grava(Fixture::retorno({{"06", 8001}, {"06", 8002}, {"06", 8003}}));
    const ResultadoCapturaEscritural r = f.captura();
    EXPECT_EQ(r.captura.totais.liquidados, 2) << memo(r).toStdString();
    EXPECT_EQ(r.captura.totais.erros, 1);
    EXPECT_TRUE(memo(r).contains(u"Falha na Liquidação do Boleto Número: 8002"_s));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL AND"
                      " BOLID IN (8001, 8003)"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});
}

// A seu número that two boletos carry names neither of them, by either lookup of the new model:
// the title is an error line and nothing of the two is settled.
TEST(CapturaPeloMotor, ASeuNumeroOfTwoBoletosIsAnErrorLineAndSettlesNothing)
{
    for (const bool porTitulo : {false, true}) {
        SCOPED_TRACE(porTitulo ? "open instalment lookup" : "due date lookup");
        Fixture f;
        // 8002 carries 8001's seu número; both fall due on the occurrence date.
        f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET SEUNUMERO = '8001', DT_VENCTO = ? WHERE"
                  " NOSSONUMERO IN (8001, 8002)"_s,
                  {QDate(2026, 12, 2).startOfDay()});
        if (porTitulo)
            f.db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                      " VALUES (1, '033', '101', 'CapturaNumBoIgualNumTit')"_s);
        f.grava(Fixture::retorno({{"06", 8001}, {"06", 8003}}));
        const ResultadoCapturaEscritural r = f.captura();
        EXPECT_TRUE(r.captura.linhas.contains(u"Boleto: 8001 não encontrado no Banco de Dados"_s))
            << memo(r).toStdString();
        EXPECT_EQ(r.captura.totais.liquidados, 1);
        EXPECT_EQ(r.captura.totais.erros, 1);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL AND"
                          " BOLID IN (8001, 8002)"_s),
                  0);
        EXPECT_EQ(f.pagas(), 1);
    }
}
