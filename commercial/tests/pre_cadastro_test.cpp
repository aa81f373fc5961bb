/*
 * Exercises the approval of customer pre-registrations, from the check of the decision to the
 * customer it creates and its undoing, along with the address, geocoding, map and state portal
 * helpers. The database tests build a Fixture, seed rows through its helpers, call the routine and
 * read the tables back, so they check stored rows as well as return values. Approval runs both on
 * its own and inside a caller's transaction, and forced insert failures show what is rolled back.
 * The geocoding tests answer from a fake HTTP server, which fixes the score and position each case
 * depends on.
 */
#include "commercial/pre_cadastro.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/geolocalizador.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::FakeHttpServer;
using tarvo::testing::FalhaAoGravar;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Holds the database of one test and the helpers that fill it. The member db is a reference into
// t, so t has to stay declared before it: members are initialised in the order of declaration.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}};
    db::Database &db = t.db();

    // Both cities belong to company 1. The approval turns the city name of a pre-registration into
    // one of these codes, so Boa Vista ends up as 10 in the customer.
    Fixture()
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'BOA VISTA', 'RR'), (1, 11, 'SÃO PAULO', 'SP')"_s);
    }
    void cliente(int company, int code, const QString &cnpj = QString(),
                 const QString &cep = QString(), const QString &numero = QString())
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, CEP, NUMERO)"
                " VALUES (?, ?, ?, ?, ?, ?)"_s,
                {company, code, u"CLIENTE %1"_s.arg(code), cnpj, cep, numero});
    }
    // Adds an undecided pre-registration of company 1 with two addresses, one of kind E and one of
    // kind C. AUTORIZADO, MOTIVO_N_AUTORIZADO and COD_CLI_TCLIENTES are left out and so start as
    // NULL. CODIGO is 500 plus the code, 505 for code 5, which lets a test tell the two columns
    // apart. The CEP is written with its dash here and without it in the addresses, and the CNPJ
    // is the same for every code.
    void preCadastro(int code, const QString &cidade = u"Boa Vista"_s)
    {
        db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, COD_VEND, ID_PDA, CODIGO,"
                " CNPJ_CPF, RAZAO_SOCIAL, NOME_FANTASIA, CEP, ENDERECO, NUMERO, BAIRRO, CIDADE, UF,"
                " TELEFONE, EMAIL, CPG, LATITUDE, LONGITUDE, HISTCRED, SINCRONIZADO) VALUES"
                " (1, ?, 7, 'P01', ?, '11222333000181', 'MERCADO NORTE LTDA', 'MERCADO NORTE',"
                " '69301-000', 'RUA SETE DE SETEMBRO', '100', 'CENTRO', ?, 'RR', '(95) 3224-0000',"
                " 'contato@norte.com.br', 3, 2.82, -60.67, 'SERASA OK', 'N')"_s,
                {code, 500 + code, cidade});
        db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO,"
                " APELIDO, ENDERECO, NUMERO, CEP, UF, CIDADE, TIPO, PADRAO, ATIVO) VALUES"
                " (1, ?, 1, 'LOJA', 'RUA SETE DE SETEMBRO', '100', '69301000', 'RR', 'BOA VISTA',"
                " 'E', 'S', 'S'), (1, ?, 2, 'ESCRITORIO', 'AV. CAPITAO ENE GARCEZ', '20',"
                " '69301160', 'RR', 'BOA VISTA', 'C', 'S', 'S')"_s,
                {code, code});
    }
    // Reads the first value of the query as an integer, so it serves for a stored code or a MAX as
    // well as for a COUNT. A NULL reads as 0.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

} // namespace

