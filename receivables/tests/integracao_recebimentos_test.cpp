/*
 * Tests the import of a collector's receipts from a text file, from the splitting of a line to the
 * route it leaves in the database. A line is split into fields, the fields are read into a key,
 * amounts and a date, and the import turns the lines into one route with its items and receipt
 * rows. The first two steps need no database and are tested alone. The import is all or nothing: a
 * fault in one line leaves no route, and its message carries the line's number.
 */
#include "receivables/integracao_recebimentos.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/two_workstations.h"
#include "receivables/tests/settlement_fixture.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

TEST(IntegracaoRecebimentos, SplitsFieldsByTheDelimitedTextRules)
{
    // Commas and spaces both separate, so "a b,c" has three fields, but spaces around a comma add
    // none. Quotes protect a comma, and a doubled quote inside them stands for one. Two commas in
    // a row, or one at the end of the line, give an empty field, which keeps the later fields in
    // their places.
    const struct {
        const char *linha;
        QStringList campos;
    } cases[] = {
        {"a,1234/10/NF,b", {u"a"_s, u"1234/10/NF"_s, u"b"_s}},
        {"\"JOSE, SILVA\",x", {u"JOSE, SILVA"_s, u"x"_s}},
        {"a b,c", {u"a"_s, u"b"_s, u"c"_s}},
        {" a , b ", {u"a"_s, u"b"_s}},
        {"a,,b", {u"a"_s, QString(), u"b"_s}},
        {"a,", {u"a"_s, QString()}},
        {"\"diz \"\"oi\"\"\"", {u"diz \"oi\""_s}},
        {"", {}},
    };
    // QString compares null and empty as equal, so these cases do not tell which of the two an
    // empty field is.
    for (const auto &c : cases)
        EXPECT_EQ(SeparaCamposRecebimento(QString::fromUtf8(c.linha)), c.campos) << c.linha;
}

TEST(IntegracaoRecebimentos, ReadsKeyValuesAndDate)
{
    // The second field holds the key as order/instalment/type. The fifth is the title's amount,
    // the sixth the date as day, month and two-digit year, so 050324 is 5 March 2024, and the
    // seventh the amount paid. Either a point or a comma may mark the decimals, and the paid
    // amount is rounded to cents: 99,999 becomes 100.00. In a key of four parts, such as 5/1/A/NF,
    // the type is the last one.
    const struct {
        const char *linha;
        int pedido;
        int parcela;
        const char *tipo;
        double valor;
        QDate data;
        double pago;
    } cases[] = {
        {"1,1234/10/NF,x,y,150.5,050324,150.50", 1234, 10, "NF", 150.5, QDate(2024, 3, 5), 150.5},
        {"1,\"77/2/PD\",x,y,\"150,50\",311224,\"99,999\"", 77, 2, "PD", 150.5, QDate(2024, 12, 31),
         100.0},
        {"0,5/1/A/NF,2,3,10,010125,0", 5, 1, "NF", 10, QDate(2025, 1, 1), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.linha);
        const LinhaRecebimentoCobrador l = LeLinhaRecebimento(QString::fromUtf8(c.linha));
        EXPECT_EQ(l.pedido, c.pedido);
        EXPECT_EQ(l.parcela, c.parcela);
        EXPECT_EQ(l.tipoDocto, QString::fromUtf8(c.tipo));
        EXPECT_DOUBLE_EQ(l.valorTitulo, c.valor);
        EXPECT_EQ(l.dataPagto, c.data);
        EXPECT_DOUBLE_EQ(l.valorPago, c.pago);
    }
}

