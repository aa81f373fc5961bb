/*
 * Tests the parameters for ready delivery: validation of vans and document codes, the default row
 * of a new company, and the save that writes parameters, vans and user rights together.
 * GravaParametrosProntaEntrega returns an empty optional on success and a message otherwise.
 * ParamDb seeds two companies whose data overlap, so a statement that forgets the company changes
 * rows the tests watch. Tests of refused saves take a snapshot first and compare it afterwards,
 * which proves that nothing was left half written.
 */
#include "retail/parametros_pronta_entrega.h"

#include "framework/app/app_schema.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "retail/retail_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: users 7 ANA (holds "Parâmetros" and "Carregamento"), 8 BRUNO (holds "Encerramento"),
// 9 CARLA (none) and 10 DIEGO (inactive); one van, branch 5. Company 2 has a user 8 with
// "Carregamento" and a van of its own, which the company 1 save never touches.
struct ParamDb {
    TestDatabase t{{app::registerAppSchema, registerRetailSchema}};
    db::Database &db = t.db();

    ParamDb()
    {
        // One parameterised statement for the whole menu. Items 1, 2 and 3 of menu 10 are the
        // rights that the tests name "Carregamento", "Encerramento" and "Parâmetros".
        const QString menu = u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                             " USO_ERP, PRODUTO) VALUES ('Principal', ?, ?, ?, 'S', 'S', 1)"_s;
        // Item 0 is the menu's own heading; its description is the name quoted when a grant
        // outside this menu is refused.
        db.exec(menu, {10, 0, u"Logística"_s});
        db.exec(menu, {10, 1, u"Carregamento"_s});
        db.exec(menu, {10, 2, u"Encerramento"_s});
        db.exec(menu, {10, 3, u"Parâmetros"_s});
        // Lies outside menu 10, so that a test can try to grant it and be refused.
        db.exec(menu, {99, 1, u"Administrador do sistema"_s});
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 7, 'ANA', 'S'), (1, 8, 'BRUNO', 'S'), (1, 9, 'CARLA', 'S'),"
                " (1, 10, 'DIEGO', 'N'), (2, 8, 'OUTRO BRUNO', 'S')"_s);
        grant(1, 7, 3);
        grant(1, 7, 1);
        grant(1, 8, 2);
        grant(2, 8, 1);
        // Gives company 1 a row with CD branch 1, which the creation of default parameters has to
        // leave as it is.
        db.exec(u"INSERT INTO PE_PARAMETROS (COD_EMP, COD_DIV_CD, TIPO_CONF_PRE_VENDA,"
                " CONF_COD_BARRAS) VALUES (1, 1, 0, 'N')"_s);
        // Both vans have the same branch, vehicle and carrier; only the company tells them apart.
        db.exec(u"INSERT INTO PE_VEICULOS_EMBARQUE (COD_EMP, COD_DIV, COD_VEI, COD_TRANSP) VALUES"
                " (1, 5, 3, 4), (2, 5, 3, 4)"_s);
    }

    // Writes the right straight into the table, without the checks of
    // PRC_ERP_ADMINISTRA_ACESSO_USUARIO, so the first holder can be set up when nobody holds a
    // right yet.
    void grant(int company, int user, int item)
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (?, ?, 'Principal', 10, ?, 'S', 'S', 'S')"_s,
                {company, user, item});
    }

    // Every row of the three tables, to compare before and after.
    QString snapshot()
    {
        QString out;
        // Each query sorts its rows, because two snapshots of the same data would otherwise be
        // free to differ in row order.
        for (const char *sql : {"SELECT * FROM PE_PARAMETROS ORDER BY COD_EMP",
                                "SELECT * FROM PE_VEICULOS_EMBARQUE ORDER BY COD_EMP, COD_DIV",
                                "SELECT * FROM TUSUARIOS_MENU ORDER BY COD_EMPRESA, COD_USER,"
                                " SISTEMA, MENU, ITEM"}) {
            QSqlQuery q = db.exec(QString::fromUtf8(sql));
            const db::RowSet rows = db::RowSet::fromQuery(q);
            for (const auto &row : rows.rows) {
                for (const QVariant &v : row)
                    out += v.toString() + u'|';
                out += u'\n';
            }
            out += u"--\n"_s;
        }
        return out;
    }

    // Gives "user/item" for each right of the company: "7/3" says that ANA holds "Parâmetros".
    QStringList rights(int company)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT COD_USER, ITEM FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ?"
                              " ORDER BY COD_USER, ITEM"_s,
                              {company});
        while (q.next())
            out << u"%1/%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out;
    }
};

