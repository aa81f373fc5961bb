/*
 * Runs the NF-e source routines against a temporary fixture database and compares their row sets
 * and refusals with values worked out beforehand. A test typically builds a World, adds invoices
 * through the fixture, adjusts single columns with UPDATE and then calls the routine. Row
 * positions follow the invoice key and then the item number, so many checks address rows by index.
 * The wide row set is the reference: its narrow pre-validation variant must agree with it cell by
 * cell, and the pending list must name the same recipients. Validation results arrive as a thrown
 * Error or as a map of refusals.
 */
#include "nfe/nfe_source_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_observacao.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Member order matters: the fixture is built from the directory's path, so dir has to be
// constructed first. Destruction runs the other way round, so the fixture is gone before the
// temporary directory is removed.
struct World {
    QTemporaryDir dir;
    NfeFiscalFixture f{dir.path()};
};

// Asks for company 1, branch 1 and leaves the other arguments at their defaults. Tests that need a
// page or the pre-validation columns build the argument struct themselves.
db::RowSet sourceRows(db::Database &db)
{
    return SP_NFE_CONSNFPARAXML(db, {.PCOD_EMP = 1, .PCOD_DIV = 1});
}

// Leaves the remaining fields as FixtureItem initialises them, so NCM, CFOP, discount and tax
// codes are the fixture's unless a test overwrites them afterwards.
FixtureItem item(const QString &produto, double qtd, double vrUnit)
{
    FixtureItem i;
    i.produto = produto;
    i.qtd = qtd;
    i.vrUnit = vrUnit;
    return i;
}

// Keeps row order, so comparing the result with a list checks values, count and order together. A
// null or non-numeric cell becomes 0 through toInt rather than being skipped.
QList<int> column(const db::RowSet &set, const QString &name)
{
    QList<int> values;
    for (qsizetype r = 0; r < set.size(); ++r)
        values << set.value(r, name).toInt();
    return values;
}

} // namespace

// --- Which invoices are pending.

TEST(NfeSourceRoutines, PendingRuleOfBothLists)
{
    // Each case after the first differs from it in a single field, so a wrong answer points to one
    // condition. Flag, situation, numbering, company and branch must each fit for the invoice to
    // be listed.
    struct Case {
        const char *what;
        QString flag;
        bool numbered;
        QString situacao;
        int codEmp, codDiv;
        bool listed;
    };
    // clang-format off
    const QList<Case> cases{
        {"released, no document yet", u"I"_s, true,  u"0"_s, 1, 1, true},
        {"rejected",                  u"I"_s, true,  u"6"_s, 1, 1, true},
        {"document generated",        u"I"_s, true,  u"1"_s, 1, 1, false},
        {"in a batch",                u"I"_s, true,  u"4"_s, 1, 1, false},
        {"authorised",                u"I"_s, true,  u"5"_s, 1, 1, false},
        {"denied",                    u"I"_s, true,  u"8"_s, 1, 1, false},
        {"from an order, unreleased", u"A"_s, true,  u"0"_s, 1, 1, false},
        {"cancelled",                 u"C"_s, true,  u"0"_s, 1, 1, false},
        {"not numbered",              u"I"_s, false, u"0"_s, 1, 1, false},
        {"another branch",            u"I"_s, true,  u"0"_s, 1, 2, false},
        {"another company",           u"I"_s, true,  u"0"_s, 2, 1, false},
    };
    // clang-format on
    World w;
    // Keys are appended in the order the invoices are added and compared as a list, so the two
    // listed invoices must also come back in that order.
    QList<int> expected;
    QHash<int, QString> whatOf;
    for (const Case &c : cases) {
        FixtureInvoice inv;
        inv.items = {FixtureItem()};
        inv.flag = c.flag;
        inv.situacao = c.situacao;
        inv.codEmp = c.codEmp;
        inv.codDiv = c.codDiv;
        const int lanc = w.f.addInvoice(inv);
        // An invoice that is not numbered carries NF 0. The fixture fills NF with COD_LANC by
        // default, so the zero is written after the invoice is stored.
        if (!c.numbered)
            w.f.db().exec(u"UPDATE NF_LANC SET NF = 0 WHERE COD_LANC = ?"_s, {lanc});
        if (c.listed)
            expected << lanc;
        whatOf.insert(lanc, QString::fromLatin1(c.what));
    }
    const db::RowSet rows = sourceRows(w.f.db());
    const db::RowSet notas = SP_NFE_CONSNOTASPARAXML(w.f.db(), 1, 1);
    EXPECT_EQ(column(rows, u"COD_LANC"_s), expected);
    QList<int> listedNumbers = column(notas, u"NF"_s);
    EXPECT_EQ(listedNumbers, expected); // NF = COD_LANC in the fixture
    // Repeats the check key by key to put the case's name in the message. It reports an invoice
    // listed by mistake; an absent one shows up in the list comparison above.
    for (int lanc : column(rows, u"COD_LANC"_s))
        EXPECT_TRUE(expected.contains(lanc)) << whatOf.value(lanc).toStdString();
}

// --- The source rows.

TEST(NfeSourceRoutines, OneRowPerItemInInvoiceOrderWithTheInvoiceRepeated)
{
    World w;
    // The invoice with the higher key is stored first. Since the rows are expected as 10, 10, 10,
    // 20, the result has to be ordered by COD_LANC and not by insertion.
    FixtureInvoice later;
    later.codLanc = 20;
    later.items = {FixtureItem()};
    w.f.addInvoice(later);

    FixtureInvoice three;
    three.codLanc = 10;
    three.nf = 501;
    three.items = {item(u"7891000100103"_s, 2, 5), item(u"7891000100110"_s, 1, 7.5),
                   item(u"7891000100127"_s, 4, 1.25)};
    // The other two items keep the fixture's default NCM and still expect different codes,
    // 21069090 and 19053100, so an item without an NCM of its own takes that of its product.
    three.items[2].ncm = u"04069000"_s;
    three.pesoLiq = u"1.234,500"_s;
    w.f.addInvoice(three);

    const db::RowSet rows = sourceRows(w.f.db());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(column(rows, u"COD_LANC"_s), (QList<int>{10, 10, 10, 20}));
    EXPECT_EQ(column(rows, u"ITEM"_s), (QList<int>{1, 2, 3, 1}));
    EXPECT_EQ(rows.value(0, u"NCM_SH"_s).toString(), u"21069090"_s);
    EXPECT_EQ(rows.value(1, u"NCM_SH"_s).toString(), u"19053100"_s);
    EXPECT_EQ(rows.value(2, u"NCM_SH"_s).toString(), u"04069000"_s);
    EXPECT_EQ(rows.value(1, u"DESCRICAO"_s).toString(), u"BISCOITO SALGADO 200G"_s);

    // Invoice columns are the same on every row of the invoice.
    const QStringList invoiceColumns{u"nNF"_s,
                                     u"CNPJ_EMIT"_s,
                                     u"RAZAO_SOCIAL_EMIT"_s,
                                     u"COD_IBGE_EMIT"_s,
                                     u"COD_EST_IBGE_IDE"_s,
                                     u"CNPJ_DEST"_s,
                                     u"RAZAO_SOCIAL_DEST"_s,
                                     u"COD_IBGE_DEST"_s,
                                     u"UF_DEST"_s,
                                     u"IDDEST"_s,
                                     u"INDIEDEST"_s,
                                     u"CFOP_MESTRE"_s,
                                     u"DESCRICAO_CFOP"_s,
                                     u"VR_NF"_s,
                                     u"VR_PRODUTOS"_s,
                                     u"CNPJ_TRA"_s,
                                     u"FPG_NFE"_s,
                                     u"PESO_LIQ"_s,
                                     u"CRT"_s};
    for (const QString &name : invoiceColumns) {
        ASSERT_GE(rows.columnIndex(name), 0) << name.toStdString();
        for (int r : {1, 2})
            EXPECT_EQ(rows.value(r, name), rows.value(0, name)) << name.toStdString();
    }
    EXPECT_EQ(rows.value(0, u"nNF"_s).toInt(), 501);
    EXPECT_EQ(rows.value(0, u"CNPJ_EMIT"_s).toString(), u"12345678000195"_s);
    EXPECT_EQ(rows.value(0, u"COD_IBGE_EMIT"_s).toInt(), 3550308);
    EXPECT_EQ(rows.value(0, u"COD_EST_IBGE_IDE"_s).toInt(), 35);
    EXPECT_EQ(rows.value(0, u"COD_IBGE_DEST"_s).toInt(), 3550308);
    EXPECT_EQ(rows.value(0, u"IDDEST"_s).toInt(), 1);
    EXPECT_EQ(rows.value(0, u"INDIEDEST"_s).toString(), u"1"_s);
    EXPECT_EQ(rows.value(0, u"DESCRICAO_CFOP"_s).toString(), u"VENDA DE MERCADORIA"_s);
    // 2 × 5 + 1 × 7.5 + 4 × 1.25 = 10 + 7.5 + 5 = 22.5, a value that a double holds exactly.
    EXPECT_EQ(rows.value(0, u"VR_NF"_s).toDouble(), 22.5);
    EXPECT_EQ(rows.value(0, u"FPG_NFE"_s).toString().trimmed(), u"15"_s);
    // The net weight is text and passes through as stored; converting it to a number on the way
    // would lose the separators of 1.234,500.
    EXPECT_EQ(rows.value(0, u"PESO_LIQ"_s).toString(), u"1.234,500"_s);
    EXPECT_EQ(rows.value(3, u"nNF"_s).toInt(), 20);

    // Every column once, upper case.
    EXPECT_EQ(rows.columns.size(), 220);
    // A set drops repeats, so equal sizes mean that no column name occurs twice. The names are
    // upper case while the lookups above use nNF, so RowSet has to find a column without regard to
    // case.
    EXPECT_EQ(QSet<QString>(rows.columns.begin(), rows.columns.end()).size(), rows.columns.size());
    for (const QString &c : rows.columns)
        EXPECT_EQ(c, c.toUpper());
}

