// Alert rules: the checks in the window's order, limit 2 taken only after "> / >=", numbers from
// 1 by the largest plus one, the message saved without accents, the palette seeded once.

#include "salesforce/regras_alertas.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "salesforce/pdas_config.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// A database with the two schemas and a signed-in user, 5 of company 1. The one argument fills the
// rights to insert, change and delete together, so "N" builds a user who may do none of them.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerSalesforceSchema}};

    explicit Fixture(const QString &direito = u"S"_s)
    {
        // The application context is shared by the whole process, not held by the fixture. It is
        // cleared before being filled and again in the destructor, so one test's user does not
        // reach the next.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 5;
        db::TRyApplicationContext::SetUserData(usuario);
        // The row repeats the company and user codes set in the context above, so they have to
        // change together for the right to be found.
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 4, 8, ?, ?, ?)"_s,
                  {SistemaAdmAfv(), direito, direito, direito});
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    db::Database &db() { return t.db(); }
};

// Builds a new rule, numbered 0, with a valid message and colour, so that a refusal can come only
// from the limits and operators given.
RegraAlerta regra(std::optional<double> v1, const char *op1, std::optional<double> v2,
                  const char *op2)
{
    return {0, v1, QString::fromUtf8(op1), v2, QString::fromUtf8(op2), u"Preço baixo"_s,
            u"#F44336"_s};
}