// A set with no document code missing. Tests blank single fields to see which one is reported.
ParametrosProntaEntrega completos()
{
    ParametrosProntaEntrega p;
    p.COD_DIV_CD = 1;
    p.TIPO_MOVTO_EMB = 0; // a movement type of code 0 is a choice
    p.CLIENTE_EMB = 100;
    p.FORNECEDOR_EMB = 200;
    p.TRAT_FISCAL_NFE_EMB = 3;
    p.CFOP_ENTRADA_EMB = u"1152"_s;
    p.TIPO_MOVTO_RET = 6;
    p.CLIENTE_RET = 101;
    p.FORNECEDOR_RET = 201;
    p.TRAT_FISCAL_NFE_RET = 4;
    p.CFOP_ENTRADA_RET = u"1409"_s;
    // This and CONF_COD_BARRAS differ from the seeded 0 and 'N', so reading them back proves that
    // the save wrote them.
    p.TIPO_CONF_PRE_VENDA = 1;
    p.CONF_COD_BARRAS = u"S"_s;
    return p;
}

TEST(VanParameters, TheVanListIsCheckedAgainstTheCdBranchAndItself)
{
    const QString cd = u"Filial já está sendo utilizada como filial padrão do CD! Impossível "
                       "vincular a mesma a um veículo de embarque."_s;
    const QString duas = u"É possível vincular apenas uma filial por veículo!"_s;
    const struct {
        const char *name;
        // Values are branch, vehicle and carrier, in that order; the CD branch passed to the check
        // is 1. In the case with {0, 0, 0} first and {1, 3, 4} second, the message is about the CD
        // branch and not about the empty row.
        QList<VeiculoEmbarque> vans;
        QString message;
    } cases[] = {
        {"valid", {{5, 3, 4}, {6, 2, 4}}, QString()},
        {"empty", {}, QString()},
        // The CD branch is refused before any incomplete row is looked at.
        {"CD branch on a vehicle", {{0, 0, 0}, {1, 3, 4}}, cd},
        {"one branch on two rows", {{5, 3, 4}, {5, 2, 4}}, duas},
        {"no branch", {{5, 3, 4}, {0, 2, 4}}, u"Informe a filial!"_s},
        {"no vehicle", {{5, 0, 4}}, u"Informe o veículo!"_s},
        {"no carrier", {{5, 3, 0}}, u"Informe a transportadora!"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValidaVeiculosEmbarque(1, c.vans), c.message) << c.name;
}

TEST(VanParameters, TheFirstMissingDocumentCodeInTheWizardsOrder)
{
    EXPECT_EQ(PrimeiroDocumentoFaltando(completos()), QString());
    // With nothing filled in, the CD branch is reported, so it comes first in the order.
    EXPECT_EQ(PrimeiroDocumentoFaltando(ParametrosProntaEntrega{}), u"COD_DIV_CD"_s);
    ParametrosProntaEntrega p = completos();
    // Blanks alone count as missing.
    p.CFOP_ENTRADA_RET = u"  "_s;
    EXPECT_EQ(PrimeiroDocumentoFaltando(p), u"CFOP_ENTRADA_RET"_s);
    p.TIPO_MOVTO_RET.reset();
    // A customer of 0 is missing, unlike a movement type of 0. Three fields are now missing,
    // CLIENTE_EMB, TIPO_MOVTO_RET and CFOP_ENTRADA_RET, and the boarding one is named because it
    // comes earliest.
    p.CLIENTE_EMB = 0;
    EXPECT_EQ(PrimeiroDocumentoFaltando(p), u"CLIENTE_EMB"_s);
}

TEST(VanParameters, ACompanyWithoutParametersGetsOneRowOnce)
{
    ParamDb f;
    // Company 3 has no parameters in the seed. The first call creates the row and the second must
    // find it there instead of adding another.
    GaranteParametrosProntaEntrega(f.db, 3);
    GaranteParametrosProntaEntrega(f.db, 3);
    GaranteParametrosProntaEntrega(f.db, 1); // keeps the existing row as it is
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PE_PARAMETROS WHERE COD_EMP = 3"_s).toInt(), 1);
    const ParametrosProntaEntrega nova = LeParametrosProntaEntrega(f.db, 3);
    EXPECT_EQ(nova.COD_DIV_CD, 0);
    // Tests whether the optional holds a value: a movement type never chosen reads as unset, not
    // as 0, since 0 is a valid choice.
    EXPECT_FALSE(nova.TIPO_MOVTO_EMB);
    EXPECT_EQ(nova.TIPO_CONF_PRE_VENDA, 0);
    EXPECT_EQ(nova.CONF_COD_BARRAS, u"N"_s);
    EXPECT_EQ(LeParametrosProntaEntrega(f.db, 1).COD_DIV_CD, 1);
}

TEST(VanParameters, TheSaveWritesParametersVansAndEveryListedUsersRights)
{
    ParamDb f;
    QList<AcessoProntaEntrega> acessos = LeAcessosProntaEntrega(f.db, 1);
    // An ASSERT, because the lines below index the list up to 2. The order is ANA, BRUNO, CARLA.
    ASSERT_EQ(acessos.size(), 3); // the inactive user is not listed
    EXPECT_EQ(acessos[0].NOME, u"ANA"_s);
    EXPECT_TRUE(acessos[0].carregamento && !acessos[0].encerramento && acessos[0].parametros);
    EXPECT_TRUE(!acessos[2].carregamento && !acessos[2].encerramento && !acessos[2].parametros);
    acessos[0].carregamento = false; // cleared: the right goes
    acessos[2].parametros = true;
    // The vans sent replace the company's list: branch 5 from the seed disappears, and 6 and 8
    // take its place.
    const auto falha = GravaParametrosProntaEntrega(f.db, 1, 7, completos(),
                                                    {{6, 2, 4}, {8, 3, 4}}, acessos);
    ASSERT_FALSE(falha) << falha->mensagem.toStdString();
    const ParametrosProntaEntrega lida = LeParametrosProntaEntrega(f.db, 1);
    // The chosen 0 survives the round trip; an unset optional would not compare equal to it.
    EXPECT_EQ(lida.TIPO_MOVTO_EMB, 0);
    EXPECT_EQ(lida.CFOP_ENTRADA_RET, u"1409"_s);
    EXPECT_EQ(lida.CONF_COD_BARRAS, u"S"_s);
    EXPECT_EQ(lida.TIPO_CONF_PRE_VENDA, 1);
    const QList<VeiculoEmbarque> vans = LeVeiculosEmbarque(f.db, 1);
    ASSERT_EQ(vans.size(), 2);
    EXPECT_EQ(vans[0].COD_DIV, 6);
    EXPECT_EQ(vans[1].COD_DIV, 8);
    // Before the save the rights were 7/1, 7/3 and 8/2. Clearing ANA's "Carregamento" removes 7/1,
    // CARLA's tick adds 9/3, and BRUNO's 8/2 was listed unchanged and stays.
    EXPECT_EQ(f.rights(1), (QStringList{u"7/3"_s, u"8/2"_s, u"9/3"_s}));
    // The other company's van and rights are as they were.
    EXPECT_EQ(LeVeiculosEmbarque(f.db, 2).size(), 1);
    EXPECT_EQ(f.rights(2), QStringList{u"8/1"_s});
}

TEST(VanParameters, AFailureAtTheRightsLeavesParametersVansAndRightsUnchanged)
{
    ParamDb f;
    const QString antes = f.snapshot();
    QList<AcessoProntaEntrega> acessos = LeAcessosProntaEntrega(f.db, 1);
    acessos[2].carregamento = true; // CARLA's grant is refused by the database
    // Restricted to user 9, so the failure hits CARLA's grant and no other insert into the table.
    tarvo::testing::FalhaAoGravar falha(f.db, u"TUSUARIOS_MENU"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_USER = 9"_s);
    const auto resultado =
        GravaParametrosProntaEntrega(f.db, 1, 7, completos(), {{6, 2, 4}}, acessos);
    ASSERT_TRUE(resultado);
    // The message names the right being granted when the failure came, and the database's own text
    // is passed on after it.
    EXPECT_TRUE(resultado->mensagem.startsWith(
        u"Erro ao atribuir acessos aos usuários (Carregamento)! Msg.Original: "_s))
        << resultado->mensagem.toStdString();
    EXPECT_TRUE(resultado->mensagem.contains(u"disco cheio"_s)) << resultado->mensagem.toStdString();
    falha.encerra();
    // The save also carried new parameters and a different van. An unchanged snapshot means those
    // were undone along with the rights.
    EXPECT_EQ(f.snapshot(), antes);
}

TEST(VanParameters, RightsAreGrantedOnlyByAHolderOfParametersAndOnlyInItsMenuAndCompany)
{
    ParamDb f;
    const QString antes = f.snapshot();
    // BRUNO holds no "Parâmetros": nothing of his save is written.
    auto falha = GravaParametrosProntaEntrega(f.db, 1, 8, completos(), {},
                                              LeAcessosProntaEntrega(f.db, 1));
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem,
              u"O usuário não tem acesso aos parâmetros da pronta entrega nesta empresa."_s);
    // ANA holds it in company 1 only.
    falha = GravaParametrosProntaEntrega(f.db, 2, 7, completos(), {}, {});
    ASSERT_TRUE(falha);
    EXPECT_EQ(f.snapshot(), antes);

    // Calls the granting procedure directly, below the save, to show that the procedure itself
    // enforces the limits. The acting user is always 7, and the routine named is item 3 of menu
    // 10, the right he must hold in the target company.
    const auto concede = [&](int company, int user, const QString &system, int menu, int item) {
        app::PRC_ERP_ADMINISTRA_ACESSO_USUARIO(
            f.db, {.PCOD_EMPRESA = company,
                   .PCOD_USER = user,
                   .PSISTEMA = system,
                   .PMENU = menu,
                   .PITEM = item,
                   .PINCLUIR = u"S"_s,
                   .PALTERAR = u"S"_s,
                   .PEXCLUIR = u"S"_s,
                   .PPRODUTO = 1,
                   .PATRIBUI = u"S"_s,
                   .PCOD_USER_ACAO = 7,
                   .PROTINA_ACAO = app::MenuRoutine{u"Principal"_s, 10, 3}});
    };
    // Each case breaks one condition: a menu other than 10, a user 11 who doesn't exist, and
    // company 2, where user 7 holds nothing.
    const struct {
        const char *name;
        int company, user, menu, item;
        QString message;
    } refused[] = {
        {"another menu: the administrator right", 1, 9, 99, 1,
         u"Esta rotina atribui apenas os acessos do menu de \"Logística\"."_s},
        {"a user of no company of the holder", 1, 11, 10, 1,
         u"Usuário 11 não encontrado nesta empresa."_s},
        {"another company", 2, 8, 10, 2,
         u"O usuário não tem acesso a \"Parâmetros\" nesta empresa."_s},
    };
    for (const auto &c : refused) {
        try {
            concede(c.company, c.user, u"Principal"_s, c.menu, c.item);
            ADD_FAILURE() << c.name << ": granted";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
    }
    EXPECT_EQ(f.snapshot(), antes);
    // The same procedure with the conditions met, to prove that the refusals were not caused by
    // the call's form. The system name in lower case is accepted, and CARLA gains 9/2.
    concede(1, 9, u"principal"_s, 10, 2);
    EXPECT_EQ(f.rights(1), (QStringList{u"7/1"_s, u"7/3"_s, u"8/2"_s, u"9/2"_s}));
}

TEST(VanParameters, TheHolderTakingAwayHisOwnRightStillSavesTheOthers)
{
    ParamDb f;
    QList<AcessoProntaEntrega> acessos = LeAcessosProntaEntrega(f.db, 1);
    // Index 0 is handled while CARLA at index 2 still waits. If the right were looked up again for
    // each row, ANA's would already be gone and CARLA's grant would be refused; the expected 9/2
    // rules that out.
    acessos[0].parametros = false; // ANA, listed first, gives up "Parâmetros"
    acessos[2].encerramento = true;
    const auto falha = GravaParametrosProntaEntrega(f.db, 1, 7, completos(), {}, acessos);
    ASSERT_FALSE(falha) << falha->mensagem.toStdString();
    EXPECT_EQ(f.rights(1), (QStringList{u"7/1"_s, u"8/2"_s, u"9/2"_s}));
}

TEST(VanParameters, AnEntryCfopLongerThanItsColumnIsRefusedNamed)
{
    ParamDb f;
    const QString antes = f.snapshot();
    ParametrosProntaEntrega p = completos();
    // Five characters with the dot, for a column of four. The save names the field and the value
    // instead of cutting the text.
    p.CFOP_ENTRADA_EMB = u"1.152"_s;
    const auto falha = GravaParametrosProntaEntrega(f.db, 1, 7, p, {}, {});
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem,
              u"Erro ao gravar parâmetros de dados dos documentos para pronta entrega no banco de "
              "dados!\nMsg.Original: O CFOP \"1.152\" não cabe em CFOP_ENTRADA_EMB (4 caracteres)."_s);
    // The snapshot includes the seeded van, which is absent from the empty list sent here, so its
    // survival shows that the refusal left the vans alone too.
    EXPECT_EQ(f.snapshot(), antes);
}

} // namespace
