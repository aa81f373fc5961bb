/*
 * Exercises customer networks and economic groups against a test database: saving, searching,
 * linking customers, and deleting with the links that refuse it or have to be confirmed. The
 * fixture repeats codes across two companies, so a statement that forgets the company changes or
 * returns a row the tests look at. Refusals arrive as exceptions and are turned into text, and
 * table contents are flattened to short strings to be compared as whole lists. The last tests use
 * further connections to check that a link made elsewhere is kept and that codes stay distinct
 * when groups are added at once.
 */
#include "integrations/customer_groups.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// User 7 holds networks (1/13) and groups (1/14) in company 1. Customers 10, 11, 12 of
// company 1 and 10 of company 2; network 5 (company 1) has customers 10 and 11 pointing to it
// and a negotiation with customer 12; network 6 is used by a freight table.
struct Grupos {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    pricing::registerPricingSchema, logistics::registerLogisticsSchema,
                    registerIntegrationsSchema}};
    // Taken from t, which therefore has to be declared, and so constructed, before it.
    db::Database &db = t.db();
    Operador carla{7, u"CARLA"_s};

    Grupos()
    {
        // Both menu items need a menu row and a row of user rights. User 8 gets no rights at all,
        // which is what the refusal test relies on.
        for (int item : {kItemRedes, kItemGruposEconomicos}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Principal', 1, ?, 'Cadastro', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA'),"
                " (1, 8, 'ANA')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " REDE) VALUES (1, 10, 'ALFA LTDA', 'ALFA', '111', 5), (1, 11, 'BETA LTDA',"
                " 'BETA', '222', 5), (1, 12, 'GAMA LTDA', 'GAMA', '333', NULL), (2, 10,"
                " 'OUTRA LTDA', 'OUTRA', '444', 5)"_s);
        // Code 5 exists in both companies on purpose: deleting company 1's network must leave
        // company 2's row with the same code.
        db.exec(u"INSERT INTO TREDES (COD_EMP, CODIGO, DESCRICAO) VALUES (1, 5, 'REDE SUL'),"
                " (1, 6, 'REDE NORTE'), (2, 5, 'DE OUTRA')"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE (COD_EMP, COD_REDE) VALUES (1, 5)"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO_REDE_CLIENTE (COD_EMP, COD_REDE, COD_CLI) VALUES"
                " (1, 5, 12), (2, 5, 10)"_s);
        // Company 2's freight table points to code 5 as well. It must not count as a link of
        // company 1's network 5, or that network could not be deleted.
        db.exec(u"INSERT INTO LG_TABELA_FRETE (COD_EMP, COD_FRETE, DESCRICAO, COD_REDE) VALUES"
                " (1, 1, 'FRETE NORTE', 6), (2, 2, 'DE OUTRA', 5)"_s);
    }

    // Runs the action and returns the message of the Error it throws, or a null string if it goes
    // through, so an empty result means "accepted". An exception of another type is not caught
    // here and fails the test.
    QString recusa(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }
    // Turns each row into one string, with the columns joined by "/" and a NULL shown as "-".
    // Customer 12 of company 1 without a network, for example, reads "1/12/-". The queries need an
    // ORDER BY whenever more than one row can come back, since the lists are compared in order.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? u"-"_s : q.value(i).toString());
            out << v.join(u'/');
        }
        return out;
    }
    QStringList redeDosClientes() { return linhas(u"SELECT COD_EMP, COD_CLI, REDE FROM TCLIENTES ORDER BY 1, 2"_s); }
    QStringList negociados() { return linhas(u"SELECT COD_EMP, COD_CLI FROM VD_NEGOCPRECO_REDE_CLIENTE ORDER BY 1, 2"_s); }
    QStringList redes() { return linhas(u"SELECT COD_EMP, CODIGO FROM TREDES ORDER BY 1, 2"_s); }
};

} // namespace

TEST(Redes, TheQuestionListsBothLinkKindsAndTheDeletionRemovesBoth)
{
    Grupos g;
    // The links are read before the deletion, as a screen would do to build its question;
    // afterwards there would be nothing left to list.
    const VinculosRede v = LeVinculosRede(g.db, 1, 5);
    EXPECT_TRUE(v.tabelasFrete.isEmpty());
    EXPECT_EQ(PerguntaVinculosRede(v),
              u"Existe vínculo desta rede através da Negociação de Preços por Rede com o(s)"
              " cliente(s): \n* 12 - GAMA\n\nExiste vínculo desta rede com o(s) cliente(s): \n"
              "* 10 - ALFA\n* 11 - BETA\n\nDeseja realmente excluir esse registro?"_s);
    ExcluiRede(g.db, 1, g.carla, 5);
    // Company 2's network 5, its customer and negotiation stay.
    EXPECT_EQ(g.redes(), (QStringList{u"1/6"_s, u"2/5"_s}));
    // The customers themselves stay and only their network is emptied, hence "-" for 10 and 11.
    EXPECT_EQ(g.redeDosClientes(),
              (QStringList{u"1/10/-"_s, u"1/11/-"_s, u"1/12/-"_s, u"2/10/5"_s}));
    EXPECT_EQ(g.negociados(), (QStringList{u"2/10"_s}));
}

