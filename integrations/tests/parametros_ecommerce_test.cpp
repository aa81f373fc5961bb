/*
 * Tests the rules for the e-commerce settings, kept as one row per branch: how passwords are
 * stored and read back, the checks made on saving, the rights of the user, the conditions for
 * deletion, and the search. A save takes a map of column names and values, a flag for insert or
 * change, and the operator, and throws an Error with the message for the user. Most tests start
 * from one complete row and alter only what the case is about.
 */
#include "integrations/parametros_ecommerce.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// User 7 of company 1 holds the register; user 8 only sees it. Branches 1 and 2 of company 1,
// branch 3 of company 2. A job of type 5 for branch 3 (company 2's) and one of type 1 for
// branch 1.
struct Ecommerce {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
    Operador carla{7, u"CARLA"_s};

    Ecommerce()
    {
        // Comes before the first save, since the rows saved by the tests carry passwords to be
        // sealed. An empty answer means it went well.
        EXPECT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 2, 'ZoR2E - Parâmetros', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA'),"
                " (1, 8, 'BETO')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 15, 2, 'S', 'S', 'S'),"
                " (1, 8, 'Principal', 15, 2, 'N', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS'), (2, 3, 'DE OUTRA')"_s);
        // The jobs table is made by the test itself, with just the three columns used here, as the
        // schemas registered above do not bring it; were it there already, this statement would
        // fail.
        db.exec(u"CREATE TABLE AFVC_JOB (ID_JOB INTEGER PRIMARY KEY, TIPO_JOB CHAR(1),"
                " COD_DIV_INTEG INTEGER)"_s);
        db.exec(u"INSERT INTO AFVC_JOB (ID_JOB, TIPO_JOB, COD_DIV_INTEG) VALUES (1, '5', 3),"
                " (2, '1', 1)"_s);
    }

    // A complete web-service row of the branch.
    static QVariantMap linha(int filial)
    {
        // TIPO_INTEGRACAO "2" is the web service, so WS_HOST is filled and the keys for FTP and
        // API are absent. The status is in small letters on purpose: it is stored as PAGO.
        return {{u"COD_DIV"_s, filial},          {u"ATIVO"_s, u"S"_s},
                {u"COD_PROVEDOR"_s, 1},          {u"TIPO_INTEGRACAO"_s, u"2"_s},
                {u"ID_PROVEDOR"_s, u"LOJA1"_s},   {u"LOGIN_PROVEDOR"_s, u"loja"_s},
                {u"SENHA_PROVEDOR"_s, u"pr0v"_s}, {u"WS_HOST"_s, u"ws.loja.test"_s},
                {u"COD_LSTPRC_PDR"_s, u"1"_s},    {u"COD_TPMOVTO_PDR"_s, 1},
                {u"COD_VEND_PDR"_s, 1},          {u"COD_CID_PDR"_s, 1},
                {u"COD_CPG_PDR"_s, 1},           {u"COD_FPG_PDR"_s, 1},
                {u"STATUS_FINALIZA_PD"_s, u"pago"_s}, {u"PRE_EXISTENTE"_s, u"N"_s},
                {u"HAB_ORCAMENTO"_s, u"N"_s}};
    }
    // First column of the first row. No row at all and a NULL column both come back as a null
    // value.
    QVariant valor(const QString &sql)
    {
        QSqlQuery q = db.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    // Turns the Error of a refused save into its message, so cases can be compared as text. An
    // empty string means the row was really saved, which counts for the steps that follow.
    QString mensagemAoSalvar(const QVariantMap &v, bool inserindo, const Operador &op)
    {
        try {
            SalvaParametrosEcommerce(db, 1, op, v, inserindo);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST(ParametrosEcommerce, SecretsAreSealedAndAnEmptyOneKeepsTheStoredOne)
{
    Ecommerce f;
    QVariantMap v = Ecommerce::linha(1);
    v[u"API_CUSTOMER_SECRET"_s] = u"cs-123"_s;
    SalvaParametrosEcommerce(f.db, 1, f.carla, v, true);
    const QString selada =
        f.valor(u"SELECT SENHA_PROVEDOR FROM TCONFIG_ECOMM WHERE COD_EMP = 1 AND COD_DIV = 1"_s)
            .toString();
    // What lies in the column is sealed, while the reading function gives back the text typed.
    EXPECT_TRUE(SecretStore::isSealed(selada));
    EXPECT_NE(selada, u"pr0v"_s);
    EXPECT_EQ(SegredoParametrosEcommerce(f.db, 1, 1, u"SENHA_PROVEDOR"_s), u"pr0v"_s);
    EXPECT_EQ(SegredoParametrosEcommerce(f.db, 1, 1, u"API_CUSTOMER_SECRET"_s), u"cs-123"_s);
    // A password that was not in the map stays NULL; no sealed empty text is stored.
    EXPECT_TRUE(f.valor(u"SELECT FTP_PASSWORD FROM TCONFIG_ECOMM"_s).isNull());
    // The audit image never holds a secret.
    const QString log = f.valor(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA ="
                                " 'TCONFIG_ECOMM'"_s)
                            .toString();
    // One insert leaves one audit record. The count is read as text, hence the comparison with
    // "1".
    EXPECT_EQ(log, u"1"_s);
    const QString imagem = f.valor(u"SELECT FLASH_ATUAL FROM TLOG_CADASTRO"_s).toString();
    // Fields appear in the image as name, colon, value and bar. Finding one of them shows the
    // image is filled, so the absence of secrets checked next means something.
    EXPECT_TRUE(imagem.contains(u"ID_PROVEDOR: LOJA1|"_s)) << imagem.toStdString();
    for (const QString &s : SegredosParametrosEcommerce())
        EXPECT_FALSE(imagem.contains(s)) << s.toStdString();

    // Altering with the passwords left empty keeps them; PRE_EXISTENTE stays as inserted.
    v[u"SENHA_PROVEDOR"_s] = QString();
    v[u"API_CUSTOMER_SECRET"_s] = QString();
    v[u"PRE_EXISTENTE"_s] = u"S"_s;
    v[u"LOGIN_PROVEDOR"_s] = u"novo"_s;
    // The same map goes in again as a change, with one new login, two empty passwords and a
    // PRE_EXISTENTE that must be ignored.
    SalvaParametrosEcommerce(f.db, 1, f.carla, v, false);
    EXPECT_EQ(SegredoParametrosEcommerce(f.db, 1, 1, u"SENHA_PROVEDOR"_s), u"pr0v"_s);
    EXPECT_EQ(SegredoParametrosEcommerce(f.db, 1, 1, u"API_CUSTOMER_SECRET"_s), u"cs-123"_s);
    EXPECT_EQ(f.valor(u"SELECT PRE_EXISTENTE FROM TCONFIG_ECOMM"_s).toString(), u"N"_s);
    EXPECT_EQ(f.valor(u"SELECT LOGIN_PROVEDOR FROM TCONFIG_ECOMM"_s).toString(), u"novo"_s);
    EXPECT_EQ(f.valor(u"SELECT STATUS_FINALIZA_PD FROM TCONFIG_ECOMM"_s).toString(), u"PAGO"_s);
}

TEST(ParametrosEcommerce, SaveChecksInOrder)
{
    Ecommerce f;
    // Branch 1 needs its row beforehand: the insert case collides with it, and the cases that
    // alter have something to change.
    SalvaParametrosEcommerce(f.db, 1, f.carla, Ecommerce::linha(1), true);
    // A case spoils the complete row through muda, then saves it as an insert or a change. An
    // empty mensagem means the save must succeed.
    struct Caso {
        const char *nome;
        std::function<void(QVariantMap &)> muda;
        bool inserindo;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {"second row of a branch", [](QVariantMap &) {}, true,
         u"Já existe uma configuração para a filial informada. Operação cancelada!"_s},
        {"altering skips the branch check", [](QVariantMap &) {}, false, {}},
        {"blank id", [](QVariantMap &v) { v[u"ID_PROVEDOR"_s] = u"  "_s; }, false,
         u"Informe o ID do Provedor!"_s},
        {"new row without password",
         [](QVariantMap &v) {
             // Moved to branch 2, because an insert for branch 1 would stop at the duplicate
             // check. It must also be an insert: when altering, an empty password means keeping
             // the stored one.
             v[u"COD_DIV"_s] = 2;
             v[u"SENHA_PROVEDOR"_s] = QString();
         },
         true, u"Informe a Senha do Provedor!"_s},
        {"no seller", [](QVariantMap &v) { v[u"COD_VEND_PDR"_s] = QVariant(); }, false,
         u"Informe o Vendedor Padrão!"_s},
        {"web service without host", [](QVariantMap &v) { v[u"WS_HOST"_s] = QString(); }, false,
         u"Informe o Host / Endereço do WebService!"_s},
        {"FTP without host", [](QVariantMap &v) { v[u"TIPO_INTEGRACAO"_s] = u"1"_s; }, false,
         u"Informe o Host / Endereço do FTP!"_s},
        {"API without key",
         [](QVariantMap &v) {
             // The host is given so that only the client key is missing. The FTP case needs no
             // such help, since the base row has no FTP host at all.
             v[u"TIPO_INTEGRACAO"_s] = u"3"_s;
             v[u"API_HOST"_s] = u"api.test"_s;
         },
         false, u"Informe a Chave Cliente(CK)!"_s},
        {"status", [](QVariantMap &v) { v[u"STATUS_FINALIZA_PD"_s] = QString(); }, false,
         u"Informe a descrição do Status de Finalização do Pedido!"_s},
        {"too long a password", [](QVariantMap &v) { v[u"SENHA_PROVEDOR"_s] = QString(41, u'x'); },
         false, u"O campo Senha aceita até 40 caracteres (informados 41)."_s},
    };
    for (const Caso &c : casos) {
        // Starts from a new row in each case, so what one case spoils does not reach the next.
        QVariantMap v = Ecommerce::linha(1);
        c.muda(v);
        EXPECT_EQ(f.mensagemAoSalvar(v, c.inserindo, f.carla), c.mensagem) << c.nome;
    }
    // The web-service row needs nothing of FTP or API.
    EXPECT_EQ(f.mensagemAoSalvar(Ecommerce::linha(2), true, f.carla), QString());
    // Branch 1 from before the loop and branch 2 just now. The refused insert for branch 2 left
    // nothing, or the last save would have met a duplicate.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM TCONFIG_ECOMM"_s).toInt(), 2);
}

TEST(ParametrosEcommerce, RightsAreCheckedAgainInTheRules)
{
    Ecommerce f;
    const Operador beto{8, u"BETO"_s};
    // BETO has the menu entry without any right, and the saving function itself must refuse him,
    // whatever a screen would allow.
    EXPECT_FALSE(f.mensagemAoSalvar(Ecommerce::linha(1), true, beto).isEmpty());
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM TCONFIG_ECOMM"_s).toInt(), 0);
    // Saved by CARLA, so the deletion tried by BETO has a row that must survive it.
    SalvaParametrosEcommerce(f.db, 1, f.carla, Ecommerce::linha(1), true);
    EXPECT_THROW(ExcluiParametrosEcommerce(f.db, 1, beto, 1), Error);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM TCONFIG_ECOMM"_s).toInt(), 1);
}

TEST(ParametrosEcommerce, DeleteRefusedWhileTheCompanysBranchHasStoreJobs)
{
    Ecommerce f;
    SalvaParametrosEcommerce(f.db, 1, f.carla, Ecommerce::linha(1), true);
    SalvaParametrosEcommerce(f.db, 1, f.carla, Ecommerce::linha(2), true);
    // Branch 1's job is of another kind; company 2's branch 3 job does not count for company 1.
    EXPECT_TRUE(JobsEcommerceDaFilial(f.db, 1, 1).isEmpty());
    EXPECT_TRUE(JobsEcommerceDaFilial(f.db, 1, 3).isEmpty());
    // The same job is found once the company matches the branch's owner, which shows the empty
    // answer above came from the company and not from the job.
    EXPECT_EQ(JobsEcommerceDaFilial(f.db, 2, 3), QList<int>{1});
    // Type 5 is the kind that blocks, and branch 2 belongs to company 1, so the deletion below
    // must be refused.
    f.db.exec(u"INSERT INTO AFVC_JOB (ID_JOB, TIPO_JOB, COD_DIV_INTEG) VALUES (3, '5', 2)"_s);
    try {
        ExcluiParametrosEcommerce(f.db, 1, f.carla, 2);
        // Reached only when the deletion went through without an Error.
        ADD_FAILURE() << "deleted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Não é possível excluir esta configuração, pois existem Jobs"
                               " vinculadas a esta filial!"_s);
    }
    // Branch 1 has a job too, but of type 1, which does not hold the deletion back.
    ExcluiParametrosEcommerce(f.db, 1, f.carla, 1);
    // The row left is the one of branch 2.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM TCONFIG_ECOMM"_s).toInt(), 1);
    // The deletion that worked is logged once, and the refused one leaves no record.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'TCONFIG_ECOMM'"
                      " AND ACAO = 'EXCLUIR'"_s)
                  .toInt(),
              1);
}

