/*
 * Fills combo boxes and check lists from small seeded databases and compares the resulting item
 * texts, order included. A test opens a TestDatabase with the app schema and, for the business
 * tables, one of the DDL strings below, inserts its rows, and then calls the list function with a
 * LookupScope built by hand or read by lookupScope(). The scope carries the company, the user and
 * two visibility flags. Many seeds hold rows of a second company, or rows a condition must reject,
 * so a lost condition shows up as an extra item.
 */
#include "framework/app/app_schema.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_check.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/server_functions.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Each inner list is one row, bound to the placeholders by position, so its values must follow the
// column list in sql. An empty rows list inserts nothing.
void insert(db::Database &db, const QString &sql, const QList<QVariantList> &rows)
{
    for (const QVariantList &row : rows)
        db.exec(sql, row);
}

// The flags are QVariant so that a caller can store NULL or padded text as well as a plain 'S' or
// 'N'.
void addUser(db::Database &db, int company, int user, const QVariant &habVisFil,
             const QVariant &habVisSuper)
{
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL, HABVISSUPER)"
            " VALUES (?, ?, ?, ?, ?)"_s,
            {company, user, u"USUARIO %1"_s.arg(user), habVisFil, habVisSuper});
}

// The name is built from the number, so branch 7 becomes "FILIAL 7" and an expected text can be
// worked out from the code alone.
void addBranches(db::Database &db, int company, const QList<int> &branches)
{
    for (int branch : branches)
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (?, ?, ?)"_s,
                {company, branch, u"FILIAL %1"_s.arg(branch)});
}

// Adds permission rows only. They matter once the user's flag restricts him, and the flag comes
// from addUser() or from a scope built by hand.
void letSeeBranches(db::Database &db, int company, int user, const QList<int> &branches)
{
    for (int branch : branches)
        db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (?, ?, ?)"_s,
                {company, user, branch});
}

// The supervisor counterpart of letSeeBranches(). The company is part of the row, which lets a
// test grant a supervisor in one company and look at the lists of another.
void letSeeSupervisors(db::Database &db, int company, int user, const QList<int> &supervisors)
{
    for (int supervisor : supervisors)
        db.exec(
            u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (?, ?, ?)"_s,
            {company, user, supervisor});
}

// Compares lists by what the user reads. The item codes are left out, so tests that care about
// them look at the items themselves.
QStringList texts(const app::LookupItems &items)
{
    return app::itemTexts(items);
}

} // namespace

// --- Branches and the "all" item under the visibility rule.

namespace {

// One row of the visibility table: the branches that exist, the user's flag, the branches he may
// see and the texts the list must then show.
struct BranchCase {
    const char *name;
    QList<int> company1Branches;
    QList<int> company2Branches;
    QVariant habVisFil;
    QList<int> visible; // the user's TUSUARIOS_VISFILIAL rows in company 1
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BranchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BranchCase &c, std::ostream *os)
{
    *os << c.name;
}

// Needs no set-up of its own. The instantiated cases run under "Lookup/LookupBranches", which
// keeps them apart from the plain tests that use LookupBranches as their suite name.
class LookupBranches : public ::testing::TestWithParam<BranchCase> {};

} // namespace

TEST_P(LookupBranches, FollowTheUsersVisibility)
{
    const BranchCase &c = GetParam();
    TestDatabase t({app::registerAppSchema});
    addBranches(t.db(), 1, c.company1Branches);
    addBranches(t.db(), 2, c.company2Branches);
    letSeeBranches(t.db(), 1, 5, c.visible);
    // A row for another company never widens what he sees in this one.
    letSeeBranches(t.db(), 2, 5, c.company2Branches);

    // The scope is built by hand, so the flag reaches the list exactly as the case gives it. A
    // null QVariant becomes an empty string here.
    const app::LookupScope scope{1, 5, c.habVisFil.toString(), u"N"_s};
    EXPECT_EQ(texts(app::ComboFiliais(t.db(), scope, true)), c.expected);
}

// A user whose flag is "N" gets every branch and the "all" item. One with "S" gets the "all" item
// only when his permission rows match the number of branches: four of four shows it, three of four
// does not. Blanks around the flag are ignored. An unset flag does not restrict the branches, but
// the item still depends on the count: no rows against three branches, so it is missing. Codes are
// padded to three digits and longer ones stay whole, as in 1 to "001" and 1234 to "1234".
INSTANTIATE_TEST_SUITE_P(
    Lookup, LookupBranches,
    ::testing::Values(
        BranchCase{"Unrestricted",
                   {1, 7, 1234},
                   {3},
                   u"N"_s,
                   {},
                   {u"000-TODAS"_s, u"001-FILIAL 1"_s, u"007-FILIAL 7"_s, u"1234-FILIAL 1234"_s}},
        BranchCase{"RestrictedSeeingAllOfFour",
                   {1, 2, 3, 4},
                   {},
                   u"S"_s,
                   {1, 2, 3, 4},
                   {u"000-TODAS"_s, u"001-FILIAL 1"_s, u"002-FILIAL 2"_s, u"003-FILIAL 3"_s,
                    u"004-FILIAL 4"_s}},
        BranchCase{"RestrictedSeeingThreeOfFour",
                   {1, 2, 3, 4},
                   {},
                   u"S"_s,
                   {1, 2, 4},
                   {u"001-FILIAL 1"_s, u"002-FILIAL 2"_s, u"004-FILIAL 4"_s}},
        // Counted over every company: 2 listed against 4 in the table.
        BranchCase{"RestrictedWithTwoCompanies",
                   {1, 2},
                   {1, 2},
                   u"S"_s,
                   {1, 2},
                   {u"001-FILIAL 1"_s, u"002-FILIAL 2"_s}},
        BranchCase{"FlagWithBlanks", {1, 2}, {}, u" S "_s, {2}, {u"002-FILIAL 2"_s}},
        BranchCase{
            "FlagNeverSet", {1, 2}, {9}, QVariant(), {}, {u"001-FILIAL 1"_s, u"002-FILIAL 2"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LookupBranches, NoAllItemWhenNotAsked)
{
    TestDatabase t({app::registerAppSchema});
    addBranches(t.db(), 1, {7});
    addUser(t.db(), 1, 5, u"N"_s, u"N"_s);
    // The user is unrestricted and would be entitled to the "all" item, so its absence comes from
    // the last argument alone.
    const app::LookupItems items = app::ComboFiliais(t.db(), app::lookupScope(t.db(), 1, 5), false);
    // An ASSERT, since reading items[0] of an empty list would be undefined behaviour.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].text, u"007-FILIAL 7"_s);
    // The code is kept apart from the text, so it is the number 7 and not the padded "007".
    EXPECT_EQ(items[0].code.toInt(), 7);
}

TEST(LookupBranches, CheckComboFormsAndVisibility)
{
    TestDatabase t({app::registerAppSchema});
    addBranches(t.db(), 1, {1, 7});
    addBranches(t.db(), 2, {8});
    addUser(t.db(), 1, 5, u"S"_s, u"N"_s);
    addUser(t.db(), 1, 6, u"N"_s, u"N"_s);
    letSeeBranches(t.db(), 1, 5, {7});

    const app::LookupScope restricted = app::lookupScope(t.db(), 1, 5);
    const app::LookupScope open = app::lookupScope(t.db(), 1, 6);
    // The check list shows the "all" item to a restricted user who sees one branch of three.
    // ComboFiliais would leave it out here, so the two lists must not be given one common rule.
    EXPECT_EQ(texts(app::CheckComboFiliais(t.db(), restricted, true, true)),
              (QStringList{u"000-TODAS"_s, u"007-FILIAL 7"_s}));
    // With the last argument false the prefix goes from the "all" item too: "TODAS" and not
    // "000-TODAS".
    EXPECT_EQ(texts(app::CheckComboFiliais(t.db(), open, true, false)),
              (QStringList{u"TODAS"_s, u"FILIAL 1"_s, u"FILIAL 7"_s}));
}

TEST(LookupScope, ReadsTheUsersFlagsOfTheCompany)
{
    TestDatabase t({app::registerAppSchema});
    // The same user number has opposite flags in the two companies, so reading the wrong company's
    // row would swap both values.
    addUser(t.db(), 1, 5, u"S"_s, u"N"_s);
    addUser(t.db(), 2, 5, u"N"_s, u"S"_s);
    const app::LookupScope scope = app::lookupScope(t.db(), 1, 5);
    EXPECT_EQ(scope.company, 1);
    EXPECT_EQ(scope.user, 5);
    EXPECT_EQ(scope.habVisFil, u"S"_s);
    EXPECT_EQ(scope.habVisSuper, u"N"_s);
    // A user without a row in the company gives empty flags and no exception, so callers must be
    // ready for a flag that is neither 'S' nor 'N'.
    const app::LookupScope missing = app::lookupScope(t.db(), 3, 5);
    EXPECT_TRUE(missing.habVisFil.isEmpty());
    EXPECT_TRUE(missing.habVisSuper.isEmpty());
}

// --- Sellers and supervisors under the supervisor visibility.

namespace {

// Passed as the second argument of TestDatabase, on top of the app schema. The keys start with the
// company, so supervisor 1 can be one person in company 1 and another in company 2.
const QString salesDdl = uR"(
CREATE TABLE VD_VENDEDOR (
  COD_EMP INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  NOME VARCHAR(100),
  ATIVO CHAR(1),
  COD_SUP_VDA INTEGER,
  PRIMARY KEY (COD_EMP, COD_VEND)
);
CREATE TABLE SUPERVISOR_VENDAS (
  COD_EMP INTEGER NOT NULL,
  COD_SUP_VDA INTEGER NOT NULL,
  NOME VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_SUP_VDA)
);
)"_s;

// Company 1: supervisors 1 (ANA) and 2 (BETO); sellers 10 and 11 under 1 (11 inactive), 20
// under 2. Company 2: supervisor 1 and seller 30. User 5 sees supervisor 1 only; user 6 sees
// everything; user 7 sees supervisor 2 in company 2 only; user 8 sees supervisor 2.
void seedSales(db::Database &db)
{
    insert(db, u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES (?, ?, ?)"_s,
           {{1, 1, u"ANA"_s}, {1, 2, u"BETO"_s}, {2, 1, u"CARLA"_s}});
    // The blank after ZECA matters: the plain lists keep it and the check lists remove it, and the
    // expected texts below rely on that difference.
    insert(db,
           u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, COD_SUP_VDA)"
           " VALUES (?, ?, ?, ?, ?)"_s,
           {{1, 10, u"ZECA "_s, u"S"_s, 1},
            {1, 11, u"MARIA"_s, u"N"_s, 1},
            {1, 20, u"JOAO"_s, u"S"_s, 2},
            {2, 30, u"OUTRA EMPRESA"_s, u"S"_s, 1}});
    // User 8 gets permission rows further down but no user row, so lookupScope() would give him
    // empty flags. A test that uses him has to build the scope itself.
    addUser(db, 1, 5, u"N"_s, u"S"_s);
    addUser(db, 1, 6, u"N"_s, u"N"_s);
    addUser(db, 1, 7, u"N"_s, u"S"_s);
    letSeeSupervisors(db, 1, 5, {1});
    // User 7 is restricted in company 1 but his only permission lies in company 2, so in company 1
    // he may see nobody.
    letSeeSupervisors(db, 2, 7, {2});
    letSeeSupervisors(db, 1, 8, {2});
}

} // namespace

