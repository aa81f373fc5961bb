// The separation staff: the collector user unique in the company (also between two
// workstations saving at once), the password kept as a hash and checked by one routine.

#include "logistics/regras/funcionarios_separacao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    PasswordHashLimits limites = passwordHashLimits();

    Fixture()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        for (int empresa : {1, 2})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (?, 1, 'Logística', 1, 5, 'S', 'S', 'S')"_s,
                    {empresa});
    }
    ~Fixture()
    {
        setPasswordHashLimits(limites);
        db::TRyApplicationContext::ResetForTesting();
    }

    static FuncionarioSeparacao funcionario(int empresa, const QString &nome,
                                            const QString &usuario, const QString &senha = {})
    {
        FuncionarioSeparacao f;
        f.codEmp = empresa;
        f.nome = nome;
        f.usuarioCodebar = usuario;
        f.senhaCodebar = senha;
        return f;
    }
};

const QString recusaJoao = u"Já existe funcionário cadastrado(JOAO) com mesmo Usuário informado"
                           " para acesso no Coletor de Dados - ZodeZev."_s;

} // namespace

TEST(FuncionariosSeparacao, TheCollectorUserIsUniqueInTheCompany)
{
    Fixture f;
    FuncionarioSeparacao joao = Fixture::funcionario(1, u"joao"_s, u"coletor1"_s, u"s3nha"_s);
    ASSERT_TRUE(GravaFuncionarioSeparacao(f.db, joao).aceita());
    EXPECT_EQ(joao.codFunc, 1);
    const struct {
        const char *what;
        FuncionarioSeparacao funcionario;
        QString expected;
    } cases[] = {
        {"same company, same user", Fixture::funcionario(1, u"MARIA"_s, u"coletor1"_s), recusaJoao},
        {"other company, same user", Fixture::funcionario(2, u"PEDRO"_s, u"coletor1"_s), {}},
        {"no collector user", Fixture::funcionario(1, u"LUIZ"_s, QString()), {}},
        {"another employee without user", Fixture::funcionario(1, u"RITA"_s, QString()), {}},
        {"blank name", Fixture::funcionario(1, u"  "_s, QString()),
         u"Funcionário deve ser preenchido(a) !"_s},
    };
    for (const auto &c : cases) {
        FuncionarioSeparacao outro = c.funcionario;
        const commercial::Recusa r = GravaFuncionarioSeparacao(f.db, outro);
        EXPECT_EQ(r.mensagem, c.expected) << c.what;
    }
    // Saving João again with his own user is accepted; his code is above every company's.
    joao.senhaCodebar.clear();
    EXPECT_TRUE(GravaFuncionarioSeparacao(f.db, joao).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT MAX(COD_FUNC) FROM LG_FUNCIONARIO_SEPARACAO"_s).toInt(), 4);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_FUNCIONARIO_SEPARACAO"_s).toInt(), 4);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM LG_FUNCIONARIO_SEPARACAO WHERE COD_FUNC = 1"_s)
                  .toString(),
              u"ANA"_s);
}

// The password is stored only as a salted hash; saving without one keeps it.
TEST(FuncionariosSeparacao, ThePasswordIsKeptAsAHashAndCheckedByOneRoutine)
{
    Fixture f;
    FuncionarioSeparacao joao = Fixture::funcionario(1, u"JOAO"_s, u"coletor1"_s, u"s3nha"_s);
    ASSERT_TRUE(GravaFuncionarioSeparacao(f.db, joao).aceita());
    const QString gravada =
        f.db.scalar(u"SELECT SENHA_CODEBAR FROM LG_FUNCIONARIO_SEPARACAO WHERE COD_FUNC = ?"_s,
                    {joao.codFunc})
            .toString();
    EXPECT_FALSE(gravada.contains(u"s3nha"_s));
    EXPECT_TRUE(gravada.startsWith(u"$argon2"_s));
    joao.senhaCodebar.clear();
    joao.nome = u"JOAO SILVA"_s;
    ASSERT_TRUE(GravaFuncionarioSeparacao(f.db, joao).aceita());
    const struct {
        int empresa;
        const char *usuario;
        const char *senha;
        int expected;
    } cases[] = {
        {1, "coletor1", "s3nha", joao.codFunc},
        {1, "coletor1", "errada", 0},
        {1, "coletor1", "", 0},
        {2, "coletor1", "s3nha", 0},
        {1, "", "s3nha", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VerificaAcessoColetor(f.db, c.empresa, QString::fromLatin1(c.usuario),
                                        QString::fromLatin1(c.senha)),
                  c.expected)
            << c.usuario << "/" << c.senha;
    }
    f.db.exec(u"UPDATE LG_FUNCIONARIO_SEPARACAO SET ATIVO = 'N'"_s);
    EXPECT_EQ(VerificaAcessoColetor(f.db, 1, u"coletor1"_s, u"s3nha"_s), 0)
        << "an inactive employee does not sign in";
}

// Two workstations giving one collector user to two employees at once: one is saved, the other
// refused naming the first.
TEST(FuncionariosSeparacao, TwoWorkstationsGivingOneUserToTwoEmployees)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the unique index decides on PostgreSQL";
    Fixture f;
    for (int rodada = 0; rodada < 5; ++rodada) {
        const QString usuario = u"COLETOR%1"_s.arg(rodada);
        std::mutex m;
        QStringList recusas;
        tarvo::testing::onTwoWorkstations(
            f.t, u"funcionarios"_s, [&](int workstation, db::Database &db) {
                FuncionarioSeparacao func = Fixture::funcionario(
                    1, workstation == 0 ? u"JOAO"_s : u"MARIA"_s, usuario);
                const commercial::Recusa r = GravaFuncionarioSeparacao(db, func);
                const std::lock_guard<std::mutex> lock(m);
                if (!r.aceita())
                    recusas << r.mensagem;
            });
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_FUNCIONARIO_SEPARACAO"
                              " WHERE USUARIO_CODEBAR = ?"_s,
                              {usuario})
                      .toInt(),
                  1);
        ASSERT_EQ(recusas.size(), 1);
        const QString salvo = f.db.scalar(u"SELECT NOME FROM LG_FUNCIONARIO_SEPARACAO"
                                          " WHERE USUARIO_CODEBAR = ?"_s,
                                          {usuario})
                                  .toString();
        EXPECT_TRUE(recusas.first().contains(u"("_s + salvo + u")"_s)) << recusas.first().toStdString();
    }
}

// The second workstation checked before the first committed: the unique index stops its write,
// and the refusal names the employee the first one saved.
TEST(FuncionariosSeparacao, AUserSavedMeanwhileByAnotherWorkstationIsNamed)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the unique index decides on PostgreSQL";
    Fixture f;
    auto primeira = f.t.openAnother(u"primeira"_s);
    commercial::Recusa daSegunda;
    {
        db::Transaction tx(*primeira);
        FuncionarioSeparacao joao = Fixture::funcionario(1, u"JOAO"_s, u"COLETOR"_s);
        ASSERT_TRUE(GravaFuncionarioSeparacao(*primeira, joao).aceita());
        std::thread segunda([&f, &daSegunda] {
            auto db = f.t.openAnother(u"segunda"_s);
            FuncionarioSeparacao maria = Fixture::funcionario(1, u"MARIA"_s, u"COLETOR"_s);
            daSegunda = GravaFuncionarioSeparacao(*db, maria);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tx.commit();
        segunda.join();
    }
    EXPECT_EQ(daSegunda.mensagem, recusaJoao);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_FUNCIONARIO_SEPARACAO"_s).toInt(), 1);
}
