#include "sales/logins_b2b.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// User 5 keeps the logins ("DoD2O - Ativação Logins", Principal 15/4) of company 1, whose
// customer 9 has branches 1 and 2 with B2B stores. Company 2 has a customer 9 as well.
struct Logins {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema,
                                    integrations::registerIntegrationsSchema}};
    db::Database &db = t.db();

    Logins()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 4, 'DoD2O - Ativação Logins', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 15, 4, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 9, 'MERCADO"
                " BOM'), (2, 9, 'OUTRA EMPRESA')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Logins() { db::TRyApplicationContext::ResetForTesting(); }

    static LoginB2B login(int div, QList<int> lojas = {3})
    {
        LoginB2B l;
        l.codDiv = div;
        l.nome = u"JOANA"_s;
        l.sobrenome = u"SILVA"_s;
        l.email = u"joana@mercadobom.com.br"_s;
        l.lojas = lojas;
        return l;
    }
    static ContatoB2B contato()
    {
        ContatoB2B c;
        c.codEmp = 1;
        c.codCli = 9;
        c.nome = u"Joana  da   Silva"_s;
        c.email = u"Joana@MercadoBom.com.br"_s;
        c.genero = u"2"_s;
        c.nascimento = QDate(1990, 5, 4);
        c.logins = {login(1, {3, 12}), login(2, {5})};
        return c;
    }
    int contar(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

TEST(LoginsB2B, StoreSelectionTextFormsAndNames)
{
    EXPECT_EQ(TextoLojasB2B({3, 5}), u";1:31:5"_s);
    EXPECT_EQ(TextoLojasB2B({12}), u";2:12"_s);
    EXPECT_EQ(TextoLojasB2B({}), QString());
    EXPECT_EQ(LojasHabilitadasB2B(TextoLojasB2B({3, 12})), u"3,12"_s);
    EXPECT_EQ(LojasHabilitadasB2B(u";1:01:3"_s), u"3"_s); // ids below 1 dropped
    EXPECT_EQ(LojasHabilitadasB2B(QString()), QString());
    EXPECT_EQ(LojasDoTextoB2B(u";2:12;x"_s), (QList<int>{12}));
    EXPECT_EQ(PrimeiraPalavraB2B(u"JOANA   DA  SILVA"_s), u"JOANA"_s);
    EXPECT_EQ(UltimaPalavraB2B(u"JOANA   DA  SILVA"_s), u"SILVA"_s);
    EXPECT_EQ(UltimaPalavraB2B(QString()), QString());
}

TEST(LoginsB2B, RowChecksInTheirOrder)
{
    QList<LoginB2B> rows{Logins::login(1), Logins::login(1)};
    // A new row for a branch another row uses.
    EXPECT_EQ(VerificaLoginB2B(rows, 1, 0).mensagem,
              u"A Filial selecionada já existe nas configurações, não é permitido duplicar a"
              " Filial."_s);
    // Editing a row without changing its branch passes.
    rows[1].codDiv = 2;
    EXPECT_TRUE(VerificaLoginB2B(rows, 1, 2).aceita());
    // A blank name wins over the missing branch.
    rows[1].codDiv = 0;
    rows[1].nome.clear();
    const RecusaLoginB2B r = VerificaLoginB2B(rows, 1, 0);
    EXPECT_EQ(r.mensagem, u"Informe o nome do contato para a loja."_s);
    EXPECT_EQ(r.campo, u"NOME_B2B"_s);
    rows[1] = Logins::login(0);
    EXPECT_EQ(VerificaLoginB2B(rows, 1, 0).mensagem, u"A Filial não foi selecionada."_s);
    rows[1] = Logins::login(2);
    rows[1].email = u"joana@"_s;
    EXPECT_EQ(VerificaLoginB2B(rows, 1, 0).campo, u"EMAIL_B2B"_s);
}

TEST(LoginsB2B, NewContactAndItsLoginRowsAreWrittenTogether)
{
    Logins f;
    ContatoB2B c = Logins::contato();
    ASSERT_TRUE(GravaContatoB2B(f.db, c).aceita());
    EXPECT_EQ(c.codContato, 1);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_LOGINS_B2B WHERE COD_EMP = 1 AND"
                       " COD_CLI = 9 AND COD_CONTATO = 1"_s),
              2);
    EXPECT_EQ(f.db.scalar(u"SELECT B2B_LOJAS_HABILITADAS FROM TCLIENTES_LOGINS_B2B WHERE"
                          " COD_DIV = 1"_s)
                  .toString(),
              u"3,12"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM TCLIENTES_CONTATOS_ADICIONAIS"_s).toString(),
              u"JOANA  DA   SILVA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT EMAIL FROM TCLIENTES_CONTATOS_ADICIONAIS"_s).toString(),
              u"joana@mercadobom.com.br"_s);
    // A second contact takes the next code; a duplicated branch refuses everything.
    ContatoB2B d = Logins::contato();
    d.logins = {Logins::login(1), Logins::login(1)};
    EXPECT_FALSE(GravaContatoB2B(f.db, d).aceita());
    EXPECT_EQ(d.codContato, 0);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_CONTATOS_ADICIONAIS"_s), 1);
    // Another company's customer is not this company's.
    ContatoB2B e = Logins::contato();
    e.codEmp = 1;
    e.codCli = 77;
    EXPECT_EQ(GravaContatoB2B(f.db, e).mensagem, u"Cliente não cadastrado!"_s);
}