// The pre-validation's page: the same rows in the same order, each column it has with the
// values of the full page, and none of the product's (nor its product joins' bound value).
TEST(NfeSourceRoutines, ThePreValidationPageIsTheFullPageWithoutTheProducts)
{
    World w;
    FixtureInvoice three;
    three.codLanc = 10;
    three.items = {item(u"7891000100103"_s, 2, 5), item(u"7891000100110"_s, 1, 7.5),
                   item(u"7891000100127"_s, 4, 1.25)};
    w.f.addInvoice(three);
    FixtureInvoice one;
    one.codLanc = 20;
    one.items = {FixtureItem()};
    w.f.addInvoice(one);
    // This third invoice lies beyond a page of two. It shows that PQTD_NOTAS counts invoices and
    // not rows: the page gives 3 + 1 = 4 rows, and invoice 30 is left for the next one.
    FixtureInvoice nextPage;
    nextPage.codLanc = 30;
    nextPage.items = {FixtureItem()};
    w.f.addInvoice(nextPage);

    const SP_NFE_CONSNFPARAXML_Args page{
        .PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC_APOS = 0, .PQTD_NOTAS = 2};
    SP_NFE_CONSNFPARAXML_Args check = page;
    check.PPRE_VALIDACAO = true;
    const db::RowSet full = SP_NFE_CONSNFPARAXML(w.f.db(), page);
    const db::RowSet narrow = SP_NFE_CONSNFPARAXML(w.f.db(), check);

    ASSERT_EQ(full.size(), 4);
    ASSERT_EQ(narrow.size(), full.size());
    EXPECT_EQ(column(narrow, u"COD_LANC"_s), (QList<int>{10, 10, 10, 20}));
    EXPECT_EQ(column(narrow, u"ITEM"_s), (QList<int>{1, 2, 3, 1}));
    // Walks the narrow set's columns, so the full page may have more of them but must contain each
    // of these with equal cells. The equal row counts asserted above keep r valid in both sets.
    for (const QString &name : narrow.columns) {
        ASSERT_GE(full.columnIndex(name), 0) << name.toStdString();
        for (qsizetype r = 0; r < full.size(); ++r)
            EXPECT_EQ(narrow.value(r, name), full.value(r, name)) << name.toStdString() << r;
    }
    // What the identification and the checks read is there; the product is not.
    for (const char *name :
         {"COD_LANC", "COD_DIV", "nNF", "SERIE", "DT_EMISSAO", "CNPJ_EMIT", "COD_EST_IBGE_IDE",
          "VR_NF", "VR_LV_ICMS", "VR_ICMS_SUB", "NFE_TIPO_ENTSAI", "NFE_CHAVEACESSO_NFCOMP",
          "DESCRICAO_CRED_ICMS", "IDDEST", "IND_FINAL", "INDIEDEST", "NFE_PRE_VALIDACAO"})
        EXPECT_GE(narrow.columnIndex(QString::fromLatin1(name)), 0) << name;
    for (const char *name : {"DESCRICAO", "NCM_SH", "COD_PROD", "vUNCOM", "qCOM", "TOT_VL_FCP"})
        EXPECT_LT(narrow.columnIndex(QString::fromLatin1(name)), 0) << name;
}