TEST(IntegracaoRecebimentos, RefusesWhatDoesNotRead)
{
    // An amount with both a point and a comma, such as 1.000,00, is refused and not guessed at.
    // The date must have all six digits: 5324 is refused although a leading zero would make it 5
    // March 2024 or so, and 320324 has no such day. A key needs at least three parts, and six
    // fields are too few for a line.
    const struct {
        const char *linha;
        const char *inicio;
    } cases[] = {
        {"1,1234/10/NF,x,y,abc,050324,150", "Valor do título inválido"},
        {"1,1234/10/NF,x,y,150,050324,\"1.000,00\"", "Valor pago inválido"},
        {"1,1234/10/NF,x,y,150,320324,150", "Data de pagamento inválida"},
        {"1,1234/10/NF,x,y,150,5324,150", "Data de pagamento inválida"},
        {"1,1234/NF,x,y,150,050324,150", "Documento inválido"},
        {"1,12A4/10/NF,x,y,150,050324,150", "Pedido inválido"},
        {"1,1234/10/NF,x,y,150,050324", "a linha tem 6 campos"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.linha);
        try {
            LeLinhaRecebimento(QString::fromUtf8(c.linha));
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            // Only the start of the message is compared, so the text after it may change freely.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.inicio)))
                << e.message().toStdString();
        }
    }
}

// Titles 10, 11 and 12 of branch 1 open; user 1 may import ("Cobrança", menu 1, item 4).
struct ImportFixture : tarvo::receivables::testing::SettlementFixture {
    QTemporaryDir dir;

    // The menu item is always created and the user's right to it only when direito is true, so a
    // test can run the import for a user without the right.
    ImportFixture(bool direito = true)
    {
        db::TRyApplicationContext::SetConnections(&db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 4, 'Recebimentos - Integração', 'S', 'S',"
                " 1)"_s);
        if (direito)
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Cobrança', 1, 4, 'S', 'S',"
                      " 'S')"_s);
    }
    // The application context keeps a plain pointer to the database, which belongs to the base
    // class and is destroyed after this body. Clearing it here keeps the pointer from outliving
    // the database.
    ~ImportFixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    // Each call overwrites the same file. The QFile closes when it goes out of scope, so the
    // content is on disk before the importer opens the path. The directory is removed with the
    // fixture.
    QString arquivo(const QByteArray &conteudo)
    {
        const QString caminho = dir.filePath(u"recebimentos.txt"_s);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // The values are positional and must follow the order of the parameter's fields. The third, 3,
    // is the seller, which the first import test reads back as COD_VEND.
    std::optional<int> importa(const QString &caminho)
    {
        return ImportaRecebimentosCobrador(db, {1, 1, 3, 1, caminho});
    }
    // A table name cannot be a bound parameter, so it is joined to the text; pass only literals.
    int rows(const char *table) { return count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table)); }
};

// Two lines make one route of the seller, in progress then closed and checked, with its two
// items and their receipt rows in one batch.
TEST(IntegracaoRecebimentos, ImportsTheFileIntoOneRoute)
{
    ImportFixture f;
    // The two lines differ on purpose: one quotes the paid amount and uses a decimal comma, the
    // other quotes the key and has three decimals. Both end in CR LF, which must not reach the
    // last field.
    const auto romId = f.importa(f.arquivo("1,10/1/NF,x,y,100.00,050324,\"98,5\"\r\n"
                                           "2,\"11/1/NF\",x,y,100,060324,100.004\r\n"));
    // Stops the test when no number came back, since the lines below dereference it.
    ASSERT_TRUE(romId.has_value());
    EXPECT_EQ(f.scalar(u"SELECT COD_VEND FROM CR_ROMANEIO WHERE ROMID = ?"_s, {*romId}).toInt(), 3);
    EXPECT_EQ(f.scalar(u"SELECT SITUACAO FROM CR_ROMANEIO WHERE ROMID = ?"_s, {*romId}).toString(),
              u"2"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE ROMID = ? AND TIPO = '0'"
                      " AND SERIE = '1'"_s,
                      {*romId}),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT LOTE) FROM CR_ROMANEIO_PARCELAS WHERE ROMID = ?"_s,
                      {*romId}),
              1);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VALOR_PAGO FROM CR_ROMANEIO_PARCELAS WHERE TITULO = 10"_s)
                         .toDouble(),
                     98.5);
    EXPECT_EQ(f.scalar(u"SELECT DATA_PAGTO FROM CR_ROMANEIO_PARCELAS WHERE TITULO = 11"_s)
                  .toDate(),
              QDate(2024, 3, 6));
    // 100.004 is stored as 100.00, rounded to cents as when a single line is read.
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VALOR_PAGO FROM CR_ROMANEIO_PARCELAS WHERE TITULO = 11"_s)
                         .toDouble(),
                     100.0);
}