TEST(LookupSellers, RestrictedUserSeesHisSupervisorsSellersOnly)
{
    TestDatabase t({app::registerAppSchema}, salesDdl);
    seedSales(t.db());
    const app::LookupScope restricted = app::lookupScope(t.db(), 1, 5);
    // The list is ordered by name, which puts MARIA (11) before ZECA (10). The "all" item was
    // asked for, yet a restricted user does not get it.
    EXPECT_EQ(texts(app::ComboVendedores(t.db(), restricted, true)),
              (QStringList{u"011-MARIA"_s, u"010-ZECA "_s}));
    // Seller 11 is inactive, so of the two sellers under supervisor 1 only seller 10 remains.
    EXPECT_EQ(texts(app::ComboVendedoresAtivos(t.db(), restricted, true)),
              (QStringList{u"010-ZECA "_s}));
    EXPECT_EQ(texts(app::ComboSupervisores(t.db(), restricted, true)), (QStringList{u"001-ANA"_s}));
    // Supervisor 2 is not his: nothing, whatever the caller asks.
    EXPECT_TRUE(app::ComboVendedoresAtivosSupervisor(t.db(), restricted, 2, false).isEmpty());
}

TEST(LookupSellers, UnrestrictedUserSeesTheCompanysSellers)
{
    TestDatabase t({app::registerAppSchema}, salesDdl);
    seedSales(t.db());
    const app::LookupScope open = app::lookupScope(t.db(), 1, 6);
    // Inactive MARIA is listed here, since this list does not look at ATIVO. Seller 30 of company
    // 2 is absent although his supervisor number, 1, also exists in company 1.
    EXPECT_EQ(texts(app::ComboVendedores(t.db(), open, true)),
              (QStringList{u"000-TODOS"_s, u"020-JOAO"_s, u"011-MARIA"_s, u"010-ZECA "_s}));
    EXPECT_EQ(texts(app::ComboVendedoresAtivosSupervisor(t.db(), open, 2, true)),
              (QStringList{u"000-TODOS"_s, u"020-JOAO"_s}));
    // Supervisor 0 stands for any supervisor: JOAO comes from supervisor 2 and ZECA from
    // supervisor 1. Inactive MARIA stays out.
    EXPECT_EQ(texts(app::ComboVendedoresAtivosSupervisor(t.db(), open, 0, false)),
              (QStringList{u"020-JOAO"_s, u"010-ZECA "_s}));
    EXPECT_EQ(texts(app::ComboSupervisores(t.db(), open, true)),
              (QStringList{u"000-TODOS"_s, u"001-ANA"_s, u"002-BETO"_s}));
}

TEST(LookupSellers, AnotherCompanysVisibilityRowsGrantNothing)
{
    TestDatabase t({app::registerAppSchema}, salesDdl);
    seedSales(t.db());
    const app::LookupScope scope = app::lookupScope(t.db(), 1, 7);
    // An empty permission list means nothing is visible, not that there is no restriction. Even
    // the "all" item that was asked for is withheld.
    EXPECT_TRUE(app::ComboVendedores(t.db(), scope, true).isEmpty());
    EXPECT_TRUE(app::ComboSupervisores(t.db(), scope, true).isEmpty());
    EXPECT_TRUE(app::CheckComboVendedores(t.db(), scope, QString(), u"C"_s, false, true).isEmpty());
}

TEST(LookupSellers, CheckComboReadsTheFlagAsStored)
{
    TestDatabase t({app::registerAppSchema}, salesDdl);
    seedSales(t.db());
    // " S" restricts the plain list (blanks removed) but not the check list (as stored).
    const app::LookupScope scope{1, 8, u"N"_s, u" S"_s};
    // User 8 may see supervisor 2 only, which leaves seller 20. In the check list the padded flag
    // does not count as 'S', so all three sellers of the company appear, ordered by code.
    EXPECT_EQ(texts(app::ComboVendedores(t.db(), scope, false)), (QStringList{u"020-JOAO"_s}));
    EXPECT_EQ(texts(app::CheckComboVendedores(t.db(), scope, QString(), u"C"_s, false, true)),
              (QStringList{u"010-ZECA"_s, u"011-MARIA"_s, u"020-JOAO"_s}));
}

TEST(LookupSellers, CheckComboFormsOrderAndActiveFilter)
{
    TestDatabase t({app::registerAppSchema}, salesDdl);
    seedSales(t.db());
    const app::LookupScope restricted = app::lookupScope(t.db(), 1, 5);
    const app::LookupScope open = app::lookupScope(t.db(), 1, 6);
    // "X" is neither "S" nor "N", so it sets no condition on ATIVO and inactive MARIA is listed.
    // "A" orders by name and "C" by code. Unlike the plain list, the check list gives a restricted
    // user the "all" item.
    EXPECT_EQ(texts(app::CheckComboVendedores(t.db(), restricted, u"X"_s, u"A"_s, true, true)),
              (QStringList{u"000-TODOS"_s, u"011-MARIA"_s, u"010-ZECA"_s}));
    // The order still follows the code when the code is not shown: ZECA (10) comes before JOAO
    // (20), the reverse of the alphabet.
    EXPECT_EQ(texts(app::CheckComboVendedores(t.db(), open, u"S"_s, u"C"_s, true, false)),
              (QStringList{u"TODOS"_s, u"ZECA"_s, u"JOAO"_s}));
    // "N" selects the inactive sellers only; it does not switch the filter off.
    EXPECT_EQ(texts(app::CheckComboVendedores(t.db(), open, u"N"_s, u"C"_s, false, true)),
              (QStringList{u"011-MARIA"_s}));
    // The restriction holds for supervisors too: BETO is missing, while the "all" item is present
    // because it was asked for.
    EXPECT_EQ(texts(app::CheckComboSupervisores(t.db(), restricted, u"A"_s, true, true)),
              (QStringList{u"000-TODOS"_s, u"001-ANA"_s}));
    EXPECT_EQ(texts(app::CheckComboSupervisores(t.db(), open, u"A"_s, true, false)),
              (QStringList{u"TODOS"_s, u"ANA"_s, u"BETO"_s}));
}

// --- Registers of one company, their item forms and "all" items.

namespace {

// T_ESTADOS and TS_ALINEAS have no company column, and the functions that read them take no scope.
// The other registers are kept per company.
const QString registersDdl = uR"(
CREATE TABLE TCFO (COD_EMP INTEGER NOT NULL, COD_FISCAL VARCHAR(5) NOT NULL, DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_EMP, COD_FISCAL));
CREATE TABLE TCIDADES (COD_EMP INTEGER NOT NULL, COD_CID INTEGER NOT NULL, DESCRICAO VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_CID));
CREATE TABLE CR_TIPODOCTO (COD_EMP INTEGER NOT NULL, COD_TIP VARCHAR(4) NOT NULL, DESCRICAO VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_TIP));
CREATE TABLE T_ESTADOS (SIGLA VARCHAR(2) NOT NULL, DESCRICAO VARCHAR(30), PRIMARY KEY (SIGLA));
CREATE TABLE LG_ITINERARIO (COD_EMP INTEGER NOT NULL, ITNCOD INTEGER NOT NULL, ITNDES VARCHAR(40),
  PRIMARY KEY (COD_EMP, ITNCOD));
CREATE TABLE TS_ALINEAS (COD_ALINEA INTEGER NOT NULL, DESCRICAO VARCHAR(250),
  PRIMARY KEY (COD_ALINEA));
CREATE TABLE TS_CHEQUE (CHEQUE_ID INTEGER NOT NULL, COD_EMP INTEGER, STATUS VARCHAR(1),
  PRIMARY KEY (CHEQUE_ID));
CREATE TABLE CP_TITULOS (COD_EMP INTEGER NOT NULL, COD_TIT INTEGER NOT NULL, SERIE VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_TIT));
CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL, DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_EMP, COD_PAGTO));
CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL, CNPJ VARCHAR(14),
  RAZAO_SOCIAL VARCHAR(60), FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN));
CREATE TABLE VD_LISTAPRECO (COD_EMP INTEGER NOT NULL, COD_LSTPRC VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(40), ATIVO CHAR(1), PRIMARY KEY (COD_EMP, COD_LSTPRC));
)"_s;