// The pre-validation's page reads each invoice's columns once, whatever its items: a few
// statements for the page, and each item's row with its own item columns.
TEST(NfeSourceRoutines, ThePreValidationPageGivesEachItemItsOwnColumnsInAFewStatements)
{
    World w;
    FixtureInvoice many;
    many.codLanc = 10;
    // Twelve items of one product, so the product cannot tell the rows apart. Going past nine also
    // separates numeric from textual order, in which item 10 would come before item 2.
    for (int i = 0; i < 12; ++i)
        many.items << item(u"7891000100103"_s, 1 + i, 2.5);
    w.f.addInvoice(many);
    FixtureInvoice two;
    two.codLanc = 20;
    two.items = {FixtureItem(), FixtureItem()};
    w.f.addInvoice(two);
    // Marks three of the fourteen items with a text of their own. If item columns were read once
    // per invoice, the text of item 2 would spread to its neighbours or be lost.
    const struct {
        int lanc;
        int item;
        const char *credito;
    } creditos[] = {{10, 2, "CREDITO A"}, {10, 11, "CREDITO B"}, {20, 1, "CREDITO C"}};
    for (const auto &c : creditos)
        w.f.db().exec(u"UPDATE NF_LANC_ITEM SET DESC_PROD_CRED_ICMS = ? WHERE COD_LANC = ? AND"
                      " ITEM = ?"_s,
                      {QString::fromLatin1(c.credito), c.lanc, c.item});

    const SP_NFE_CONSNFPARAXML_Args page{
        .PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC_APOS = 0, .PQTD_NOTAS = 2};
    SP_NFE_CONSNFPARAXML_Args check = page;
    check.PPRE_VALIDACAO = true;
    const db::RowSet full = SP_NFE_CONSNFPARAXML(w.f.db(), page);
    // Attached after the full page has been read, so it counts the narrow page alone. It is
    // destroyed before the World, so the database must let go of the pointer before the test ends.
    db::StatementRecorder recorder;
    w.f.db().setStatementRecorder(&recorder);
    const db::RowSet narrow = SP_NFE_CONSNFPARAXML(w.f.db(), check);
    w.f.db().setStatementRecorder(nullptr);

    int runs = 0;
    // Adds up executions, not distinct statements. One statement run once for each item would
    // count 14 here, far over the limit of three.
    for (const db::RecordedStatement &st : recorder.statements())
        runs += st.runs;
    EXPECT_LE(runs, 3);
    ASSERT_EQ(narrow.size(), 14);
    ASSERT_EQ(full.size(), narrow.size());
    EXPECT_EQ(column(narrow, u"ITEM"_s),
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
    for (const auto &c : creditos) {
        // Turns invoice and item into a row index: invoice 10 fills rows 0 to 11, so its item 11
        // is row 10, and item 1 of invoice 20 is row 12 + 1 − 1 = 12.
        const qsizetype r = c.lanc == 10 ? c.item - 1 : 12 + c.item - 1;
        EXPECT_EQ(narrow.value(r, u"DESCRICAO_CRED_ICMS"_s).toString(),
                  QString::fromLatin1(c.credito));
    }
    for (const QString &name : narrow.columns)
        for (qsizetype r = 0; r < full.size(); ++r)
            EXPECT_EQ(narrow.value(r, name), full.value(r, name)) << name.toStdString() << r;
}

// The generation's pages read the recipients apart from the invoices, by their keys: each kind
// of recipient gives its columns (its name and state as the pending list joins them), a
// supplier's invoice (CPG 99) its supplier even where a customer has the same code, and an
// invoice whose recipient is not found the columns of none; the pre-validation's page the same.
TEST(NfeSourceRoutines, EachPageGivesEachInvoiceTheRecipientOfItsKind)
{
    World w;
    db::Database &db = w.f.db();
    const int abroad = w.f.addCustomer(u"Importadora del Sur SA"_s, u"EX"_s);
    const int otherState =
        w.f.addCustomer(u"Atacado Carioca Ltda"_s, u"RJ"_s, u"22333444000150"_s);
    const int cityState =
        w.f.addCustomer(u"Mercearia Sem UF Ltda"_s, u"MG"_s, u"33444555000119"_s);
    // Blanks, not NULL: a state of spaces has to count as missing, so that the city's state, MG,
    // is used and IDDEST becomes 2.
    db.exec(u"UPDATE TCLIENTES SET UF = '  ' WHERE COD_CLI = ?"_s, {cityState});
    const int exempt = w.f.addCustomer(u"Cooperativa Isenta"_s, u"SP"_s, u"44555666000172"_s);
    // The registration is in lower case with spaces around it and still has to count as exempt,
    // which the checks at the end show as INDIEDEST 2.
    db.exec(u"UPDATE TCLIENTES SET IE = ' isento ', INSCRICAO_SUFRAMA = 123456,"
            " INF_DOC_RELACIONAL_PERSONALIZADO = 'S', TAG_DOC_RELACIONAL_PERSONALIZADO = 'xPed'"
            " WHERE COD_CLI = ?"_s,
            {exempt});
    // A supplier under a customer's code, and one under a code no customer has.
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, CIDADE, UF, IE,"
            " ENDERECO, NUMERO, BAIRRO, CEP, TELEFONES, EMAIL) VALUES"
            " (1, ?, 'Fornecedor Mineiro Ltda', '55666777000133', 3, 'MG', '0623079040081',"
            " 'Rua da Mina', '7', 'Centro', '30110000', '3133334444', 'nf@fornecedor.com.br'),"
            " (1, 700, 'Fornecedor Sem Cliente', '66777888000190', 1, 'SP', 'ISENTO',"
            " 'Rua Dois', '2', 'Centro', '01001000', NULL, NULL)"_s,
            {otherState});
    // codCli is a QVariant so that an empty one can be bound as NULL. An invoice whose recipient
    // is not found stays on the page, with an empty name and IDDEST 2.
    struct Caso {
        const char *what;
        QVariant codCli;
        int cpg;
        const char *razaoSocial; // the recipient's name, null when none is found
        int idDest;
    };
    // The order matters, as row indexes at the end count on it. The fixture's customer appears
    // twice with others in between, so a recipient read once by key must serve both invoices. The
    // code otherState appears with CPG 1 and with CPG 99 and must give two different names.
    const Caso casos[] = {
        {"the fixture's customer", 1, 1, "Mercado Bom Preço Ltda", 1},
        {"a customer abroad", abroad, 1, "Importadora del Sur SA", 3},
        {"a customer in another state", otherState, 1, "Atacado Carioca Ltda", 2},
        {"a customer without a state, its city's", cityState, 1, "Mercearia Sem UF Ltda", 2},
        {"an exempt customer with its own columns", exempt, 1, "Cooperativa Isenta", 1},
        {"the fixture's customer again", 1, 1, "Mercado Bom Preço Ltda", 1},
        {"a supplier under a customer's code", otherState, 99, "Fornecedor Mineiro Ltda", 2},
        {"a supplier no customer shares a code with", 700, 99, "Fornecedor Sem Cliente", 1},
        {"a supplier not registered", 701, 99, nullptr, 2},
        {"a customer not registered", 999, 1, nullptr, 2},
        {"no recipient", QVariant(), 1, nullptr, 2},
        {"no recipient, a supplier's", QVariant(), 99, nullptr, 2},
    };
    QList<int> lancs;
    for (const Caso &c : casos) {
        FixtureInvoice inv;
        inv.items = {FixtureItem(), item(u"7891000100110"_s, 1, 7.5)};
        const int lanc = w.f.addInvoice(inv);
        db.exec(u"UPDATE NF_LANC SET COD_CLI = ?, CPG = ? WHERE COD_LANC = ?"_s,
                {c.codCli, c.cpg, lanc});
        // Two items give two rows per invoice, so the key goes in twice. Case i owns rows 2i and
        // 2i + 1, which the loop below turns back into the case with r / 2.
        lancs << lanc << lanc;
    }

    const SP_NFE_CONSNFPARAXML_Args page{
        .PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC_APOS = 0, .PQTD_NOTAS = 100};
    SP_NFE_CONSNFPARAXML_Args check = page;
    check.PPRE_VALIDACAO = true;
    const db::RowSet full = SP_NFE_CONSNFPARAXML(db, page);
    const db::RowSet narrow = SP_NFE_CONSNFPARAXML(db, check);
    ASSERT_EQ(full.size(), 2 * qsizetype(std::size(casos)));
    ASSERT_EQ(narrow.size(), full.size());
    EXPECT_EQ(column(narrow, u"COD_LANC"_s), lancs);
    const db::RowSet listed = SP_NFE_CONSNOTASPARAXML(db, 1, 1); // NF = COD_LANC in the fixture
    ASSERT_EQ(listed.size(), qsizetype(std::size(casos)));
    for (qsizetype r = 0; r < full.size(); ++r) {
        const Caso &c = casos[r / 2];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed.value(r / 2, u"NF"_s).toInt(), lancs.at(r));
        EXPECT_EQ(full.value(r, u"RAZAO_SOCIAL_DEST"_s), listed.value(r / 2, u"RAZAO_SOCIAL"_s));
        EXPECT_EQ(full.value(r, u"UF_DEST"_s), listed.value(r / 2, u"UF"_s));
        // The list names a foreign recipient's own city, which the document calls EXTERIOR.
        if (full.value(r, u"UF_DEST"_s).toString() != u"EX"_s) {
            EXPECT_EQ(full.value(r, u"CIDADE_DEST"_s), listed.value(r / 2, u"DESCRICAO"_s));
        }
        EXPECT_EQ(full.value(r, u"RAZAO_SOCIAL_DEST"_s).toString(),
                  c.razaoSocial ? QString::fromUtf8(c.razaoSocial) : QString());
        EXPECT_EQ(full.value(r, u"IDDEST"_s).toInt(), c.idDest);
        for (const QString &name : narrow.columns)
            EXPECT_EQ(narrow.value(r, name), full.value(r, name)) << name.toStdString();
    }
    // What the kinds differ in: the city's state, exemption and a customer's own columns.
    EXPECT_EQ(narrow.value(6, u"UF_DEST"_s).toString(), u"MG"_s);
    // The row is twice the case's index, counted from 0: row 8 is the exempt customer (4), row 12
    // the supplier under a customer's code (6), row 2 the customer abroad (1) and row 18 the
    // customer not registered (9).
    EXPECT_EQ(narrow.value(8, u"INDIEDEST"_s).toString(), u"2"_s);
    EXPECT_EQ(narrow.value(8, u"INSCRICAO_SUFRAMA"_s).toInt(), 123456);
    EXPECT_EQ(narrow.value(8, u"TAG_DOC_RELACIONAL_PERSONALIZADO"_s).toString(), u"xPed"_s);
    EXPECT_TRUE(narrow.value(12, u"INSCRICAO_SUFRAMA"_s).isNull());
    EXPECT_EQ(narrow.value(2, u"COD_IBGE_DEST"_s).toInt(), 9999999);
    // This recipient is not registered and its name comes out empty, yet the country falls back to
    // BRASIL instead of staying null.
    EXPECT_EQ(narrow.value(18, u"NOME_PAIS_DEST"_s).toString(), u"BRASIL"_s);
}