TEST(VerificaDecisaoPreCadastro, RefusesWhatTheDecisionLacks)
{
    const QVariant nulo;
    // An empty mensagem means the decision is accepted. An empty campo beside a filled mensagem is
    // a refusal that points at no field, as in the last case.
    struct Case {
        QVariant autorizado;
        QVariant motivo;
        QVariant ligado;
        QString mensagem;
        QString campo;
    };
    const QString curto = u"Motivo do pré-cadastro do cliente deve conter mais de 15 caracteres."_s;
    // The missing decision is reported first, then the reason, then the existing link. The reason
    // is measured after trimming: 14 digits between two spaces on each side make 18 characters but
    // count as 14 and are refused, while 15 pass. A linked customer code, 42 here, blocks only an
    // approval; the same code with N is accepted.
    const Case cases[] = {
        {nulo, u"CLIENTE CONHECIDO"_s, nulo,
         u"Informe se o pré-cadastro de cliente será autorizado ou não."_s, u"AUTORIZADO"_s},
        {u"S"_s, nulo, nulo, u"Informe o motivo do pré-cadastro do cliente."_s,
         u"MOTIVO_N_AUTORIZADO"_s},
        {u"N"_s, u"12345678901234"_s, nulo, curto, u"MOTIVO_N_AUTORIZADO"_s},
        {u"S"_s, u"  12345678901234  "_s, nulo, curto, u"MOTIVO_N_AUTORIZADO"_s},
        {u"S"_s, u"123456789012345"_s, nulo, QString(), QString()},
        {u"N"_s, u"123456789012345"_s, 42, QString(), QString()},
        {u"S"_s, u"123456789012345"_s, 42,
         u"Este pré-cadastro de cliente já foi autorizado e já faz parte da carteira de clientes."_s,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.motivo.toString().toStdString());
        const Recusa r = VerificaDecisaoPreCadastro(c.autorizado, c.motivo, c.ligado);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
}

// The approval makes the customer from the row, copies its addresses and links the code.
TEST(AutorizaPreCadastro, CreatesTheCustomerWithItsAddresses)
{
    Fixture f;
    f.preCadastro(5);

    // No customer exists yet, so the first code drawn is 1. The queries below rely on that value.
    const int codigo = AutorizaPreCadastro(f.db, 1, 5);

    EXPECT_EQ(codigo, 1);
    // Several columns are not plain copies. PESSOA_FJ has no source column in the row and comes
    // out as J for this 14-digit CNPJ, CIDADE holds the city code instead of the name, the CEP
    // loses its dash, and COD_VEND and HISTCRED arrive as VENDEDOR and CLIHSTCRED.
    QSqlQuery q = f.db.exec(u"SELECT RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, PESSOA_FJ, CIDADE, UF, CEP,"
                            " VENDEDOR, CPG, TELEFONES, EMAIL, CLIHSTCRED, LATITUDE, LONGITUDE"
                            " FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"MERCADO NORTE LTDA"_s);
    EXPECT_EQ(q.value(1).toString(), u"MERCADO NORTE"_s);
    EXPECT_EQ(q.value(2).toString(), u"11222333000181"_s);
    EXPECT_EQ(q.value(3).toString(), u"J"_s);
    // The row says Boa Vista and the city table BOA VISTA, so the match has to ignore case to give
    // 10.
    EXPECT_EQ(q.value(4).toInt(), 10);
    EXPECT_EQ(q.value(5).toString(), u"RR"_s);
    EXPECT_EQ(q.value(6).toString(), u"69301000"_s);
    EXPECT_EQ(q.value(7).toInt(), 7);
    EXPECT_EQ(q.value(8).toInt(), 3);
    EXPECT_EQ(q.value(9).toString(), u"(95) 3224-0000"_s);
    EXPECT_EQ(q.value(10).toString(), u"contato@norte.com.br"_s);
    EXPECT_EQ(q.value(11).toString(), u"SERASA OK"_s);
    EXPECT_NEAR(q.value(12).toDouble(), 2.82, 1e-9);
    EXPECT_NEAR(q.value(13).toDouble(), -60.67, 1e-9);
    // Both addresses of the pre-registration are copied, whatever their kind, and their city names
    // become code 10 too.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = 1"
                      " AND COD_CID = 10"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COD_CLI_TCLIENTES FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s),
              1);
}

