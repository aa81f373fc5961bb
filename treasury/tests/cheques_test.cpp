/*
 * Exercises the cheque register: the pure rules on codes and texts, the writing and deleting of
 * cheques, the reader with its filters, and the plans of the SQL behind it. Tests that need data
 * build a Cheques fixture with its own database, create cheques through grava and then read them
 * back or count rows. Refusals arrive as thrown Error objects, which recusa turns into text to
 * compare. Linking a cheque to a receivable changes its status, so several tests reset STATUS by
 * SQL to reach the case they want.
 */
#include "treasury/cheques.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customer 7 "PADARIA SOL" with title 100 (branch 1, type "DP", series "1") of two
// instalments, and a current account 001/1234/5678-9. Company 2 has a cheque of its own.
struct Cheques {
    // Receivables supply the instalments that links point to and payables the other link table
    // that blocks a deletion, hence schemas beyond the treasury's own.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Cheques()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 7, 'PADARIA SOL'), (1, 8, 'MERCADO LUA')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
                " (1, 1, 100, 'DP', '1', 7), (1, 1, 200, 'DP', '1', 8)"_s);
        // Title 200 belongs to customer 8, so a cheque linked to both titles pays for two
        // different customers.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES"
                " (1, 1, 100, 'DP', '1', 1), (1, 1, 100, 'DP', '1', 2),"
                " (1, 1, 200, 'DP', '1', 1)"_s);
        db.exec(u"INSERT INTO TS_CONTACORRENTE (COD_EMP, COD_CC, COD_FIL, COD_BAN, AGENCIA,"
                " CONTACORRENTE) VALUES (1, 1, 1, '001', '1234', '5678-9')"_s);
    }

    // A cheque of company 1 and branch 1, not yet stored. Bank and agency are passed on exactly as
    // given, so tests can hand over "1" and see what the register makes of it. The movement date
    // is fixed at 2 March, so only the payment date varies between cheques.
    static ChequeRegistro novo(const QString &banco, const QString &agencia,
                               const QString &numero, double valor, const QDate &pagto)
    {
        ChequeRegistro c;
        c.codEmp = 1;
        c.codFil = 1;
        c.codBan = banco;
        c.agencia = agencia;
        c.contaCorrente = u"99887"_s;
        c.numCheq = numero;
        c.valorCheq = valor;
        c.dataPagto = pagto;
        c.dataMovto = QDate(2026, 3, 2);
        return c;
    }

    int grava(const ChequeRegistro &c, const QList<VinculoChequeReceber> &v = {})
    {
        return GravaCheque(db, c, v);
    }

    // Counts the rows of all companies. The table name is joined into the SQL because a name
    // cannot be a bound parameter.
    int conta(const QString &tabela)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
};

// Runs f and returns the refusal's message, or a null string when nothing was refused, so
// comparing with QString() asserts success. Exceptions of other types pass through and fail the
// test.
QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// Branch, title, type, series and instalment: the first instalment of customer 7's title.
const VinculoChequeReceber kParcela1{1, 100, u"DP"_s, u"1"_s, 1, {}};

} // namespace

TEST(ChequeRegras, SituationTexts)
{
    // The two functions read different code sets, so the same digit has different meanings: "6" is
    // INDEFINIDO in the first and DISPONÍVEL in the second. An unmatched code gives INDEFINIDO in
    // the first but an empty text in the second.
    const std::pair<const char16_t *, const char16_t *> cliente[] = {
        {u"0", u"DISPONÍVEL"}, {u"3", u"DEPÓSITO PROGRAMADO"}, {u"4", u"DEVOLVIDO"},
        {u"6", u"INDEFINIDO"}, {u"", u"INDEFINIDO"}};
    for (const auto &[codigo, texto] : cliente)
        EXPECT_EQ(DescricaoStatusCheque(QString::fromUtf16(codigo)), QString::fromUtf16(texto));
    const std::pair<const char16_t *, const char16_t *> anterior[] = {
        {u"6", u"DISPONÍVEL"}, {u"7", u"DEPOSITADO"}, {u"8", u"PROGRAMADO"},
        {u"9", u"DEVOLVIDO"}, {u"0", u""}, {u"5", u""}};
    for (const auto &[codigo, texto] : anterior)
        EXPECT_EQ(DescricaoStatusAnterior(QString::fromUtf16(codigo)), QString::fromUtf16(texto));
}

