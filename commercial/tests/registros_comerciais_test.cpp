/*
 * Checks the rules that guard saving in the commercial registers and deleting a customer class, on
 * a fresh test database. A table of cases drives the save rules: each case becomes an unposted
 * dataset row, goes to the check function that belongs to its table, and the returned Recusa is
 * compared by message and field. The deletion rule is checked apart, because it looks at customers
 * already stored and not at the row being edited.
 */
#include "commercial/registros_comerciais.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}};
    // Bound to the database owned by t, so t must stay declared before it: members are initialised
    // in declaration order.
    db::Database &db = t.db();

    // A new row of the table with the values given.
    std::unique_ptr<db::Dataset> row(const QString &table, const QVariantMap &values)
    {
        // WHERE 1 = 0 matches nothing, so opening brings the columns without any record, and
        // Append then starts a blank one. Fields missing from values keep their state as appended,
        // which is how a case expresses "not filled in".
        auto rows = std::make_unique<db::Dataset>(db);
        rows->setSql(u"SELECT * FROM "_s + table + u" WHERE 1 = 0"_s);
        rows->setUpdateTable(table);
        rows->Open();
        rows->Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            rows->FieldByName(it.key()).SetValue(it.value());
        // The row is handed over still in insertion and is never posted, so the checks read
        // pending values and the table itself stays unchanged.
        return rows;
    }
};

// All the commission fields filled in. Cases start from this set and spoil one field, so that the
// message can only come from that field.
const QVariantMap comissaoCompleta{
    {u"COD_CLI_PGTO_COM"_s, 10},    {u"FPG_BAIXA_CR"_s, 1},      {u"COD_FORN_PGTO_COM"_s, 20},
    {u"COD_DIV_PAD_CP"_s, 1},       {u"TIPO_TIT_CP"_s, u"NF"_s}, {u"SERIE_TIT_CP"_s, u"1"_s},
    {u"ESPECIE_TIT_CP"_s, u"DM"_s}, {u"FPG_LANCTO_CP"_s, 3},     {u"FPG_BAIXA_CP"_s, 2}};

// Takes base by value, so the shared constants are not altered. A key already in base is replaced:
// FPG_BAIXA_CP goes from 2 to 0 in one of the cases.
QVariantMap with(QVariantMap base, const QVariantMap &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

} // namespace