void seedRegisters(db::Database &db)
{
    insert(db, u"INSERT INTO TCFO (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, u"5102"_s, u"VENDA"_s}, {2, u"6102"_s, u"OUTRA"_s}});
    // SANTOS carries a blank on each side. It tests trimming, and the leading one also changes its
    // place in a list ordered by the untrimmed name.
    insert(db, u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, 7, u" SANTOS "_s}, {1, 5, u"CAMPINAS"_s}, {2, 9, u"OUTRA"_s}});
    insert(db, u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, u"DM"_s, u"DUPLICATA"_s}});
    insert(db, u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES (?, ?)"_s,
           {{u"SP"_s, u"SAO PAULO"_s}});
    insert(db, u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (?, ?, ?)"_s,
           {{1, 12, u"ROTA NORTE "_s}, {2, 13, u"OUTRA"_s}});
    insert(db, u"INSERT INTO TS_ALINEAS (COD_ALINEA, DESCRICAO) VALUES (?, ?)"_s,
           {{11, u"SEM FUNDOS "_s}, {2, u"PRESCRITO"_s}});
    // Status 4 occurs twice and must give a single item. Status 2 occurs only in company 2, and 9
    // is a value for which the list has no name of its own.
    insert(db, u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS) VALUES (?, ?, ?)"_s,
           {{1, 1, u"4"_s}, {2, 1, u"0"_s}, {3, 1, u"4"_s}, {4, 1, u"9"_s}, {5, 2, u"2"_s}});
    // "1-A,B" and "1AB" become the same text once commas and hyphens are removed. An empty series
    // and a NULL one cover the two ways of having none.
    insert(db, u"INSERT INTO CP_TITULOS (COD_EMP, COD_TIT, SERIE) VALUES (?, ?, ?)"_s,
           {{1, 1, u"1-A,B"_s},
            {1, 2, u"1AB"_s},
            {1, 3, u""_s},
            {1, 4, QVariant()},
            {1, 5, u"U"_s},
            {2, 6, u"X"_s}});
    // This description holds both a hyphen and a comma, the two characters that the check lists
    // have to drop.
    insert(db, u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, 3, u"30-60, 90 DIAS"_s}, {1, 1, u"A VISTA"_s}});
    insert(db,
           u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, RAZAO_SOCIAL, FANTASIA)"
           " VALUES (?, ?, ?, ?, ?)"_s,
           {{1, 4, u"12345678000199"_s, u"ACME LTDA "_s, u" ACME"_s}});
    // The price list marked 'N' must not be offered, so only ATACADO is expected later.
    insert(
        db,
        u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES (?, ?, ?, ?)"_s,
        {{1, u"2"_s, u"ATACADO"_s, u"S"_s}, {1, u"3"_s, u"VELHA"_s, u"N"_s}});
}

} // namespace

TEST(LookupRegisters, ItemFormsAndAllItems)
{
    TestDatabase t({app::registerAppSchema}, registersDdl);
    seedRegisters(t.db());
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    db::Database &db = t.db();

    // The code of the "all" item has its own shape in each register: "0000", "000", "00" or "XX".
    // It is part of the expected text and cannot be shared between lists.
    EXPECT_EQ(texts(app::ComboCFOP(db, scope, true)),
              (QStringList{u"0000-TODOS"_s, u"5102-VENDA"_s}));
    // The plain list keeps the blanks, so " SANTOS " sorts ahead of CAMPINAS although S follows C.
    // The check list further down is trimmed and asked for code order, which gives 5 and then 7.
    EXPECT_EQ(texts(app::ComboCidades(db, scope, true)),
              (QStringList{u"000-TODAS"_s, u"007- SANTOS "_s, u"005-CAMPINAS"_s}));
    EXPECT_EQ(texts(app::ComboTiposDocumento(db, scope, true)),
              (QStringList{u"00-TODOS"_s, u"DM-DUPLICATA"_s}));
    EXPECT_EQ(texts(app::ComboEstados(db, true)), (QStringList{u"XX-TODAS"_s, u"SP-SAO PAULO"_s}));
    // The same itinerary 12 is padded to three digits here and to four in the check list, which
    // also trims the name: "012-ROTA NORTE " against "0012-ROTA NORTE".
    EXPECT_EQ(texts(app::ComboItinerarios(db, scope, true)),
              (QStringList{u"000-TODOS"_s, u"012-ROTA NORTE "_s}));
    EXPECT_EQ(texts(app::CheckComboItinerarios(db, scope, u"C"_s, true, true)),
              (QStringList{u"0000-TODOS"_s, u"0012-ROTA NORTE"_s}));
    EXPECT_EQ(texts(app::CheckComboCidades(db, scope, u"C"_s, true, true)),
              (QStringList{u"000-TODAS"_s, u"005-CAMPINAS"_s, u"007-SANTOS"_s}));
    // Codes are padded to two digits here, and code order puts 2 before 11, so the comparison is
    // by number and not by text, where "11" would come first.
    EXPECT_EQ(texts(app::CheckComboAlineas(db, u"C"_s, true, true)),
              (QStringList{u"00-TODOS"_s, u"02-PRESCRITO"_s, u"11-SEM FUNDOS"_s}));
    EXPECT_EQ(texts(app::CheckComboAlineas(db, u"A"_s, true, false)),
              (QStringList{u"TODOS"_s, u"PRESCRITO"_s, u"SEM FUNDOS"_s}));
    // A supplier's text is made of three columns: the CNPJ, a blank, the trimmed company name, a
    // slash and the trimmed trade name.
    EXPECT_EQ(texts(app::CheckComboFornecedores(db, scope, u"A"_s, true, true)),
              (QStringList{u"000-TODOS"_s, u"004-12345678000199 ACME LTDA/ACME"_s}));
    EXPECT_EQ(texts(app::CheckComboFornecedores(db, scope, u"C"_s, false, false)),
              (QStringList{u"12345678000199 ACME LTDA/ACME"_s}));
    // The price list code is text and is shown unpadded, as "2-ATACADO". The "all" item has no
    // code prefix even though the other item has one.
    EXPECT_EQ(texts(app::CheckComboListasPreco(db, scope, u"C"_s, true)),
              (QStringList{u"TODAS"_s, u"2-ATACADO"_s}));
}

TEST(LookupRegisters, CheckListsDropCommasAndHyphensForTheFilterBuilders)
{
    TestDatabase t({app::registerAppSchema}, registersDdl);
    seedRegisters(t.db());
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    // The commas and hyphens go but the blanks stay, so "30-60, 90 DIAS" becomes "3060 90 DIAS".
    // The hyphen after the code belongs to the item form and remains.
    EXPECT_EQ(texts(app::CheckComboCondicoesPagamento(t.db(), scope, u"C"_s, true, true)),
              (QStringList{u"000-TODAS"_s, u"001-A VISTA"_s, u"003-3060 90 DIAS"_s}));
    // Five titles of company 1 give two series: the first two rows merge into "1AB", the empty and
    // the NULL one are dropped, and "U" stays as it is.
    EXPECT_EQ(texts(app::CheckComboSeriesPagar(t.db(), scope, true)),
              (QStringList{u"000-TODAS"_s, u"1AB"_s, u"U"_s}));
}

TEST(LookupRegisters, ChequeStatusesOfTheCompanyWithTheirNames)
{
    TestDatabase t({app::registerAppSchema}, registersDdl);
    seedRegisters(t.db());
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    // Only statuses that the company's cheques really have are listed. The statuses 4, 0, 4 and 9
    // give three items, and 9 falls back to "NÃO DEFINIDO". The "all" item has the code T here.
    EXPECT_EQ(
        texts(app::CheckComboStatusCheque(t.db(), scope, u"C"_s, true, true)),
        (QStringList{u"T-TODOS"_s, u"0-DISPONÍVEL"_s, u"4-DEVOLVIDO"_s, u"9-NÃO DEFINIDO"_s}));
    // Ordered by the name shown and not by the stored digit, so DEVOLVIDO (4) now comes before
    // DISPONÍVEL (0).
    EXPECT_EQ(texts(app::CheckComboStatusCheque(t.db(), scope, u"A"_s, true, false)),
              (QStringList{u"TODOS"_s, u"DEVOLVIDO"_s, u"DISPONÍVEL"_s, u"NÃO DEFINIDO"_s}));
}

TEST(LookupRegisters, AnotherCompanysRowsNeverAppear)
{
    TestDatabase t({app::registerAppSchema}, registersDdl);
    seedRegisters(t.db());
    // The scope belongs to company 2, so each list must show just the row that the tests of
    // company 1 expect to be missing.
    const app::LookupScope other{2, 5, u"N"_s, u"N"_s};
    EXPECT_EQ(texts(app::ComboCFOP(t.db(), other, false)), (QStringList{u"6102-OUTRA"_s}));
    EXPECT_EQ(texts(app::ComboCidades(t.db(), other, false)), (QStringList{u"009-OUTRA"_s}));
    EXPECT_EQ(texts(app::CheckComboSeriesPagar(t.db(), other, false)), (QStringList{u"X"_s}));
    EXPECT_EQ(texts(app::CheckComboStatusCheque(t.db(), other, u"C"_s, false, true)),
              (QStringList{u"2-DEPOSITADO"_s}));
    // Company 3 has no rows at all. The "all" item still appears when asked for, since it does not
    // depend on finding data, and without it the list is empty.
    const app::LookupScope none{3, 5, u"N"_s, u"N"_s};
    EXPECT_EQ(texts(app::ComboCidades(t.db(), none, true)), (QStringList{u"000-TODAS"_s}));
    EXPECT_TRUE(app::CheckComboCidades(t.db(), none, u"C"_s, false, true).isEmpty());
}