// An empty file commits a route without lines.
TEST(IntegracaoRecebimentos, AnEmptyFileCommitsARouteWithoutLines)
{
    ImportFixture f;
    const auto romId = f.importa(f.arquivo(""));
    ASSERT_TRUE(romId.has_value());
    EXPECT_EQ(f.rows("CR_ROMANEIO"), 1);
    EXPECT_EQ(f.rows("CR_ROMANEIO_ITENS"), 0);
}

// A line that does not read, an instalment not open, a repeated one or a missing right roll
// the whole file back; the message names the line.
TEST(IntegracaoRecebimentos, AFaultRollsTheWholeFileBack)
{
    const struct {
        const char *conteudo;
        bool direito;
        const char *inicio;
    } cases[] = {
        {"1,10/1/NF,x,y,100,050324,100\n2,11/1/NF,x,y,cem,050324,100\n", true, "Linha 2: Valor"},
        {"1,10/1/NF,x,y,100,050324,100\n2,99/1/NF,x,y,100,050324,100\n", true,
         "Linha 2: Parcela 99/1/NF da filial 1 não encontrada em aberto."},
        {"1,10/1/NF,x,y,100,050324,100\n2,10/1/NF,x,y,100,050324,100\n", true,
         "Linha 2: Parcela 10/1/NF repetida no arquivo."},
        {"1,10/1/NF,x,y,100,050324,100\n\n", true, "Linha 2: a linha tem 0 campos"},
        {"1,10/1/NF,x,y,100,050324,100\n", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.conteudo);
        // A new fixture for each case starts from empty route tables, so the zero counts below
        // speak only of this import.
        ImportFixture f(c.direito);
        try {
            f.importa(f.arquivo(c.conteudo));
            ADD_FAILURE() << "imported";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.inicio)))
                << e.message().toStdString();
        }
        EXPECT_EQ(f.rows("CR_ROMANEIO"), 0);
        EXPECT_EQ(f.rows("CR_ROMANEIO_ITENS"), 0);
        EXPECT_EQ(f.rows("CR_ROMANEIO_PARCELAS"), 0);
    }
}

// Two workstations importing at once get routes of distinct numbers, each with its own batch.
TEST(IntegracaoRecebimentos, TwoWorkstationsImportingNeverShareARoute)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    ImportFixture f;
    // Written once before the workstations start; both then only read it.
    const QString vazio = f.arquivo("");
    constexpr int perWorkstation = 10;
    std::mutex guard;
    QList<int> routes;
    tarvo::testing::onTwoWorkstations(f.t, u"rotas"_s, [&](int, db::Database &db) {
        for (int i = 0; i < perWorkstation; ++i) {
            const auto romId = ImportaRecebimentosCobrador(db, {1, 1, 3, 1, vazio});
            // Taken after the import has finished, so the lock protects the shared list without
            // making the imports wait for each other.
            const std::lock_guard<std::mutex> lock(guard);
            routes << romId.value_or(0);
        }
    });
    ASSERT_EQ(routes.size(), 2 * perWorkstation);
    // Two workstations of 10 imports give 20 routes. A number handed out twice would appear once
    // in the set, and the count of the table below confirms that each import left its own row.
    EXPECT_EQ(QSet<int>(routes.begin(), routes.end()).size(), 2 * perWorkstation);
    EXPECT_EQ(f.rows("CR_ROMANEIO"), 2 * perWorkstation);
}

} // namespace