// A CEP, number or telephone the handheld sent longer than the customer register holds is
// refused naming its field and nothing is written; a CEP with its dash still fits.
TEST(AutorizaPreCadastro, AValueLongerThanItsColumnIsRefusedNotCut)
{
    struct Caso {
        QString coluna, valor, mensagem; // empty message: approved
    };
    // The CEP is measured without its dash: 69301-000 has nine characters but counts as eight and
    // fits, while nine plain digits do not. A NUMERO of six characters sits exactly on its limit
    // and passes. The telephone is two numbers joined by a slash, 14 + 3 + 15 = 32 characters
    // against 30.
    const QList<Caso> casos{
        {u"CEP"_s, u"69301-000"_s, {}},
        {u"NUMERO"_s, u"123456"_s, {}},
        {u"CEP"_s, u"693010000"_s, u"O campo CEP aceita até 8 caracteres (informados 9)."_s},
        {u"NUMERO"_s, u"100 FUNDOS"_s,
         u"O campo Número aceita até 6 caracteres (informados 10)."_s},
        {u"TELEFONE"_s, u"(95) 3224-0000 / (95) 99111-2222"_s,
         u"O campo Telefone aceita até 30 caracteres (informados 32)."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna.toStdString() + " " + c.valor.toStdString());
        // A new fixture for each case keeps an approved customer from reaching the next one, so
        // the code is 1 each time and the counts below are absolute.
        Fixture f;
        f.preCadastro(5);
        // A column name cannot be a bound parameter, so it is joined into the text from the fixed
        // list above; only the value is bound.
        f.db.exec(u"UPDATE TCLIENTES_PRECADASTRO SET "_s + c.coluna + u" = ? WHERE COD_CLI = 5"_s,
                  {c.valor});
        // Both wrong outcomes are caught. An approval that should have been refused fails the
        // isEmpty check, and a refusal that should have been an approval fails the comparison of
        // its message with the empty one.
        try {
            EXPECT_EQ(AutorizaPreCadastro(f.db, 1, 5), 1);
            EXPECT_TRUE(c.mensagem.isEmpty());
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
        // One approval writes one customer, the two addresses of the fixture and one link; a
        // refusal must leave all three at zero.
        const int gravados = c.mensagem.isEmpty() ? 1 : 0;
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), gravados);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s), 2 * gravados);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"
                          " AND COD_CLI_TCLIENTES IS NOT NULL"_s),
                  gravados);
    }
}

// The reserved codes 999998 and 999999 never raise the next code.
TEST(AutorizaPreCadastro, NextCodeSkipsTheReservedCodes)
{
    // The highest code outside the reserved pair is 41, so 42 is next. One reserved code sits in
    // company 2 because ProximoCodigoCliente takes no company to narrow its search by.
    Fixture f;
    f.cliente(1, 41);
    f.cliente(1, 999998);
    f.cliente(2, 999999);
    f.preCadastro(5);
    EXPECT_EQ(AutorizaPreCadastro(f.db, 1, 5), 42);
}

// The next code follows from the customers already stored, so drawing it and inserting the
// customer that uses it belong in one transaction. Called without one, the routine throws and
// gives no number.
TEST(ProximoCodigoCliente, OnlyInsideATransaction)
{
    Fixture f;
    EXPECT_THROW(ProximoCodigoCliente(f.db), Error);
    db::Transaction tx(f.db);
    EXPECT_EQ(ProximoCodigoCliente(f.db), 1);
}

// A failing address routine undoes the customer, the link and, with the caller's transaction
// (the window's save), the decision posted in it.
TEST(AutorizaPreCadastro, AFailureLeavesNothingWritten)
{
    Fixture f;
    f.preCadastro(5);
    {
        // Makes inserts into the address table fail with this text, so the approval breaks off
        // after its own checks have passed, and the handler can recognise the forced error by its
        // message.
        FalhaAoGravar falha(f.db, u"TCLIENTES_ENDERECOS"_s, u"falha forçada"_s,
                            FalhaAoGravar::Insere);
        try {
            // The transaction is declared inside the try, so the exception destroys it uncommitted
            // and rolls it back before the handler runs. The counts after the block then see the
            // final state.
            db::Transaction tx(f.db);
            f.db.exec(u"UPDATE TCLIENTES_PRECADASTRO SET AUTORIZADO = 'S', MOTIVO_N_AUTORIZADO ="
                      " 'CLIENTE CONHECIDO NA PRACA' WHERE COD_CLI = 5"_s);
            AutorizaPreCadastro(f.db, 1, 5);
            tx.commit();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"falha forçada"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s), 0);
    // The decision and its reason were written by the caller, not by the approval, so finding them
    // NULL again shows that the whole transaction went and not just the approval's part.
    QSqlQuery q = f.db.exec(u"SELECT AUTORIZADO, COD_CLI_TCLIENTES, MOTIVO_N_AUTORIZADO FROM"
                            " TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_TRUE(q.value(2).isNull());
}

// Inside the caller's transaction the approval neither commits nor keeps the caller's
// transaction from going on after its own failure.
TEST(AutorizaPreCadastro, NeverCommitsTheCallersTransaction)
{
    Fixture f;
    f.preCadastro(5);
    f.preCadastro(6);
    // Customer 1 takes the first code, which makes 2 the next one. It also has the CNPJ of both
    // pre-registrations, and the approval of 5 still goes through, so a repeated CNPJ does not
    // stop it.
    f.cliente(1, 1, u"11222333000181"_s);
    {
        db::Transaction tx(f.db);
        EXPECT_EQ(AutorizaPreCadastro(f.db, 1, 5), 2);
        // The customers' table refuses the next one: this approval fails inside its savepoint...
        {
            FalhaAoGravar falha(f.db, u"TCLIENTES"_s, u"falha forçada"_s, FalhaAoGravar::Insere);
            // PostgreSQL rejects further statements in a transaction after an error until a
            // rollback to a savepoint. Without that rollback the count that follows would fail as
            // well.
            EXPECT_THROW(AutorizaPreCadastro(f.db, 1, 6), Error);
        }
        // ... and the transaction still takes statements.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 2"_s), 1);
        // Left without commit: everything goes.
    }
    // Only customer 1 is left, because it was inserted before the transaction began. Customer 2
    // and its link go with the rollback, although their approval had succeeded.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI_TCLIENTES IS NOT"
                      " NULL"_s),
              0);
}