TEST(LookupRegisters, FixedLists)
{
    // These lists come from the arguments alone and need no database.
    EXPECT_EQ(texts(app::CheckComboTiposDocumentoPagar()),
              (QStringList{u"00-TODOS"_s, u"CH-CHEQUE"_s, u"NF-NOTA FISCAL"_s, u"PD-PEDIDO"_s}));
    // Each flag decides about one item: four of the seven are true and four items come back. The
    // flags are bare booleans, so a swapped pair would compile without complaint.
    EXPECT_EQ(texts(app::CheckComboStatusPedidoCompra(true, false, true, false, false, true, true)),
              (QStringList{u"TODOS"_s, u"APROVADO"_s, u"FINALIZADO-RECEBIDO/DIVERG."_s,
                           u"EM PROCESSO(EDI)"_s}));
    // The two calls use opposite flags, so together they cover all six items with none appearing
    // in both.
    EXPECT_EQ(texts(app::StatusPedidos(false, false, false, false, true, true)),
              (QStringList{u"FINALIZADOS"_s, u"CANCELADOS"_s}));
    EXPECT_EQ(texts(app::StatusPedidos(true, true, true, true, false, false)),
              (QStringList{u"TODOS"_s, u"ABERTOS"_s, u"SEPARACAO"_s, u"PROCESSO DE SEPARAÇÃO"_s}));
}

// --- Collection portfolios and banks.

namespace {

// Bank and portfolio codes are text of up to three characters. Short codes are therefore padded
// with blanks in the lists and not with zeros.
const QString collectionDdl = uR"(
CREATE TABLE CB_BANCOB (COD_EMP INTEGER NOT NULL, COD_BAN VARCHAR(3) NOT NULL, NOME VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_BAN));
CREATE TABLE CB_CARCOB (COD_EMP INTEGER NOT NULL, COD_BAN VARCHAR(3) NOT NULL,
  COD_CAR VARCHAR(3) NOT NULL, DESCRICAO VARCHAR(40), TIPO_IMPRESSAO VARCHAR(20),
  PRIMARY KEY (COD_EMP, COD_BAN, COD_CAR));
)"_s;

} // namespace

TEST(LookupPortfolios, FilterByPrintType)
{
    TestDatabase t({app::registerAppSchema}, collectionDdl);
    // The first three rows differ in print type within one bank. The other two share the first
    // row's type but belong to another bank or another company, so a filter by type alone would
    // let them in.
    insert(t.db(),
           u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO)"
           " VALUES (?, ?, ?, ?, ?)"_s,
           {{1, u"001"_s, u"1"_s, u"SIMPLES"_s, u"ACBR"_s},
            {1, u"001"_s, u"17"_s, u"REGISTRADA"_s, u"Ry"_s},
            {1, u"001"_s, u"18"_s, u"MANUAL"_s, u"OUTRO"_s},
            {1, u"237"_s, u"9"_s, u"OUTRO BANCO"_s, u"ACBR"_s},
            {2, u"001"_s, u"2"_s, u"OUTRA EMPRESA"_s, u"ACBR"_s}});
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    struct Case {
        const char *name;
        QString type1;
        QString type2;
        QStringList expected;
    };
    // A blank second type counts as not given, and blanks around the first are ignored. If the
    // first type is empty the second does not filter either, so all three portfolios of the bank
    // appear. The codes are filled to three places on the right: "1" becomes "1  -SIMPLES" and
    // "17" becomes "17 -REGISTRADA".
    const Case cases[] = {
        {"FirstOnly", u"ACBR"_s, u" "_s, {u"000-TODAS"_s, u"1  -SIMPLES"_s}},
        {"Both", u" ACBR"_s, u"Ry"_s, {u"000-TODAS"_s, u"1  -SIMPLES"_s, u"17 -REGISTRADA"_s}},
        {"SecondOnlyDoesNotFilter",
         QString(),
         u"ACBR"_s,
         {u"000-TODAS"_s, u"1  -SIMPLES"_s, u"17 -REGISTRADA"_s, u"18 -MANUAL"_s}},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message; otherwise all the cases would fail at the same
        // source line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(app::ComboCarteiras(t.db(), scope, u"001"_s, true, c.type1, c.type2)),
                  c.expected);
    }
}

TEST(LookupPortfolios, CollectionBanksWithPrintablePortfolios)
{
    TestDatabase t({app::registerAppSchema}, collectionDdl);
    // Bank 41 has a code of two characters, which shows the padding: "41 -BANRISUL" beside
    // "001-BRASIL".
    insert(t.db(), u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (?, ?, ?)"_s,
           {{1, u"001"_s, u"BRASIL"_s}, {1, u"41"_s, u"BANRISUL"_s}, {2, u"237"_s, u"OUTRA"_s}});
    insert(
        t.db(),
        u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO)"
        " VALUES (?, ?, ?, ?, ?)"_s,
        {{1, u"001"_s, u"1"_s, u"SIMPLES"_s, u"Ry"_s}, {1, u"41"_s, u"1"_s, u"X"_s, u"OUTRO"_s}});
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    const QStringList banco{u"ACBR"_s, u"Ry"_s};
    // A bank is listed when it has a portfolio with one of the given print types. Bank 001
    // qualifies through "Ry", while the only portfolio of bank 41 has the type "OUTRO".
    EXPECT_EQ(texts(app::ComboBancosCobranca(t.db(), scope, true, banco)),
              (QStringList{u"000-TODAS"_s, u"001-BRASIL"_s}));
    EXPECT_EQ(texts(app::ComboBancosCobranca(t.db(), scope, false, {u"OUTRO"_s})),
              (QStringList{u"41 -BANRISUL"_s}));
    // Without print types both banks appear. They are ordered by name, so BANRISUL precedes BRASIL
    // although 41 is the higher code.
    EXPECT_EQ(texts(app::ComboBancosCobranca(t.db(), scope, false)),
              (QStringList{u"41 -BANRISUL"_s, u"001-BRASIL"_s}));
}

// --- Makers and classes used by the company's products.

namespace {

// Makers, classes and groups are registers of their own, and CE_PRODUTOS points to them by number
// without foreign keys. A register row that no product uses is therefore allowed, and the test
// depends on it.
const QString productsDdl = uR"(
CREATE TABLE CE_PRODUTOS (COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL,
  DESCRICAO VARCHAR(60), FABRICANTE INTEGER, CLASSE INTEGER, GRUPO INTEGER,
  PRIMARY KEY (COD_EMP, COD_PROD));
CREATE TABLE CE_FABRICANTE (COD_EMP INTEGER NOT NULL, COD_FABRIC INTEGER NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_FABRIC));
CREATE TABLE CE_CLASSES (COD_EMP INTEGER NOT NULL, COD_CLASSES INTEGER NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_CLASSES));
CREATE TABLE CE_GRUPOS (COD_EMP INTEGER NOT NULL, COD_GRUPO INTEGER NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_GRUPO));
)"_s;

} // namespace

TEST(LookupProducts, OnlyRegistersTheCompanysProductsUse)
{
    TestDatabase t({app::registerAppSchema}, productsDdl);
    db::Database &db = t.db();
    insert(db, u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, 1, u"NESTLE"_s}, {1, 2, u"SADIA"_s}, {1, 3, u"SEM PRODUTOS"_s}, {2, 2, u"X"_s}});
    insert(db, u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, 4, u"FRIOS"_s}, {1, 5, u"SECOS"_s}});
    insert(db, u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (?, ?, ?)"_s,
           {{1, 6, u"ALIMENTOS"_s}, {1, 8, u"VAZIO"_s}});
    // Product 100 uses maker 1, class 5 and group 6. Product 200 uses maker 2, class 4 and group
    // 8, numbers that exist in company 1 as well, but it belongs to company 2. Matching products
    // by number without the company would bring those three into the lists.
    insert(db,
           u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, CLASSE, GRUPO)"
           " VALUES (?, ?, ?, ?, ?, ?)"_s,
           {{1, 100, u"CAFE"_s, 1, 5, 6}, {2, 200, u"OUTRA EMPRESA"_s, 2, 4, 8}});
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};

    // The plain lists show the code unpadded ("1-NESTLE") beside an "all" item of three digits.
    // The check list pads the same maker to "001".
    EXPECT_EQ(texts(app::ComboFabricantes(db, scope, true)),
              (QStringList{u"000-TODOS"_s, u"1-NESTLE"_s}));
    EXPECT_EQ(texts(app::ComboClasses(db, scope, true)),
              (QStringList{u"000-TODAS"_s, u"5-SECOS"_s}));
    EXPECT_EQ(texts(app::CheckComboFabricantes(db, scope, u"A"_s, true, true)),
              (QStringList{u"000-TODOS"_s, u"001-NESTLE"_s}));
    EXPECT_EQ(texts(app::CheckComboClasses(db, scope, u"C"_s, true, false)),
              (QStringList{u"TODOS"_s, u"SECOS"_s}));
    // The last argument limits the list to groups that have products, so group 8 is missing here
    // and present in the next call, which passes false.
    EXPECT_EQ(texts(app::CheckComboGrupos(db, scope, u"C"_s, true, true, true)),
              (QStringList{u"000-TODAS"_s, u"006-ALIMENTOS"_s}));
    EXPECT_EQ(texts(app::CheckComboGrupos(db, scope, u"C"_s, false, true, false)),
              (QStringList{u"006-ALIMENTOS"_s, u"008-VAZIO"_s}));
    // This plain list shows unused groups as well, unlike the plain lists of makers and classes
    // above.
    EXPECT_EQ(texts(app::ComboGrupos(db, scope, false)),
              (QStringList{u"6-ALIMENTOS"_s, u"8-VAZIO"_s}));
}

// --- Cash holders and cash accounts.

