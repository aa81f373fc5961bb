#include "framework/app/address_lookups.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/schema.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

// The lookups only read, so each table of cases runs on one database.

namespace {

void insert(db::Database &db, const QString &sql, const QList<QVariantList> &rows)
{
    for (const QVariantList &row : rows)
        db.exec(sql, row);
}

} // namespace

// --- Greeting by the server's clock.

TEST(RetornaSaudacao, FollowsTheServersTimeOfDay)
{
    const QList<std::pair<QTime, QString>> cases{
        {QTime(0, 0), u"Boa noite Maria Souza"_s},
        {QTime(3, 59, 59, 999), u"Boa noite Maria Souza"_s},
        {QTime(4, 0), u"Bom dia Maria Souza"_s},
        {QTime(11, 59, 59), u"Bom dia Maria Souza"_s},
        {QTime(11, 59, 59, 900), u"Bom dia Maria Souza"_s},
        {QTime(12, 0), u"Boa tarde Maria Souza"_s},
        {QTime(17, 59, 59), u"Boa tarde Maria Souza"_s},
        {QTime(18, 0), u"Boa noite Maria Souza"_s},
        {QTime(23, 59, 59), u"Boa noite Maria Souza"_s},
    };
    TestDatabase t;
    for (const auto &[time, greeting] : cases) {
        SCOPED_TRACE(time.toString(u"HH:mm:ss.zzz"_s).toStdString());
        t.db().setFixedClock(QDateTime(QDate(2024, 5, 10), time));
        EXPECT_EQ(app::RetornaSaudacao(u"  Maria Souza "_s, t.db()), greeting);
    }
}

TEST(RetornaSaudacao, ReadsTheRealServerClock)
{
    TestDatabase t;
    const QString greeting = app::RetornaSaudacao(u"Ana"_s, t.db());
    EXPECT_TRUE(greeting == u"Bom dia Ana"_s || greeting == u"Boa tarde Ana"_s ||
                greeting == u"Boa noite Ana"_s)
        << greeting.toStdString();
}

// --- The customer's e-mail addresses.

namespace {

const QString customersDdl = uR"(
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  NOME_FANTASIA VARCHAR(30),
  EMAIL VARCHAR(80),
  VENDEDOR INTEGER,
  PRIMARY KEY (COD_EMP, COD_CLI)
))"_s;

const QString contactsDdl = uR"(;
CREATE TABLE TCLIENTES_CONTATOS_ADICIONAIS (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_CONTATO INTEGER NOT NULL,
  NOME VARCHAR(50),
  EMAIL VARCHAR(100),
  COMERCIAL CHAR(1),
  FINANCEIRO CHAR(1),
  FISCAL CHAR(1),
  PRIMARY KEY (COD_EMP, COD_CLI, COD_CONTATO)
))"_s;

// Customer 100 of company 1 has one contact per kind of mail, one with two kinds, one with
// none, one repeating the customer's own address and one blank; customer 200 has no address
// of its own. Company 2 holds a customer of the same code.
void addCustomersAndContacts(db::Database &db)
{
    insert(db, u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, EMAIL) VALUES (?, ?, ?)"_s,
           {{1, 100, u" compras@cliente.com.br "_s},
            {1, 200, u"   "_s},
            {2, 100, u"outra@empresa.com.br"_s}});
    insert(db,
           u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, EMAIL, "
           "FINANCEIRO, COMERCIAL, FISCAL) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
           {{1, 100, 1, u"financeiro@cliente.com.br"_s, u"S"_s, u"N"_s, u"N"_s},
            {1, 100, 2, u"vendas@cliente.com.br"_s, u"N"_s, u"S"_s, u"N"_s},
            {1, 100, 3, u"fiscal@cliente.com.br"_s, u"N"_s, u"N"_s, u"S"_s},
            {1, 100, 4, u"gerente@cliente.com.br "_s, u"S"_s, u"S"_s, u"N"_s},
            {1, 100, 5, u"portaria@cliente.com.br"_s, u"N"_s, u"N"_s, u"N"_s},
            {1, 100, 6, u"COMPRAS@cliente.com.br"_s, u"N"_s, u"S"_s, u"N"_s},
            {1, 100, 7, u"  "_s, u"S"_s, u"S"_s, u"S"_s},
            {1, 200, 1, u"joao@cliente.com.br"_s, u"N"_s, u"S"_s, u"N"_s},
            {1, 200, 2, u"maria@cliente.com.br"_s, u"N"_s, u"S"_s, QVariant()},
            {2, 100, 1, u"contato@outra.com.br"_s, u"S"_s, u"S"_s, u"S"_s}});
}