// The undo gets the customer code as its last argument and acts only when that customer came from
// this pre-registration.
TEST(DesfazAprovacaoPreCadastro, RemovesOnlyTheCustomerItCreated)
{
    Fixture f;
    f.preCadastro(5);
    const int codigo = AutorizaPreCadastro(f.db, 1, 5);
    // Sets the decision by hand so that the final check, which wants AUTORIZADO to be NULL, has
    // something to see cleared.
    f.db.exec(u"UPDATE TCLIENTES_PRECADASTRO SET AUTORIZADO = 'S' WHERE COD_CLI = 5"_s);
    f.cliente(1, 77);

    // A code this pre-registration did not create is left alone.
    DesfazAprovacaoPreCadastro(f.db, 1, 5, 77);
    // Customers 1 and 77 both remain. Code 77 exists but is not the one linked to pre-registration
    // 5, so the call deletes nothing.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 2);

    // With the linked code the undo removes the customer and its addresses and clears both the
    // decision and the link, which leaves the pre-registration undecided again.
    DesfazAprovacaoPreCadastro(f.db, 1, 5, codigo);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = ?"_s, {codigo}), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5 AND"
                      " AUTORIZADO IS NULL AND COD_CLI_TCLIENTES IS NULL"_s),
              1);
}

TEST(PreCadastroRoutines, AddressQueryByKind)
{
    Fixture f;
    f.preCadastro(5);
    // Gives each row as APELIDO/CODIGO, in the order the query returns them, so the comparisons
    // below check the order too.
    const auto apelidos = [&](const QString &tipo) {
        QStringList out;
        const db::RowSet rows = PRC_ERP_CONS_CLI_ENDERECOS_PRECADASTRO(f.db, 1, 5, tipo);
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"APELIDO"_s).toString() + u'/' +
                       rows.value(i, u"CODIGO"_s).toString();
        return out;
    };
    // An empty kind means no filter and returns both addresses. The 505 is the CODIGO of the
    // pre-registration, 500 + 5, which the query joins to each address; the address rows have no
    // such column filled in.
    EXPECT_EQ(apelidos(QString()), (QStringList{u"LOJA/505"_s, u"ESCRITORIO/505"_s}));
    EXPECT_EQ(apelidos(u"E"_s), QStringList{u"LOJA/505"_s});
    EXPECT_EQ(apelidos(u"C"_s), QStringList{u"ESCRITORIO/505"_s});
}

// The result is the customer's name, or an empty string when nothing matches. Customer 1 matches
// by its own row and customer 2 only by its address row. The CEP is compared without its dash and
// the number without outer spaces. Customer 3 has the address searched for last but belongs to
// company 2, so company 1 does not find it.
TEST(ClienteComMesmoEndereco, FindsTheCustomerRowOrItsAddresses)
{
    Fixture f;
    f.cliente(1, 1, QString(), u"69301000"_s, u"100"_s);
    f.cliente(1, 2);
    f.db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, CEP, NUMERO)"
              " VALUES (1, 2, 1, '69301160', '20')"_s);
    f.cliente(2, 3, QString(), u"01001000"_s, u"1"_s);
    EXPECT_EQ(ClienteComMesmoEndereco(f.db, 1, u"69301-000"_s, u"100"_s), u"CLIENTE 1"_s);
    EXPECT_EQ(ClienteComMesmoEndereco(f.db, 1, u"69301160"_s, u" 20 "_s), u"CLIENTE 2"_s);
    EXPECT_EQ(ClienteComMesmoEndereco(f.db, 1, u"01001000"_s, u"1"_s), QString());
    // No customer in this test was given a CNPJ, so the lookup finds none.
    EXPECT_TRUE(ClienteJaCadastrado(f.db, u" 11222333000181 "_s) == false);
}