namespace {

// Holders, groups and accounts are all kept per company and branch. Group 1 of branch 1 and group
// 1 of branch 2 are different rows, so joins need the branch too.
const QString cashDdl = uR"(
CREATE TABLE CX_PORTADOR (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL, DESCRICAO VARCHAR(10), PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT));
CREATE TABLE CX_PORTADOR_USUARIO (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL, COD_USER INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT, COD_USER));
CREATE TABLE CX_GRUPO (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,
  COD_GRUPO INTEGER NOT NULL, DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_FIL, COD_GRUPO));
CREATE TABLE CX_CONTAS (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,
  COD_CTA VARCHAR(10) NOT NULL, COD_GRUPO INTEGER, DESCRICAO VARCHAR(40), DEB_CRED CHAR(1),
  PRIMARY KEY (COD_EMP, COD_FIL, COD_CTA));
)"_s;

} // namespace

TEST(LookupCash, HoldersTheUserMayUseInTheBranchesHeSees)
{
    TestDatabase t({app::registerAppSchema}, cashDdl);
    db::Database &db = t.db();
    insert(
        db,
        u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (?, ?, ?, ?)"_s,
        {{1, 1, 1, u"CAIXA"_s}, {1, 2, 2, u"BANCO"_s}, {1, 1, 3, u"COFRE"_s}, {2, 1, 1, u"X"_s}});
    // Holder 3 is granted to nobody, so it must be missing even for the user who sees every
    // branch.
    insert(db,
           u"INSERT INTO CX_PORTADOR_USUARIO (COD_EMP, COD_FIL, COD_PORT, COD_USER)"
           " VALUES (?, ?, ?, ?)"_s,
           {{1, 1, 1, 5}, {1, 2, 2, 5}, {1, 1, 1, 6}, {1, 2, 2, 6}});
    insert(db,
           u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (?, ?, ?, ?)"_s,
           {{1, 1, 1, u"DESPESAS"_s}, {1, 2, 1, u"DESPESAS"_s}});
    // Accounts 10 and 20 are the ones to be listed. Account 11 is a credit ("C"), and account 21
    // names group 9, which has no row in CX_GRUPO.
    insert(db,
           u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
           " VALUES (?, ?, ?, ?, ?, ?)"_s,
           {{1, 1, u"10"_s, 1, u"LUZ"_s, u"D"_s},
            {1, 1, u"11"_s, 1, u"VENDAS"_s, u"C"_s},
            {1, 2, u"20"_s, 1, u"AGUA"_s, u"D"_s},
            {1, 2, u"21"_s, 9, u"SEM GRUPO"_s, u"D"_s}});
    addUser(db, 1, 5, u"S"_s, u"N"_s);
    addUser(db, 1, 6, u"N"_s, u"N"_s);
    // Both users hold the same two grants, so the difference between their lists comes from this
    // branch permission alone.
    letSeeBranches(db, 1, 5, {1});
    const app::LookupScope restricted = app::lookupScope(db, 1, 5);
    const app::LookupScope open = app::lookupScope(db, 1, 6);

    // The list starts with an empty item, so the user can leave the choice blank. Holder 2 is
    // granted to user 5 but lies in branch 2, which he may not see.
    EXPECT_EQ(texts(app::ComboPortadores(db, restricted, 0)),
              (QStringList{QString(), u"001-CAIXA"_s}));
    // Branch 0 means every branch the user sees. The order is by name, so BANCO (2) comes before
    // CAIXA (1).
    EXPECT_EQ(texts(app::ComboPortadores(db, open, 0)),
              (QStringList{QString(), u"002-BANCO"_s, u"001-CAIXA"_s}));
    EXPECT_EQ(texts(app::ComboPortadores(db, open, 2)), (QStringList{QString(), u"002-BANCO"_s}));
    // No grant per user applies to accounts; the branch permission does, which removes account 20
    // for this user.
    EXPECT_EQ(texts(app::ComboContasCaixa(db, restricted, 0)),
              (QStringList{QString(), u"10-LUZ"_s}));
    EXPECT_EQ(texts(app::ComboContasCaixa(db, open, 0)),
              (QStringList{QString(), u"20-AGUA"_s, u"10-LUZ"_s}));
}

// --- Users of orders.

namespace {

// The order carries the user who entered it and the one who cancelled it, each with a date of its
// own. The lists below read one pair or the other.
const QString ordersDdl = uR"(
CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, COD_DIV INTEGER,
  SITUACAO CHAR(1), USUARIO VARCHAR(20), USUARIO_CANCEL VARCHAR(20), DATA TIMESTAMP,
  DATA_HORA_CANCEL TIMESTAMP, AUTORIZACAO VARCHAR(20), NUMVENPDV VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_PED));
)"_s;

// The two trailing values default to NULL, so a test names them only when its list depends on
// them. An order that was not cancelled is given an invalid QDateTime.
void addOrder(db::Database &db, int company, int order, int branch, const QString &situation,
              const QVariant &user, const QVariant &cancelledBy, const QDateTime &date,
              const QDateTime &cancelled, const QVariant &authorisation = QVariant(),
              const QVariant &pdv = QVariant())
{
    db.exec(
        u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, USUARIO, USUARIO_CANCEL,"
        " DATA, DATA_HORA_CANCEL, AUTORIZACAO, NUMVENPDV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {company, order, branch, situation, user, cancelledBy, date, cancelled, authorisation,
         pdv});
}

// The day comes before the month and the year is fixed: at(31, 3, 23, 59) is one minute before
// midnight on 31 March 2024.
QDateTime at(int day, int month, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute));
}

} // namespace

TEST(LookupOrderUsers, CancellationsFromTheFirstToTheWholeLastDay)
{
    TestDatabase t({app::registerAppSchema}, ordersDdl);
    db::Database &db = t.db();
    // The first three orders sit on the edges of March: 23:59 on the 31st and 00:00 on the 1st are
    // inside, 00:00 on 1 April is outside. The fourth has no canceller. The rest differ from a
    // match in just one thing each: branch, situation or company.
    addOrder(db, 1, 1, 1, u"C"_s, u"ANA"_s, u"PAULO"_s, at(1, 3), at(31, 3, 23, 59));
    addOrder(db, 1, 2, 1, u"C"_s, u"ANA"_s, u"BRUNA"_s, at(1, 3), at(1, 3, 0, 0));
    addOrder(db, 1, 3, 1, u"C"_s, u"ANA"_s, u"FORA"_s, at(1, 3), at(1, 4, 0, 0));
    addOrder(db, 1, 4, 1, u"C"_s, u"ANA"_s, QVariant(), at(1, 3), at(15, 3, 10, 0));
    addOrder(db, 1, 5, 2, u"C"_s, u"ANA"_s, u"OUTRA FILIAL"_s, at(1, 3), at(15, 3, 10, 0));
    addOrder(db, 1, 6, 1, u"F"_s, u"ANA"_s, u"NAO CANCELADO"_s, at(1, 3), at(15, 3, 10, 0));
    addOrder(db, 2, 7, 1, u"C"_s, u"ANA"_s, u"OUTRA EMPRESA"_s, at(1, 3), at(15, 3, 10, 0));
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};

    // A missing canceller is shown as "NÃO DEFINIDO" directly after the "all" item, not sorted
    // among the names. The date texts name whole days, so the last day counts up to midnight.
    EXPECT_EQ(
        texts(app::ComboUsuariosCancelamento(db, scope, 1, true, u"2024-03-01"_s, u"2024-03-31"_s)),
        (QStringList{u"TODOS"_s, u"NÃO DEFINIDO"_s, u"BRUNA"_s, u"PAULO"_s}));
    // First and last day are equal, which still covers the whole of 15 March, so the two
    // cancellations at 10:00 are found. Branch 0 means any branch and lets in the order of branch
    // 2.
    EXPECT_EQ(texts(app::ComboUsuariosCancelamento(db, scope, 0, false, u"2024-03-15"_s,
                                                   u"2024-03-15"_s)),
              (QStringList{u"NÃO DEFINIDO"_s, u"OUTRA FILIAL"_s}));
    // 30 February does not exist. It must raise an error, because a silently dropped date would
    // return the users of some other period.
    EXPECT_THROW(
        app::ComboUsuariosCancelamento(db, scope, 0, true, u"2024-02-30"_s, u"2024-03-15"_s),
        ConversionError);
}

TEST(LookupOrderUsers, FinishedOrdersNotAuthorisedWithoutSalesManager)
{
    TestDatabase t({app::registerAppSchema}, ordersDdl);
    db::Database &db = t.db();
    // This order has no authorisation at all and must still be found. In SQL a bare comparison
    // with NULL is not true, so a simple "differs from" condition would lose it.
    addOrder(db, 1, 1, 1, u"F"_s, u"ANA"_s, QVariant(), at(31, 3, 18, 0), QDateTime());
    // SEMGERVDA is the authorisation value that keeps an order out of the list, while "OK" on the
    // next order does not.
    addOrder(db, 1, 2, 1, u"F"_s, u"BIA"_s, QVariant(), at(10, 3), QDateTime(), u"SEMGERVDA"_s);
    addOrder(db, 1, 3, 1, u"F"_s, QVariant(), QVariant(), at(10, 3), QDateTime(), u"OK"_s);
    addOrder(db, 1, 4, 1, u"A"_s, u"ABERTO"_s, QVariant(), at(10, 3), QDateTime());
    addOrder(db, 1, 5, 1, u"F"_s, u"ABRIL"_s, QVariant(), at(1, 4), QDateTime());
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    // Of five orders two remain: ANA's and the one without a user, shown as "NÃO DEFINIDO". BIA
    // falls to her authorisation, ABERTO to the situation and ABRIL to the date, 1 April at 00:00.
    EXPECT_EQ(
        texts(app::ComboUsuariosPedidos(db, scope, 0, true, u"2024-03-01"_s, u"2024-03-31"_s)),
        (QStringList{u"TODOS"_s, u"NÃO DEFINIDO"_s, u"ANA"_s}));
}

