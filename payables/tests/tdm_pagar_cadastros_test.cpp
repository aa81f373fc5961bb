/*
 * Runs the payables data module's registers, title lists and cancelled-title search against a test
 * database built anew for each Modulo. A test seeds tables with plain SQL, calls one of the
 * module's Abre, Consulta or Pesquisa methods to fill its datasets, then walks those datasets or
 * reads the tables back with SQL. The current company is shared by the whole process through
 * TRyApplicationContext: Modulo sets it to 1 and puts 0 back at the end. Rows have to be inserted
 * before the call that reads them. The last test records the SQL those calls send and checks its
 * query plans.
 */
#include "payables/tdm_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/tests/fornecedores_da_empresa.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Supplier and payment-term tables, created beside the three registered schemas. Tests fill them
// with INSERT ... VALUES and no column list, so a column added here makes those inserts fail.
const QString kOutrasAreas =
    u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
    " FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN));"
    " CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_PAGTO));"_s;

// Passes a fresh record each time, so every field but the code goes in with its default.
void empresa(int codigo)
{
    db::TRyApplicationContextCompanyData e;
    e.companyCode = codigo;
    db::TRyApplicationContext::SetCompanyData(e);
}

// Member order matters: db refers into t and dm is built on db, so t must come first; destruction
// then runs in reverse and the module goes before its database.
struct Modulo {
    TestDatabase t{{app::registerAppSchema, treasury::registerTreasurySchema,
                    payables::registerPayablesSchema},
                   kOutrasAreas};
    db::Database &db = t.db();
    payables::Tdm_pagar dm{db};

    // The body runs after dm is constructed, so the module cannot take the company at
    // construction; it has to look it up when it opens or posts.
    Modulo() { empresa(1); }
    ~Modulo() { empresa(0); }

    // "company:code=text" of every row of the table, in key order.
    QStringList linhas(const QString &tabela, const QString &empresa, const QString &codigo,
                       const QString &texto)
    {
        // Reads through SQL and not through the dataset under test, so it shows what was stored
        // and not what the dataset holds in memory. Rows of all companies are returned, which is
        // how a write to the wrong company becomes visible.
        QStringList out;
        QSqlQuery q = db.exec(
            u"SELECT %2, %3, %4 FROM %1 ORDER BY %2, %3"_s.arg(tabela, empresa, codigo, texto));
        while (q.next())
            out << u"%1:%2=%3"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                     q.value(2).toString());
        return out;
    }

    // Walks the dataset itself and leaves it at the end, so a caller that needs a certain row must
    // call First or Locate afterwards.
    static QList<int> codigos(db::Dataset &d, const char *campo)
    {
        QList<int> out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(QString::fromLatin1(campo)).AsInteger();
        return out;
    }
};

// The two registers written as they post: cost centres and expense groups.
struct Registro {
    const char *nome;
    // A pointer to member, not a reference, because the table below exists before any Tdm_pagar
    // does; each test binds it to its own module.
    db::Dataset payables::Tdm_pagar::*dataset;
    const char *tabela, *empresa, *codigo, *texto;
    // Width of the text column in characters: the longest text that posts, with one more being
    // refused.
    int largura;
};
const Registro kRegistros[] = {
    {"cost centres", &payables::Tdm_pagar::TB_CUSTOS, "CP_CUSTOS", "COD_EMPR", "COD_CUSTOS",
     "DESCRICAO", 250},
    {"expense groups", &payables::Tdm_pagar::tbGrupoDespesa, "CP_GRUPO_CTADESP", "COD_EMP",
     "COD_GRUPO", "NOME", 40},
};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(Tdm_pagarCadastros, EachPostAndDeleteWritesTheCurrentCompanysRowByTheCodeRead)
{
    for (const Registro &r : kRegistros) {
        SCOPED_TRACE(r.nome);
        // A new database for each register, so both start from empty tables and the same codes can
        // be reused.
        Modulo m;
        const QString tabela = s(r.tabela), emp = s(r.empresa), cod = s(r.codigo),
                      texto = s(r.texto);
        m.db.exec(u"INSERT INTO %1 (%2, %3, %4) VALUES (1, 10, 'UM'), (2, 10, 'DOIS')"_s.arg(
            tabela, emp, cod, texto));
        db::Dataset &d = m.dm.*r.dataset;
        // Both companies have a code 10, but the list opened under company 1 holds one row, which
        // is the one edited below.
        m.dm.AbreCadastros();
        ASSERT_EQ(m.codigos(d, r.codigo), QList<int>{10});

        // The company the user works in, not the row's own column: company 1's centre 10 was
        // read, company 2's centre 10 is written.
        empresa(2);
        d.Edit();
        d.FieldByName(texto).SetValue(u"OUTRA"_s);
        d.Post();
        EXPECT_EQ(m.linhas(tabela, emp, cod, texto), (QStringList{u"1:10=UM"_s, u"2:10=OUTRA"_s}));
        // Back to company 1 before the append, since the new row takes its company from the
        // context: the test sets just code and text, and 1:11 is what gets stored.
        empresa(1);

        d.Append();
        d.FieldByName(cod).SetValue(11);
        d.FieldByName(texto).SetValue(u"NOVO"_s);
        d.Post();
        EXPECT_EQ(m.linhas(tabela, emp, cod, texto),
                  (QStringList{u"1:10=UM"_s, u"1:11=NOVO"_s, u"2:10=OUTRA"_s}));

        // The code typed over selects the row it was read with, and only that one.
        d.Locate(cod, 11);
        d.Edit();
        d.FieldByName(cod).SetValue(12);
        d.FieldByName(texto).SetValue(u"DOZE"_s);
        d.Post();
        EXPECT_EQ(m.linhas(tabela, emp, cod, texto),
                  (QStringList{u"1:10=UM"_s, u"1:12=DOZE"_s, u"2:10=OUTRA"_s}));

        // Company 2's row 10 must outlive this delete as well as the edits above.
        d.Locate(cod, 12);
        d.Delete();
        EXPECT_EQ(m.linhas(tabela, emp, cod, texto), (QStringList{u"1:10=UM"_s, u"2:10=OUTRA"_s}));
    }
}