struct EmailCase {
    const char *what;
    int company, customer;
    bool financial, commercial, fiscal;
    QString expected;
};

} // namespace

TEST(RetornaEmailsCliente, JoinsTheCustomerAndTheContactsOfTheKindsAsked)
{
    // clang-format off
    const QList<EmailCase> cases{
        {"none asked: every contact", 1, 100, false, false, false,
         u"compras@cliente.com.br, financeiro@cliente.com.br, vendas@cliente.com.br, "
         "fiscal@cliente.com.br, gerente@cliente.com.br, portaria@cliente.com.br"_s},
        {"financial", 1, 100, true, false, false,
         u"compras@cliente.com.br, financeiro@cliente.com.br, gerente@cliente.com.br"_s},
        {"commercial", 1, 100, false, true, false,
         u"compras@cliente.com.br, vendas@cliente.com.br, gerente@cliente.com.br"_s},
        {"fiscal", 1, 100, false, false, true,
         u"compras@cliente.com.br, fiscal@cliente.com.br"_s},
        {"financial or fiscal", 1, 100, true, false, true,
         u"compras@cliente.com.br, financeiro@cliente.com.br, fiscal@cliente.com.br, "
         "gerente@cliente.com.br"_s},
        {"all three", 1, 100, true, true, true,
         u"compras@cliente.com.br, financeiro@cliente.com.br, vendas@cliente.com.br, "
         "fiscal@cliente.com.br, gerente@cliente.com.br"_s},
        {"blank own address, two commercial contacts", 1, 200, false, true, false,
         u"joao@cliente.com.br, maria@cliente.com.br"_s},
        {"customer not found", 1, 999, true, true, true, QString()},
        {"the other company's customer of the same code", 2, 100, false, false, false,
         u"outra@empresa.com.br, contato@outra.com.br"_s},
    };
    // clang-format on
    TestDatabase t(customersDdl + contactsDdl);
    addCustomersAndContacts(t.db());
    for (const EmailCase &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        EXPECT_EQ(app::RetornaEmailsCliente(c.company, c.customer, c.financial, c.commercial,
                                            c.fiscal, t.db()),
                  c.expected);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST(RetornaEmailsCliente, AFailedReadIsToldAsAnErrorAndGivesNothing)
{
    TestDatabase t(customersDdl); // no contacts table
    ScriptedMessages boxes;
    EXPECT_EQ(app::RetornaEmailsCliente(1, 100, true, false, false, t.db()), QString());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    const QString prefix = u"ERRO ao pesquisar e-mails do cliente!\rMsg.Original: "_s;
    EXPECT_TRUE(boxes.last().text.startsWith(prefix)) << boxes.last().text.toStdString();
    EXPECT_GT(boxes.last().text.size(), prefix.size());
}

// --- NF-e protocol of an invoice.

namespace {

const QString invoicesDdl = uR"(
CREATE TABLE NF_LANC (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_LANC INTEGER NOT NULL,
  NF INTEGER,
  SERIE VARCHAR(3),
  NFE_PROTOCOLO_NFE VARCHAR(20),
  PRIMARY KEY (COD_EMP, COD_DIV, COD_LANC)
))"_s;

struct ProtocolCase {
    const char *what;
    QString company, branch, number, series;
    bool expected;
};

} // namespace

TEST(RetornaProtocoloNFe, TellsWhetherTheInvoiceHoldsAProtocol)
{
    // clang-format off
    const QList<ProtocolCase> cases{
        {"authorised",                 u"1"_s,  u"1"_s,  u"500"_s,        u"1"_s,   true},
        {"values trimmed",             u" 1"_s, u"1 "_s, u" 500 "_s,      u" 1 "_s, true},
        {"only blanks",                u"1"_s,  u"1"_s,  u"501"_s,        u"1"_s,   false},
        {"null protocol",              u"1"_s,  u"1"_s,  u"502"_s,        u"1"_s,   false},
        {"no such invoice",            u"1"_s,  u"1"_s,  u"999"_s,        u"1"_s,   false},
        {"other series",               u"1"_s,  u"1"_s,  u"500"_s,        u"2"_s,   false},
        {"other branch",               u"1"_s,  u"2"_s,  u"500"_s,        u"2"_s,   true},
        {"other company's invoice",    u"1"_s,  u"1"_s,  u"503"_s,        u"1"_s,   false},
        {"that company",               u"2"_s,  u"1"_s,  u"503"_s,        u"1"_s,   true},
        {"number that is no number",   u"1"_s,  u"1"_s,  u"500 OR 1=1"_s, u"1"_s,   false},
        {"series with a quote",        u"1"_s,  u"1"_s,  u"500"_s, u"1' OR '1'='1"_s, false},
    };
    // clang-format on
    TestDatabase t(invoicesDdl);
    insert(t.db(),
           u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_PROTOCOLO_NFE) "
           "VALUES (?, ?, ?, ?, ?, ?)"_s,
           {{1, 1, 1, 500, u"1"_s, u"135240001234567"_s},
            {1, 1, 2, 501, u"1"_s, u"     "_s},
            {1, 1, 3, 502, u"1"_s, QVariant()},
            {1, 2, 4, 500, u"2"_s, u"135240009999999"_s},
            {2, 1, 1, 503, u"1"_s, u"135240007654321"_s}});
    for (const ProtocolCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::RetornaProtocoloNFe(t.db(), c.company, c.branch, c.number, c.series),
                  c.expected);
    }
}