TEST(LookupOrderUsers, PointOfSaleSituationsAreBoundOneByOne)
{
    TestDatabase t({app::registerAppSchema}, ordersDdl);
    db::Database &db = t.db();
    addOrder(db, 1, 1, 1, u"F"_s, u"ANA"_s, QVariant(), at(1, 3), QDateTime(), QVariant(), u"77"_s);
    addOrder(db, 1, 2, 1, u"A"_s, u"BIA"_s, QVariant(), at(1, 3), QDateTime(), QVariant(), u"78"_s);
    addOrder(db, 1, 3, 1, u"C"_s, u"CAIO"_s, QVariant(), at(1, 3), QDateTime(), QVariant(),
             u"79"_s);
    // An empty NUMVENPDV marks an order that did not come from the point of sale, so this user
    // must stay out although his situation F is asked for.
    addOrder(db, 1, 4, 1, u"F"_s, u"SEM PDV"_s, QVariant(), at(1, 3), QDateTime(), QVariant(),
             u""_s);
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    // The situations arrive as one quoted, comma-separated text. F and A are taken from it, so
    // CAIO, whose order is in C, is not listed.
    EXPECT_EQ(texts(app::ComboUsuariosPDV(db, scope, true, u"'F','A'"_s)),
              (QStringList{u"TODOS"_s, u"ANA"_s, u"BIA"_s}));
    // A situation text cannot widen the condition: it is one more value.
    EXPECT_EQ(texts(app::ComboUsuariosPDV(db, scope, false, u"'F') OR ('1'='1"_s)), QStringList());
    // With no situation given nothing matches, so the list holds the "all" item alone. An empty
    // text does not mean every situation.
    EXPECT_EQ(texts(app::ComboUsuariosPDV(db, scope, true, QString())), (QStringList{u"TODOS"_s}));
}

// --- Movement types.

namespace {

// Apart from the name, the kind and the key, every column is a one-letter flag, and the filter
// tests below combine these flags.
const QString movementDdl = uR"(
CREATE TABLE VD_TIPOMOVTO (COD_EMP INTEGER NOT NULL, COD_TIPO_OP INTEGER NOT NULL,
  APELIDO VARCHAR(40), TIPO CHAR(1), ATIVO CHAR(1), HAB_VENDA CHAR(1), HAB_ESTOQUE CHAR(1),
  HAB_FINANCEIRO CHAR(1), DEVOLUCAO CHAR(1), DESCONTO CHAR(1), EXIGE_LIB_FAT CHAR(1),
  PRIMARY KEY (COD_EMP, COD_TIPO_OP));
)"_s;

// The values follow the column list in the SQL, and eight one-letter values in a row are easy to
// shift by one. Type 1234 is inactive and has four digits, which the filter and the item form
// tests both use.
void seedMovementTypes(db::Database &db)
{
    insert(
        db,
        u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
        " HAB_ESTOQUE, HAB_FINANCEIRO, DEVOLUCAO, DESCONTO, EXIGE_LIB_FAT)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {{1, 1, u"VENDA"_s, u"S"_s, u"S"_s, u"S"_s, u"S"_s, u"S"_s, u"N"_s, u"N"_s, u"N"_s},
         {1, 2, u"BONIFICACAO"_s, u"S"_s, u"S"_s, u"N"_s, u"S"_s, u"N"_s, u"N"_s, u"N"_s, u"S"_s},
         {1, 3, u"DEVOLUCAO"_s, u"E"_s, u"S"_s, u"N"_s, u"S"_s, u"S"_s, u"S"_s, u"N"_s, u"N"_s},
         {1, 1234, u"ANTIGO"_s, u"S"_s, u"N"_s, u"S"_s, u"N"_s, u"N"_s, u"N"_s, u"S"_s, u"N"_s},
         {2, 9, u"OUTRA EMPRESA"_s, u"S"_s, u"S"_s, u"N"_s, u"S"_s, u"S"_s, u"N"_s, u"N"_s,
          u"N"_s}});
}

// Sets one condition and leaves the other fields at their defaults, which filter nothing.
app::TiposMovimentoFiltro salesFilter(const QString &habVenda)
{
    app::TiposMovimentoFiltro filter;
    filter.habVenda = habVenda;
    return filter;
}

} // namespace

TEST(LookupMovementTypes, ConditionsFromTheFilters)
{
    TestDatabase t({app::registerAppSchema}, movementDdl);
    seedMovementTypes(t.db());
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    struct Case {
        const char *name;
        app::TiposMovimentoFiltro filter;
        QList<int> codes;
    };
    // The longer filters are filled by position, so a new field anywhere but at the end of
    // TiposMovimentoFiltro would shift their meaning. A condition applies only for an exact known
    // letter: "s", "?", a blank and "SN" are ignored, and so is the kind "X", giving all four
    // types. In SalesEmptyOthersSet type 3 falls to its kind and 1234 to being inactive.
    const Case cases[] = {
        {"NoFilter", {}, {1, 2, 3, 1234}},
        {"SalesN", salesFilter(u"N"_s), {2, 3}},
        {"SalesS", salesFilter(u"S"_s), {1, 1234}},
        {"SalesEmptyOthersSet",
         {u"S"_s, u"S"_s, QString(), u"S"_s, QString(), u"N"_s, u"N"_s, QString()},
         {1, 2}},
        {"Entries", {u"E"_s, {}, {}, {}, {}, {}, {}, {}}, {3}},
        {"OtherKindAndValuesIgnored",
         {u"X"_s, u"s"_s, u"?"_s, u" "_s, u"SN"_s, {}, {}, {}},
         {1, 2, 3, 1234}},
        {"InvoicingRelease", {{}, {}, {}, {}, {}, {}, {}, u"S"_s}, {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> codes;
        for (const app::LookupItem &item :
             app::CheckComboTiposMovimento(t.db(), scope, c.filter, false, true))
            codes << item.code.toInt();
        // The codes are sorted because this test is about which types match. The order of the list
        // is not checked here.
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(LookupMovementTypes, ItemForms)
{
    TestDatabase t({app::registerAppSchema}, movementDdl);
    seedMovementTypes(t.db());
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    app::TiposMovimentoFiltro active;
    active.ativo = u"S"_s;
    active.tipo = u"S"_s;
    // Only the first item is compared, which pins down the "all" item without depending on the
    // order of the types.
    EXPECT_EQ(texts(app::ComboTiposMovimento(t.db(), scope, active, true, true)).mid(0, 1),
              (QStringList{u"000-TODOS"_s}));
    // The plain list gives the code exactly three places: 1 is padded to "001" and 1234 is cut to
    // "123". The check list neither pads nor cuts, so there the same type reads "1234-ANTIGO".
    QStringList combo = texts(app::ComboTiposMovimento(t.db(), scope, {}, false, true));
    QStringList check = texts(app::CheckComboTiposMovimento(t.db(), scope, {}, true, true));
    QStringList plain = texts(app::CheckComboTiposMovimento(t.db(), scope, {}, true, false));
    // Sorting the texts frees the comparison from the list's own order. In the check list
    // "1-VENDA" comes before "1234-ANTIGO" because a hyphen sorts before a digit.
    combo.sort();
    check.sort();
    plain.sort();
    EXPECT_EQ(combo, (QStringList{u"001-VENDA"_s, u"002-BONIFICACAO"_s, u"003-DEVOLUCAO"_s,
                                  u"123-ANTIGO"_s}));
    EXPECT_EQ(check, (QStringList{u"000-TODOS"_s, u"1-VENDA"_s, u"1234-ANTIGO"_s,
                                  u"2-BONIFICACAO"_s, u"3-DEVOLUCAO"_s}));
    EXPECT_EQ(plain,
              (QStringList{u"ANTIGO"_s, u"BONIFICACAO"_s, u"DEVOLUCAO"_s, u"TODOS"_s, u"VENDA"_s}));
}

TEST(FiltraTiposMovimento, OpensTheDatasetWithEveryColumn)
{
    TestDatabase t({app::registerAppSchema}, movementDdl);
    seedMovementTypes(t.db());
    db::Dataset dataset(t.db());
    // The function opens the dataset it is given, so the caller keeps ownership and reads the rows
    // from it afterwards.
    app::FiltraTiposMovimento(dataset, {1, 5, u"N"_s, u"N"_s}, salesFilter(u"N"_s));
    ASSERT_TRUE(dataset.Active());
    EXPECT_EQ(dataset.RecordCount(), 2);
    // EXIGE_LIB_FAT takes no part in this filter. Finding it shows that the dataset carries the
    // columns of the table and not just those of the condition.
    EXPECT_NE(dataset.FindField(u"EXIGE_LIB_FAT"_s), nullptr);
    QList<int> codes;
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        codes << dataset.FieldByName(u"COD_TIPO_OP"_s).AsInteger();
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{2, 3}));

    // Filtering again replaces the rows.
    app::FiltraTiposMovimento(dataset, {1, 5, u"N"_s, u"N"_s},
                              {u"E"_s, {}, {}, {}, {}, {}, {}, {}});
    // Kind "E" matches type 3 alone. A count of 3 would mean that the new rows had been added to
    // the two earlier ones.
    EXPECT_EQ(dataset.RecordCount(), 1);
}

// --- The other registers, each read through its own columns.

namespace {

// The registers do not agree on names: CP_CUSTOS calls its company column COD_EMPR and TREDES
// calls its code CODIGO, so a query copied from another list would fail here. Most rows below are
// inserted without a column list, so changing the number or order of columns means changing those
// rows too.
const QString otherRegistersDdl = uR"(
CREATE TABLE TS_CONTACORRENTE (COD_EMP INTEGER NOT NULL, COD_CC INTEGER NOT NULL, COD_FIL INTEGER,
  COD_BAN VARCHAR(3), AGENCIA VARCHAR(20), CONTACORRENTE VARCHAR(25), PRIMARY KEY (COD_EMP, COD_CC));
CREATE TABLE CE_SETORESTOQUE (COD_EMP INTEGER NOT NULL, COD_SET INTEGER NOT NULL,
  DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_SET));
CREATE TABLE LG_MOTORISTA (COD_EMP INTEGER NOT NULL, COD_MOT INTEGER NOT NULL, NOME VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_MOT));
CREATE TABLE LG_FUNCIONARIO_SEPARACAO (COD_EMP INTEGER NOT NULL, COD_FUNC INTEGER NOT NULL,
  NOME VARCHAR(40), ATIVO VARCHAR(1), PRIMARY KEY (COD_EMP, COD_FUNC));
CREATE TABLE CE_CLASSE_SIF (COD_EMP INTEGER NOT NULL, COD_CLASSE_SIF INTEGER NOT NULL,
  DESCRICAO VARCHAR(40), ATIVO CHAR(1), PRIMARY KEY (COD_EMP, COD_CLASSE_SIF));
CREATE TABLE TATIVIDADES (COD_EMP INTEGER NOT NULL, COD_ATIV INTEGER NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_ATIV));
CREATE TABLE PV_CAIXAS (COD_EMP INTEGER NOT NULL, COD_CAIXA INTEGER NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_CAIXA));
CREATE TABLE TREDES (COD_EMP INTEGER NOT NULL, CODIGO INTEGER NOT NULL, DESCRICAO VARCHAR(100),
  PRIMARY KEY (COD_EMP, CODIGO));