TEST(NfeSourceRoutines, TypesAndScalesOfTheColumns)
{
    World w;
    FixtureInvoice inv;
    inv.items = {item(u"7891000100103"_s, 3, 3.3333333333)};
    inv.items[0].desconto = 1.23456;
    w.f.addInvoice(inv);

    const db::RowSet rows = sourceRows(w.f.db());
    ASSERT_EQ(rows.size(), 1);
    // Reads the type from the cell in row 0, so it tells what is delivered, not how the column is
    // declared.
    const auto type = [&](const char *name) {
        return rows.value(0, QString::fromLatin1(name)).typeId();
    };
    EXPECT_EQ(type("nNF"), QMetaType::Int);
    EXPECT_EQ(type("ITEM"), QMetaType::Int);
    EXPECT_EQ(type("IDDEST"), QMetaType::Int);
    EXPECT_EQ(type("DT_EMISSAO"), QMetaType::QDateTime);
    EXPECT_EQ(type("DT_HR_EMISSAO"), QMetaType::QDateTime);
    EXPECT_EQ(type("VR_TOTAL"), QMetaType::Double);
    EXPECT_EQ(type("qCOM"), QMetaType::Double);
    EXPECT_EQ(type("VR_DESCONTO_IT"), QMetaType::Double);
    EXPECT_EQ(type("vUNCOM"), QMetaType::QString);

    // Stored 3 × 3.3333333333 − 1.23456 = 8.77 (2 decimals), the discount 1.2346 (4): the
    // delivered item value is gross again, 10.00.
    EXPECT_EQ(rows.value(0, u"VR_TOTAL"_s).toDouble(), 10.0);
    // 8.77 + 1.2346 is 10.0046, so the 10.0 above means that the gross value is rounded to two
    // decimals once the discount has been added back. The discount itself keeps four decimals.
    EXPECT_EQ(rows.value(0, u"VR_DESCONTO_IT"_s).toDouble(), 1.2346);
    EXPECT_EQ(rows.value(0, u"qCOM"_s).toDouble(), 3.0);
    EXPECT_EQ(rows.value(0, u"qTRIB"_s).toDouble(), 3.0);
    EXPECT_EQ(rows.value(0, u"vUNCOM"_s).toString(), u"3.3333333333"_s);
    EXPECT_EQ(rows.value(0, u"vUNTRIB"_s).toString(), u"3.3333333333"_s);
    EXPECT_EQ(rows.value(0, u"uCOM"_s).toString().trimmed(), u"UN"_s);
    EXPECT_EQ(rows.value(0, u"ORIG_MERC"_s).toString(), u"0"_s);
    EXPECT_EQ(rows.value(0, u"CFOP_IT"_s).toString(), u"5102"_s);
    EXPECT_EQ(rows.value(0, u"DT_EMISSAO"_s).toDateTime().date(), QDate(2024, 5, 2));
    EXPECT_EQ(rows.value(0, u"DT_HR_EMISSAO"_s).toDateTime(),
              QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
    EXPECT_EQ(rows.value(0, u"DT_HR_SAIDA"_s).toDateTime(),
              QDateTime(QDate(2024, 5, 2), QTime(10, 30)));
    // Columns without a source yet come out null.
    EXPECT_TRUE(rows.value(0, u"CNPJ_ENT"_s).isNull());
    EXPECT_TRUE(rows.value(0, u"CNPJ_RESP_TEC"_s).isNull());
}

// Without a stored price the unit value is derived from the item's total. 4 × 2.5 less the
// discount of 1 leaves 9; adding the discount back gives 10, and 10 / 4 = 2.5. Dividing the net
// value would give 2.25. The result has the same ten-decimal text form as a stored price.
TEST(NfeSourceRoutines, UnitValueWithoutStoredPriceComesFromTheGrossTotal)
{
    World w;
    FixtureInvoice inv;
    inv.items = {item(u"7891000100103"_s, 4, 2.5)};
    inv.items[0].desconto = 1;
    const int lanc = w.f.addInvoice(inv);
    w.f.db().exec(u"UPDATE NF_LANC_ITEM SET VR_UNIT = NULL WHERE COD_LANC = ?"_s, {lanc});
    const db::RowSet rows = sourceRows(w.f.db());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"vUNCOM"_s).toString(), u"2.5000000000"_s);
}

// Both rows of the first invoice must show the same sums. The exempted ICMS is 2.00 + 0.25 = 2.25.
// The FCP is 1.10 + 0.40 = 1.50, because for an item with a destination share the FCP of that
// share replaces the item's own 9.99.
TEST(NfeSourceRoutines, InvoiceTotalsAreSumsOverItsItems)
{
    World w;
    FixtureInvoice inv;
    FixtureItem first;
    first.vlFcp = 1.10;
    first.vlFcpSt = 0.30;
    first.vrIcmsDesonerado = 2.00;
    first.ipiDevol = 0.50;
    FixtureItem second = item(u"7891000100110"_s, 2, 50);
    second.vlFcp = 9.99; // its destination-share row holds the FCP
    second.vrIcmsDesonerado = 0.25;
    second.ufDest = true;
    second.ufDestFcp = 0.40;
    second.ufDestIcms = 3.00;
    second.ufDestRemet = 1.05;
    inv.items = {first, second};
    w.f.addInvoice(inv);

    // A second pending invoice with amounts of 100. Sums taken over the whole list, and not per
    // invoice, would raise the first invoice's totals by 100.
    FixtureInvoice other;
    FixtureItem noise;
    noise.vlFcp = 100;
    noise.vrIcmsDesonerado = 100;
    other.items = {noise};
    w.f.addInvoice(other);

    const db::RowSet rows = sourceRows(w.f.db());
    ASSERT_EQ(rows.size(), 3);
    struct Total {
        const char *column;
        double expected;
    };
    for (const Total &t : {Total{"TOT_VR_ICMS_DESONERADO", 2.25}, Total{"TOT_VL_FCP", 1.50},
                           Total{"TOT_VL_FCP_ST", 0.30}, Total{"TOT_VL_ICMS_UF_DEST", 3.00},
                           Total{"TOT_VL_ICMS_UF_REMET", 1.05}, Total{"TOT_VL_IPI_DEVOL", 0.50}})
        for (int r : {0, 1})
            EXPECT_DOUBLE_EQ(rows.value(r, QString::fromLatin1(t.column)).toDouble(), t.expected)
                << t.column << " row " << r;
    EXPECT_DOUBLE_EQ(rows.value(2, u"TOT_VL_FCP"_s).toDouble(), 100);
    EXPECT_DOUBLE_EQ(rows.value(2, u"TOT_VL_ICMS_UF_DEST"_s).toDouble(), 0);
    // The item's own destination-share columns.
    EXPECT_DOUBLE_EQ(rows.value(1, u"VL_ICMS_UF_DEST"_s).toDouble(), 3.00);
    // The second item has a destination share and gets its columns. The first has none, so its own
    // column is null, although the invoice total on the same row is 3.00.
    EXPECT_DOUBLE_EQ(rows.value(1, u"ALIQ_ICMS_INTER_PART"_s).toDouble(), 100);
    EXPECT_TRUE(rows.value(0, u"VL_ICMS_UF_DEST"_s).isNull());
}

// Both recipients are outside the emitter's state. RJ gives IDDEST 2 with the code of its city; EX
// gives IDDEST 3 with the fixed code 9999999 and the city name EXTERIOR, while the country code
// and the foreign identification are still the customer's.
TEST(NfeSourceRoutines, RecipientOutsideTheStateAndAbroad)
{
    World w;
    FixtureInvoice rj;
    rj.codCli = w.f.addCustomer(u"Atacado Carioca Ltda"_s, u"RJ"_s);
    rj.items = {FixtureItem()};
    w.f.addInvoice(rj);
    FixtureInvoice ex;
    ex.codCli = w.f.addCustomer(u"Importadora Austral SA"_s, u"EX"_s);
    ex.items = {FixtureItem()};
    w.f.addInvoice(ex);

    const db::RowSet rows = sourceRows(w.f.db());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"IDDEST"_s).toInt(), 2);
    EXPECT_EQ(rows.value(0, u"COD_IBGE_DEST"_s).toInt(), 3304557);
    EXPECT_EQ(rows.value(0, u"COD_IBGE_PAIS_DEST"_s).toInt(), 1058);
    EXPECT_EQ(rows.value(1, u"IDDEST"_s).toInt(), 3);
    EXPECT_EQ(rows.value(1, u"INDIEDEST"_s).toString(), u"9"_s);
    EXPECT_EQ(rows.value(1, u"COD_IBGE_DEST"_s).toInt(), 9999999);
    EXPECT_EQ(rows.value(1, u"CIDADE_DEST"_s).toString(), u"EXTERIOR"_s);
    EXPECT_EQ(rows.value(1, u"COD_IBGE_PAIS_DEST"_s).toInt(), 639);
    EXPECT_EQ(rows.value(1, u"ID_ESTRANGEIRO"_s).toString(), u"AR123456"_s);
}