TEST(RegrasAlertas, TheChecksOfASaveInTheWindowsOrder)
{
    // An empty message and field mark a rule that must be accepted. Limit 1 has to be strictly
    // below limit 2: 10 against 10 is refused, as is 11 against 10.5, while 10 against 10.5
    // passes, so the fraction counts.
    const struct {
        RegraAlerta r;
        const char *mensagem, *campo;
    } casos[] = {
        {regra(std::nullopt, ">", 10, "<"), "Informe o Valor Limite 1. Operação cancelada!",
         "VALOR_1"},
        {regra(10, "", 12, "<"), "Informe o Operador do Limite 1. Operação cancelada!",
         "OPERADOR_1"},
        {regra(10, ">", 12, ""), "Informe Operador 2 ou Limpe o Valor 2. Operação cancelada!",
         "OPERADOR_2"},
        {regra(10, ">=", std::nullopt, "<="),
         "Informe Valor 2 ou Limpe o Operador 2. Operação cancelada!", "VALOR_2"},
        {{0, 10, u">"_s, 12, u"<"_s, u"X"_s, u""_s},
         "Escolha a cor de Exibição da Mensagem. Operação cancelada!", "COR"},
        {{0, 10, u">"_s, 12, u"<"_s, u" "_s, u"#FFD600"_s},
         "Informe a mensagem de Exibição da Regra. Operação cancelada!", "MENSAGEM"},
        {regra(10, ">", 10, "<"),
         "Valor Limite 1 deve ser inferior ao Valor Limite 2.\nOperação cancelada!", "VALOR_1"},
        {regra(11, ">=", 10.5, "<="),
         "Valor Limite 1 deve ser inferior ao Valor Limite 2.\nOperação cancelada!", "VALOR_1"},
        {regra(10, ">", 10.5, "<"), "", ""},
        {regra(10, ">", std::nullopt, ""), "", ""},
        // Limit 2 is not taken after "<", "<=" or "=": whatever it holds is no refusal.
        {regra(10, "<", 5, ""), "", ""},
        {regra(10, "=", std::nullopt, "<"), "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const std::optional<RecusaCadastro> r = ValidaRegraAlerta(c.r);
        // An accepted rule returns no refusal at all. It is turned into empty texts here so that
        // one comparison serves both kinds of case.
        EXPECT_EQ(r ? r->mensagem : QString(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r ? r->campo : QString(), QString::fromUtf8(c.campo));
    }
    EXPECT_FALSE(Limite2Habilitado(u"<="_s));
    EXPECT_TRUE(Limite2Habilitado(u">="_s));
    // With no operator chosen yet, limit 2 is still open; only an operator that cannot have a
    // second limit closes it.
    EXPECT_TRUE(Limite2Habilitado(QString()));
}

// Follows the rules through saving, editing and refusal. Input the window can explain comes back
// in recusa, while a breach it cannot put down to a field is thrown as an Error.
TEST(RegrasAlertas, SavedFromNumberOneWithoutAccentsAndLimit2EmptiedWhenNotTaken)
{
    Fixture f;
    RegraAlerta faixa = regra(10, ">", 10.5, "<");
    faixa.MENSAGEM = u"Preço abaixo do mínimo, atenção"_s;
    const ResultadoCadastro r = GravaRegraAlerta(f.db(), faixa);
    ASSERT_FALSE(r.recusa);
    EXPECT_EQ(r.id, 1);
    // Limit 2 is filled in on purpose, with 7 and "<=". As "<" takes no second limit, the save
    // must drop both, and they are read back as nulls further down.
    RegraAlerta menor = regra(3, "<", 7, "<=");
    EXPECT_EQ(GravaRegraAlerta(f.db(), menor).id, 2);

    QSqlQuery q = f.db().exec(u"SELECT REGRA, VALOR_1, OPERADOR_1, VALOR_2, OPERADOR_2, MENSAGEM,"
                              " COR FROM AFVC_REGRAS_VLR_KG ORDER BY REGRA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10.5);
    EXPECT_EQ(q.value(4).toString(), u"<"_s);
    EXPECT_EQ(q.value(5).toString(), u"Preco abaixo do minimo, atencao"_s);
    EXPECT_EQ(q.value(6).toString(), u"#F44336"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toString(), u"<"_s);
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_TRUE(q.value(4).isNull());
    // Ends the open read before the saves that follow write to the same table.
    q.finish();

    // Refused: nothing written; an edit keeps its number.
    EXPECT_TRUE(GravaRegraAlerta(f.db(), regra(10, ">", 10, "<")).recusa);
    // A number other than 0 makes the save an edit: rule 2 gets the new operator and the table
    // still holds two rows.
    menor.REGRA = 2;
    menor.OPERADOR_1 = u"<="_s;
    EXPECT_EQ(GravaRegraAlerta(f.db(), menor).id, 2);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_REGRAS_VLR_KG"_s).toInt(), 2);
    EXPECT_EQ(f.db().scalar(u"SELECT OPERADOR_1 FROM AFVC_REGRAS_VLR_KG WHERE REGRA = 2"_s),
              u"<="_s);

    // "<>" is not an operator a rule may have, and it is thrown instead of being returned in
    // recusa. The message of 251 characters below is likewise refused, not shortened.
    EXPECT_THROW(GravaRegraAlerta(f.db(), regra(10, "<>", std::nullopt, "")), Error);
    RegraAlerta longa = regra(1, "=", std::nullopt, "");
    longa.MENSAGEM = QString(251, u'A');
    EXPECT_THROW(GravaRegraAlerta(f.db(), longa), Error);
    // The first fixture is still alive, but both set the same company and user, so what differs is
    // the right stored in each database.
    Fixture semDireito(u"N"_s);
    EXPECT_THROW(GravaRegraAlerta(semDireito.db(), regra(1, "=", std::nullopt, "")), Error);
    // The rule is written by SQL because this user's own save is refused. The delete then has a
    // row it could remove, and the count of 1 shows that it did not.
    semDireito.db().exec(u"INSERT INTO AFVC_REGRAS_VLR_KG (REGRA, VALOR_1, OPERADOR_1, MENSAGEM,"
                         " COR) VALUES (1, 1, '=', 'X', '#FFD600')"_s);
    EXPECT_THROW(ExcluiRegraAlerta(semDireito.db(), 1), Error);
    EXPECT_EQ(semDireito.db().scalar(u"SELECT COUNT(*) FROM AFVC_REGRAS_VLR_KG"_s).toInt(), 1);
}

// The second call must find the colours already there; seeding them again would double the count
// or break on a repeated key.
TEST(RegrasAlertas, ThePaletteIsSeededOnce)
{
    Fixture f;
    SemeiaPaletaCores(f.db());
    SemeiaPaletaCores(f.db());
    // The expected number comes from CoresPaleta() itself, so adding a colour to the list needs no
    // change here.
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM AFVC_PALETA_CORES"_s).toInt(),
              CoresPaleta().size());
    EXPECT_EQ(f.db().scalar(u"SELECT DESCRICAO FROM AFVC_PALETA_CORES WHERE HEXADECIMAL = ?"_s,
                            {u"#1976D2"_s}),
              u"Azul Escuro"_s);
}

} // namespace
} // namespace tarvo::salesforce
