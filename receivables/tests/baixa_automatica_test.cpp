/*
 * Settles a load (44) or a collection route (60) on a test database and reads the tables back. The
 * path is the same for both: the trip's titles and integration lines are read, the lines get a
 * holder and an account, and BaixaViagem takes everything as one request. It writes receipt rows,
 * payment dates and one cash movement per line, and moves the trip to situation 3; a failure
 * leaves none of it. A route's boletos are cancelled by a separate call before that. Each test
 * builds a fresh fixture, so no test sees another's rows.
 */
#include "receivables/baixa_automatica.h"

#include "framework/core/errors.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/two_workstations.h"
#include "settlement_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Adds the request builder for load 44. The request is a snapshot: lines and instalments are read
// when carga runs, so a request kept across a settlement still describes the trip as it was
// before.
struct TripFixture : tarvo::receivables::testing::TripSettlementFixture {
    BaixaViagemPedido carga(ModoIntegracao modo, int portador = 5)
    {
        BaixaViagemPedido p;
        p.viagem = Viagem::Carga;
        p.romId = 44;
        p.dataMovto = QDate(2026, 12, 5);
        p.modo = modo;
        p.linhas = LinhasIntegracao(db, 1, Viagem::Carga, 44, modo);
        // The same holder and account go on each line. A test that needs one line to fail
        // overwrites that line afterwards, as with holder 99 below.
        for (LinhaIntegracao &l : p.linhas) {
            l.codPort = portador;
            l.codConta = u"101"_s;
        }
        p.parcelas = ParcelasDaViagem(ConsultaRomaLoteTitulo(db, 1, Viagem::Carga, 44));
        return p;
    }
};

TEST(BaixaAutomatica, LoadingReadsTheTripsHeaderTitlesAndSheet)
{
    TripFixture f;
    const CabecalhoViagem c = ConsultaRomaLote(f.db, 1, Viagem::Carga, 44);
    EXPECT_TRUE(c.encontrado);
    EXPECT_EQ(c.situacao, u"2"_s);
    EXPECT_EQ(c.qtdTitulos, 3);
    // The same 300 is split differently by each view: 200 in NF and 100 in the other type, or 250
    // in money and 50 by cheque.
    EXPECT_DOUBLE_EQ(c.valorTotal, 300);
    const QList<TituloViagem> titulos = ConsultaRomaLoteTitulo(f.db, 1, Viagem::Carga, 44);
    ASSERT_EQ(titulos.size(), 3);
    EXPECT_EQ(titulos[0].lote, 7);
    EXPECT_EQ(titulos[2].lote, 9);
    EXPECT_EQ(titulos[0].nomeFantasia, u"CLIENTE 10"_s);
    const QList<LinhaFichaFinanceira> ficha =
        ConsultaRomaLoteFichaFinanc(f.db, 1, Viagem::Carga, 44);
    ASSERT_EQ(ficha.size(), 2);
    EXPECT_EQ(ficha[0].descricao, u"DINHEIRO"_s); // no date: first
    EXPECT_DOUBLE_EQ(ficha[0].total, 250);
    EXPECT_EQ(ficha[0].qtd, 2);
    EXPECT_EQ(ficha[1].dataPagto, QDate(2026, 12, 1));
    // The sheet above groups these three payments by form: two in money make one line of 250, and
    // the cheque makes the other.
    EXPECT_EQ(PagamentosViagem(f.db, 1, Viagem::Carga, 44).size(), 3);
    EXPECT_TRUE(MensagemBoletoCarga(titulos).isEmpty());
}

TEST(BaixaAutomatica, TripsNotClosedOrUnknownAreNotFound)
{
    struct Case {
        const char *situacao;
        int romId;
        bool encontrado;
    };
    // Situations 0 and 1 are still found and can be told apart by the header's situacao. What is
    // not found is trip 45, whatever situation the trips hold.
    const Case cases[] = {{"1", 44, true}, {"0", 44, true}, {"2", 45, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.situacao);
        TripFixture f;
        // No WHERE clause: the situation is set on all the trips in the table, so the case does
        // not depend on which one is asked for.
        f.db.exec(u"UPDATE LG_ROMANEIO SET SITUACAO = ?"_s, {QString::fromLatin1(c.situacao)});
        const CabecalhoViagem h = ConsultaRomaLote(f.db, 1, Viagem::Carga, c.romId);
        EXPECT_EQ(h.encontrado, c.encontrado);
        // Reads as "if found, then below 2". The situation is text, so this is a string
        // comparison, which works because the codes are single digits.
        EXPECT_TRUE(!h.encontrado || h.situacao < u"2"_s);
    }
}