// The document states the Simples credit the release's fiscal text stated, item by item: the
// rate over the item's value, freight, insurance and other expenses.
TEST(NfeSourceRoutines, TheSimplesCreditIsTheOneOfTheFiscalText)
{
    // The rate is 2.5% and the item's value 10 × 10 = 100. A base of 100 gives 2.50, 120 gives
    // 3.00, and 101.50 gives 2.5375, which rounds to 2.54.
    const struct {
        double frete, seguro, despesas, credito;
    } casos[] = {{0, 0, 0, 2.50}, {10, 5, 5, 3.00}, {1.11, 0, 0.39, 2.54}};
    World w;
    FixtureInvoice inv;
    inv.aliqIcmsMe = 2.5;
    for (int i = 0; i < 3; ++i) {
        FixtureItem it = item(u"7891000100103"_s, 10, 10);
        it.sitTrib = u"0101"_s;
        inv.items << it;
    }
    const int lanc = w.f.addInvoice(inv);
    // Position i of the table becomes item i + 1, since item numbers start at 1. The expenses must
    // be stored before the credit is calculated, because they are part of its base.
    for (int i = 0; i < 3; ++i)
        w.f.db().exec(u"UPDATE NF_LANC_ITEM SET VR_FRETE = ?, VR_SEGURO = ?, VR_DESPACESS = ?"
                      " WHERE COD_LANC = ? AND ITEM = ?"_s,
                      {casos[i].frete, casos[i].seguro, casos[i].despesas, lanc, i + 1});

    NotaEmLiberacao nota;
    nota.db = &w.f.db();
    nota.empresa = 1;
    nota.filial = 1;
    nota.codLanc = lanc;
    nota.lancamento = {{u"COD_DIV"_s, 1}};
    nota.configuracao = {{u"MICRO_EMP"_s, u"S"_s}, {u"ALIQ_ICMS_ME"_s, 2.5}};
    {
        // The commit keeps the credits written to the items, and the block ends the transaction
        // before the rows are read. The unrounded sum is 2.50 + 3.00 + 2.5375 = 8.0375, which
        // rounds to 8.04, as does the sum of the rounded credits.
        db::Transaction tx(w.f.db());
        EXPECT_DOUBLE_EQ(CalculaICMSSimplesNacional(nota), 8.04);
        tx.commit();
    }

    const db::RowSet rows = sourceRows(w.f.db());
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        // The stored credit is rounded here before it is compared, so the table may hold more than
        // two decimals. The source rows get no such help and must deliver the rounded amount
        // themselves.
        const double gravado = w.f.db()
                                   .scalar(u"SELECT VR_ICMS_ME FROM NF_LANC_ITEM WHERE COD_LANC = ?"
                                           " AND ITEM = ?"_s,
                                           {lanc, i + 1})
                                   .toDouble();
        EXPECT_DOUBLE_EQ(ArredondaValor(gravado, 2), casos[i].credito);
        EXPECT_DOUBLE_EQ(rows.value(i, u"VR_ICMS_ME"_s).toDouble(), casos[i].credito);
    }
}

// --- Pre-validation.

TEST(NfeSourceRoutines, ValidationRefusesAnInvoiceNamingWhatIsMissing)
{
    // A case either spoils a register through setup or builds an invoice that lacks something. An
    // empty produto or uf keeps the fixture's product or customer, whereas an empty ncm or cfop is
    // written to the invoice as it is.
    struct Case {
        const char *what;
        const char *setup; // run before the invoice is added; rolled back after the case
        QString produto;   // the item's product ("" the fixture's)
        QString ncm;
        QString cfop;
        QString uf; // the recipient's UF ("" customer 1)
        QString cnpj;
        QString expected; // part of the refusal; "" accepted
    };
    // clang-format off
    const QList<Case> cases{
        {"complete invoice", nullptr, {}, u"21069090"_s, u"5102"_s, {}, {}, {}},
        {"emitter city", "UPDATE TDIVISAO SET COD_CID_IBGE = NULL", {}, u"21069090"_s, u"5102"_s,
         {}, {}, u"código IBGE da cidade do emitente (filial 1)"_s},
        {"emitter state", "UPDATE T_ESTADOS SET COD_IBGE = NULL WHERE SIGLA = 'SP'", {},
         u"21069090"_s, u"5102"_s, {}, {}, u"código IBGE do estado do emitente (UF SP)"_s},
        {"recipient city", "UPDATE TCIDADES SET COD_IBGE = NULL WHERE COD_CID = 2", {},
         u"21069090"_s, u"5102"_s, u"RJ"_s, u"11222333000181"_s,
         u"código IBGE da cidade do destinatário (cliente 2)"_s},
        {"CFOP", nullptr, {}, u"21069090"_s, {}, {}, {}, u"CFOP da nota fiscal"_s},
        {"NCM", nullptr, u"7891000100998"_s, {}, u"5102"_s, {}, {},
         u"NCM do item 1 (produto 7891000100998)"_s},
        {"product by its code", nullptr, u"2"_s, {}, u"5102"_s, {}, {}, {}},
        {"NCM of a product by its code", nullptr, u"55"_s, {}, u"5102"_s, {}, {},
         u"NCM do item 1 (produto 55)"_s},
        {"recipient document", nullptr, {}, u"21069090"_s, u"5102"_s, u"SP"_s, {},
         u"CNPJ/CPF do destinatário (cliente 2)"_s},
        {"foreign recipient needs no IBGE city nor document", nullptr, {}, u"21069090"_s,
         u"7102"_s, u"EX"_s, {}, {}},
    };
    // clang-format on
    World w;
    for (const Case &c : cases) {
        // Undone when it goes out of scope at the end of the iteration. Two cases rely on this by
        // expecting the recipient to be customer 2, the code that the added customer receives in
        // each of them.
        db::Transaction undo(w.f.db()); // never committed: each case starts from the fixture
        if (c.setup)
            w.f.db().exec(QString::fromLatin1(c.setup));
        FixtureInvoice inv;
        if (!c.uf.isEmpty())
            inv.codCli = w.f.addCustomer(u"Cliente do Caso"_s, c.uf, c.cnpj);
        FixtureItem it;
        if (!c.produto.isEmpty())
            it.produto = c.produto;
        // An empty NCM replaces the fixture's default, so the validation has to turn to the
        // product. Product 2, found by its code, supplies one and passes; 7891000100998 and 55 do
        // not, so the refusal names them.
        it.ncm = c.ncm;
        inv.items = {it};
        inv.cfop = c.cfop;
        // A fixed number, passed separately from the key, so the start of the message shows that
        // the refusal names the NF and not COD_LANC.
        inv.nf = 777;
        const int lanc = w.f.addInvoice(inv);
        try {
            SP_NFE_VALIDACAONFEPARAGERACAO(w.f.db(), 1, 1, lanc, 777);
            // Reached when nothing was thrown, so a case that expects a refusal fails here. The
            // catch block checks the reverse first, because contains() is true for an empty text
            // and would let an unexpected refusal pass.
            EXPECT_TRUE(c.expected.isEmpty()) << c.what << ": accepted";
        } catch (const Error &e) {
            EXPECT_FALSE(c.expected.isEmpty()) << c.what << ": " << e.what();
            EXPECT_TRUE(e.message().startsWith(u"NF 777 não pode ser gerada."_s)) << e.what();
            EXPECT_TRUE(e.message().contains(c.expected)) << c.what << ": " << e.what();
        }
    }
}

