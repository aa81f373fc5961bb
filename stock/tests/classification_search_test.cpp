/*
 * Runs the classification search over a small seeded database and compares the control numbers it
 * lists, in order, with the expected ones. Each test builds its own Fixture, so no rows carry over
 * from one test to the next. A filter goes through a helper that reopens one shared dataset for
 * company 1 and walks it from first to last row; where the text of a row matters, the dataset is
 * read directly. The single row of company 2 is there to show that another company's controls stay
 * out.
 */
#include "stock/classification_search.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: controls 5 (1 March, 23:59, processed), 12 (2 March, not processed), 15 (3 March,
// processed) and 25 (5 March, not processed); company 2 has control 7, of 2 March.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    // Declared after the database because it is built from t.db(); members are destroyed in
    // reverse order, so the dataset also goes before its connection.
    db::Dataset lista{t.db()};

    Fixture()
    {
        add(1, 5, u"P"_s, QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)));
        add(1, 12, u"N"_s, QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        // Midnight exactly: together with the 23:59:59 of control 5, it puts a row at each edge of
        // a day for the date filter.
        add(1, 15, u"P"_s, QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        add(1, 25, u"N"_s, QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        add(2, 7, u"N"_s, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }
    void add(int company, int control, const QString &status, const QDateTime &created)
    {
        t.db().exec(u"INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, COD_CONTROLE, COD_DIV,"
                    " STATUS_MOV, TIPO_MOV, BLOCO_K, USUARIO_CAD, DATA_CAD) VALUES"
                    " (?, ?, 1, ?, 0, 'N', 'ANA', ?)"_s,
                    {company, control, status, created});
    }
    QList<int> controls(const FiltroClassificacao &filtro)
    {
        AbreClassificacoes(lista, 1, filtro);
        QList<int> codes;
        // Keeps the dataset's own order, so comparing the lists checks the sort as well as the
        // rows chosen.
        for (lista.First(); !lista.Eof(); lista.Next())
            codes << lista.FieldByName(u"COD_CONTROLE"_s).AsInteger();
        return codes;
    }
};

FiltroClassificacao filtro(OpcaoPesquisaClassificacao opcao, bool filtrar)
{
    FiltroClassificacao f;
    f.opcao = opcao;
    f.filtrar = filtrar;
    return f;
}

} // namespace

TEST(ClassificationSearch, WithoutFilterListsTheCompanyInTheOptionsOrder)
{
    Fixture f;
    // The creation dates rise with the control numbers, so ordering by date and ordering by number
    // give the same list here.
    EXPECT_EQ(f.controls(filtro(OpcaoPesquisaClassificacao::Data, false)),
              QList<int>({5, 12, 15, 25}));
    EXPECT_EQ(f.controls(filtro(OpcaoPesquisaClassificacao::Controle, false)),
              QList<int>({5, 12, 15, 25}));
    // Status then control: 'N' before 'P'.
    EXPECT_EQ(f.controls(filtro(OpcaoPesquisaClassificacao::Status, false)),
              QList<int>({12, 25, 5, 15}));
    // Filters are ignored while "Todos os registros" is on.
    FiltroClassificacao all = filtro(OpcaoPesquisaClassificacao::Controle, false);
    // No control contains 99, so the four rows can come back only if the text is ignored.
    all.controle = u"99"_s;
    EXPECT_EQ(f.controls(all).size(), 4);
}

TEST(ClassificationSearch, StatusTextComesWithEachRow)
{
    Fixture f;
    FiltroClassificacao s = filtro(OpcaoPesquisaClassificacao::Controle, false);
    // Ordered by control, the first row is 5 (P) and the next is 12 (N), which gives one row of
    // each status.
    AbreClassificacoes(f.lista, 1, s);
    EXPECT_EQ(f.lista.FieldByName(u"STATUS_DESC"_s).AsString(), u"Processado"_s);
    f.lista.Next();
    EXPECT_EQ(f.lista.FieldByName(u"STATUS_DESC"_s).AsString(), u"Não Processado"_s);
    EXPECT_EQ(DescricaoStatusClassificacao(u"P"_s), u"Processado"_s);
    EXPECT_EQ(DescricaoStatusClassificacao(u"N"_s), u"Não Processado"_s);
}

TEST(ClassificationSearch, CreationDaysIncludeBothEnds)
{
    Fixture f;
    struct Case {
        QDate from, to;
        QList<int> expected;
    };
    const QList<Case> cases{
        {QDate(2026, 3, 1), QDate(2026, 3, 1), {5}},      // late in the day still counts
        {QDate(2026, 3, 2), QDate(2026, 3, 3), {12, 15}}, // midnight of the last day counts
        {QDate(2026, 3, 4), QDate(2026, 3, 4), {}},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), {5, 12, 15, 25}},
    };
    for (const Case &c : cases) {
        FiltroClassificacao d = filtro(OpcaoPesquisaClassificacao::Data, true);
        d.inicio = c.from;
        d.fim = c.to;
        EXPECT_EQ(f.controls(d), c.expected) << c.from.toString().toStdString();
    }
}

TEST(ClassificationSearch, ControlNumberByLikenessOrEquality)
{
    Fixture f;
    struct Case {
        QString typed;
        bool semelhanca;
        QList<int> expected;
    };
    // Likeness finds the typed text anywhere in the number: "5" gives 5, 15 and 25, while equality
    // gives 5 alone. The text need not be a number; one that equals no control gives an empty
    // list.
    const QList<Case> cases{
        {u"5"_s, true, {5, 15, 25}},
        {u"5"_s, false, {5}},
        {u"1"_s, true, {12, 15}},
        {u"7"_s, true, {}}, // another company's
        {u"'; DELETE FROM CE_CONTROLE_CLASSIFICACAO; --"_s, false, {}},
    };
    for (const Case &c : cases) {
        FiltroClassificacao n = filtro(OpcaoPesquisaClassificacao::Controle, true);
        n.controle = c.typed;
        n.semelhanca = c.semelhanca;
        EXPECT_EQ(f.controls(n), c.expected) << c.typed.toStdString();
    }
    // Four controls of company 1 plus one of company 2: the typed SQL was taken as a value and
    // removed nothing.
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASSIFICACAO"_s).toInt(), 5);
}

TEST(ClassificationSearch, StatusChoice)
{
    Fixture f;
    FiltroClassificacao s = filtro(OpcaoPesquisaClassificacao::Status, true);
    // With the filter on, this flag picks one status or the other; there is no choice here that
    // lists both.
    s.processado = true;
    EXPECT_EQ(f.controls(s), QList<int>({5, 15}));
    s.processado = false;
    EXPECT_EQ(f.controls(s), QList<int>({12, 25}));
}