// Two workstations approving at once never draw the same customer code.
TEST(AutorizaPreCadastro, TwoConnectionsDrawDistinctCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the numbering lock is PostgreSQL's";
    Fixture f;
    f.cliente(1, 41);
    constexpr int each = 8;
    for (int i = 1; i <= 2 * each; ++i)
        f.preCadastro(i);
    // Each workstation uses the connection it is handed, not the fixture's. Index 0 approves codes
    // 1 to 8 and index 1 codes 9 to 16, so they never share a pre-registration and compete only
    // for customer codes.
    onTwoWorkstations(f.t, u"aprovacao"_s, [&](int index, db::Database &db) {
        const int first = 1 + index * each;
        for (int i = first; i < first + each; ++i)
            AutorizaPreCadastro(db, 1, i);
    });
    // COUNT DISTINCT ignores NULL, so 16 shows both that no code was repeated and that every
    // approval stored its link.
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT COD_CLI_TCLIENTES) FROM TCLIENTES_PRECADASTRO"_s),
              2 * each);
    // Numbering starts after 41, so 16 approvals must end at 57. A higher maximum would mean that
    // a code was skipped.
    EXPECT_EQ(f.count(u"SELECT MAX(COD_CLI) FROM TCLIENTES"_s), 41 + 2 * each);
}

// --- Geocoding.

TEST(CoordenadasValidas, AcceptsBrazilNorthOfTheEquator)
{
    struct Case {
        const char *lat;
        const char *lon;
        bool valid;
    };
    // Latitudes north of the equator pass, such as 2.82 and 5,2, and the decimal mark may be a
    // comma or a point. 7.1 and -35 are too far north and south, and 46.6 has the sign of an
    // eastern longitude. A zero is refused in either place, even though latitude 0 lies between
    // accepted values. Empty or non-numeric text gives false, not an error.
    const Case cases[] = {
        {"2.82", "-60.67", true}, {"-23.55", "-46.63", true}, {"-33.74", "-53.37", true},
        {"5,2", "-60,1", true},   {"0", "-60.67", false},     {"-23.5", "0", false},
        {"-23.5", "46.6", false}, {"7.1", "-60", false},      {"-35", "-53", false},
        {"", "-60", false},       {"abc", "-60", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.lat) + " " + c.lon);
        EXPECT_EQ(CoordenadasValidas(QString::fromUtf8(c.lat), QString::fromUtf8(c.lon)), c.valid);
    }
}

// The street is trimmed and its ampersand becomes E, and blank parts are left out together with
// their space. The parts before the CEP each bring a space after them, so the second address,
// which has no CEP, ends in one: "Rua A RR ".
TEST(EnderecoParaGeolocalizacao, SkipsEmptyPartsAndAmpersands)
{
    EXPECT_EQ(EnderecoParaGeolocalizacao(u" Rua A & B "_s, u"10"_s, u"Boa Vista"_s, u"RR"_s,
                                         u"69301000"_s),
              u"Rua A E B 10 Boa Vista RR 69301000"_s);
    EXPECT_EQ(EnderecoParaGeolocalizacao(u"Rua A"_s, u" "_s, QString(), u"RR"_s, QString()),
              u"Rua A RR "_s);
}

namespace {

// Builds an answer of the geocoding service in which only the score and the position vary. X
// carries the latitude and Y the longitude, so the arguments go in the order latitude, longitude.
QByteArray dadosRet(const char *score, const char *x, const char *y)
{
    return QByteArray("<DadosRet><Ret><endereco>e</endereco><score>") + score +
           "</score><entrada_nome>n</entrada_nome><X>" + x + "</X><Y>" + y +
           "</Y></Ret></DadosRet>";
}

} // namespace