// The validation reads each invoice's recipient by its kind and code, several invoices at once:
// a supplier's invoice (CPG 99) its supplier even where a customer has the same code, and an
// invoice whose recipient is not found is refused for its register.
TEST(NfeSourceRoutines, ValidationReadsEachInvoicesRecipientOfItsKind)
{
    World w;
    db::Database &db = w.f.db();
    const int noCity = w.f.addCustomer(u"Atacado Carioca Ltda"_s, u"RJ"_s, u"22333444000150"_s);
    // City 99 is not registered, so the customer exists but has no city to take a code from. The
    // refusal names the city's code, not the customer's register.
    db.exec(u"UPDATE TCLIENTES SET CIDADE = 99 WHERE COD_CLI = ?"_s, {noCity});
    const int abroad = w.f.addCustomer(u"Importadora del Sur SA"_s, u"EX"_s);
    const int cityState =
        w.f.addCustomer(u"Mercearia Sem UF Ltda"_s, u"MG"_s, u"33444555000119"_s);
    db.exec(u"UPDATE TCLIENTES SET UF = NULL WHERE COD_CLI = ?"_s, {cityState});
    // Suppliers: one under a customer's code, without a document; one under a code of its own.
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, CIDADE, UF) VALUES"
            " (1, 1, 'Fornecedor Sem CNPJ', NULL, 1, 'SP'),"
            " (1, 700, 'Fornecedor Mineiro Ltda', '55666777000133', 3, 'MG')"_s);
    struct Caso {
        const char *what;
        QVariant codCli;
        int cpg;
        const char *refusal; // what it lacks; null accepted
    };
    // Customer 1 passes while supplier 1 lacks a document, so the refusal of the supplier's case
    // proves that CPG 99 led to the supplier table. Reading customer 1 instead would accept that
    // invoice.
    const Caso casos[] = {
        {"the fixture's customer", 1, 1, nullptr},
        {"a customer whose city is not registered", noCity, 1,
         "código IBGE da cidade do destinatário (cliente %1)"},
        {"a customer abroad", abroad, 1, nullptr},
        {"a customer without a state, its city's", cityState, 1, nullptr},
        {"the fixture's customer again", 1, 1, nullptr},
        {"a supplier under a customer's code", 1, 99, "CNPJ/CPF do destinatário (cliente %1)"},
        {"a supplier of its own code", 700, 99, nullptr},
        {"a supplier not registered", 701, 99, "cadastro do destinatário (cliente %1)"},
        {"a customer not registered", 999, 1, "cadastro do destinatário (cliente %1)"},
        {"no recipient", QVariant(), 1, "cadastro do destinatário (cliente %1)"},
    };
    // numbers is the routine's input, from key to invoice number, and casoDe leads from the same
    // key back to the case. Its pointers stay valid because casos lives until the end of the test.
    QHash<qint64, QString> numbers;
    QHash<qint64, const Caso *> casoDe;
    for (const Caso &c : casos) {
        FixtureInvoice inv;
        inv.items = {FixtureItem()};
        const int lanc = w.f.addInvoice(inv);
        db.exec(u"UPDATE NF_LANC SET COD_CLI = ?, CPG = ? WHERE COD_LANC = ?"_s,
                {c.codCli, c.cpg, lanc});
        numbers.insert(lanc, QString::number(lanc));
        casoDe.insert(lanc, &c);
    }
    const QHash<qint64, QString> refusals = RecusasParaGeracao(db, 1, 1, numbers);
    // The map has an entry for each invoice asked for, with an empty text for an accepted one. The
    // size check is needed because value() also returns an empty string for a missing key, which
    // would look like an acceptance.
    ASSERT_EQ(refusals.size(), numbers.size());
    for (auto it = casoDe.cbegin(); it != casoDe.cend(); ++it) {
        const Caso &c = **it;
        // Each arg() works on its own string before the two are joined, so the invoice's %1 and
        // the recipient's %1 cannot be mixed up. A NULL code becomes an empty text and gives
        // "(cliente )".
        const QString expected =
            c.refusal ? u"NF %1 não pode ser gerada. Falta informar: "_s.arg(it.key()) +
                            QString::fromUtf8(c.refusal).arg(c.codCli.toString()) + u'.'
                      : QString();
        EXPECT_EQ(refusals.value(it.key()), expected) << c.what;
    }
}

// NULL, an empty text and blanks count alike as a missing code. The whole message is compared,
// which fixes the order and the separator as well: PIS comes before COFINS, with a semicolon
// between them.
TEST(NfeSourceRoutines, ValidationRefusesAnItemWithoutItsPisOrCofinsCode)
{
    struct Case {
        const char *what;
        QList<const char *> changes; // on the two-item invoice just added, bound to its key
        QString expected;            // the refusal's list; "" accepted
    };
    // For a complementary invoice the source of the codes changes. One case empties the items'
    // codes and passes because the treatment has its own; the other leaves the items alone and is
    // refused because the treatment has none, and the message then names the treatment in place of
    // an item.
    const QList<Case> cases{
        {"no PIS code",
         {"UPDATE NF_LANC_ITEM SET CST_PIS = NULL WHERE COD_LANC = ? AND ITEM = 2"},
         u"CST do PIS do item 2 (produto 7891000100103)"_s},
        {"blank COFINS code",
         {"UPDATE NF_LANC_ITEM SET CST_COFINS = '  ' WHERE COD_LANC = ? AND ITEM = 1"},
         u"CST da COFINS do item 1 (produto 7891000100103)"_s},
        {"neither",
         {"UPDATE NF_LANC_ITEM SET CST_PIS = '', CST_COFINS = NULL"
          " WHERE COD_LANC = ? AND ITEM = 1"},
         u"CST do PIS do item 1 (produto 7891000100103); "
         u"CST da COFINS do item 1 (produto 7891000100103)"_s},
        // A complement writes its treatment's codes, not its items'.
        {"complementary invoice",
         {"UPDATE NF_LANC SET NFE_CHAVEACESSO_NFCOMP = "
          "'35240412345678000195550010000000081000000088' WHERE COD_LANC = ?",
          "UPDATE NF_LANC_ITEM SET CST_PIS = NULL, CST_COFINS = NULL WHERE COD_LANC = ?",
          "UPDATE NF_TRAT_FISC SET CST_PIS_COMPL = '49', CST_COFINS_COMPL = '99' WHERE"
          " COD_TRAT_FISC = (SELECT COD_TRAT_FISC FROM NF_LANC WHERE COD_LANC = ?)"},
         {}},
        {"complementary invoice under a treatment without the complement's codes",
         {"UPDATE NF_LANC SET NFE_CHAVEACESSO_NFCOMP = "
          "'35240412345678000195550010000000081000000088' WHERE COD_LANC = ?",
          "UPDATE NF_TRAT_FISC SET CST_PIS_COMPL = NULL, CST_COFINS_COMPL = '  ' WHERE"
          " COD_TRAT_FISC = (SELECT COD_TRAT_FISC FROM NF_LANC WHERE COD_LANC = ?)"},
         u"CST do PIS de NF complementar (tratamento fiscal 1); "
         u"CST da COFINS de NF complementar (tratamento fiscal 1)"_s},
    };
    World w;
    for (const Case &c : cases) {
        db::Transaction undo(w.f.db()); // never committed: each case starts from the fixture
        FixtureInvoice inv;
        inv.items = {FixtureItem(), FixtureItem()};
        inv.nf = 778;
        const int lanc = w.f.addInvoice(inv);
        // Runs after the invoice is added, since the statements change its rows. One value is
        // bound, so each statement has to contain a single question mark, the treatment's being
        // inside the subquery.
        for (const char *sql : c.changes)
            w.f.db().exec(QString::fromLatin1(sql), {lanc});
        try {
            SP_NFE_VALIDACAONFEPARAGERACAO(w.f.db(), 1, 1, lanc, 778);
            EXPECT_TRUE(c.expected.isEmpty()) << c.what << ": accepted";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(),
                      u"NF 778 não pode ser gerada. Falta informar: "_s + c.expected + u'.')
                << c.what;
        }
    }
}

// An absent key is reported as not found and not as a list of gaps. The message carries both
// arguments, the number 5 as the caller gave it and the key 999.
TEST(NfeSourceRoutines, ValidationOfAnUnknownInvoice)
{
    World w;
    try {
        SP_NFE_VALIDACAONFEPARAGERACAO(w.f.db(), 1, 1, 999, 5);
        FAIL() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"NF 5: nota fiscal não encontrada (lançamento 999)."_s);
    }
}

// --- Invoice details.