CREATE TABLE CC_DEPTOS (COD_EMP INTEGER NOT NULL, ID_DEPTO INTEGER NOT NULL, COD_DIV INTEGER,
  DESCRICAO VARCHAR(50), PRIMARY KEY (COD_EMP, ID_DEPTO));
CREATE TABLE CC_SECAO (COD_EMP INTEGER NOT NULL, ID_SECAO INTEGER NOT NULL, COD_DIV INTEGER,
  ID_DEPTO INTEGER, DESCRICAO VARCHAR(50), PRIMARY KEY (COD_EMP, ID_SECAO));
CREATE TABLE CC_LOCAL (COD_EMP INTEGER NOT NULL, ID_LOCAL INTEGER NOT NULL, COD_DIV INTEGER,
  ID_DEPTO INTEGER, ID_SECAO INTEGER, DESCRICAO VARCHAR(50), PRIMARY KEY (COD_EMP, ID_LOCAL));
CREATE TABLE CC_SUBCATEGORIA (COD_EMP INTEGER NOT NULL, ID_SUBCATEGORIA INTEGER NOT NULL,
  COD_DIV INTEGER, ID_DEPTO INTEGER, ID_SECAO INTEGER, ID_LOCAL INTEGER, DESCRICAO VARCHAR(50),
  PRIMARY KEY (COD_EMP, ID_SUBCATEGORIA));
CREATE TABLE NF_DADOS_CONTABILISTA (COD_EMP INTEGER NOT NULL, CRC VARCHAR(15) NOT NULL,
  NOME VARCHAR(50), PRIMARY KEY (COD_EMP, CRC));
CREATE TABLE CP_CUSTOS (COD_EMPR INTEGER NOT NULL, COD_CUSTOS INTEGER NOT NULL,
  DESCRICAO VARCHAR(250), PRIMARY KEY (COD_EMPR, COD_CUSTOS));
CREATE TABLE VD_CLASSCLI (COD_EMP INTEGER NOT NULL, COD_CLASS VARCHAR(3) NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_CLASS));
CREATE TABLE CE_LOCAL (COD_EMP INTEGER NOT NULL, COD_LOCAL INTEGER NOT NULL, DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_EMP, COD_LOCAL));
CREATE TABLE CC_COMPRADOR (COD_EMP INTEGER NOT NULL, COD_COMPRADOR INTEGER NOT NULL,
  NOME VARCHAR(50), ATIVO CHAR(1), PRIMARY KEY (COD_EMP, COD_COMPRADOR));
CREATE TABLE VD_MOTIVONVENDA (COD_EMP INTEGER NOT NULL, COD_MOT INTEGER NOT NULL,
  DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_MOT));
CREATE TABLE CP_CONTASDESP (COD_EMP INTEGER NOT NULL, COD_CONTA INTEGER NOT NULL,
  DESCRICAO VARCHAR(30), PRIMARY KEY (COD_EMP, COD_CONTA));
CREATE TABLE LG_OCORRENCIAROMANEIO (COD_EMP INTEGER NOT NULL, COD_ORM INTEGER NOT NULL,
  DESCRICAO VARCHAR(40), ATIVO CHAR(1), FLAGPEDVENDA CHAR(1), PRIMARY KEY (COD_EMP, COD_ORM));
CREATE TABLE CE_PRODUTOS (COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL,
  DESCRICAO VARCHAR(60), FABRICANTE INTEGER, PRIMARY KEY (COD_EMP, COD_PROD));
)"_s;

// Each register holds one row of company 1 that the list shows, one it filters out where the
// list has a condition, and one row of company 2 that it never shows.
const char *otherRegistersRows[] = {
    "INSERT INTO TS_CONTACORRENTE VALUES (1, 1, 3, '001', '1234-5', '99887-1')",
    "INSERT INTO TS_CONTACORRENTE VALUES (1, 2, 4, '237', '1', '2')",
    "INSERT INTO TS_CONTACORRENTE VALUES (2, 1, 3, '341', '1', '2')",
    "INSERT INTO CE_SETORESTOQUE VALUES (1, 4, 'DEPOSITO')",
    "INSERT INTO CE_SETORESTOQUE VALUES (2, 5, 'OUTRA')",
    "INSERT INTO LG_MOTORISTA VALUES (1, 8, 'JOSE')",
    "INSERT INTO LG_MOTORISTA VALUES (2, 9, 'OUTRA')",
    "INSERT INTO LG_FUNCIONARIO_SEPARACAO VALUES (1, 2, 'ANA', 'S')",
    "INSERT INTO LG_FUNCIONARIO_SEPARACAO VALUES (1, 3, 'INATIVO', 'N')",
    "INSERT INTO LG_FUNCIONARIO_SEPARACAO VALUES (2, 4, 'OUTRA', 'S')",
    "INSERT INTO CE_CLASSE_SIF VALUES (1, 1, 'BOVINOS', 'S')",
    "INSERT INTO CE_CLASSE_SIF VALUES (1, 2, 'INATIVA', 'N')",
    "INSERT INTO CE_CLASSE_SIF VALUES (2, 3, 'OUTRA', 'S')",
    "INSERT INTO TATIVIDADES VALUES (1, 6, 'VAREJO')",
    "INSERT INTO TATIVIDADES VALUES (2, 7, 'OUTRA')",
    "INSERT INTO PV_CAIXAS VALUES (1, 1, 'CAIXA 1')",
    "INSERT INTO PV_CAIXAS VALUES (2, 2, 'OUTRA')",
    "INSERT INTO TREDES (COD_EMP, CODIGO, DESCRICAO) VALUES (1, 3, 'REDE BOA')",
    "INSERT INTO TREDES (COD_EMP, CODIGO, DESCRICAO) VALUES (2, 4, 'OUTRA')",
    "INSERT INTO CC_DEPTOS VALUES (1, 1, 1, 'BAZAR')",
    "INSERT INTO CC_DEPTOS VALUES (1, 2, 2, 'OUTRA FILIAL')",
    "INSERT INTO CC_DEPTOS VALUES (2, 3, 1, 'OUTRA')",
    "INSERT INTO CC_SECAO VALUES (1, 5, 1, 1, 'PANELAS')",
    "INSERT INTO CC_SECAO VALUES (1, 6, 1, 2, 'OUTRO DEPTO')",
    "INSERT INTO CC_SECAO VALUES (2, 7, 1, 1, 'OUTRA')",
    "INSERT INTO CC_LOCAL VALUES (1, 9, 1, 1, 5, 'CORREDOR A')",
    "INSERT INTO CC_LOCAL VALUES (1, 10, 1, 1, 6, 'OUTRA SECAO')",
    "INSERT INTO CC_LOCAL VALUES (2, 11, 1, 1, 5, 'OUTRA')",
    "INSERT INTO CC_SUBCATEGORIA VALUES (1, 12, 1, 1, 5, 9, 'INOX')",
    "INSERT INTO CC_SUBCATEGORIA VALUES (1, 13, 1, 1, 5, 10, 'OUTRO LOCAL')",
    "INSERT INTO CC_SUBCATEGORIA VALUES (2, 14, 1, 1, 5, 9, 'OUTRA')",
    "INSERT INTO NF_DADOS_CONTABILISTA VALUES (1, 'SP-123', 'CONTADOR')",
    "INSERT INTO NF_DADOS_CONTABILISTA VALUES (2, 'SP-999', 'OUTRA')",
    "INSERT INTO CP_CUSTOS VALUES (1, 3, 'ADMINISTRATIVO')",
    "INSERT INTO CP_CUSTOS VALUES (2, 4, 'OUTRA')",
    "INSERT INTO VD_CLASSCLI VALUES (1, 'A ', 'OURO')",
    "INSERT INTO VD_CLASSCLI VALUES (2, 'B', 'OUTRA')",
    "INSERT INTO CE_LOCAL VALUES (1, 2, 'PRATELEIRA')",
    "INSERT INTO CE_LOCAL VALUES (2, 3, 'OUTRA')",
    "INSERT INTO CC_COMPRADOR VALUES (1, 5, 'CARLOS', 'S')",
    "INSERT INTO CC_COMPRADOR VALUES (1, 6, 'INATIVO', 'N')",
    "INSERT INTO CC_COMPRADOR VALUES (2, 7, 'OUTRA', 'S')",
    "INSERT INTO VD_MOTIVONVENDA VALUES (1, 1, 'FECHADO')",
    "INSERT INTO VD_MOTIVONVENDA VALUES (2, 2, 'OUTRA')",
    "INSERT INTO CP_CONTASDESP VALUES (1, 7, 'LUZ, AGUA-ESGOTO')",
    "INSERT INTO CP_CONTASDESP VALUES (2, 8, 'OUTRA')",
    "INSERT INTO LG_OCORRENCIAROMANEIO VALUES (1, 1, 'ENTREGUE', 'S', 'N')",
    "INSERT INTO LG_OCORRENCIAROMANEIO VALUES (1, 2, 'DEVOLVIDO', 'N', 'S')",
    "INSERT INTO LG_OCORRENCIAROMANEIO VALUES (2, 3, 'OUTRA', 'S', 'N')",
    "INSERT INTO CE_PRODUTOS VALUES (1, 42, 'CAFE', 3)",
    "INSERT INTO CE_PRODUTOS VALUES (1, 43, 'OUTRO FABRICANTE', 4)",
    "INSERT INTO CE_PRODUTOS VALUES (2, 44, 'OUTRA', 3)",
};

