#include "kelm_fixture.h"

#include "framework/app/help_schema.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "sales/numeracao_pedido.h"
#include "shell/kelm_routines.h"

using namespace tarvo;
using namespace tarvo::shell;
using tarvo::app::SP_ERP_ACESSO_TOTAL_USUARIO;
using tarvo::app::SP_ERP_COPIAACESSOUSUARIO;
using namespace Qt::StringLiterals;

namespace {

class Tdm_kelmRoutines : public tarvo::shell::testing::KelmTest {
protected:
    void SetUp() override
    {
        seed();
        login(1, 1);
        open();
    }
    QStringList rightsOf(int company, int user)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR FROM "
                              "TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND COD_USER = ? "
                              "ORDER BY MENU, ITEM"_s,
                              {company, user});
        while (q.next())
            out << u"%1 %2.%3 %4%5%6"_s.arg(q.value(0).toString())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
        return out;
    }
};

} // namespace

TEST_F(Tdm_kelmRoutines, NextSalesOrderNumbersAreCountedPerCompanyAndNeverShared)
{
    const auto next = [&](db::Database &on, int company) {
        return sales::SP_ERP_GETPROXNUMPEDVENDA(on, company).PPEDNUM;
    };
    EXPECT_EQ(next(dm->Connection(), 1), 1);
    // Another workstation's connection continues the same count.
    auto other = t.openAnother(u"outra estação"_s);
    EXPECT_EQ(next(*other, 1), 2);
    EXPECT_EQ(next(dm->Connection(), 1), 3);
    EXPECT_EQ(next(dm->Connection(), 2), 1);
    EXPECT_THROW(next(dm->Connection(), 0), Error);
}

TEST_F(Tdm_kelmRoutines, CompanyAndBranchRows)
{
    const db::RowSet companyRow = SP_ERP_CONS_EMPRESA(db, 2);
    ASSERT_EQ(companyRow.size(), 1);
    EXPECT_EQ(companyRow.value(0, u"RAZAO_SOCIAL"_s).toString(), u"DISTRIBUIDORA DOIS"_s);

    const db::RowSet branchRow = SP_ERP_CONS_FILIAL(db, 1, 7);
    ASSERT_EQ(branchRow.size(), 1);
    EXPECT_EQ(branchRow.value(0, u"RAZAO_SOCIAL"_s).toString(), u"FILIAL SETE"_s);
    EXPECT_TRUE(SP_ERP_CONS_FILIAL(db, 2, 7).isEmpty());
}

TEST_F(Tdm_kelmRoutines, TotalAccessGrantsEveryRoutineButTheRightsGrantedAlone)
{
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, "
            "ALTERAR, EXCLUIR) VALUES (1, 2, 'PRINCIPAL', 1, 5, 'N', 'N', 'N')"_s);
    EXPECT_THROW(SP_ERP_ACESSO_TOTAL_USUARIO(db, 1, 2, 2), Error); // not an administrator
    EXPECT_THROW(SP_ERP_ACESSO_TOTAL_USUARIO(db, 1, 2, std::nullopt), Error);
    EXPECT_EQ(rightsOf(1, 2), QStringList{u"PRINCIPAL 1.5 NNN"_s});

    SP_ERP_ACESSO_TOTAL_USUARIO(db, 1, 2, 1);
    // Every catalogue row but the administrator right and help editing; the row the user held
    // keeps its spelling.
    const app::MenuRoutine admin = app::administratorRight();
    const app::MenuRoutine help = app::helpEditRight();
    QStringList expected;
    QSqlQuery catalogue = db.exec(u"SELECT SISTEMA, MENU, ITEM FROM TMENU ORDER BY MENU, ITEM"_s);
    while (catalogue.next()) {
        const int menu = catalogue.value(1).toInt();
        const int item = catalogue.value(2).toInt();
        if ((menu == admin.menu && item == admin.item) || (menu == help.menu && item == help.item))
            continue;
        expected << u"%1 %2.%3 SSS"_s
                        .arg(menu == 1 && item == 5 ? u"PRINCIPAL"_s
                                                    : catalogue.value(0).toString())
                        .arg(menu)
                        .arg(item);
    }
    EXPECT_GE(expected.size(), 3);
    EXPECT_EQ(rightsOf(1, 2), expected);
    EXPECT_TRUE(rightsOf(2, 1).isEmpty());

    EXPECT_THROW(SP_ERP_ACESSO_TOTAL_USUARIO(db, 1, 9, 1), Error);
    EXPECT_THROW(SP_ERP_ACESSO_TOTAL_USUARIO(db, 0, 2, 1), Error);
}

TEST_F(Tdm_kelmRoutines, CopyingAccessMakesTheDestinationsRightsTheOrigins)
{
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 3, 'DORA')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, "
            "ALTERAR, EXCLUIR) VALUES (1, 2, 'Principal', 1, 5, 'S', 'N', 'N'), "
            "(1, 3, 'Principal', 13, 1, 'S', 'S', 'S')"_s);
    EXPECT_THROW(SP_ERP_COPIAACESSOUSUARIO(db, 1, 3, 2, std::nullopt), Error); // who copies
    EXPECT_THROW(SP_ERP_COPIAACESSOUSUARIO(db, 1, 3, 2, 3), Error); // must be the administrator
    EXPECT_EQ(rightsOf(1, 3), QStringList{u"Principal 13.1 SSS"_s});

    SP_ERP_COPIAACESSOUSUARIO(db, 1, 3, 2, 1);
    EXPECT_EQ(rightsOf(1, 3), QStringList{u"Principal 1.5 SNN"_s});
    EXPECT_EQ(rightsOf(1, 2), QStringList{u"Principal 1.5 SNN"_s});

    // A copy onto the same user changes nothing; an unknown user is refused.
    SP_ERP_COPIAACESSOUSUARIO(db, 1, 2, 2, 1);
    EXPECT_EQ(rightsOf(1, 2), QStringList{u"Principal 1.5 SNN"_s});
    EXPECT_THROW(SP_ERP_COPIAACESSOUSUARIO(db, 1, 2, 44, 1), Error);
    EXPECT_THROW(SP_ERP_COPIAACESSOUSUARIO(db, 1, 2, 0, 1), Error);
    EXPECT_EQ(rightsOf(1, 2), QStringList{u"Principal 1.5 SNN"_s});
}

// A copy never hands out the administrator right nor takes it away: the destination keeps its
// own rights of that kind.
TEST_F(Tdm_kelmRoutines, CopyingAccessLeavesTheAdministratorRightAsTheDestinationHadIt)
{
    const app::MenuRoutine admin = app::administratorRight();
    const QString adminRow = u"%1 %2.%3 SSS"_s.arg(admin.system).arg(admin.menu).arg(admin.item);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, "
            "ALTERAR, EXCLUIR) VALUES (1, 1, 'Principal', 1, 5, 'S', 'N', 'N')"_s);
    ASSERT_EQ(rightsOf(1, 1), (QStringList{u"Principal 1.5 SNN"_s, adminRow}));

    SP_ERP_COPIAACESSOUSUARIO(db, 1, 2, 1, 1);
    EXPECT_EQ(rightsOf(1, 2), QStringList{u"Principal 1.5 SNN"_s});

    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 3, 'DORA')"_s);
    SP_ERP_COPIAACESSOUSUARIO(db, 1, 1, 3, 1);
    EXPECT_EQ(rightsOf(1, 1), QStringList{adminRow});
}
