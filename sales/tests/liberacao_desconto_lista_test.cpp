#include "sales/liberacao_desconto_lista.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <functional>
#include <utility>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;
using R = app::ResultadoLiberacao;

namespace {

// Company 1 on 18/12/2026: supervisor 1 grants releases (up to 10 %), seller 2 does not;
// customers 10 and 20, price lists "L1" and "L2".
class LiberacaoDescontoLista : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    db::Database &db = t.db();
    PasswordHashLimits limites = passwordHashLimits();
    qint64 agora = 0;

    LiberacaoDescontoLista()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"SUPERVISOR"_s;
        db::TRyApplicationContext::SetUserData(user);
        VerificacaoSenhasLiberacaoDesconto().setClock([this] { return agora; });
        VerificacaoSenhasLiberacaoDesconto().forgetRefusals();
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, DESC_FORA_LISTA,"
                " DESC_FORA_LISTA_PERCENT_MAX) VALUES (1, 1, 'SUPERVISOR', 'S', 10),"
                " (1, 2, 'VENDEDOR', 'N', 0)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 10, 'MERCADO'), (1, 20, 'PADARIA')"_s);
    }
    ~LiberacaoDescontoLista() override
    {
        VerificacaoSenhasLiberacaoDesconto().forgetRefusals();
        VerificacaoSenhasLiberacaoDesconto().setClock({});
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limites);
    }

    QString inclui(int customer, const QString &lista = u"L1"_s, double percent = 0.5,
                   QDate expiry = QDate(2026, 12, 20))
    {
        return IncluiLiberacao(db, 1, customer, lista, 1, expiry, percent);
    }
    R verifica(int customer, const QString &lista, const QString &token)
    {
        agora += 60'000; // past any wait a refusal started
        return VerificaSenhaLiberacao(db, 1, customer, lista, token);
    }
    QString erro(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
    QStringList validos(int customer)
    {
        db::Dataset cds(db);
        AbreLiberacoesCliente(cds, 1, customer);
        QStringList out;
        for (cds.First(); !cds.Eof(); cds.Next())
            out << cds.FieldByName(u"COD_LISTA"_s).AsString() + u" "_s +
                       cds.FieldByName(u"VALIDO"_s).AsString();
        return out;
    }
};

} // namespace

TEST_F(LiberacaoDescontoLista, RecordsAPositivePercentageAndRefusesTheRest)
{
    struct Case {
        const char *name;
        int customer;
        QString lista;
        double percent;
        int user;
        QString message;
    } cases[] = {
        {"zero", 10, u"L1"_s, 0, 1, u"Percentual de desconto deve ser maior que 0"_s},
        {"negative", 10, u"L1"_s, -1, 1, u"Percentual de desconto deve ser maior que 0"_s},
        {"no customer", 0, u"L1"_s, 1, 1, u"Cliente não informado!"_s},
        {"no list", 10, u" "_s, 1, 1, u"Lista não informada!"_s},
        {"user who may not grant", 10, u"L1"_s, 1, 2,
         u"Usuário sem permissão para liberar desconto fora da lista de preço!"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(erro([&] {
                      IncluiLiberacao(db, 1, c.customer, c.lista, c.user, QDate(2026, 12, 20),
                                      c.percent);
                  }),
                  c.message)
            << c.name;
    EXPECT_TRUE(validos(10).isEmpty());

    const QString token = inclui(10, u"L1"_s, 0.5);
    EXPECT_EQ(token.size(), 8);
    QSqlQuery q = db.exec(u"SELECT PERC_DESC_FORA_LISTA, SENHA_HASH, COD_USER_LIBE, RESERVA FROM"
                          " VD_LIB_DESC_FORA_LISTA WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0.5);
    EXPECT_NE(q.value(1).toString(), token) << "only the hash is stored";
    EXPECT_TRUE(verifyPassword(q.value(1).toString(), token));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 0);
    q.finish();
    EXPECT_EQ(validos(10), QStringList{u"L1 S"_s});
    EXPECT_EQ(erro([&] { inclui(10, u"L2"_s); }), u"Já existe uma liberação pendente"_s);
}

TEST_F(LiberacaoDescontoLista, TheTokenServesOnlyItsCustomerListAndDaysAndOnlyOnce)
{
    const QString token = inclui(10, u"L1"_s, 0.5, QDate(2026, 12, 18));
    inclui(20, u"L1"_s);
    EXPECT_EQ(verifica(20, u"L1"_s, token), R::Recusada) << "another customer";
    EXPECT_EQ(verifica(10, u"L2"_s, token), R::Recusada) << "another list";
    EXPECT_EQ(verifica(10, u"L1"_s, u"12345678"_s), R::Recusada) << "another token";
    EXPECT_EQ(verifica(10, u"L1"_s, token), R::Concedida);

    db.setFixedClock(QDateTime(QDate(2026, 12, 19), QTime(8, 0)));
    EXPECT_EQ(verifica(10, u"L1"_s, token), R::Recusada) << "expired yesterday";
    EXPECT_EQ(validos(10), QStringList{u"L1 N"_s});
    EXPECT_EQ(LiberacaoPendente(db, 1, 10, 0).pendente, false);

    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(11, 0)));
    const int reserva = ReservaLiberacao(db, 1, 10, 0, u"L1"_s);
    UtilizaLiberacao(db, 1, 10, 2, u"L1"_s, reserva);
    EXPECT_EQ(verifica(10, u"L1"_s, token), R::Recusada) << "used";
    EXPECT_EQ(validos(10), QStringList{u"L1 N"_s});
    EXPECT_EQ(
        db.scalar(u"SELECT COD_USER_USO FROM VD_LIB_DESC_FORA_LISTA WHERE COD_CLI = 10"_s).toInt(),
        2);

    // Every try went to the usage log, never the token.
    const QString log = db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA LIKE ?"_s,
                                  {u"%"_s + token + u"%"_s})
                            .toString();
    EXPECT_EQ(log, u"0"_s);
}