// An EXACT score with a valid position is taken at once. The single request shows that no second
// search by CEP follows.
TEST(LocalizaCoordenadas, AcceptsAPositionNorthOfTheEquator)
{
    FakeHttpServer server({200, "text/xml", dadosRet("EXACT", "2.82", "-60.67")});
    app::CurlGeolocalizador geo(server.baseAddress(), 5);
    const Coordenadas c = LocalizaCoordenadas(geo, u"ID"_s, u"Rua Sete"_s, u"100"_s, u"Boa Vista"_s,
                                              u"RR"_s, u"69301000"_s);
    EXPECT_EQ(c.latitude, u"2.82"_s);
    EXPECT_EQ(c.longitude, u"-60.67"_s);
    EXPECT_EQ(server.requests(), 1);
}

TEST(LocalizaCoordenadas, AnApproximateAnswerAsksAgainByTheCep)
{
    FakeHttpServer server({200, "text/xml", dadosRet("APPROXIMATE", "2.8", "-60.6")});
    // Stands between the routine and the real client. It records the address of each call, passes
    // the first one on to the fake server and answers the later ones itself, so the second search
    // can give a different position from the first.
    struct Segunda : app::Geolocalizador {
        app::Geolocalizador &real;
        QStringList enderecos;
        explicit Segunda(app::Geolocalizador &r) : real(r) {}
        QByteArray localiza(const QString &id, const QString &cidade, const QString &uf,
                            const QString &endereco, const QString &numero) override
        {
            enderecos << endereco;
            return enderecos.size() == 1 ? real.localiza(id, cidade, uf, endereco, numero)
                                         : dadosRet("EXACT", "2.8235", "-60.6758");
        }
    };
    app::CurlGeolocalizador geo(server.baseAddress(), 5);
    Segunda s(geo);
    const Coordenadas c = LocalizaCoordenadas(s, u"ID"_s, u"Rua Sete"_s, u"100"_s, u"Boa Vista"_s,
                                              u"RR"_s, u" 69301-000 "_s);
    // The first search sends the full address and the second only the CEP, trimmed but with its
    // dash kept. The coordinates checked below come from the second answer, so the approximate
    // ones were dropped.
    EXPECT_EQ(s.enderecos, (QStringList{u"Rua Sete 100 Boa Vista RR 69301-000"_s, u"69301-000"_s}));
    EXPECT_EQ(c.latitude, u"2.8235"_s);
    EXPECT_EQ(c.longitude, u"-60.6758"_s);
}

// Each case must throw. Only the start of the message is compared, because its end can depend on
// the service or on the XML parser.
TEST(LocalizaCoordenadas, Failures)
{
    const QString naoLocalizou = u"Não foi possível localizar a coordenada do cliente."_s;
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        QString cep;
        QString starts;
    };
    // The eastern position has an EXACT score, so its longitude alone causes the refusal. The
    // approximate one would be a valid position, but with no CEP there is nothing for a second
    // search to use. An empty body with status 200 counts as not found, not as a malformed
    // document.
    const Case cases[] = {
        {"server error", 500, "x", u"1"_s,
         u"Não foi possível localizar as coordenadas do cliente. Verifique o endereço completo "
         "do cliente e tente novamente.\rO serviço"_s},
        {"bad document", 200, "<DadosRet><Ret>", u"1"_s, u"Arquivo fora do padrão. Msg Org: "_s},
        {"east of Greenwich", 200, dadosRet("EXACT", "-23.5", "46.6"), u"1"_s, naoLocalizou},
        {"approximate, no CEP", 200, dadosRet("APPROXIMATE", "-23.5", "-46.6"), QString(),
         naoLocalizou},
        {"empty answer", 200, "", u"1"_s, naoLocalizou},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeHttpServer server({c.status, "text/xml", c.body});
        app::CurlGeolocalizador geo(server.baseAddress(), 5);
        try {
            LocalizaCoordenadas(geo, u"ID-SECRETO"_s, u"Rua"_s, u"1"_s, u"X"_s, u"SP"_s, c.cep);
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(c.starts)) << e.message().toStdString();
            // The service ID is passed in with each search, and an error message shown to the user
            // must not repeat it.
            EXPECT_FALSE(e.message().contains(u"ID-SECRETO"_s));
        }
    }
}