TEST(Tdm_pagarCadastros, AnEmptyOrTooLongTextOrAFailingStatementLeavesTheRowUnposted)
{
    for (const Registro &r : kRegistros) {
        SCOPED_TRACE(r.nome);
        Modulo m;
        const QString tabela = s(r.tabela), cod = s(r.codigo), texto = s(r.texto);
        db::Dataset &d = m.dm.*r.dataset;
        m.dm.AbreCadastros();
        struct Caso {
            const char *nome;
            QString valor;
            bool falhaNaTabela;
            QString mensagem; // empty: the row is written
        };
        // One character over the limit: 251 for the cost centres, 41 for the expense groups. For
        // the latter the message reads "aceita até 40 caracteres (informados 41)".
        const QString longo = QString(r.largura + 1, u'X');
        // The order counts. All cases use code 20 and the check below expects 0 or 1 rows in
        // total, so the one case that writes has to stay last. The first case holds two blanks,
        // which count as no value.
        const Caso casos[] = {
            {"empty", u"  "_s, false, u"Campo '%1' deve ter um valor."_s.arg(texto)},
            {"one character too long", longo, false,
             u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(texto)
                 .arg(r.largura)
                 .arg(r.largura + 1)},
            {"the database refuses it", u"RECUSADO"_s, true, u"disco cheio"_s},
            {"as wide as the column", QString(r.largura, u'X'), false, QString()},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            // The failure lasts as long as this object, so it is held in an optional: set for one
            // case and dropped before the count and the next case.
            std::optional<tarvo::testing::FalhaAoGravar> falha;
            if (c.falhaNaTabela)
                falha.emplace(m.db, tabela, u"disco cheio"_s);
            d.Append();
            d.FieldByName(cod).SetValue(20);
            d.FieldByName(texto).SetValue(c.valor);
            try {
                d.Post();
                // Reaching this point means the post went through, which is right just for the
                // case without a message.
                EXPECT_TRUE(c.mensagem.isEmpty());
            } catch (const Error &e) {
                // contains() is true for an empty message, so an unexpected refusal of the last
                // case passes here; the row count of 1 expected below is what catches it.
                EXPECT_TRUE(e.message().contains(c.mensagem)) << e.message().toStdString();
                // A refused post keeps the row in insert state with its values. Cancel then drops
                // it, so that RecordCount agrees with the table and the next Append starts clean.
                EXPECT_EQ(d.State(), db::DatasetState::Insert);
                d.Cancel();
            }
            falha.reset();
            QSqlQuery q = m.db.exec(u"SELECT COUNT(*) FROM %1"_s.arg(tabela));
            ASSERT_TRUE(q.next());
            const int gravadas = q.value(0).toInt();
            EXPECT_EQ(gravadas, c.mensagem.isEmpty() ? 1 : 0);
            EXPECT_EQ(d.RecordCount(), gravadas);
        }
    }
}