TEST_F(LiberacaoDescontoLista, AReservationHoldsTheReleaseUntilUsedOrCancelled)
{
    inclui(10);
    EXPECT_FALSE(erro([&] { ReservaLiberacao(db, 1, 10, 0, u"L2"_s); }).isEmpty())
        << "no release for that list";
    const int primeira = ReservaLiberacao(db, 1, 10, 0, u"L1"_s);
    EXPECT_GT(primeira, 0);
    EXPECT_EQ(ReservaLiberacao(db, 1, 10, primeira, u"L1"_s), primeira) << "its own again";
    EXPECT_FALSE(erro([&] { ReservaLiberacao(db, 1, 10, 0, u"L1"_s); }).isEmpty())
        << "held by another reservation";
    EXPECT_TRUE(LiberacaoPendente(db, 1, 10, primeira).pendente);
    EXPECT_FALSE(LiberacaoPendente(db, 1, 10, primeira + 1).pendente);
    EXPECT_FALSE(erro([&] { UtilizaLiberacao(db, 1, 10, 2, u"L1"_s, primeira + 1); }).isEmpty())
        << "a use without the reservation fails";

    CancelaReservaLiberacao(db, 1, 10, primeira);
    const int segunda = ReservaLiberacao(db, 1, 10, 0, u"L1"_s);
    EXPECT_NE(segunda, primeira);
    EXPECT_FALSE(erro([&] { UtilizaLiberacao(db, 1, 10, 2, u"L1"_s, primeira); }).isEmpty());
    UtilizaLiberacao(db, 1, 10, 2, u"L1"_s, segunda);
    EXPECT_FALSE(erro([&] { UtilizaLiberacao(db, 1, 10, 2, u"L1"_s, segunda); }).isEmpty())
        << "single use";
}

// The granting user's maximum (10 % for the supervisor) holds on the rule and on the server
// routine alike, not only in the release window; a user with no maximum grants nothing.
TEST_F(LiberacaoDescontoLista, AReleaseAboveTheGrantingUsersMaximumIsRefusedOnEveryRoad)
{
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, DESC_FORA_LISTA) VALUES"
            " (1, 3, 'GERENTE', 'S')"_s);
    const QString acima = u"Desconto aplicado maior que o desconto permitido pelo usuário!\r"
                          "Percentual maximo permitido: 10,00"_s;
    const QString semMaximo = u"Desconto aplicado maior que o desconto permitido pelo usuário!\r"
                              "Percentual maximo permitido: 0,00"_s;
    const auto pelaRegra = [&](int user, double percent) {
        IncluiLiberacao(db, 1, 10, u"L1"_s, user, QDate(2026, 12, 20), percent);
    };
    const auto pelaRotina = [&](int user, double percent) {
        PRC_ERP_DESCONTO_FORA_LISTA(db, {.TTIPOEXEC = 1,
                                         .PCOD_EMP = 1,
                                         .PCOD_CLI = 10,
                                         .PCOD_LISTA = u"L1"_s,
                                         .PCOD_USER_LIBE = user,
                                         .PDATA_EXPIRACAO = QDate(2026, 12, 20),
                                         .PPERC_DESCONTO = percent});
    };
    struct Case {
        const char *name;
        int user;
        double percent;
        QString message; // empty: recorded
    } cases[] = {
        {"at the maximum", 1, 10, {}},
        {"rounds to the maximum", 1, 10.004, {}},
        {"just above", 1, 10.01, acima},
        {"far above", 1, 60, acima},
        {"a user with no maximum", 3, 1, semMaximo},
    };
    const std::pair<const char *, std::function<void(int, double)>> roads[] = {
        {"rule", pelaRegra}, {"routine", pelaRotina}};
    for (const auto &road : roads)
        for (const Case &c : cases) {
            EXPECT_EQ(erro([&] { road.second(c.user, c.percent); }), c.message)
                << road.first << ": " << c.name;
            const QStringList esperado =
                c.message.isEmpty() ? QStringList{u"L1 S"_s} : QStringList{};
            EXPECT_EQ(validos(10), esperado) << road.first << ": " << c.name;
            db.exec(u"DELETE FROM VD_LIB_DESC_FORA_LISTA"_s);
        }
}