TEST(BaixaAutomatica, IntegrationLinesFollowTheMode)
{
    TripFixture f;
    // One line per document type, with the titles of that type summed: the two NF titles give 200.
    const auto tipos = LinhasIntegracao(f.db, 1, Viagem::Carga, 44, ModoIntegracao::TipoDocto);
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(tipos[0].tipo, u"NF"_s);
    EXPECT_DOUBLE_EQ(tipos[0].valor, 200);
    EXPECT_EQ(tipos[0].qtd, 2);
    const auto formas =
        LinhasIntegracao(f.db, 1, Viagem::Carga, 44, ModoIntegracao::FormaPagamento);
    ASSERT_EQ(formas.size(), 2);
    // CHEQUE comes before DINHEIRO. The position matters, because settlement codes are handed out
    // in line order.
    EXPECT_EQ(formas[0].tipo, u"CHEQUE"_s);
    EXPECT_EQ(formas[1].codFpg, 1);
    EXPECT_DOUBLE_EQ(formas[1].valor, 250);
    const auto datas = LinhasIntegracao(f.db, 1, Viagem::Carga, 44, ModoIntegracao::TipoFpgData);
    ASSERT_EQ(datas.size(), 3);
    // The label joins document type, payment form and a two-digit-year date. The line also carries
    // the date and the type as fields of their own, so nothing has to be parsed back out of the
    // label.
    EXPECT_EQ(datas[0].tipo, u"NF CHEQUE 01/12/26"_s);
    EXPECT_EQ(datas[1].tipo, u"NF DINHEIRO 01/12/26"_s);
    EXPECT_EQ(datas[2].tipo, u"PD DINHEIRO 02/12/26"_s);
    EXPECT_EQ(datas[2].dataPagto, QDate(2026, 12, 2));
    EXPECT_EQ(datas[2].tipoDocto, u"PD"_s);
}

TEST(BaixaAutomatica, SettlingALoadPostsEachLineWithItsCode)
{
    TripFixture f;
    BaixaViagem(f.db, f.usuario, f.carga(ModoIntegracao::TipoDocto));
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 44"_s).toString(), u"3"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 3);
    QSqlQuery q = f.db.exec(u"SELECT COD_BAIXA, VR_MOVIM, HISTORICO, DATA, TIPO_INTEGRACAO"
                            " FROM CX_MOVIMENTO ORDER BY SEQ"_s);
    ASSERT_TRUE(q.next());
    // Codes follow the line order: the NF line takes BXA11 and the next one BXA12.
    EXPECT_EQ(q.value(0).toString(), u"BXA11"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 200);
    EXPECT_EQ(q.value(2).toString(), u"Ref.Recebto do romaneio de carga : 44"_s);
    // In this mode the movement takes the date of the request, 5 December, and not the dates on
    // which the titles were paid.
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2026, 12, 5));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"BXA12"_s);
    // The instalments carry the code of the movement that covers them, two NF under BXA11 and one
    // under BXA12, which is how a movement is traced back to its titles.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_BAIXA = 'BXA11'"
                      " AND TIPO = 'NF'"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_BAIXA = 'BXA12'"_s),
              1);
}

TEST(BaixaAutomatica, TypeFormAndDateModeDatesEachMovementWithItsLine)
{
    TripFixture f;
    // The request still says 5 December, but in this mode the line's own payment date wins: two
    // movements on the 1st and one on the 2nd.
    BaixaViagem(f.db, f.usuario, f.carga(ModoIntegracao::TipoFpgData));
    QSqlQuery q = f.db.exec(u"SELECT DATA, COD_BAIXA FROM CX_MOVIMENTO ORDER BY SEQ"_s);
    QList<QDate> datas;
    while (q.next())
        datas << db::toDate(q.value(0));
    EXPECT_EQ(datas, (QList<QDate>{QDate(2026, 12, 1), QDate(2026, 12, 1), QDate(2026, 12, 2)}));
    // The PD line's code reaches only the PD instalment paid in money on 02/12.
    EXPECT_EQ(
        f.scalar(u"SELECT COD_BAIXA FROM CR_RECEBIMENTO_PARCELAS WHERE TITULO = 12"_s).toString(),
        u"BXA13"_s);
}

TEST(BaixaAutomatica, PaymentFormModeStampsTheInstalmentsOfTheFormsBatches)
{
    TripFixture f;
    BaixaViagem(f.db, f.usuario, f.carga(ModoIntegracao::FormaPagamento));
    QSqlQuery q = f.db.exec(u"SELECT COD_BAIXA, VR_MOVIM FROM CX_MOVIMENTO ORDER BY SEQ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"BXA11"_s); // CHEQUE, batch 7 only
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 50);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"BXA12"_s); // DINHEIRO, batches 7 and 9
    // The result was left partly read, so it is closed before the connection runs the next query.
    q.finish();
    // Batch 7's instalments took the code of the last line that pays them.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_BAIXA = 'BXA12'"_s),
              3);
}

