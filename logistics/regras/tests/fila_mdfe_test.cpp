// The MDF-e queue of a branch: the loads offered and chosen, the guarded moves between them and
// the numbering from the branch's counter, whole or not at all.

#include "logistics/regras/fila_mdfe.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <set>
#include <thread>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(
            u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, MDFE, MDFE_SERIE) VALUES (1, 2, 120, '1')"_s);
        db.exec(
            u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES (1, 7, 'VW', 'ABC1234')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'CENTRO')"_s);
    }
    void carga(int romid, int situacao, int divisao = 2, const QDate &data = QDate(2025, 3, 5))
    {
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, ITNCOD, MDFE_DIV,"
                " MDFE_SITUACAO, VR_TOTAL_CARGA) VALUES (1, ?, ?, 7, 3, ?, ?, 150.5)"_s,
                {romid, QDateTime(data, QTime(14, 0)), divisao, situacao});
    }
    QList<RomaneioFilaMDFe> fila(std::initializer_list<int> romids)
    {
        QList<RomaneioFilaMDFe> l;
        for (int r : romids)
            l.append({1, 2, r});
        return l;
    }
    QVariant col(int romid, const char *coluna)
    {
        return db.scalar(u"SELECT "_s + QString::fromLatin1(coluna) +
                             u" FROM LG_ROMANEIO WHERE ROMID = ?"_s,
                         {romid});
    }
    int contador() { return LeContadorMDFe(db, 1, 2).proximo; }
};

} // namespace

TEST(FilaMDFe, TheProcedureListsTheBranchsLoadsOfThePeriodInTheAskedSituation)
{
    Fixture f;
    f.carga(1, 0);
    f.carga(2, 1);
    f.carga(3, 0, 4);                    // another branch
    f.carga(4, 0, 2, QDate(2025, 3, 7)); // after the period
    f.carga(5, 0, 2, QDate(2025, 3, 6)); // the period's last day, in the afternoon
    const db::RowSet r = ConsultaRomaneiosMDFe(f.db, 1, 2, QDate(2025, 3, 5), QDate(2025, 3, 6), 0);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"ROMID"_s).toInt(), 1);
    EXPECT_EQ(r.value(1, u"ROMID"_s).toInt(), 5);
    EXPECT_EQ(r.value(0, u"PLACA"_s).toString(), u"ABC1234"_s);
    EXPECT_EQ(r.value(0, u"MODELO"_s).toString(), u"VW"_s);
    EXPECT_EQ(r.value(0, u"ITINERARIO"_s).toString(), u"CENTRO"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"TOTAL"_s).toDouble(), 150.5);
    EXPECT_EQ(r.value(0, u"DATA"_s).toDateTime(), QDateTime(QDate(2025, 3, 5), QTime(14, 0)));
    EXPECT_EQ(r.value(0, u"MDFE_DIV"_s).toInt(), 2);
    EXPECT_EQ(ConsultaRomaneiosMDFe(f.db, 1, 2, QDate(2025, 3, 5), QDate(2025, 3, 5), 1).size(), 1);
}

// A grid that went stale never moves a load that left the situation it showed.
TEST(FilaMDFe, MovesAreGuardedAndLeaveTheNumberFieldsAlone)
{
    Fixture f;
    f.carga(1, 0);
    f.db.exec(u"UPDATE LG_ROMANEIO SET MDFE_NUM = 9, MDFE_SERIE = '3' WHERE ROMID = 1"_s);
    EXPECT_TRUE(IncluiRomaneioMDFe(f.db, 1, 1));
    EXPECT_FALSE(IncluiRomaneioMDFe(f.db, 1, 1));
    EXPECT_TRUE(RetiraRomaneioMDFe(f.db, 1, 1));
    EXPECT_EQ(f.col(1, "MDFE_SITUACAO").toInt(), 0);
    EXPECT_EQ(f.col(1, "MDFE_NUM").toInt(), 9);
    EXPECT_EQ(f.col(1, "MDFE_SERIE").toString(), u"3"_s);

    for (int situacao : {2, 6, 8}) {
        f.db.exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = ? WHERE ROMID = 1"_s, {situacao});
        EXPECT_FALSE(IncluiRomaneioMDFe(f.db, 1, 1));
        EXPECT_FALSE(RetiraRomaneioMDFe(f.db, 1, 1));
        EXPECT_EQ(f.col(1, "MDFE_SITUACAO").toInt(), situacao);
    }
    EXPECT_FALSE(IncluiRomaneioMDFe(f.db, 2, 1)); // another company's key
}