TEST(ParametrosEcommerce, SearchBindsTheTextAndLeavesSecretsOut)
{
    Ecommerce f;
    SalvaParametrosEcommerce(f.db, 1, f.carla, Ecommerce::linha(1), true);
    QVariantMap dois = Ecommerce::linha(2);
    // The apostrophe would end a quoted text early if the search joined it into the statement
    // instead of binding it.
    dois[u"ID_PROVEDOR"_s] = u"OUTRA'LOJA"_s;
    SalvaParametrosEcommerce(f.db, 1, f.carla, dois, true);
    // Runs the search as given, statement and parameters together, and keeps the order of the
    // rows. The lists below thus also require branches in ascending order.
    auto filiais = [&](const Consulta &c) {
        QSqlQuery q = f.db.exec(c.sql, c.params);
        QList<int> out;
        while (q.next())
            out << q.value(u"COD_DIV"_s).toInt();
        return out;
    };
    // The last argument asks for all rows of the company, whatever the text. The next two calls
    // switch it off and find branch 2, first by its code and then by a piece of its provider's ID.
    EXPECT_EQ(filiais(PesquisaParametrosEcommerce(1, false, {}, false, true)), (QList<int>{1, 2}));
    EXPECT_EQ(filiais(PesquisaParametrosEcommerce(1, false, u"2"_s, false, false)), QList<int>{2});
    EXPECT_EQ(filiais(PesquisaParametrosEcommerce(1, true, u"A'L"_s, true, false)), QList<int>{2});
    // Company 2 has a branch but no settings, and the rows of company 1 must not show up for it.
    EXPECT_EQ(filiais(PesquisaParametrosEcommerce(2, false, {}, false, true)), QList<int>{});
    // Looks at the statement's text: no column with SENHA in its name is selected, not even in
    // sealed form.
    EXPECT_FALSE(PesquisaParametrosEcommerce(1, false, {}, false, true).sql.contains(u"SENHA"_s));
}