// The checks of the registers, one case per rule: table, values, expected message and field.
TEST(RegistrosComerciais, SaveChecks)
{
    Fixture f;
    // The existing class is stored under company 2 so that the case with code A1 proves the
    // duplicate search is not limited to one company.
    f.db.exec(u"INSERT INTO VD_CLASSCLI (COD_EMP, COD_CLASS, DESCRICAO) VALUES (2, 'A1', 'X')"_s);
    // An empty message together with an empty field means that the row is expected to be accepted.
    struct Case {
        const char *name;
        QString table;
        QVariantMap values;
        QString message;
        QString field;
    };
    const QVariantMap contrato{{u"CNPJ_BASE"_s, u"12345678"_s}, {u"TIPO_CNPJ"_s, u"B"_s}};
    // Lengths are tested on both sides of the limit: 7 against 8 digits for the root, 13 against
    // 14 for the full number. The commission is all or nothing: with no field filled it is
    // accepted, but the series alone makes the others required, and the customer is the first one
    // reported. A form of 0 counts as not filled, as does a description made only of blanks.
    const QList<Case> cases = {
        {"root of 7", u"VD_CONTRATOCOMERCIAL"_s, with(contrato, {{u"CNPJ_BASE"_s, u"1234567"_s}}),
         u"CNPJ Base incompleto!"_s, u"CNPJ_BASE"_s},
        {"root of 8", u"VD_CONTRATOCOMERCIAL"_s, contrato, {}, {}},
        {"full empty", u"VD_CONTRATOCOMERCIAL"_s, with(contrato, {{u"TIPO_CNPJ"_s, u"C"_s}}),
         u"Informe o CNPJ Completo!"_s, u"CNPJ_COMPLETO"_s},
        {"full of 13", u"VD_CONTRATOCOMERCIAL"_s,
         with(contrato, {{u"TIPO_CNPJ"_s, u"C"_s}, {u"CNPJ_COMPLETO"_s, u"1234567800019"_s}}),
         u"CNPJ Completo incompleto!"_s, u"CNPJ_COMPLETO"_s},
        {"full of 14",
         u"VD_CONTRATOCOMERCIAL"_s,
         with(contrato, {{u"TIPO_CNPJ"_s, u"C"_s}, {u"CNPJ_COMPLETO"_s, u"12345678000195"_s}}),
         {},
         {}},
        {"supervisor without commission",
         u"SUPERVISOR_VENDAS"_s,
         {{u"NOME"_s, u"ANA"_s}, {u"REGIAO"_s, u"SUL"_s}},
         {},
         {}},
        {"supervisor with only the series",
         u"SUPERVISOR_VENDAS"_s,
         {{u"SERIE_TIT_CP"_s, u"1"_s}},
         u"O cliente do título CR deve ser preenchido!"_s,
         u"COD_CLI_PGTO_COM"_s},
        {"supervisor without the payable settlement form", u"SUPERVISOR_VENDAS"_s,
         with(comissaoCompleta, {{u"FPG_BAIXA_CP"_s, 0}}),
         u"A Forma de Pagamento para baixa do título CP deve ser preenchida!"_s, u"FPG_BAIXA_CP"_s},
        {"supervisor without the species", u"SUPERVISOR_VENDAS"_s,
         with(comissaoCompleta, {{u"ESPECIE_TIT_CP"_s, QVariant()}}),
         u"A espécie do título CP deve ser preenchida!"_s, u"ESPECIE_TIT_CP"_s},
        {"supervisor complete", u"SUPERVISOR_VENDAS"_s, comissaoCompleta, {}, {}},
        {"promoter without name",
         u"VD_PROMOTOR"_s,
         {{u"OBS"_s, u"X"_s}},
         u"Informe o Nome do Promotor"_s,
         u"NOME"_s},
        {"promoter", u"VD_PROMOTOR"_s, {{u"NOME"_s, u"JOAO"_s}}, {}, {}},
        {"reason without description",
         u"VD_MOTIVONVENDA"_s,
         {{u"DESCRICAO"_s, u"  "_s}},
         u"Obrigatório o preenchimento da Descrição"_s,
         u"DESCRICAO"_s},
        {"class without code",
         u"VD_CLASSCLI"_s,
         {{u"DESCRICAO"_s, u"A"_s}},
         u"Obrigatório o preenchimento do Código"_s,
         u"COD_CLASS"_s},
        {"class without description",
         u"VD_CLASSCLI"_s,
         {{u"COD_CLASS"_s, u"B"_s}},
         u"Obrigatório o preenchimento da Descrição"_s,
         u"DESCRICAO"_s},
        {"class code of another company",
         u"VD_CLASSCLI"_s,
         {{u"COD_CLASS"_s, u"A1"_s}, {u"DESCRICAO"_s, u"A"_s}},
         u"Código já cadastrado. Inclusão não permitida!"_s,
         u"COD_CLASS"_s},
        {"new class",
         u"VD_CLASSCLI"_s,
         {{u"COD_CLASS"_s, u"B"_s}, {u"DESCRICAO"_s, u"A"_s}},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = f.row(c.table, c.values);
        Recusa r;
        // The last branch takes any table not named before it, so a case for a new table needs its
        // own branch or it would be checked as a customer class.
        if (c.table == u"VD_CONTRATOCOMERCIAL"_s)
            r = VerificaContratoComercial(*rows);
        else if (c.table == u"SUPERVISOR_VENDAS"_s)
            r = VerificaComissaoSupervisor(*rows);
        else if (c.table == u"VD_PROMOTOR"_s)
            r = VerificaPromotor(*rows);
        else if (c.table == u"VD_MOTIVONVENDA"_s)
            r = VerificaMotivoNVenda(*rows);
        else
            r = VerificaClasseCliente(f.db, *rows, true);
        // The field is compared as well as the message, since two checks may share a text: the
        // missing description has the same message for reasons and classes.
        EXPECT_EQ(r.mensagem, c.message);
        EXPECT_EQ(r.campo, c.field);
    }
}

// A class held by a customer of any company cannot be deleted.
TEST(RegistrosComerciais, ClassUsedByACustomerOfAnyCompanyStays)
{
    Fixture f;
    // The customer belongs to company 2 while the deletion check receives no company at all, only
    // the class code.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, COD_CLASS) VALUES (2, 1, 'VIP')"_s);
    EXPECT_EQ(VerificaExclusaoClasseCliente(f.db, u"VIP"_s).mensagem,
              u"Classificação está vinculada à um ou mais Clientes. Exclusão não permitida!"_s);
    // A code that no customer holds is accepted, which shows that the refusal above depends on the
    // code and not merely on customers existing.
    EXPECT_TRUE(VerificaExclusaoClasseCliente(f.db, u"OUTRA"_s).aceita());
}