// A "." makes a typed key at any length; a magnetic line is split by position with the bank
// kept in three digits.
TEST(ChequeRegras, TheTwoFormsOfTheCmc7Column)
{
    const QString linha = u"<00112345<0180001234>123456789012:"_s;
    ASSERT_EQ(linha.size(), 34);
    // One character longer than the magnetic line, then cut to 34, so both forms have the same
    // length and only the "." can tell them apart.
    QString chave = u"001.1234.5678.000123456789012345678"_s;
    chave.truncate(34);
    EXPECT_EQ(FormaDoCMC7(chave), FormaCMC7::ChaveDigitada);
    EXPECT_EQ(FormaDoCMC7(linha), FormaCMC7::LinhaMagnetica);
    EXPECT_EQ(FormaDoCMC7(u"  "_s), FormaCMC7::Vazio);
    // Counting from 0, the cheque number is at positions 13 to 18 and the account at 25 to 30; the
    // digits around them belong to neither.
    const DadosBancariosCheque d = DadosDaLinhaMagnetica(linha);
    EXPECT_EQ(d.banco, u"001"_s);
    EXPECT_EQ(d.agencia, u"1234"_s);
    EXPECT_EQ(d.numero, u"000123"_s);
    EXPECT_EQ(d.conta, u"567890"_s);
    // Each part is trimmed before the parts are joined with dots.
    EXPECT_EQ(ChaveDigitadaCheque({u"001"_s, u" 1234"_s, u"5678 "_s, u" 42 "_s}),
              u"001.1234.5678.42"_s);
}

TEST(ChequeRegras, BankIsThreeDigitsOfText)
{
    // Spaces are trimmed and short codes padded with zeros, so " 33 " becomes "033". An empty code
    // stays empty rather than becoming "000".
    const std::pair<const char16_t *, const char16_t *> casos[] = {
        {u"1", u"001"}, {u"001", u"001"}, {u" 33 ", u"033"}, {u"341", u"341"}, {u"", u""}};
    for (const auto &[dado, banco] : casos)
        EXPECT_EQ(BancoTresDigitos(QString::fromUtf16(dado)), QString::fromUtf16(banco));
    // The rule is about the text, not the number: "0001" is refused for its four digits although
    // its value is 1.
    for (const char16_t *ruim : {u"1A", u"0001", u"-1"})
        EXPECT_EQ(recusa([&] { BancoTresDigitos(QString::fromUtf16(ruim)); }),
                  u"Código do banco inválido."_s);
}

// The counter is the company's CHEQUE_ID_CR, above every cheque already registered.
TEST(ChequeRegras, CounterPerCompanyAboveTheRegisteredIds)
{
    Cheques f;
    f.db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS) VALUES (40, 1, '0')"_s);
    // Company 1's stored counter of 12 lags behind its registered cheque 40, so the next id is 41.
    // Company 2 has no cheques and goes on from 900. Company 3 has neither a parameters row nor a
    // cheque and starts at 1.
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, CHEQUE_ID_CR) VALUES (1, 12), (2, 900)"_s);
    db::Transaction tx(f.db);
    EXPECT_EQ(ProximoChequeId(f.db, 1), 41);
    EXPECT_EQ(ProximoChequeId(f.db, 1), 42);
    EXPECT_EQ(ProximoChequeId(f.db, 2), 901);
    EXPECT_EQ(ProximoChequeId(f.db, 3), 1);
    EXPECT_EQ(ValorContadorCheque(f.db, 1), 42);
    // Returns the value before the raise, 42, while the counter itself moves to 100, as the next
    // id of 101 shows.
    EXPECT_EQ(ElevaContadorCheque(f.db, 1, 100), 42);
    EXPECT_EQ(ProximoChequeId(f.db, 1), 101);
}

// The link names the instalment by its whole key: another type, series, branch or instalment
// of the same number is refused, and nothing of the cheque is written.
TEST(ChequeRegras, LinkCheckedByTheInstalmentsWholeKey)
{
    Cheques f;
    // Each entry differs from an existing instalment in just one part of the key, in turn type,
    // series, branch and instalment, so leaving any one of them out of the lookup would let an
    // entry through.
    const VinculoChequeReceber ruins[] = {{1, 100, u"NP"_s, u"1"_s, 1, {}},
                                          {1, 100, u"DP"_s, u"2"_s, 1, {}},
                                          {2, 100, u"DP"_s, u"1"_s, 1, {}},
                                          {1, 100, u"DP"_s, u"1"_s, 3, {}}};
    for (const VinculoChequeReceber &v : ruins)
        EXPECT_EQ(recusa([&] {
                      f.grava(Cheques::novo(u"1"_s, u"10"_s, u"5"_s, 50, QDate(2026, 3, 9)), {v});
                  }),
                  u"Titulo inválido"_s);
    EXPECT_EQ(f.conta(u"TS_CHEQUE"_s), 0);
    // A row without a title is left out; a good link makes the cheque used.
    const int id = f.grava(Cheques::novo(u"1"_s, u"10"_s, u"5"_s, 50, QDate(2026, 3, 9)),
                           {kParcela1, {1, 0, u"DP"_s, u"1"_s, 2, {}}});
    // The status was never set on the record: "1" comes from the link. The bank, passed as "1", is
    // stored as "001".
    const auto c = LeCheque(f.db, 1, id);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->status, u"1"_s);
    EXPECT_EQ(c->codBan, u"001"_s);
    const auto v = VinculosReceberCheque(f.db, 1, id);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0].nomeFantasia, u"PADARIA SOL"_s);
}