TEST(Tdm_pagarCadastros, TitlesOfBothCreditorKindsWithNamesSituationAndTheirInstalments)
{
    Modulo m;
    m.db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME'), (1, 7, 'FORNECEDOR SETE')"_s);
    m.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, COD_GRUPO) VALUES"
              " (1, 7, 'ENERGIA', 3), (1, 8, 'AGUA', NULL)"_s);
    // Group 3 exists in both companies. A join on the group code alone would list account 7 twice,
    // once with OUTRA.
    m.db.exec(u"INSERT INTO CP_GRUPO_CTADESP VALUES (1, 3, 'CONSUMO'), (2, 3, 'OUTRA')"_s);
    m.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
    m.db.exec(u"INSERT INTO TCPG VALUES (1, 30, '30 DIAS')"_s);
    // Supplier 7 and expense account 7 hold one number each; company 2's title stays out.
    for (const auto &[emp, forn, titulo, emissao, flag, situacao] :
         {std::tuple{1, 12, 40, "2026-12-02", "F", "A"},
          std::tuple{1, 7, 41, "2026-12-01", "D", "F"},
          std::tuple{1, 7, 42, "2026-12-02", "F", "X"},
          std::tuple{2, 12, 43, "2026-11-01", "F", "A"}}) {
        m.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                  " DT_EMISSAO, VR_TOTAL, FLAG, SITUACAO, FPG) VALUES (?, ?, ?, 'NF', 1, ?, 100,"
                  " ?, ?, 30)"_s,
                  {emp, forn, titulo, QString::fromLatin1(emissao), QString::fromLatin1(flag),
                   QString::fromLatin1(situacao)});
        for (int parcela : {1, 2})
            m.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                      " VR_PARCELA, DT_VENCTO) VALUES (?, ?, ?, 'NF', ?, 50, '2027-01-10')"_s,
                      {emp, forn, titulo, parcela});
    }
    m.dm.AbreTitulos();
    db::Dataset &t = m.dm.adodtsCPTitulos;
    // Title 41 leads by its earlier issue date. Company 2's title 43 is older still, so it would
    // come first if it leaked in.
    EXPECT_EQ(m.codigos(t, "TITULO"), (QList<int>{41, 40, 42}));
    QStringList vistos;
    // Moving through the titles also moves the instalments: adodtsCPParcelas is never reopened
    // here, yet it must show the current title's two rows at each step.
    for (t.First(); !t.Eof(); t.Next()) {
        vistos << t.FieldByName(u"FORNECEDOR"_s).AsString() + u"/"_s +
                      t.FieldByName(u"DESCR_SITUACAO"_s).AsString() + u"/"_s +
                      t.FieldByName(u"DIVISAO"_s).AsString() + u"/"_s +
                      t.FieldByName(u"DESC_CPG"_s).AsString();
        EXPECT_EQ(m.codigos(m.dm.adodtsCPParcelas, "PARCELA"), (QList<int>{1, 2}));
        // codigos has just run the instalments to their end, so this reads the row the dataset
        // keeps there; both rows carry the same title number.
        EXPECT_EQ(m.dm.adodtsCPParcelas.FieldByName(u"COD_TITULO"_s).AsInteger(),
                  t.FieldByName(u"TITULO"_s).AsInteger());
    }
    EXPECT_EQ(vistos,
              (QStringList{u"ENERGIA/LIQUIDADO/MATRIZ/30 DIAS"_s, u"ACME/ABERTO/MATRIZ/30 DIAS"_s,
                           u"FORNECEDOR SETE/INDEFINIDO/MATRIZ/30 DIAS"_s}));

    // The choice dialog's list: the flag decides which name is filled.
    m.dm.ConsultaTitulo(1, 41, u"NF"_s, 2, u"D"_s);
    // Title 41 has two instalments, so a count of 1 shows that the instalment number 2 in the call
    // narrows the list.
    ASSERT_EQ(m.dm.qry_ConsTitulos.RecordCount(), 1);
    EXPECT_EQ(m.dm.qry_ConsTitulos.FieldByName(u"DESCRICAO"_s).AsString(), u"ENERGIA"_s);
    EXPECT_TRUE(m.dm.qry_ConsTitulos.FieldByName(u"FANTASIA"_s).IsNull());
    // The title is stored with flag D, so asking for it with F finds no row at all, not a row
    // without a name.
    m.dm.ConsultaTitulo(1, 41, u"NF"_s, 2, u"F"_s);
    EXPECT_EQ(m.dm.qry_ConsTitulos.RecordCount(), 0);

    m.dm.AbreCadastros();
    db::Dataset &contas = m.dm.adodtsContasDespesas;
    EXPECT_EQ(m.codigos(contas, "COD_CONTA"), (QList<int>{7, 8}));
    contas.First();
    EXPECT_EQ(contas.FieldByName(u"DESC_GRUPO"_s).AsString(), u"CONSUMO"_s);
    // Account 8 has no group. It must stay in the list with an empty group name, which an inner
    // join would not allow.
    contas.Next();
    EXPECT_TRUE(contas.FieldByName(u"DESC_GRUPO"_s).AsString().isEmpty());
    EXPECT_EQ(m.codigos(m.dm.tb_cdesp, "COD_CONTA"), (QList<int>{8, 7})); // by description
}