TEST(FilaMDFe, ThreeQueuedLoadsTakeTheCounterInOrder)
{
    Fixture f;
    for (int romid : {11, 12, 13})
        f.carga(romid, 1);
    f.db.setFixedClock(QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    QList<int> passos;
    EXPECT_EQ(NumeraRomaneiosMDFe(f.db, 1, 2, u" 1 "_s, f.fila({12, 11, 13}), u"ANA"_s,
                                  [&](int feitos) { passos.append(feitos); }),
              3);
    EXPECT_EQ(passos, QList<int>({1, 2, 3}));
    EXPECT_EQ(f.col(12, "MDFE_NUM").toInt(), 120);
    EXPECT_EQ(f.col(11, "MDFE_NUM").toInt(), 121);
    EXPECT_EQ(f.col(13, "MDFE_NUM").toInt(), 122);
    EXPECT_EQ(f.contador(), 123);
    for (int romid : {11, 12, 13}) {
        EXPECT_EQ(f.col(romid, "MDFE_SITUACAO").toInt(), 2);
        EXPECT_EQ(f.col(romid, "MDFE_SERIE").toString(), u"1"_s);
        EXPECT_EQ(f.col(romid, "USUARIO_ENV_MDFE").toString(), u"ANA"_s);
        EXPECT_EQ(db::toDateTime(f.col(romid, "DATAHORA_ENV_MDFE")),
                  QDateTime(QDate(2025, 3, 5), QTime(10, 30)));
    }
}

// The sending time is the branch's state wall clock (Amazonas, -04:00) on a machine whose clock
// is UTC or Tokyo's: 02:34 UTC is 22:34 of the day before there.
TEST(FilaMDFe, TheSendingTimeIsTheBranchsStateTimeWhateverTheMachinesZone)
{
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        const QByteArray antes = qgetenv("TZ");
        const bool tinha = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", tz);
        tzset();
        {
            Fixture f;
            f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, UF) VALUES (1, 2, 'AM')"_s);
            f.carga(11, 1);
            f.db.setFixedClock(QDateTime::fromString(u"2026-12-31T02:34:00Z"_s, Qt::ISODate));
            EXPECT_EQ(NumeraRomaneiosMDFe(f.db, 1, 2, u"1"_s, f.fila({11}), u"ANA"_s), 1);
            EXPECT_EQ(db::toDateTime(f.col(11, "DATAHORA_ENV_MDFE")),
                      QDateTime(QDate(2026, 12, 30), QTime(22, 34)));
        }
        if (tinha)
            qputenv("TZ", antes);
        else
            qunsetenv("TZ");
        tzset();
    }
}

// A load another workstation took back to 0 meanwhile keeps no number and spends none.
TEST(FilaMDFe, OnlyLoadsStillChosenAreNumbered)
{
    Fixture f;
    f.carga(11, 1);
    f.carga(12, 0);
    f.carga(13, 1);
    EXPECT_EQ(NumeraRomaneiosMDFe(f.db, 1, 2, u"1"_s, f.fila({11, 12, 13}), u"ANA"_s), 2);
    EXPECT_EQ(f.col(11, "MDFE_NUM").toInt(), 120);
    EXPECT_TRUE(f.col(12, "MDFE_NUM").isNull());
    EXPECT_EQ(f.col(12, "MDFE_SITUACAO").toInt(), 0);
    EXPECT_EQ(f.col(13, "MDFE_NUM").toInt(), 121);
    EXPECT_EQ(f.contador(), 122);
}