TEST(ChequeRegras, ChequeAndLinksInOneTransaction)
{
    Cheques f;
    // Makes the write of the link fail, so that the cheque and its link can only both be absent if
    // they share one transaction.
    tarvo::testing::FalhaAoGravar falha(f.db, u"TS_CHEQUE_TITULO_CR"_s, u"falha forçada"_s);
    EXPECT_FALSE(recusa([&] {
                     f.grava(Cheques::novo(u"1"_s, u"10"_s, u"5"_s, 50, QDate(2026, 3, 9)),
                             {kParcela1});
                 }).isEmpty());
    EXPECT_EQ(f.conta(u"TS_CHEQUE"_s), 0);
    EXPECT_EQ(f.conta(u"TS_CHEQUE_TITULO_CR"_s), 0);
}

TEST(ChequeRegras, ValueNotFittingItsColumnIsRefusedNamed)
{
    Cheques f;
    ChequeRegistro c = Cheques::novo(u"1"_s, u"10"_s, u"5"_s, 50, QDate(2026, 3, 9));
    // One character over the limit of 100. The message names the field by its label, so the user
    // knows which one to shorten.
    c.obs = QString(101, u'X');
    EXPECT_EQ(recusa([&] { f.grava(c); }), u"O campo Observação aceita no máximo 100 caracteres."_s);
    EXPECT_EQ(f.conta(u"TS_CHEQUE"_s), 0);
}

TEST(ChequeRegras, DeleteChecks)
{
    Cheques f;
    const int livre = f.grava(Cheques::novo(u"1"_s, u"10"_s, u"1"_s, 10, QDate(2026, 3, 9)));
    ChequeRegistro dep = Cheques::novo(u"1"_s, u"10"_s, u"2"_s, 10, QDate(2026, 3, 9));
    dep.status = u"2"_s;
    const int depositado = f.grava(dep);
    const int vinculado =
        f.grava(Cheques::novo(u"1"_s, u"10"_s, u"3"_s, 10, QDate(2026, 3, 9)), {kParcela1});
    // The link had marked this cheque as used, and the status check would refuse it first. Back at
    // '0', it reaches the check on receivable links.
    f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = '0' WHERE CHEQUE_ID = ?"_s, {vinculado});
    const int pago = f.grava(Cheques::novo(u"1"_s, u"10"_s, u"4"_s, 10, QDate(2026, 3, 9)));
    // Inserted by SQL, which leaves the cheque's status untouched, so the payable link alone is
    // what blocks the deletion.
    f.db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CP (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CP, TIPO,"
              " PARCELA, COD_FORN, FLAG) VALUES (?, 1, 1, 5, 'DP', 1, 3, 'F')"_s,
              {pago});
    EXPECT_EQ(recusa([&] { ExcluiCheque(f.db, 1, depositado); }),
              u"Cheque não disponível, exclusão não permitida"_s);
    EXPECT_EQ(recusa([&] { ExcluiCheque(f.db, 1, vinculado); }),
              u"Não é possível excluir este Cheque, pois está relacionado com um Título do Contas"
              " a Receber"_s);
    EXPECT_EQ(recusa([&] { ExcluiCheque(f.db, 1, pago); }),
              u"Não é possível excluir este Cheque, pois está relacionado com um Título do Contas"
              " a Pagar"_s);
    // Another company's cheque is reported as not found, even though the id exists and could be
    // deleted by its owner.
    EXPECT_EQ(recusa([&] { ExcluiCheque(f.db, 2, livre); }),
              u"Não existe nenhum cheque disponível para exclusão neste momento!"_s);
    EXPECT_EQ(f.conta(u"TS_CHEQUE"_s), 4);
    EXPECT_EQ(recusa([&] { ExcluiCheque(f.db, 1, livre); }), QString());
    EXPECT_EQ(f.conta(u"TS_CHEQUE"_s), 3);
}