TEST(Redes, AFreightTableRefusesTheDeletionAndAFailureLeavesEverything)
{
    Grupos g;
    const VinculosRede v = LeVinculosRede(g.db, 1, 6);
    EXPECT_EQ(MensagemTabelasFrete(v.tabelasFrete),
              u"Existe vínculo desta rede com a(s) tabela(s): \n* FRETE NORTE\n\nImpossível"
              " excluir registro!"_s);
    // The deletion looks for freight tables by itself and refuses with the same text, so a caller
    // that skips the question cannot get past the rule.
    EXPECT_EQ(g.recusa([&] { ExcluiRede(g.db, 1, g.carla, 6); }),
              MensagemTabelasFrete(v.tabelasFrete));
    // Network 6 has no customer of either kind, and with nothing to confirm the question is empty.
    EXPECT_EQ(PerguntaVinculosRede(v), QString());
    const QStringList clientes = g.redeDosClientes();
    {
        // The second customer's link refused: the first one's and the negotiation's come back.
        tarvo::testing::FalhaAoGravar falha(g.db, u"TCLIENTES"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Altera,
                                            u"NEW.COD_CLI = 11"_s);
        // Only customer 11's update is made to fail, so the deletion breaks off partway. The
        // checks that follow show that it runs as a unit: network, customers and negotiation are
        // as before.
        EXPECT_TRUE(g.recusa([&] { ExcluiRede(g.db, 1, g.carla, 5); }).contains(u"disco cheio"_s));
    }
    EXPECT_EQ(g.redes(), (QStringList{u"1/5"_s, u"1/6"_s, u"2/5"_s}));
    EXPECT_EQ(g.redeDosClientes(), clientes);
    EXPECT_EQ(g.negociados(), (QStringList{u"1/12"_s, u"2/10"_s}));
    // Without the right nothing is deleted.
    EXPECT_FALSE(g.recusa([&] { ExcluiRede(g.db, 1, {8, u"ANA"_s}, 5); }).isEmpty());
    EXPECT_EQ(g.redes().size(), 3);
}

TEST(Redes, SavesStampsAndSearchesTheCompanysRows)
{
    Grupos g;
    g.db.setFixedClock(QDateTime(QDate(2027, 1, 4), QTime(10, 30)));
    // A description made only of spaces counts as missing.
    EXPECT_EQ(g.recusa([&] { GravaRede(g.db, 1, g.carla, {.descricao = u"  "_s}); }),
              u"Informe a descrição!"_s);
    // Without a code the network is new and gets 7, one above the highest existing code, 6. The
    // next call passes code 7 and changes that same row instead of adding another.
    EXPECT_EQ(GravaRede(g.db, 1, g.carla, {.descricao = u"rede leste"_s}), 7);
    EXPECT_EQ(GravaRede(g.db, 1, g.carla, {.codigo = 7, .descricao = u"Rede Oeste"_s}), 7);
    // The description is stored in capitals however it was typed, and both the creating and the
    // changing user are stamped.
    EXPECT_EQ(g.linhas(u"SELECT DESCRICAO, USUARIO_CAD, USUARIO_ALT FROM TREDES WHERE CODIGO = 7"_s),
              (QStringList{u"REDE OESTE/CARLA/CARLA"_s}));
    const struct {
        OpcaoPesquisa opcao;
        QString texto;
        bool semelhanca, todos;
        QStringList codigos;
    } casos[] = {
        {OpcaoPesquisa::Descricao, u"rede"_s, true, false, {u"6"_s, u"7"_s, u"5"_s}},
        {OpcaoPesquisa::Descricao, u"REDE SUL"_s, false, false, {u"5"_s}},
        {OpcaoPesquisa::Codigo, u"6"_s, false, false, {u"6"_s}},
        {OpcaoPesquisa::Codigo, u"x"_s, false, true, {u"5"_s, u"6"_s, u"7"_s}},
    };
    for (const auto &c : casos) {
        // The search only builds the statement and its parameters; running it is up to the caller.
        const Consulta q = PesquisaRedes(1, c.opcao, c.texto, c.semelhanca, c.todos);
        QSqlQuery r = g.db.exec(q.sql, q.params);
        QStringList codigos;
        while (r.next())
            codigos << r.value(u"CODIGO"_s).toString();
        if (c.todos)
            codigos.sort();
        EXPECT_EQ(codigos, c.codigos) << c.texto.toStdString();
    }
}