TEST(FilaMDFe, AFailureOnTheThirdOfFiveLeavesNothingWritten)
{
    Fixture f;
    for (int romid = 1; romid <= 5; ++romid)
        f.carga(romid, 1);
    try {
        NumeraRomaneiosMDFe(f.db, 1, 2, u"1"_s, f.fila({1, 2, 3, 4, 5}), u"ANA"_s, [](int feitos) {
            if (feitos == 3)
                throw Error(u"disco cheio"_s);
        });
        FAIL() << "the run went through";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Erro ao enviar MDFes ao SEFAZ! Msg.Original: disco cheio"_s);
    }
    EXPECT_FALSE(f.db.inTransaction());
    EXPECT_EQ(f.contador(), 120);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE MDFE_SITUACAO = 1"
                          " AND MDFE_NUM IS NULL AND MDFE_SERIE IS NULL"
                          " AND USUARIO_ENV_MDFE IS NULL"_s)
                  .toInt(),
              5);
}

TEST(FilaMDFe, TheChecksBeforeTheNumbering)
{
    const struct {
        int romaneios;
        ContadorMDFe contador;
        QString mensagem;
        bool erro;
    } casos[] = {
        {0, {120, u"1"_s}, u"Não há romaneios a serem enviados!"_s, false},
        {2,
         {0, u"1"_s},
         u"Não há numeração de MDFe parametrizada para esta filial, impossível continuar!"_s,
         true},
        {2,
         {120, u"  "_s},
         u"Não há série de MDFe parametrizada para esta filial, impossível continuar!"_s,
         true},
        {2, {120, u"1"_s}, QString(), false},
    };
    for (const auto &c : casos) {
        const RecusaFilaMDFe r = VerificaNumeracaoMDFe(c.romaneios, c.contador);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.erro, c.erro) << c.mensagem.toStdString();
    }
}

// A branch whose counter row is gone between the display and the run takes no number.
TEST(FilaMDFe, ACounterGoneBeforeTheRunIsRefused)
{
    Fixture f;
    f.carga(1, 1);
    f.db.exec(u"UPDATE NF_CFG_P SET MDFE = 0"_s);
    EXPECT_THROW(NumeraRomaneiosMDFe(f.db, 1, 2, u"1"_s, f.fila({1}), u"ANA"_s), Error);
    EXPECT_TRUE(f.col(1, "MDFE_NUM").isNull());
    EXPECT_EQ(f.col(1, "MDFE_SITUACAO").toInt(), 1);
}

TEST(FilaMDFe, TwoConnectionsNumberingOneBranchNeverShareANumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    constexpr int porEstacao = 20;
    for (int romid = 1; romid <= 2 * porEstacao; ++romid)
        f.carga(romid, 1);
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> falhas{0};
    const auto estacao = [&](int primeiro) {
        try {
            auto db = db::Database::open(settings, u"concorrente"_s);
            for (int romid = primeiro; romid < primeiro + porEstacao; ++romid)
                NumeraRomaneiosMDFe(*db, 1, 2, u"1"_s, {{1, 2, romid}}, u"ANA"_s);
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(estacao, 1);
    std::thread b(estacao, 1 + porEstacao);
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    std::set<int> numeros;
    QSqlQuery q = f.db.exec(u"SELECT MDFE_NUM FROM LG_ROMANEIO"_s);
    while (q.next())
        numeros.insert(q.value(0).toInt());
    EXPECT_EQ(numeros.size(), std::size_t(2 * porEstacao));
    EXPECT_EQ(*numeros.begin(), 120);
    EXPECT_EQ(*numeros.rbegin(), 120 + 2 * porEstacao - 1);
    EXPECT_EQ(f.contador(), 120 + 2 * porEstacao);
}