TEST(NfeSourceRoutines, InstalmentsInOrderOfTheirNumber)
{
    World w;
    FixtureInvoice inv;
    inv.items = {item(u"7891000100103"_s, 10, 10)};
    // Each entry is number, amount and due date, with two optional discounts. They are given in
    // the order 3, 1, 2 and must come back as 1, 2, 3; the amounts add up to the invoice's 10 × 10
    // = 100.
    inv.parcelas = {{3, 40, {2024, 8, 1}}, {1, 30, {2024, 6, 1}, 2.5, 0.75}, {2, 30, {2024, 7, 1}}};
    const int lanc = w.f.addInvoice(inv);
    FixtureInvoice other;
    other.items = {FixtureItem()};
    other.parcelas = {{1, 10, {2024, 6, 1}}};
    w.f.addInvoice(other);

    const db::RowSet rows =
        SP_NFE_CONSINFORMACOES_FATURA(w.f.db(), 1, 1, lanc);
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_EMP"_s, u"COD_DIV"_s, u"COD_LANC"_s, u"PARCELA"_s, u"VALOR"_s,
                           u"DT_VENCTO"_s, u"DESCONTO"_s, u"DESCONTO_INST_CAIXA"_s}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(column(rows, u"PARCELA"_s), (QList<int>{1, 2, 3}));
    EXPECT_EQ(rows.value(0, u"VALOR"_s).toDouble(), 30.0);
    EXPECT_EQ(rows.value(2, u"VALOR"_s).toDouble(), 40.0);
    EXPECT_EQ(rows.value(0, u"DT_VENCTO"_s).toDateTime().date(), QDate(2024, 6, 1));
    EXPECT_EQ(rows.value(0, u"DESCONTO"_s).toDouble(), 2.5);
    EXPECT_EQ(rows.value(0, u"DESCONTO_INST_CAIXA"_s).toDouble(), 0.75);
    EXPECT_EQ(rows.value(1, u"DESCONTO"_s).toDouble(), 0.0); // none stored
}

TEST(NfeSourceRoutines, FiscalTextsSellerAndReturnedInvoice)
{
    World w;
    FixtureInvoice inv;
    FixtureItem withText;
    withText.codFiscal = 1;
    // Items 1 and 3 carry fiscal code 1 and item 2 has no text, so the result shows 1 and 3: a row
    // keeps its item's number and is not renumbered.
    inv.items = {withText, item(u"7891000100110"_s, 1, 1), withText};
    inv.codVend = 1;
    inv.chaveNFDevol = u"35240512345678000195550010000012341000012345"_s;
    const int lanc = w.f.addInvoice(inv);
    const db::RowSet texts = SP_NFE_CONSTEXTOREDUCOES(w.f.db(), 1, 1, lanc);
    EXPECT_EQ(column(texts, u"ITEM"_s), (QList<int>{1, 3}));
    EXPECT_EQ(column(texts, u"COD_FISCAL"_s), (QList<int>{1, 1}));
    EXPECT_EQ(texts.value(0, u"FORA_ESTADO"_s).toString(), u"N"_s);
    EXPECT_EQ(texts.value(0, u"APL_TXT_FIS_TODOS_CLI"_s).toString(), u"S"_s);
    EXPECT_EQ(texts.value(0, u"EPP_ME"_s).toString().trimmed(), u"N"_s);

    const db::RowSet seller = SP_NFE_CONSVENDNFE(w.f.db(), 1, 1, lanc);
    ASSERT_EQ(seller.size(), 1);
    EXPECT_EQ(seller.value(0, u"COD_VEND"_s).toInt(), 1);
    EXPECT_EQ(seller.value(0, u"VENDEDOR"_s).toString(), u"VENDEDOR UM"_s);

    // PNF is the invoice's own number, equal to its key here, while the NF returned is 1234. That
    // number and series 1 also stand in the access key, as 000001234 and 001, so these columns
    // describe the returned invoice and COD_LANC the returning one.
    const db::RowSet returned = SP_ERP_CONS_DEVOLUCAO(
        w.f.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = lanc, .PNF = lanc, .PSERIE = u"1"_s});
    ASSERT_EQ(returned.size(), 1);
    EXPECT_EQ(returned.value(0, u"DEVOL"_s).toString(), inv.chaveNFDevol);
    EXPECT_EQ(returned.value(0, u"NF"_s).toInt(), 1234);
    EXPECT_EQ(returned.value(0, u"SERIE"_s).toString(), u"1"_s);
    EXPECT_EQ(returned.value(0, u"COD_LANC"_s).toInt(), lanc);

    const db::RowSet coupons = PRC_NFE_CONS_CUPOM_FISCAL_REF(w.f.db(), 1, 1, lanc);
    // No coupon is linked to the invoice, yet the empty result still has to carry its three column
    // names.
    EXPECT_EQ(coupons.columns, (QStringList{u"MODELO"_s, u"COD_ECF"_s, u"NUM_CUPOM"_s}));
    EXPECT_TRUE(coupons.isEmpty());
}

// The items' fiscal texts of several invoices at once: an item's own fiscal code, else its
// product's (found by its code or its bar code); an item whose code has no text is left out;
// the CFOP's state scope is the item's own CFOP's, else the invoice's; the customer's EPP_ME
// (none for a supplier's invoice or a customer not registered) and the treatment's columns.
// Each invoice's texts come by fiscal code, then item.
TEST(NfeSourceRoutines, FiscalTextsOfEachItemOfSeveralInvoices)
{
    World w;
    db::Database &db = w.f.db();
    // Adds text 2, which the next statement gives to product 2. The items below reach that product
    // by its code and by its bar code 7891000100110.
    db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, APL_TXT_FIS_TODOS_CLI)"
            " VALUES (1, 2, 'ISENTO CONFORME RICMS', 'N')"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET COD_FISCAL = 2 WHERE COD_EMP = 1 AND COD_PROD = 2"_s);
    const int epp = w.f.addCustomer(u"Pequena Empresa Ltda"_s, u"SP"_s, u"44555666000172"_s);
    db.exec(u"UPDATE TCLIENTES SET EPP_ME = 'S' WHERE COD_CLI = ?"_s, {epp});
    const auto fiscal = [](const QString &produto, int codFiscal, const QString &cfop) {
        FixtureItem i;
        i.produto = produto;
        i.codFiscal = codFiscal;
        i.cfop = cfop;
        return i;
    };
    const QString semTexto = u"7891000100103"_s, deCodigo2 = u"7891000100110"_s;
    struct Nota {
        int codCli, cpg, tratamento;
        QString cfop;
        QList<FixtureItem> itens;
    };
    // In the first invoice item 1 has no code and neither has its product, and item 6 has code 9,
    // which has no text and does not fall back to the product's 2, so both drop out. Items 2 and 5
    // have code 1; items 3 and 4 get 2 from the product. Items 3 and 5 have no CFOP and use the
    // invoice's 5102.
    const Nota notas[] = {
        {1, 1, 1, u"5102"_s,
         {fiscal(semTexto, 0, u"5102"_s), fiscal(semTexto, 1, u"6102"_s),
          fiscal(deCodigo2, 0, QString()), fiscal(u"2"_s, 0, u"5102"_s),
          fiscal(semTexto, 1, u"  "_s), fiscal(deCodigo2, 9, u"5102"_s)}},
        {epp, 1, 1, u"6102"_s, {fiscal(semTexto, 1, QString())}},
        {1, 99, 1, u"5102"_s, {fiscal(semTexto, 1, u"5102"_s)}},
        {999, 1, 5, u"5102"_s, {fiscal(deCodigo2, 0, u"6102"_s)}},
    };
    QList<qint64> lancs;
    for (const Nota &n : notas) {
        FixtureInvoice inv;
        inv.cfop = n.cfop;
        inv.items = n.itens;
        const int lanc = w.f.addInvoice(inv);
        db.exec(u"UPDATE NF_LANC SET COD_CLI = ?, CPG = ?, COD_TRAT_FISC = ? WHERE COD_LANC = ?"_s,
                {n.codCli, n.cpg, n.tratamento, lanc});
        lancs << lanc;
    }
    struct Texto {
        int nota, item, codFiscal;
        const char *foraEstado, *eppMe, *reducao;
    };
    // Listed in the order the routine must deliver, by fiscal code first: items 2, 5, 3, 4 of the
    // first invoice. A CFOP of 6102 gives S and 5102 gives N. The last invoice has neither a
    // registered customer nor a known treatment, so EPP_ME and RED_BAS_CALC_FE are null.
    const Texto esperados[] = {
        {0, 2, 1, "S", "N", "N"}, {0, 5, 1, "N", "N", "N"}, {0, 3, 2, "N", "N", "N"},
        {0, 4, 2, "N", "N", "N"}, {1, 1, 1, "S", "S", "N"}, {2, 1, 1, "N", nullptr, "N"},
        {3, 1, 2, "S", nullptr, nullptr},
    };
    const QHash<qint64, db::RowSet> lidos =
        LeNotasPorChave(db, LeituraNotas::TextosReducoes, 1, 1, lancs);
    ASSERT_EQ(lidos.size(), lancs.size());
    QHash<qint64, qsizetype> linha;
    for (const Texto &e : esperados) {
        const qint64 lanc = lancs.at(e.nota);
        const db::RowSet &t = lidos[lanc];
        // Each invoice has its own row counter. operator[] creates it as 0, and after the loop it
        // holds the number of texts expected for that invoice.
        const qsizetype r = linha[lanc]++;
        SCOPED_TRACE(::testing::Message() << "invoice " << e.nota << " item " << e.item);
        ASSERT_LT(r, t.size());
        EXPECT_EQ(t.value(r, u"ITEM"_s).toInt(), e.item);
        EXPECT_EQ(t.value(r, u"COD_FISCAL"_s).toInt(), e.codFiscal);
        // Writes a null as the word null, because toString alone would make it equal to an empty
        // text.
        const auto texto = [&](const char *coluna) {
            const QVariant v = t.value(r, QString::fromLatin1(coluna));
            return v.isNull() ? std::string("null") : v.toString().trimmed().toStdString();
        };
        EXPECT_EQ(texto("FORA_ESTADO"), e.foraEstado);
        EXPECT_EQ(texto("EPP_ME"), e.eppMe ? e.eppMe : "null");
        EXPECT_EQ(texto("RED_BAS_CALC_FE"), e.reducao ? e.reducao : "null");
        EXPECT_EQ(texto("DESCRICAO"), e.codFiscal == 1 ? "Base de cálculo do ICMS reduzida"
                                                           " conforme RICMS/SP"
                                                         : "ISENTO CONFORME RICMS");
    }
    // The loop above looks just at the rows it expects. Comparing the counters with the set sizes
    // catches surplus ones, such as a text for item 1 or 6 of the first invoice.
    for (qsizetype n = 0; n < lancs.size(); ++n)
        EXPECT_EQ(lidos[lancs.at(n)].size(), linha.value(lancs.at(n))) << n;
    // The routine for a single invoice must give the same columns and rows as the batch.
    const db::RowSet sozinha = SP_NFE_CONSTEXTOREDUCOES(db, 1, 1, int(lancs.at(0)));
    EXPECT_EQ(sozinha.columns, lidos[lancs.at(0)].columns);
    EXPECT_EQ(sozinha.rows, lidos[lancs.at(0)].rows);
}