TEST(Tdm_pagarCadastros, TheCancelledCopiesOfLiveCreditorsWithOnlyTheirOwnInstalments)
{
    Modulo m;
    m.db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME')"_s);
    m.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 12, 'LUZ')"_s);
    // Branch 1 exists in both companies, so joining on the branch code alone would repeat company
    // 1's copies.
    m.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
              " (2, 1, 'OUTRA')"_s);
    // One number and type copied twice (SEQ 1 supplier, SEQ 2 expense) and another company's;
    // SEQ 4's supplier 13 and SEQ 5's branch 9 are gone.
    for (const auto &[emp, seq, forn, div, flag] :
         {std::tuple{1, 1, 12, 1, "F"}, std::tuple{1, 2, 12, 1, "D"}, std::tuple{2, 3, 12, 1, "F"},
          std::tuple{1, 4, 13, 1, "F"}, std::tuple{1, 5, 12, 9, "F"}}) {
        m.db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO,"
                  " COD_DIV, FLAG) VALUES (?, ?, ?, 40, 'NF', ?, ?)"_s,
                  {emp, seq, forn, div, QString::fromLatin1(flag)});
        // SEQ 1 gets one instalment, SEQ 2 two and the rest three, all under the same creditor,
        // number and type. The differing counts reveal a link that leaves out SEQ: the first copy
        // would then show more than instalment 1.
        for (int parcela = 1; parcela <= std::min(seq, 3); ++parcela)
            m.db.exec(u"INSERT INTO CP_PARCELAS_EXC (COD_EMPR, SEQ, COD_FORN, COD_TITULO, TIPO,"
                      " PARCELA) VALUES (?, ?, 12, 40, 'NF', ?)"_s,
                      {emp, seq, parcela});
    }
    m.dm.AbreTitulosExcluidos();
    db::Dataset &t = m.dm.adodtsTitulosExcCP;
    // An assertion that stops the test, because the steps below rely on the first row being SEQ 1
    // and the second SEQ 2.
    ASSERT_EQ(m.codigos(t, "SEQ"), (QList<int>{1, 2}));
    t.First();
    EXPECT_EQ(t.FieldByName(u"NOME_CLI"_s).AsString(), u"ACME"_s);
    EXPECT_EQ(t.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"MATRIZ"_s);
    EXPECT_EQ(m.codigos(m.dm.adodtsParcelasExcCP, "PARCELA"), QList<int>{1});
    t.Next();
    // Creditor code 12 again, but flag D sends the lookup to the expense accounts, so the name is
    // LUZ and not ACME.
    EXPECT_EQ(t.FieldByName(u"NOME_CLI"_s).AsString(), u"LUZ"_s);
    EXPECT_EQ(m.codigos(m.dm.adodtsParcelasExcCP, "PARCELA"), (QList<int>{1, 2}));
}