TEST(LoginsB2B, IntegratedLoginsAreNeverRemoved)
{
    Logins f;
    ContatoB2B c = Logins::contato();
    ASSERT_TRUE(GravaContatoB2B(f.db, c).aceita());
    f.db.exec(u"INSERT INTO B2B_PRESTASHOP_INTEGRACAO_LOGINS (COD_EMP, COD_DIV, COD_CLI,"
              " COD_CONTATO, ID_LOJA, ID_LOGIN, ATIVO) VALUES (1, 1, 9, 1, 3, 88, 'S')"_s);
    c.logins.removeFirst();
    EXPECT_EQ(GravaContatoB2B(f.db, c).mensagem,
              u"Contato já está integrado ao B2B! Operação cancelada."_s);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_LOGINS_B2B"_s), 2);
    EXPECT_EQ(ExcluiContatoB2B(f.db, 1, 9, 1).mensagem,
              u"Contato já está integrado ao B2B! Operação cancelada."_s);
    // Without integration the contact goes with its login rows.
    f.db.exec(u"DELETE FROM B2B_PRESTASHOP_INTEGRACAO_LOGINS"_s);
    EXPECT_TRUE(ExcluiContatoB2B(f.db, 1, 9, 1).aceita());
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_LOGINS_B2B"_s), 0);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_CONTATOS_ADICIONAIS"_s), 0);
}

TEST(LoginsB2B, RightsAreCheckedAgainInTheSave)
{
    Logins f;
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    ContatoB2B c = Logins::contato();
    EXPECT_THROW(GravaContatoB2B(f.db, c), Error);
    EXPECT_EQ(f.contar(u"SELECT COUNT(*) FROM TCLIENTES_CONTATOS_ADICIONAIS"_s), 0);
}

TEST(LoginsB2B, TwoWorkstationsAddingContactsGetDifferentCodes)
{
    Logins f;
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race only on PostgreSQL";
    QList<int> codigos(2);
    tarvo::testing::onTwoWorkstations(f.t, u"logins b2b"_s, [&](int w, db::Database &db) {
        ContatoB2B c = Logins::contato();
        c.logins = {Logins::login(w + 1)};
        if (!GravaContatoB2B(db, c).aceita())
            throw Error(u"não gravou"_s);
        codigos[w] = c.codContato;
    });
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<int>{1, 2}));
}