TEST(BaixaAutomatica, AFailureInTheLastCashMovementLeavesNothingWritten)
{
    TripFixture f;
    BaixaViagemPedido p = f.carga(ModoIntegracao::TipoDocto);
    // The first line stays valid, so the error comes from the second one. The zero counts below
    // then show that trip, receipts, payments and movements stand or fall together.
    p.linhas.last().codPort = 99; // no such holder
    try {
        BaixaViagem(f.db, f.usuario, p);
        FAIL() << "an unknown holder must stop the settlement";
    } catch (const Error &e) {
        // Just the prefix is compared, because the text of the original error follows it.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            u"Erro ao inserir movimento no Caixas e Bancos! Msg.Original: "_s));
    }
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 44"_s).toString(), u"2"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
}

TEST(BaixaAutomatica, ASettledLoadIsRefused)
{
    TripFixture f;
    // One request is used twice on purpose. It was built while the load was open, so the refusal
    // has to come from the trip's state in the database and not from the request.
    const BaixaViagemPedido p = f.carga(ModoIntegracao::TipoDocto);
    BaixaViagem(f.db, f.usuario, p);
    EXPECT_THROW(
        {
            try {
                BaixaViagem(f.db, f.usuario, p);
            } catch (const Error &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          u"Romaneio já baixado pelo processo automático"_s);
                // Thrown again so that EXPECT_THROW still sees it; the inner catch is there to
                // check the message.
                throw;
            }
        },
        Error);
    // Still the two movements of the first settlement.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 2);
}

TEST(BaixaAutomatica, TwoWorkstationsSettlingOneLoadSettleItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    TripFixture f;
    // Built before the workstations start, so both hold the same picture of an open load and
    // compete to settle it.
    const BaixaViagemPedido p = f.carga(ModoIntegracao::TipoDocto);
    std::atomic<int> feitas{0}, recusadas{0};
    tarvo::testing::onTwoWorkstations(f.t, u"baixa automática"_s, [&](int, db::Database &db) {
        try {
            BaixaViagem(db, f.usuario, p);
            ++feitas;
        } catch (const Error &e) {
            // The refusal is the one accepted way to lose. Another error, such as a deadlock, is
            // passed on and not counted as a refusal.
            if (QString::fromUtf8(e.what()) == u"Romaneio já baixado pelo processo automático"_s)
                ++recusadas;
            else
                throw;
        }
    });
    EXPECT_EQ(feitas, 1);
    EXPECT_EQ(recusadas, 1);
    // Three instalments and two movements are the amount of a single settlement; a double one
    // would show 6 and 4.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 2);
}

TEST(BaixaAutomatica, RouteSettlesAfterItsBoletosAreCancelled)
{
    TripFixture f;
    const QList<TituloViagem> titulos = ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60);
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_EQ(titulos[0].bolId, 8001);
    EXPECT_TRUE(ExistemBoletosVinculados(f.db, 1, titulos));
    // The reason is given with blanks around it; the column is expected to hold it trimmed.
    CancelaBoletosRecebidos(f.db, 1, u"ANA"_s, u" RECEBIDO EM ESPECIE "_s, titulos);
    // The list is the one read before the cancellation and still carries bolId 8001, so this
    // answer has to come from the boleto's state in the database.
    EXPECT_FALSE(ExistemBoletosVinculados(f.db, 1, titulos));
    QSqlQuery q = f.db.exec(u"SELECT FLAG, USUARIO_CANCEL, MOTIVO_CANCEL, DATA_CANCEL FROM"
                            " CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8001"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"2"_s);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(2).toString(), u"RECEBIDO EM ESPECIE"_s);
    EXPECT_FALSE(q.value(3).isNull());
    q.finish();

    // Filled in by hand because carga builds requests for load 44. The titles are read again after
    // the cancellation.
    BaixaViagemPedido p;
    p.viagem = Viagem::Cobranca;
    p.romId = 60;
    p.dataMovto = QDate(2026, 12, 1);
    p.linhas = LinhasIntegracao(f.db, 1, Viagem::Cobranca, 60, ModoIntegracao::TipoDocto);
    ASSERT_EQ(p.linhas.size(), 1);
    p.linhas[0].codPort = 5;
    p.linhas[0].codConta = u"101"_s;
    p.parcelas = ParcelasDaViagem(ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60));
    BaixaViagem(f.db, f.usuario, p);
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM CR_ROMANEIO WHERE ROMID = 60"_s).toString(), u"3"_s);
    EXPECT_EQ(f.scalar(u"SELECT HISTORICO FROM CX_MOVIMENTO"_s).toString(),
              u"Ref.Recebto do romaneio de cobrança : 60"_s);
    // ROMORIG '1' marks a payment that came from a route. Route and load numbers are separate, so
    // ROMID needs it beside it.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE COD_BAIXA = 'BXA11' AND"
                      " ROMID = 60 AND ROMORIG = '1'"_s),
              1);
}