TEST(RetornaProtocoloNFe, ADatabaseErrorReachesTheCaller)
{
    TestDatabase t; // no NF_LANC
    EXPECT_THROW(app::RetornaProtocoloNFe(t.db(), u"1"_s, u"1"_s, u"500"_s, u"1"_s), db::DbError);
}

// --- Fiscal date type of a branch.

TEST(RetornaTipoDataFiscal, ReadsTheBranchsType)
{
    struct Case {
        const char *what;
        int company, branch, expected;
    };
    const QList<Case> cases{
        {"branch", 1, 2, 1},
        {"other branch", 1, 1, 2},
        {"null type", 1, 3, 0},
        {"no such branch", 1, 9, 0},
        {"branch 0: the first one", 1, 0, 2},
        {"branch 0 of another company", 2, 0, 3},
        {"company without branches", 3, 0, 0},
        {"other company's branch", 3, 1, 0},
    };
    TestDatabase t({app::registerAppSchema});
    // The column belongs to the branches' register; added here while it does not declare it.
    if (!db::hasColumn(u"TDIVISAO"_s, u"TIPO_DATAFISCAL"_s))
        t.db().exec(u"ALTER TABLE TDIVISAO ADD COLUMN TIPO_DATAFISCAL INTEGER"_s);
    // Branch 2 is written first: "the first branch" is the lowest code, not the first written.
    insert(t.db(), u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, TIPO_DATAFISCAL) VALUES (?, ?, ?)"_s,
           {{1, 2, 1}, {1, 1, 2}, {1, 3, QVariant()}, {2, 1, 3}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::RetornaTipoDataFiscal(t.db(), c.company, c.branch), c.expected);
    }
}

// --- Client identification of the handheld configuration.

TEST(RetornaIdAutenticacaoCliente, ReadsTheCompanysConfiguration)
{
    TestDatabase t(uR"(
CREATE TABLE PDAS_CONFIG (
  COD_EMP INTEGER NOT NULL,
  ID_AUTENTICACAO_CLI VARCHAR(250),
  PRIMARY KEY (COD_EMP)
))"_s);
    insert(t.db(), u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (?, ?)"_s,
           {{1, u"AB12CD34"_s}, {2, QVariant()}});
    const QList<std::pair<int, QString>> cases{{1, u"AB12CD34"_s}, {2, QString()}, {3, QString()}};
    for (const auto &[company, expected] : cases) {
        QString id = u"anterior"_s;
        app::RetornaIdAutenticacaoCliente(t.db(), company, id);
        EXPECT_EQ(id, expected) << "company " << company;
    }
}

// --- Customer search with the user's supervisor visibility.

namespace {

const QString sellersDdl = uR"(;
CREATE TABLE VD_VENDEDOR (
  COD_EMP INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  NOME VARCHAR(100),
  COD_SUP_VDA INTEGER,
  PRIMARY KEY (COD_EMP, COD_VEND)
))"_s;