TEST(ChequeRegras, CurrentAccountOfTheCompanyOnly)
{
    Cheques f;
    EXPECT_TRUE(ExisteContaCorrente(f.db, 1, u"1"_s, u" 1234"_s, u"5678-9"_s));
    // The optional last argument narrows the match: 1 finds the seeded account and 2 does not.
    EXPECT_TRUE(ExisteContaCorrente(f.db, 1, u"001"_s, u"1234"_s, u"5678-9"_s, 1));
    EXPECT_FALSE(ExisteContaCorrente(f.db, 1, u"001"_s, u"1234"_s, u"5678-9"_s, 2));
    EXPECT_FALSE(ExisteContaCorrente(f.db, 2, u"001"_s, u"1234"_s, u"5678-9"_s));
}

// The one reader: the company's cheques only, by each criterion and in its order.
TEST(ChequeRegras, ReaderOfTheCompanysCheques)
{
    Cheques f;
    // Linked to titles of customers 7 and 8, then set back to '0' so that it also counts as
    // available in the status filters below.
    const int a = f.grava(Cheques::novo(u"1"_s, u"30"_s, u"11"_s, 10, QDate(2026, 3, 9)),
                          {kParcela1, {1, 200, u"DP"_s, u"1"_s, 1, {}}});
    f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = '0' WHERE CHEQUE_ID = ?"_s, {a});
    const int b = f.grava(Cheques::novo(u"237"_s, u"20"_s, u"12"_s, 20, QDate(2026, 3, 5)));
    ChequeRegistro usado = Cheques::novo(u"1"_s, u"20"_s, u"13"_s, 30, QDate(2026, 3, 1));
    usado.status = u"1"_s;
    f.grava(usado);
    ChequeRegistro outra = Cheques::novo(u"1"_s, u"20"_s, u"14"_s, 40, QDate(2026, 3, 1));
    outra.codEmp = 2;
    f.grava(outra);

    const auto ids = [](const QList<ChequeLido> &l) {
        QList<int> out;
        for (const ChequeLido &c : l)
            out << c.chequeId;
        return out;
    };
    FiltroCheques todos{.company = 1};
    EXPECT_EQ(ids(ConsultaCheques(f.db, todos)).size(), 3);
    // One row per customer of the titles it pays.
    FiltroCheques porCliente{.company = 1, .comCliente = true};
    // Cheque a appears twice, once for each customer, and the two cheques without links still
    // appear once each: 2 + 1 + 1 = 4.
    EXPECT_EQ(ConsultaCheques(f.db, porCliente).size(), 4);
    // Matches part of the name regardless of case, so "sol" finds PADARIA SOL and drops both the
    // other customer's row and the cheques without a customer.
    porCliente.nomeCliente = u"sol"_s;
    const auto sol = ConsultaCheques(f.db, porCliente);
    ASSERT_EQ(sol.size(), 1);
    EXPECT_EQ(sol[0].nomeFantasia, u"PADARIA SOL"_s);
    FiltroCheques agencia{.company = 1,
                          .agencia = u"20"_s,
                          .status = QStringList{u"0"_s},
                          .ordem = FiltroCheques::Ordem::Agencia};
    // The used cheque is also of agency 20, so only the status condition leaves it out.
    EXPECT_EQ(ids(ConsultaCheques(f.db, agencia)), QList<int>{b});
    FiltroCheques livres{.company = 1,
                         .status = QStringList{u"0"_s},
                         .ordem = FiltroCheques::Ordem::Agencia};
    EXPECT_EQ(ids(ConsultaCheques(f.db, livres)), (QList<int>{b, a}));
    // Both ends are included: b is payable on the 5th and a on the 9th. The period applies to the
    // payment date, since the movement date of 2 March would exclude them all. The result has b
    // first although a was registered before it.
    FiltroCheques periodo{.company = 1, .dataIni = QDate(2026, 3, 5), .dataFim = QDate(2026, 3, 9)};
    EXPECT_EQ(ids(ConsultaCheques(f.db, periodo)), (QList<int>{b, a}));
    // The bank is given as "1" and still matches the stored "001".
    FiltroCheques banco{.company = 1, .numCheq = u"11"_s, .codBan = u"1"_s};
    EXPECT_EQ(ids(ConsultaCheques(f.db, banco)), QList<int>{a});
    FiltroCheques cliente{.company = 1, .codCli = 8};
    EXPECT_EQ(ids(ConsultaCheques(f.db, cliente)), QList<int>{a});
}