TEST(BaixaAutomatica, BoletoWalkStopsAtASettledOrRegisteredBoleto)
{
    struct Case {
        const char *flag;
        const char *ocoReg;
        const char16_t *mensagem;
    };
    // FLAG 1 is a settled boleto. FLAG 0 with OCO_REG 02 is an open one already registered with
    // the bank. Each has its own message, and both stop the walk.
    const Case cases[] = {
        {"1", "",
         u"Boleto nº8001 está liquidado,  cancelamento não permitido! Processo de baixa"
         u" automática cancelado!"},
        {"0", "02",
         u"Providenciar cancelamento do boleto nº8001 junto ao Banco: Cobrança"
         u" Registrada. Processo de baixa automática cancelado!"},
    };
    for (const Case &c : cases) {
        TripFixture f;
        f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = ?, OCO_REG = ?"_s,
                  {QString::fromLatin1(c.flag), QString::fromLatin1(c.ocoReg)});
        const auto titulos = ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60);
        try {
            CancelaBoletosRecebidos(f.db, 1, u"ANA"_s, u"MOTIVO"_s, titulos);
            ADD_FAILURE() << "the walk must stop";
        } catch (const Error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf16(c.mensagem));
        }
        // The boleto is still linked after the error: the walk stopped before cancelling it.
        EXPECT_TRUE(ExistemBoletosVinculados(f.db, 1, titulos));
    }
}

TEST(BaixaAutomatica, MovementDateBeforeTodayNeedsBothReleases)
{
    struct Case {
        const char *geral;
        const char *usuario;
        int dias;
        bool aceita;
    };
    // One day back needs S in both the general parameter and the user's row; a single S is
    // refused. Today is accepted even with N in both.
    const Case cases[] = {
        {"N", "S", -1, false}, {"S", "N", -1, false}, {"S", "S", -1, true}, {"N", "N", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.geral) + c.usuario + std::to_string(c.dias));
        TripFixture f;
        // The clock is fixed so that "today" is 10 December and dias counts from there.
        f.db.setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        f.db.exec(u"UPDATE CR_PARAMETROS SET LIBERA_DTMOV_BXAUT = ?"_s,
                  {QString::fromLatin1(c.geral)});
        f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, LIBERA_DTMOV_BXAUT)"
                  " VALUES (1, 7, 'ANA', ?)"_s,
                  {QString::fromLatin1(c.usuario)});
        EXPECT_EQ(DataMovtoPermitida(f.db, 1, 7, QDate(2026, 12, 10).addDays(c.dias)), c.aceita);
        // A null date is accepted under any mix of the two releases.
        EXPECT_TRUE(DataMovtoPermitida(f.db, 1, 7, QDate()));
    }
}

TEST(BaixaAutomatica, RouteTitlesWithoutPaymentDateAreListed)
{
    TripFixture f;
    f.db.exec(u"UPDATE CR_ROMANEIO_PARCELAS SET DATA_PAGTO = NULL"_s);
    const auto titulos = ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60);
    // The list names a title as number and type, here title 20 of type NF.
    EXPECT_EQ(TitulosSemDataPagto(f.db, 1, 60, titulos), u"20-NF"_s);
}

} // namespace

// A boleto cancelled before a route's settlement is dated by the server's clock, whatever zone
// the workstation runs in.
TEST(BaixaAutomatica, ABoletosCancellationIsDatedByTheServersClockWhateverTheMachinesZone)
{
    // Twenty minutes either side of midnight: a shift of one hour between zones would already
    // change the day of one of the two.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 1), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 2), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        TripFixture f;
        f.db.setFixedClock(agora);
        CancelaBoletosRecebidos(f.db, 1, u"ANA"_s, u"RECEBIDO EM ESPECIE"_s,
                                ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60));
        // Date and time are both compared, so a shift that stays within the same day fails too.
        EXPECT_EQ(db::toDateTime(f.scalar(u"SELECT DATA_CANCEL FROM CB_BOLETOCOBRANCA"
                                          " WHERE NOSSONUMERO = 8001"_s)),
                  agora);
    });
}