TEST_F(LiberacaoDescontoLista, OnlyAGrantingUserOrTheReleaserRemovesAndIssuesTokens)
{
    const QString primeiro = inclui(10);
    EXPECT_FALSE(erro([&] { RemoveLiberacaoPendente(db, 1, 10, 2); }).isEmpty());
    EXPECT_FALSE(erro([&] { NovaSenhaLiberacao(db, 1, 10, 2); }).isEmpty());
    EXPECT_EQ(validos(10), QStringList{u"L1 S"_s});

    const QString novo = NovaSenhaLiberacao(db, 1, 10, 1);
    EXPECT_EQ(verifica(10, u"L1"_s, primeiro), R::Recusada) << "the earlier token stops working";
    EXPECT_EQ(verifica(10, u"L1"_s, novo), R::Concedida);

    // The releaser keeps the right to remove after losing the right to grant.
    db.exec(u"UPDATE TUSUARIOS SET DESC_FORA_LISTA = 'N' WHERE COD_USER = 1"_s);
    EXPECT_TRUE(RemoveLiberacaoPendente(db, 1, 10, 1));
    EXPECT_FALSE(RemoveLiberacaoPendente(db, 1, 10, 1)) << "nothing pending";
    EXPECT_TRUE(validos(10).isEmpty());
}

TEST_F(LiberacaoDescontoLista, TheServerRoutinesTakeTheirModes)
{
    const QString token = PRC_ERP_DESCONTO_FORA_LISTA(db, {.TTIPOEXEC = 1,
                                                           .PCOD_EMP = 1,
                                                           .PCOD_CLI = 10,
                                                           .PCOD_LISTA = u"L1"_s,
                                                           .PCOD_USER_LIBE = 1,
                                                           .PDATA_EXPIRACAO = QDate(2026, 12, 31),
                                                           .PPERC_DESCONTO = 2.5})
                              .PSENHA;
    EXPECT_EQ(token.size(), 8);

    db::RowSet r = PRC_ERP_DESCONTO_FORA_LISTA(db, {.TTIPOEXEC = 4,
                                                    .PCOD_EMP = 1,
                                                    .PCOD_CLI = 10,
                                                    .PCOD_LISTA = u"L1"_s,
                                                    .PRESERVASENHA = 0})
                       .rows;
    ASSERT_EQ(r.size(), 1);
    EXPECT_GT(r.value(0, u"RESERVA"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(r.value(0, u"PERC_DESC_FORA_LISTA"_s).toDouble(), 2.5);

    r = PRC_ERP_DESCONTO_FORA_LISTA(db, {.TTIPOEXEC = 0, .PCOD_EMP = 1, .PCOD_CLI = 10}).rows;
    EXPECT_EQ(r.value(0, u"VALIDO"_s).toString(), u"S"_s);

    agora += 60'000;
    EXPECT_EQ(PRC_ERP_DESCONTO_FORA_LISTA_SENHA(db, {.PCOD_EMP = 1,
                                                     .PCRIPT_DESCRIPT = u"V"_s,
                                                     .PCOD_CLI = 10,
                                                     .PCOD_LISTA = u"L1"_s,
                                                     .PSENHA = token})
                  .PVALIDA,
              u"S"_s);
    EXPECT_THROW(PRC_ERP_DESCONTO_FORA_LISTA_SENHA(
                     db, {.PCOD_EMP = 1, .PCRIPT_DESCRIPT = u"D"_s, .PSENHA = token}),
                 Error)
        << "a token decodes into nothing";
}

// Two workstations reserving, or recording, for the same customer at once: one wins.
TEST_F(LiberacaoDescontoLista, TwoWorkstationsNeverHoldOrRecordTheSameRelease)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    IncluiLiberacao(db, 1, 10, u"L1"_s, 1, QDate(2099, 12, 31), 1);
    std::atomic<int> reservas{0};
    std::atomic<int> recusas{0};
    onTwoWorkstations(t, u"estação"_s, [&](int, db::Database &on) {
        try {
            ReservaLiberacao(on, 1, 10, 0, u"L1"_s);
            ++reservas;
        } catch (const Error &) {
            ++recusas;
        }
    });
    EXPECT_EQ(reservas.load(), 1);
    EXPECT_EQ(recusas.load(), 1);

    std::atomic<int> gravadas{0};
    onTwoWorkstations(t, u"estação"_s, [&](int, db::Database &on) {
        try {
            IncluiLiberacao(on, 1, 20, u"L1"_s, 1, QDate(2099, 12, 31), 1);
            ++gravadas;
        } catch (const Error &) {
        }
    });
    EXPECT_EQ(gravadas.load(), 1);
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM VD_LIB_DESC_FORA_LISTA WHERE COD_CLI = 20"_s).toInt(), 1);
}