TEST(Tdm_pagarCadastros, TheCancelledTitlesSearchByNumberCreditorNameOrDeletionDay)
{
    Modulo m;
    m.db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME'), (1, 13, 'BETA')"_s);
    m.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 12, 'LUZ')"_s);
    m.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    // The deletion times sit one second either side of both midnights of 10 December. Code 12 is
    // both a supplier and an account, so SEQ 1 and 2 differ in creditor name by their flag alone.
    for (const auto &[seq, forn, titulo, flag, quando] :
         {std::tuple{1, 12, 40, "F", "2026-12-09 23:59:59"},
          std::tuple{2, 12, 140, "D", "2026-12-10 00:00:00"},
          std::tuple{3, 13, 41, "F", "2026-12-10 23:59:59"},
          std::tuple{4, 13, 400, "F", "2026-12-11 00:00:00"}})
        m.db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO,"
                  " COD_DIV, FLAG, DATA_EXC) VALUES (1, ?, ?, ?, 'NF', 1, ?, ?)"_s,
                  {seq, forn, titulo, QString::fromLatin1(flag),
                   QDateTime::fromString(QString::fromLatin1(quando), u"yyyy-MM-dd HH:mm:ss"_s)});
    using P = payables::Tdm_pagar::PesquisaExc;
    struct Caso {
        const char *nome;
        P opcao;
        const char *texto;
        bool semelhanca;
        QList<int> seqs;
    };
    // With semelhanca off the text must match whole, though "acme" still finds ACME; with it on, a
    // part is enough, so 40 also finds 140 and 400 but not 41.
    const Caso casos[] = {
        {"number 40", P::Titulo, "40", false, {1}},
        {"numbers containing 40", P::Titulo, "40", true, {1, 2, 4}},
        {"a supplier's trade name", P::Credor, "acme", false, {1}},
        {"an account's description", P::Credor, "lu", true, {2}},
        {"the day of 10/12, 00:00 to 23:59", P::Periodo, "", false, {2, 3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The dates are passed for every case but count just for Periodo: SEQ 1 and 4, deleted on
        // the 9th and the 11th, are still found by number.
        m.dm.PesquisaTitulosExcluidos(c.opcao, QString::fromLatin1(c.texto), c.semelhanca,
                                      QDate(2026, 12, 10), QDate(2026, 12, 10));
        EXPECT_EQ(m.codigos(m.dm.adodtsTitulosExcCP, "SEQ"), c.seqs);
    }
}

// The company's suppliers as the register holds them (fornecedoresDaEmpresa), thirty titles and
// their cancelled copies of as many suppliers: the titles' list, the choice dialog's and the
// cancelled copies' lists and search read each creditor by its code never analysed, in the first
// run's plan and the reused one, and analysed. By the company alone the cities' index was read
// whole for each title.
TEST(Tdm_pagarCadastros, EachListsCreditorIsReadByItsCode)
{
    Modulo m;
    // Added in this test alone, since the other tests insert three values into TFORNECEDOR without
    // naming columns.
    m.db.exec(u"ALTER TABLE TFORNECEDOR ADD COLUMN RAZAO_SOCIAL VARCHAR(50)"_s);
    payables::testing::fornecedoresDaEmpresa(m.db);
    m.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    for (int n = 1; n <= 30; ++n) {
        // Creditor and title in the order the first two statements bind them: n = 5 gives supplier
        // 500 and title 45, the one asked for below.
        const QVariantList chave{100 * n, 40 + n};
        m.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                  " DT_EMISSAO, VR_TOTAL, FLAG, SITUACAO) VALUES (1, ?, ?, 'NF', 1, '2026-12-01',"
                  " 100, 'F', 'A')"_s,
                  chave);
        m.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                  " VR_PARCELA, DT_VENCTO) VALUES (1, ?, ?, 'NF', 1, 100, '2027-01-10')"_s,
                  chave);
        m.db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO,"
                  " COD_DIV, FLAG) VALUES (1, ?, ?, ?, 'NF', 1, 'F')"_s,
                  {n, 100 * n, 40 + n});
    }
    db::StatementRecorder gravador;
    m.db.setStatementRecorder(&gravador);
    m.dm.AbreTitulos();
    const int titulos = m.dm.adodtsCPTitulos.RecordCount();
    m.dm.ConsultaTitulo(1, 45, u"NF"_s, 1, u"F"_s);
    const QString escolhido = m.dm.qry_ConsTitulos.FieldByName(u"FANTASIA"_s).AsString();
    m.dm.AbreTitulosExcluidos();
    // Counted before the search, which refills the same dataset.
    const int copias = m.dm.adodtsTitulosExcCP.RecordCount();
    m.dm.PesquisaTitulosExcluidos(payables::Tdm_pagar::PesquisaExc::Credor, u"forn"_s, false,
                                  QDate(2026, 12, 10), QDate(2026, 12, 10));
    const int achadas = m.dm.adodtsTitulosExcCP.RecordCount();
    // Detached before the plan checks, so their own statements are not recorded, and before
    // gravador is destroyed, which happens ahead of m.
    m.db.setStatementRecorder(nullptr);
    EXPECT_EQ(titulos, 30);
    EXPECT_EQ(escolhido, u"FORN"_s);
    EXPECT_EQ(copias, 30);
    EXPECT_EQ(achadas, 30);
    std::vector<db::RecordedStatement> doCredor;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            doCredor.push_back(st);
    // One statement each for the titles, the choice dialog, the cancelled copies and their search.
    // Another count means a query was split, merged or no longer names the supplier table, and the
    // plan checks would cover something else.
    ASSERT_EQ(doCredor.size(), 4u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    // Has to run before updateStatistics, as the plans without statistics can no longer be seen
    // once the database is analysed.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(m.db, doCredor, fornecedores), "creditor");
    db::updateStatistics(m.db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(m.db, doCredor, fornecedores),
                                "creditor, analysed");
}