// A cheque's links and the cheques listed with their customers, among the company's thousands
// of customers of twenty sellers, never analysed and analysed: each title's customer is read
// by the customer's whole key. Without statistics every index led by the company ties with the
// key and the sellers' one entry a seller is a level shallower: all the customers read per link.
TEST(ChequeRegras, EachLinksCustomerIsReadByItsKeyAmongThousands)
{
    Cheques f;
    // Adds customers 5001 to 8000, 150 for each of the 20 seller codes, so a read through the
    // seller index would touch far more rows than a read by key.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'CLIENTE ' || X, X % 20 FROM N"_s);
    const int id = f.grava(Cheques::novo(u"1"_s, u"30"_s, u"11"_s, 10, QDate(2026, 3, 9)),
                           {kParcela1, {1, 200, u"DP"_s, u"1"_s, 1, {}}});
    db::StatementRecorder gravador;
    // Attached only after the fixture's writes, so that just the two reads have their plans
    // examined.
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(VinculosReceberCheque(f.db, 1, id).size(), 2);
    EXPECT_EQ(ConsultaCheques(f.db, {.company = 1, .comCliente = true}).size(), 2);
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "cheques' customers");
}

TEST(ChequeRegras, PaymentLineOfAChosenCheque)
{
    const QDate hoje(2026, 3, 5);
    ChequeLido c;
    c.chequeId = 9;
    c.codBan = u"001"_s;
    c.agencia = u"1234"_s;
    c.contaCorrente = u"5678"_s;
    c.numCheq = u"42"_s;
    c.valor = 150.5;
    // The payment date is the later of the cheque's date and today: 20 March stays, while 1
    // February becomes 5 March. A cheque is never paid on a day already past.
    const std::pair<QDate, QDate> casos[] = {{QDate(2026, 3, 20), QDate(2026, 3, 20)},
                                             {QDate(2026, 3, 5), hoje},
                                             {QDate(2026, 2, 1), hoje}};
    for (const auto &[bomPara, pagto] : casos) {
        c.dataPagto = bomPara;
        const LinhaPagamentoCheque l = LinhaPagamentoDoCheque(c, 3, hoje);
        EXPECT_EQ(l.dtPagto, pagto);
        // The parts are joined with spaces here, unlike the typed key, which uses dots.
        EXPECT_EQ(l.cmc7, u"001 1234 5678 42"_s);
        EXPECT_EQ(l.codFpg, 3);
        EXPECT_EQ(l.chequeId, 9);
        EXPECT_DOUBLE_EQ(l.valorPago, 150.5);
    }
}

// Two workstations registering cheques of one company at once get two ids.
TEST(ChequeRegras, TwoWorkstationsGetTwoIds)
{
    Cheques f;
    std::mutex m;
    std::set<int> ids;
    tarvo::testing::onTwoWorkstations(f.t, u"cheques"_s, [&](int w, db::Database &db) {
        for (int i = 0; i < 5; ++i) {
            // Uses the connection handed to this workstation, not the fixture's, and runs outside
            // the mutex so that the two registrations can really overlap. The lock protects only
            // the shared set.
            const int id = GravaCheque(
                db,
                Cheques::novo(u"1"_s, u"10"_s, QString::number(w * 10 + i), 10,
                              QDate(2026, 3, 9)),
                {});
            std::lock_guard<std::mutex> l(m);
            ids.insert(id);
        }
    });
    // A set drops duplicates, so ten entries from twice five registrations mean that no id was
    // given out twice.
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(f.conta(u"TS_CHEQUE"_s), 10);
}

// The search and choice read the company's cheques by its status index and the links by key.
TEST(ChequeRegras, PlansReadByKeyAndStatus)
{
    Cheques f;
    // Three cheques share the same instalment, which the register accepts. In this fresh database
    // the first of them has id 1, the one whose links are read below.
    for (int i = 0; i < 3; ++i)
        f.grava(Cheques::novo(u"1"_s, u"10"_s, QString::number(i), 10, QDate(2026, 3, 9)),
                {kParcela1});
    f.grava(Cheques::novo(u"1"_s, u"10"_s, u"9"_s, 10, QDate(2026, 3, 9)));
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    ConsultaCheques(f.db, {.company = 1, .status = QStringList{u"0"_s}});
    ConsultaCheques(f.db, {.company = 1, .numCheq = u"9"_s, .comCliente = true});
    VinculosReceberCheque(f.db, 1, 1);
    f.db.setStatementRecorder(nullptr);
    // The link table is added to the large tables by name, so that a full read of it is reported
    // as well.
    for (const tarvo::testing::PlanScan &p : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"TS_CHEQUE_TITULO_CR"_s}))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " whole ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
}