// Company 1: seller 5 under supervisor 10, seller 6 under supervisor 20; in company 2 seller 6
// is under supervisor 10. User 1 sees everything, user 2 sees supervisor 10 of company 1 (and
// supervisor 20 only in company 2), user 3 is restricted to no supervisor at all.
void addVisibilityFixture(db::Database &db)
{
    insert(
        db,
        u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR) VALUES (?, ?, ?, ?)"_s,
        {{1, 100, u"MERCADO BOM PRECO"_s, 5},
         {1, 101, u"PADARIA CENTRAL"_s, 6},
         {1, 103, u"SEM VENDEDOR"_s, QVariant()},
         {2, 102, u"EMPORIO OUTRA"_s, 6}});
    insert(db, u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, COD_SUP_VDA) VALUES (?, ?, ?)"_s,
           {{1, 5, 10}, {1, 6, 20}, {2, 6, 10}});
    insert(
        db,
        u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISSUPER) VALUES (?, ?, ?, ?)"_s,
        {{1, 1, u"LIVRE"_s, u"N"_s},
         {1, 2, u"SUPERVISIONADO"_s, u"S"_s},
         {1, 3, u"SEM SUPERVISOR"_s, u"S"_s},
         {1, 4, u"SEM MARCA"_s, QVariant()}});
    insert(db, u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (?, ?, ?)"_s,
           {{1, 2, 10}, {2, 2, 20}});
}

const QString naoEncontrado = u"Cliente não encontrado."_s;
const QString naoEncontradoRestrito = u"Cliente não encontrado. Verifique configurações do "
                                      u"cadastro de usuários(Visualização Aprimorada)"_s;

struct VisibilityCase {
    const char *what;
    QString user, customer;
    QString name; // the customer found; empty: not found
    QString message;
};

} // namespace

TEST(PesquisaClienteVisivel, FindsOnlyWhatTheUserMaySee)
{
    // clang-format off
    const QList<VisibilityCase> cases{
        {"unrestricted",                 u"1"_s,   u"100"_s,   u"MERCADO BOM PRECO"_s, {}},
        {"unrestricted, codes trimmed",  u" 1 "_s, u" 101 "_s, u"PADARIA CENTRAL"_s,   {}},
        {"unrestricted, no seller",      u"1"_s,   u"103"_s,   u"SEM VENDEDOR"_s,      {}},
        {"no mark is unrestricted",      u"4"_s,   u"101"_s,   u"PADARIA CENTRAL"_s,   {}},
        {"another company's customer",   u"1"_s,   u"102"_s,   {}, naoEncontrado},
        {"no such customer",             u"1"_s,   u"999"_s,   {}, naoEncontrado},
        {"code that is no number",       u"1"_s,   u"100 OR 1=1"_s, {}, naoEncontrado},
        {"supervisor's customer",        u"2"_s,   u"100"_s,   u"MERCADO BOM PRECO"_s, {}},
        {"other supervisor's customer",  u"2"_s,   u"101"_s,   {}, naoEncontradoRestrito},
        {"customer without seller",      u"2"_s,   u"103"_s,   {}, naoEncontradoRestrito},
        {"another company's customer, restricted",
                                         u"2"_s,   u"102"_s,   {}, naoEncontradoRestrito},
        {"restricted to no supervisor",  u"3"_s,   u"100"_s,   {}, naoEncontradoRestrito},
    };
    // clang-format on
    TestDatabase t({app::registerAppSchema}, customersDdl + sellersDdl);
    addVisibilityFixture(t.db());
    db::Dataset query(t.db());
    for (const VisibilityCase &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;

        const bool found = app::PesquisaClienteVisivel(query, 1, c.customer, c.user);

        EXPECT_EQ(found, !c.name.isEmpty());
        ASSERT_TRUE(query.Active());
        if (found) {
            EXPECT_EQ(query.RecordCount(), 1);
            EXPECT_EQ(query.FieldByName(u"NOME_FANTASIA"_s).AsString(), c.name);
            EXPECT_EQ(query.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_TRUE(query.IsEmpty());
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        }
    }
}

TEST(PesquisaClienteVisivel, ADatabaseErrorReachesTheCaller)
{
    TestDatabase t({app::registerAppSchema}, customersDdl); // no VD_VENDEDOR
    t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, HABVISSUPER) VALUES (1, 2, 'S')"_s);
    db::Dataset query(t.db());
    EXPECT_THROW(app::PesquisaClienteVisivel(query, 1, u"100"_s, u"2"_s), Error);
}