// Stand-in for the product display code function of the stock area: six digits.
void registerProductCodeStandIn()
{
    // Tests may call this more than once in a process, but the function is registered for the
    // whole process, so the flag lets the registration run a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        db::ServerFunction function;
        function.name = u"fn_codigo_produto"_s;
        function.argumentCount = 2;
        // The second argument is the product number and the first, the company, is not used:
        // product 42 gives "000042". The PostgreSQL definition below pads the same way for such
        // numbers.
        function.sqliteBody = [](const QVariantList &args) -> QVariant {
            return u"%1"_s.arg(args.value(1).toLongLong(), 6, 10, QLatin1Char('0'));
        };
        function.postgresDefinition =
            u"CREATE OR REPLACE FUNCTION fn_codigo_produto(empresa INTEGER, produto INTEGER)"
            " RETURNS TEXT AS $$ SELECT lpad(produto::text, 6, '0') $$ LANGUAGE SQL IMMUTABLE"_s;
        db::registerServerFunction(function);
    });
}

// Pairs a list function with the texts it must give. The lambdas bring functions with different
// extra arguments to one signature, so a single loop can run them all.
struct ListCase {
    const char *name;
    std::function<app::LookupItems(db::Database &, const app::LookupScope &)> read;
    QStringList expected;
};

} // namespace

TEST(LookupRegisters, EveryOtherListReadsItsRegister)
{
    // Done before the database is opened, because SQLite functions belong to a connection and have
    // to be known when it is set up. Only the ProdutosFabricante case needs it.
    registerProductCodeStandIn();
    TestDatabase t({app::registerAppSchema}, otherRegistersDdl);
    // All the rows go in before any list is read, so each case also runs with every other register
    // filled.
    for (const char *row : otherRegistersRows)
        t.db().exec(QString::fromLatin1(row));
    const app::LookupScope scope{1, 5, u"N"_s, u"N"_s};
    using DB = db::Database;
    using S = app::LookupScope;

    // The arguments after the scope choose the row. Account 2 is left out because it lies in
    // branch 4 and not 3, and section 6 because it belongs to department 2. Passing 0 for branch
    // and department lifts those conditions, so both sections appear, ordered by name: OUTRO DEPTO
    // (6) before PANELAS (5). An account's text joins its code, agency and number:
    // "001-1234-5-99887-1".
    const ListCase cases[] = {
        {"ContasCorrentes",
         [](DB &db, const S &s) { return app::ComboContasCorrentes(db, s, true, 3); },
         {u"000-TODAS"_s, u"001-1234-5-99887-1"_s}},
        {"SetoresEstoque",
         [](DB &db, const S &s) { return app::ComboSetoresEstoque(db, s, true); },
         {u"000-TODOS"_s, u"4-DEPOSITO"_s}},
        {"Motoristas",
         [](DB &db, const S &s) { return app::ComboMotoristas(db, s, true); },
         {u"000-TODOS"_s, u"008-JOSE"_s}},
        {"FuncionariosSeparacao",
         [](DB &db, const S &s) { return app::ComboFuncionariosSeparacao(db, s, true); },
         {u"000-TODOS"_s, u"002-ANA"_s}},
        {"ClassesSIF",
         [](DB &db, const S &s) { return app::ComboClassesSIF(db, s, true); },
         {u"000-TODAS"_s, u"001-BOVINOS"_s}},
        {"Atividades",
         [](DB &db, const S &s) { return app::ComboAtividades(db, s, true); },
         {u"000-TODAS"_s, u"006-VAREJO"_s}},
        {"Caixas",
         [](DB &db, const S &s) { return app::ComboCaixas(db, s, true); },
         {u"000-TODOS"_s, u"001-CAIXA 1"_s}},
        {"Redes",
         [](DB &db, const S &s) { return app::ComboRedes(db, s, true); },
         {u"000-TODAS"_s, u"003-REDE BOA"_s}},
        {"Departamentos",
         [](DB &db, const S &s) { return app::ComboDepartamentos(db, s, 1, true); },
         {u"000-TODOS"_s, u"001-BAZAR"_s}},
        {"Secoes",
         [](DB &db, const S &s) { return app::ComboSecoes(db, s, 1, 1, true); },
         {u"000-TODAS"_s, u"005-PANELAS"_s}},
        {"SecoesOfAnyDepartment",
         [](DB &db, const S &s) { return app::ComboSecoes(db, s, 0, 0, false); },
         {u"006-OUTRO DEPTO"_s, u"005-PANELAS"_s}},
        {"Locais",
         [](DB &db, const S &s) { return app::ComboLocais(db, s, 1, 1, 5, true); },
         {u"000-TODAS"_s, u"009-CORREDOR A"_s}},
        {"Subcategorias",
         [](DB &db, const S &s) { return app::ComboSubcategorias(db, s, 1, 1, 5, 9, true); },
         {u"000-TODAS"_s, u"012-INOX"_s}},
        {"Contabilistas",
         [](DB &db, const S &s) { return app::ComboContabilistas(db, s); },
         {u"CONTADOR"_s}},
        {"CentrosCusto",
         [](DB &db, const S &s) { return app::CheckComboCentrosCusto(db, s, u"C"_s, true, true); },
         {u"000-TODOS"_s, u"003-ADMINISTRATIVO"_s}},
        {"ClassesCliente",
         [](DB &db, const S &s) {
             // The class code is stored as 'A ' with a blank, which is trimmed before the hyphen
             // is added: "A-OURO".
             return app::CheckComboClassesCliente(db, s, u"A"_s, true, true);
         },
         {u"000-TODAS"_s, u"A-OURO"_s}},
        {"SetoresEstoqueCheck",
         [](DB &db, const S &s) {
             // With the code left out the text is the bare description. The plain list of the same
             // register, tested above, shows "4-DEPOSITO".
             return app::CheckComboSetoresEstoque(db, s, u"C"_s, true, false);
         },
         {u"TODOS"_s, u"DEPOSITO"_s}},
        {"LocaisEstoque",
         [](DB &db, const S &s) { return app::CheckComboLocaisEstoque(db, s, u"C"_s, true, true); },
         {u"000-TODOS"_s, u"002-PRATELEIRA"_s}},
        {"Compradores",
         [](DB &db, const S &s) { return app::CheckComboCompradores(db, s, u"A"_s, true, true); },
         {u"000-TODOS"_s, u"005-CARLOS"_s}},
        {"MotivosNaoVenda",
         [](DB &db, const S &s) {
             return app::CheckComboMotivosNaoVenda(db, s, u"C"_s, true, true);
         },
         {u"000-TODOS"_s, u"001-FECHADO"_s}},
        {"ContasDespesa",
         [](DB &db, const S &s) { return app::CheckComboContasDespesa(db, s, u"A"_s, true, true); },
         {u"000-TODAS"_s, u"007-LUZ AGUAESGOTO"_s}},
        {"OcorrenciasRomaneioActive",
         [](DB &db, const S &s) {
             // The flag " S" has a leading blank and still selects the active row, so it is
             // trimmed here. The empty text after it sets no condition on FLAGPEDVENDA.
             return app::CheckComboOcorrenciasRomaneio(db, s, u" S"_s, QString(), true, true);
         },
         {u"000-TODOS"_s, u"1-ENTREGUE"_s}},
        {"OcorrenciasRomaneioOrderRequest",
         [](DB &db, const S &s) {
             // Here the first flag is empty and the second is set. DEVOLVIDO is inactive and is
             // listed all the same, so the two conditions work independently.
             return app::CheckComboOcorrenciasRomaneio(db, s, QString(), u"S"_s, true, false);
         },
         {u"TODOS"_s, u"DEVOLVIDO"_s}},
        {"ProdutosFabricante",
         [](DB &db, const S &s) {
             // Maker 3 selects product 42; product 43 has maker 4, and product 44 has maker 3 but
             // belongs to company 2. The six-digit code "000042" comes from the server function
             // registered at the start.
             return app::CheckComboProdutosFabricante(db, s, 3, u"C"_s, true, true);
         },
         {u"000-TODOS"_s, u"000042-CAFE"_s}},
    };
    for (const ListCase &c : cases) {
        // Adds the case name to a failure, and EXPECT lets the loop go on, so one run reports
        // every list that is wrong.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(c.read(t.db(), scope)), c.expected);
    }
}