// A return written by the return wizard keeps the header's key empty: what it returns comes
// from its references, only the wizard's and only those with a key; the header's key wins.
TEST(NfeSourceRoutines, ReturnedInvoicesOfTheHeaderOrOfTheWizardsReferences)
{
    const QString chaveHeader = u"35240512345678000195550010000012341000012345"_s;
    const QString chaveRef = u"35260312345678000195550010000007771000007779"_s;
    const struct {
        const char *nome;
        bool header;
        const char *marca; // GER_ASS_DEV of the references
        QStringList esperadas;
    } casos[] = {
        {"wizard", false, "S", {chaveRef}},
        {"header wins", true, "S", {chaveHeader}},
        {"not the wizard's", false, "N", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        World w;
        FixtureInvoice inv;
        inv.items = {FixtureItem()};
        inv.cfop = u"1202"_s;
        if (c.header)
            inv.chaveNFDevol = chaveHeader;
        const int lanc = w.f.addInvoice(inv);
        // Two references under the returned invoices' branch 3: one with its key, one without.
        w.f.db().exec(
            u"INSERT INTO NF_LANC_DEVOL_REF (COD_EMP, COD_DIV, COD_LANC, TIPO_REF,"
            " COD_DIV_REF, COD_LANC_REF, NF_REF, NFE_CHAVEACESSO_REF, GER_ASS_DEV)"
            " VALUES (1, 3, ?, '0', 3, 70, 777, ?, ?), (1, 3, ?, '0', 3, 71, 778, '', ?)"_s,
            {lanc, chaveRef, QLatin1String(c.marca), lanc, QLatin1String(c.marca)});
        // The call passes branch 1 although the references are stored under branch 3, so they must
        // not be narrowed by PCOD_DIV. Reference 71 has an empty key and is skipped, and with a
        // header key the result is that key alone, not both.
        const db::RowSet r =
            SP_ERP_CONS_DEVOLUCAO(w.f.db(), {.PCOD_EMP = 1,
                                             .PCOD_DIV = 1,
                                             .PCOD_LANC = lanc,
                                             .PNF = lanc,
                                             .PSERIE = u"1"_s});
        QStringList chaves;
        for (qsizetype i = 0; i < r.size(); ++i)
            chaves << r.value(i, u"DEVOL"_s).toString();
        EXPECT_EQ(chaves, c.esperadas);
        // Applies to the wizard's case alone: the number has to be that of the reference, 777, and
        // not the PNF argument, which is the return's own.
        if (!c.header && !r.isEmpty()) {
            EXPECT_EQ(r.value(0, u"NF"_s).toInt(), 777);
            EXPECT_EQ(r.value(0, u"SERIE"_s).toString(), u"1"_s);
        }
    }
}

// --- The pending list.

TEST(NfeSourceRoutines, PendingListColumns)
{
    World w;
    FixtureInvoice inv;
    inv.items = {FixtureItem()};
    // A rejected invoice stays on the pending list. Its situation 6 is delivered as the word
    // REJEITADA, and the reason stored with it comes through unchanged.
    inv.situacao = u"6"_s;
    inv.motivoRet = u"Rejeição: IE do destinatário não cadastrada"_s;
    w.f.addInvoice(inv);

    const db::RowSet rows = SP_NFE_CONSNOTASPARAXML(w.f.db(), 1, 1);
    EXPECT_EQ(rows.columns,
              (QStringList{u"NF"_s, u"DT_EMISSAO"_s, u"RAZAO_SOCIAL"_s, u"DESCRICAO"_s, u"UF"_s,
                           u"SITUACAO"_s, u"NFE_MOTIVO_RET"_s, u"SERIE"_s, u"ESPECIE_NF"_s,
                           u"COD_EMP"_s, u"COD_DIV"_s}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"DT_EMISSAO"_s).toDateTime().date(), QDate(2024, 5, 2));
    EXPECT_EQ(rows.value(0, u"RAZAO_SOCIAL"_s).toString(), u"Mercado Bom Preço Ltda"_s);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"SAO PAULO"_s);
    EXPECT_EQ(rows.value(0, u"UF"_s).toString(), u"SP"_s);
    EXPECT_EQ(rows.value(0, u"SITUACAO"_s).toString(), u"REJEITADA"_s);
    EXPECT_EQ(rows.value(0, u"NFE_MOTIVO_RET"_s).toString(), inv.motivoRet);
    EXPECT_EQ(rows.value(0, u"SERIE"_s).toString(), u"1"_s);
    EXPECT_EQ(rows.value(0, u"ESPECIE_NF"_s).toString(), u"NFE"_s);
    EXPECT_EQ(rows.value(0, u"COD_EMP"_s).toInt(), 1);
    EXPECT_EQ(rows.value(0, u"COD_DIV"_s).toInt(), 1);
}

// --- Accents.

TEST(NfeSourceRoutines, AccentsRemovedInSqlAsInCode)
{
    // Both implementations run over the same pairs, so a letter that one of them handles
    // differently fails. The fourth pair sets the limit: the ordinals º and ª, the ampersand and
    // the angle brackets are kept.
    const QList<std::pair<QString, QString>> cases{
        {u"Ação"_s, u"Acao"_s},
        {u"áàâãä éèêë íìîï óòôõö úùûü çñ"_s, u"aaaaa eeee iiii ooooo uuuu cn"_s},
        {u"ÁÀÂÃÄ ÉÈÊË ÍÌÎÏ ÓÒÔÕÖ ÚÙÛÜ ÇÑ"_s, u"AAAAA EEEE IIII OOOOO UUUU CN"_s},
        {u"Razão & Cia. nº 1 <ok> ª"_s, u"Razao & Cia. nº 1 <ok> ª"_s},
        {u""_s, u""_s},
    };
    World w;
    for (const auto &[text, plain] : cases) {
        EXPECT_EQ(RetiraAcentosTexto(text), plain);
        const QVariant sql =
            w.f.db().scalar(u"SELECT fn_nfe_retiraracentos(?) AS MENS_CONT"_s, {text});
        EXPECT_EQ(sql.toString(), plain) << text.toStdString();
    }
    // NULL in gives NULL out and not an empty text, so a missing value stays missing after the
    // function is applied.
    EXPECT_TRUE(w.f.db().scalar(u"SELECT fn_nfe_retiraracentos(NULL)"_s).isNull());
}