// Row 5 starts with latitude 2.82 like row 6, so reading 2.5 there shows the write and 2.82 in row
// 6 shows that no other row was touched. A decimal comma is accepted: 2,5 is stored as 2.5.
TEST(GravaCoordenadas, WritesThePreRegistrationOnly)
{
    Fixture f;
    f.preCadastro(5);
    f.preCadastro(6);
    GravaCoordenadas(f.db, 1, 5, {u"2,5"_s, u"-60.1"_s});
    QSqlQuery q = f.db.exec(u"SELECT COD_CLI, LATITUDE, LONGITUDE FROM TCLIENTES_PRECADASTRO"
                            " ORDER BY COD_CLI"_s);
    ASSERT_TRUE(q.next());
    EXPECT_NEAR(q.value(1).toDouble(), 2.5, 1e-9);
    EXPECT_NEAR(q.value(2).toDouble(), -60.1, 1e-9);
    ASSERT_TRUE(q.next());
    EXPECT_NEAR(q.value(1).toDouble(), 2.82, 1e-9);
}

// The marker text is escaped: a name cannot add markup or end the script.
TEST(GravaMapaPreCadastro, EmbedsTheEscapedCalls)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"RyMapa.html"_s);
    // The name holds an ampersand and a closing script tag. Escaping happens here, while the
    // marker text is built, so the only tags left in it are those of its own table.
    const QString info = MontaInfoCliente(5, u"A & B </script><b>"_s, u"Centro"_s);
    EXPECT_EQ(info, u"<html><div><table><tr><td><strong>Cliente: </strong>5-A &amp; B "
                    "&lt;/script&gt;&lt;b&gt;</td></tr><tr><td><strong>Bairro: </strong>Centro"
                    "</td></tr></table></div></html>"_s);
    GravaMapaPreCadastro(file, u"CHAVE"_s, {u"2.82"_s, u"-60.67"_s}, u"marcador.png"_s, info);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(page.contains(u"CriaMapa(2.82,-60.67,15);"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"InserePontosMapa(2.82,-60.67,\"marcador.png\",\"1\","_s));
    EXPECT_FALSE(page.contains(u"</script><b>"_s));
    // The call has to come before the end of the body. indexOf gives -1 for text it does not find,
    // so a page without a closing body tag fails here, and the earlier contains check covers a
    // missing call.
    EXPECT_LT(page.indexOf(u"CriaMapa(2.82"_s), page.indexOf(u"</body>"_s));
}

// The state is matched without regard to case and the stored address is trimmed. A blank address,
// as for SP, and a state with no row, as for AM, both lead to the national portal.
TEST(PortalSintegra, TheStatesPageOrTheNationalPortal)
{
    Fixture f;
    f.db.exec(u"INSERT INTO NF_SINTEGRA_UF (UF, PORTAL) VALUES ('RR', ' http://sintegra.rr/ '),"
              " ('SP', ' ')"_s);
    EXPECT_EQ(PortalSintegra(f.db, u"rr"_s), u"http://sintegra.rr/"_s);
    EXPECT_EQ(PortalSintegra(f.db, u"SP"_s), PortalSintegraNacional());
    EXPECT_EQ(PortalSintegra(f.db, u"AM"_s), PortalSintegraNacional());
}

TEST(PortalSintegra, APortalThatIsNotAWebAddressGivesTheNationalOne)
{
    Fixture f;
    const struct {
        const char *uf;
        const char *portal;
    } casos[] = {{"MG", "file:///usr/bin/xterm"},          {"PR", "/usr/bin/xterm"},
                 {"SC", "C:\\Windows\\System32\\cmd.exe"}, {"RS", "smb://srv/pasta/x.exe"},
                 {"GO", "javascript:alert(1)"},            {"BA", "sintegra.ba.gov.br"}};
    for (const auto &c : casos)
        f.db.exec(u"INSERT INTO NF_SINTEGRA_UF (UF, PORTAL) VALUES (?, ?)"_s,
                  {QString::fromLatin1(c.uf), QString::fromLatin1(c.portal)});
    for (const auto &c : casos)
        EXPECT_EQ(PortalSintegra(f.db, QString::fromLatin1(c.uf)), PortalSintegraNacional())
            << c.portal;
    // The scheme is recognised in capitals too, and the address comes back as it was stored, not
    // in lower case.
    f.db.exec(u"INSERT INTO NF_SINTEGRA_UF (UF, PORTAL) VALUES ('PE', 'HTTPS://sintegra.pe/')"_s);
    EXPECT_EQ(PortalSintegra(f.db, u"PE"_s), u"HTTPS://sintegra.pe/"_s);
}