TEST(GruposEconomicos, CodesFollowEveryCompanyAndDeletionListsTheLinkedCustomers)
{
    Grupos g;
    g.db.exec(u"INSERT INTO TGRUPO_ECONOMICO (COD_EMP, CODIGO, DESCRICAO) VALUES (2, 40, 'X')"_s);
    const int grupo = GravaGrupoEconomico(g.db, 1, g.carla, {.descricao = u"familia silva"_s});
    // Group codes run across companies: the highest is company 2's 40, so company 1's first group
    // gets 41.
    EXPECT_EQ(grupo, 41);
    // The result is the number of customers actually linked.
    EXPECT_EQ(VinculaClientesGrupo(g.db, 1, g.carla, grupo, {10, 11, 12}), 3);
    // Customer 10 exists in both companies, and only company 1's is linked and stamped with the
    // user.
    EXPECT_EQ(g.linhas(u"SELECT COD_EMP, COD_CLI, GRUPO_ECONOMICO, USUARIO FROM TCLIENTES"
                       " ORDER BY 1, 2"_s),
              (QStringList{u"1/10/41/CARLA"_s, u"1/11/41/CARLA"_s, u"1/12/41/CARLA"_s,
                           u"2/10/-/-"_s}));
    EXPECT_EQ(PerguntaExclusaoGrupo(ClientesDoGrupoEconomico(g.db, 1, grupo)),
              u"Existe vínculo deste Grupo Econômico com o(s) cliente(s): \n* 10 - ALFA\n"
              "* 11 - BETA\n* 12 - GAMA\n\nDeseja realmente excluir esse registro?"_s);
    ExcluiGrupoEconomico(g.db, 1, g.carla, grupo);
    // Counted over both companies, so a link left behind anywhere would show.
    EXPECT_EQ(g.linhas(u"SELECT COUNT(*) FROM TCLIENTES WHERE GRUPO_ECONOMICO IS NOT NULL"_s),
              (QStringList{u"0"_s}));
    EXPECT_EQ(g.linhas(u"SELECT COD_EMP, CODIGO FROM TGRUPO_ECONOMICO"_s), (QStringList{u"2/40"_s}));
}

TEST(GruposEconomicos, LinksOnlyTheListedAndNeverTakesOverAnotherUsersLink)
{
    Grupos g;
    const int um = GravaGrupoEconomico(g.db, 1, g.carla, {.descricao = u"UM"_s});
    const int dois = GravaGrupoEconomico(g.db, 1, g.carla, {.descricao = u"DOIS"_s});
    // The filtered list shows 10 and 11 only.
    const Consulta lista = ClientesSemGrupo(1, OpcaoCliente::RazaoSocial, u"ta ltda"_s, true, false);
    QSqlQuery q = g.db.exec(lista.sql, lista.params);
    QList<int> listados;
    while (q.next())
        listados << q.value(0).toInt();
    // Of the company names only BETA LTDA contains "ta ltda" when case is ignored; ALFA LTDA and
    // GAMA LTDA have another letter before the "A".
    EXPECT_EQ(listados, (QList<int>{11}));
    // Another workstation linked customer 11 meanwhile.
    auto outra = g.t.openAnother();
    EXPECT_EQ(VinculaClientesGrupo(*outra, 1, g.carla, dois, {11}), 1);
    // The list was read before the other connection linked customer 11 and is now out of date. The
    // customer is taken only if still without a group, so the count is 0 and the link to the other
    // group stays.
    EXPECT_EQ(VinculaClientesGrupo(g.db, 1, g.carla, um, listados), 0);
    EXPECT_EQ(g.linhas(u"SELECT COD_CLI, GRUPO_ECONOMICO FROM TCLIENTES WHERE COD_EMP = 1"
                       " ORDER BY 1"_s),
              (QStringList{u"10/-"_s, u"11/"_s + QString::number(dois), u"12/-"_s}));
    // Unlinking needs the customer to be in the group named: with the wrong group nothing changes,
    // with the right one the customer is released.
    EXPECT_EQ(DesvinculaClientesGrupo(g.db, 1, g.carla, um, {11}), 0);
    EXPECT_EQ(DesvinculaClientesGrupo(g.db, 1, g.carla, dois, {11}), 1);
}

TEST(GruposEconomicos, TwoConnectionsAddingGroupsAtOnceGetDistinctCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "the code's lock is PostgreSQL's";
    Grupos g;
    auto outra = g.t.openAnother();
    int primeiro = 0;
    int segundo = 0;
    {
        // Kept open across the first save, so that the code it took is not yet committed when the
        // thread asks for its own.
        db::Transaction tx(*outra);
        primeiro = GravaGrupoEconomico(*outra, 1, g.carla, {.descricao = u"UM"_s});
        // Connections never cross threads: the waiting workstation opens its own.
        std::thread t([&] {
            auto terceira = g.t.openAnother(u"estacao3"_s);
            segundo = GravaGrupoEconomico(*terceira, 1, g.carla, {.descricao = u"DOIS"_s});
        });
        // Gives the thread time to reach its save while the transaction is still open. Should it
        // start later, the codes differ all the same, so a slow machine does not break the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The commit has to come before the join: the thread may be waiting for this transaction,
        // and joining first would leave each waiting for the other.
        tx.commit();
        t.join();
    }
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(g.linhas(u"SELECT COUNT(DISTINCT CODIGO) FROM TGRUPO_ECONOMICO"_s),
              (QStringList{u"2"_s}));
}
