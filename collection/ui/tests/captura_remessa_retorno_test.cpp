// A remittance of the own engine answered by the bank: its return settles the remitted boletos
// once.

#include "collection/captura_escritural.h"

#include "collection/engine/ry_boleto.h"
#include "collection/motor_ry_boleto.h"
#include "collection/tests/retorno_santander_400.h"
#include "framework/core/app_home.h"
#include "framework/testing/scripted_messages.h"
#include "collection/remessa_escritural.h"
#include "collection/tests/remessa_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

TEST(CapturaRemessaRetorno, TheReturnOfTwoRemittedSantanderTitlesSettlesBothOnce)
{
    receivables::testing::RemessaFixture f;
    // Takes the place of the message boxes for the whole test, so whatever the remittance says can
    // be printed if the assertion on its result fails.
    tarvo::testing::ScriptedMessages boxes;
    // The boleto is found by the company's own number the remittance sent.
    f.opcao("033", "101", u"CapturaNumBoIgualNumTit"_s);
    collection::MotorRyBoleto remessaRy;
    const ResultadoRemessaEscritural remessa =
        GerarRemessaMotor(f.db, remessaRy, f.pedido("033", "101"));
    ASSERT_TRUE(remessa.gerado()) << boxes.texts().join(u'|').toStdString();
    // The return's titles are read back from the bytes of the remittance just written, not typed
    // here. The numbers the bank "answers" with are therefore the ones the engine sent, which is
    // what the lookup by the company's own number depends on.
    QList<collection::testing::TituloRetornoSantander> titulos =
        collection::testing::TitulosDaRemessaSantander400(
            receivables::testing::RemessaFixture::bytes(remessa.arquivo));
    ASSERT_EQ(titulos.size(), 2);
    // Received equals document value, so both titles count as paid in full.
    for (auto &t : titulos) {
        t.dataOcorrencia = t.dataCredito = QDate(2027, 1, 12);
        t.valorRecebido = t.valorDocumento;
    }
    const QString caminho = QDir(f.pasta.path()).filePath(u"CB1201.RET"_s);
    {
        // The inner scope destroys the QFile, which flushes and closes it before the capture reads
        // the path.
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(collection::testing::RetornoSantander400({u"DISTRIBUIDORA EXEMPLO LTDA"_s,
                                                                u"11222333000181"_s, u"1234"_s,
                                                                u"130012345"_s, u"6"_s},
                                                               QDate(2027, 1, 12), titulos));
    }
    collection::MotorRyBoleto motor;
    PedidoCapturaEscritural p;
    p.usuario = {1, u"ANA"_s, u"Ana Souza"_s};
    p.codUsuario = 9;
    p.banco = u"033 - BANCO"_s;
    p.carteira = u"101 - COBRANCA"_s;
    p.filial = 1;
    p.caminho = caminho;
    const ResultadoCapturaEscritural r = ProcessarRetornoRy(f.db, motor, p);
    EXPECT_EQ(r.captura.totais.liquidados, 2) << r.captura.linhas.join(u'\n').toStdString();
    EXPECT_EQ(r.captura.totais.erros, 0);
    // Two boletos but three instalments: 501 and 502 cover three CR_PARCELAS rows between them,
    // and settling a boleto must pay each of its rows.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE BOLID IN (501, 502) AND"
                          " DT_PAGTO IS NOT NULL"_s)
                  .toInt(),
              3);
    EXPECT_TRUE(QFile::exists(QDir(f.pasta.path()).filePath(u"CB1201.OK"_s)));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_AUDIT_REMRET WHERE TIPO = 'RET'"_s).toInt(), 1);

    // The same return again settles nothing.
    QFile::copy(QDir(f.pasta.path()).filePath(u"CB1201.OK"_s), caminho);
    // The capture left the file as CB1201.OK, so it was copied back to its .RET name. Answering
    // yes to the recapture question lets the second run go on to the titles.
    p.confirmaRecaptura = [] { return true; };
    const ResultadoCapturaEscritural outra = ProcessarRetornoRy(f.db, motor, p);
    EXPECT_EQ(outra.captura.totais.liquidados, 0);
    // The count takes the whole table: the first capture's two receipts, one per boleto, and none
    // added by the second.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s).toInt(), 2);
}
