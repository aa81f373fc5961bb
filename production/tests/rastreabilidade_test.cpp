// Traceability: a record's production lot as the finished batch, the record's inputs with the
// labels its order took, and the sales orders the batch's labels went out to; each filter
// chooses batches.

#include "production/rastreabilidade.h"

#include "producao_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// The year is fixed, so calls give month then day: dia(3, 15) is 15 March 2026. Qt turns the null
// time into midnight.
QDateTime dia(int m, int d)
{
    return QDateTime(QDate(2026, m, d), QTime());
}

// Record 7 of order 5 made 20 of bread 10 (valid to 01/06) from starch 30 (label E30A of the
// mill's lot L30) and cheese 40 (no label); its lot 260315001 has labels E10A, out to order 100
// of customer 1, and E10B, whose move to order 101 was reversed.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_OP,"
                " DT_HR_APONT) VALUES (1, 1, 7, 5, ?)"_s,
                {dia(3, 15)});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT, COD_PROD,"
                " UNID, QTD_PROD_LIQ, DATA_VALIDADE) VALUES (1, 1, 7, 10, 'KG', 20, ?)"_s,
                {dia(6, 1)});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, UNID, QTD) VALUES (1, 1, 7, 10, 30, 'KG', 4), (1, 1, 7,"
                " 10, 40, 'KG', 2)"_s);
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD, DT_HR_CAD)"
                " VALUES (1, 1, 5, 'ORDEM', 1, ?)"_s,
                {dia(3, 14)});
        // Only starch 30 gets a label row under order 5. Cheese 40 has none, which is what makes
        // its origin line come out with an empty ETIQUETA.
        db.exec(u"INSERT INTO PCP_OP_ITEM_ETIQ (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_ITEM,"
                " COD_ETIQUETA, QTD) VALUES (1, 1, 5, 10, 30, 'E30A', 4)"_s);
        // Three lots carry document 7, the record's number. Just the first has both origin 1 and
        // situation A, so the result must not come from matching the document alone.
        lote(u"260315001"_s, 1, u"A"_s, 7, 9);
        lote(u"260315002"_s, 1, u"C"_s, 7, 9); // cancelled
        lote(u"260315003"_s, 0, u"A"_s, 7, 3); // a purchase with the same document
        lote(u"L30"_s, 0, u"A"_s, 555, 3);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES (1, 3,"
                " 'MOINHO LTDA', 'MOINHO')"_s);
        // This label joins the input to its purchase: order 5 took E30A, E30A belongs to lot L30,
        // and L30's receipt gives document 555 and supplier 3.
        etiqueta(u"E30A"_s, u"L30"_s, 30, u"LF-1"_s);
        etiqueta(u"E10A"_s, u"260315001"_s, 10, QString());
        etiqueta(u"E10B"_s, u"260315001"_s, 10, QString());
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 1, 'MERCADO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, COD_CLI, DT_ENTREGA)"
                " VALUES (1, 100, 1, 'A', 1, ?), (1, 101, 1, 'A', 1, ?)"_s,
                {dia(3, 20), dia(3, 25)});
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA_MOVIM (COD_EMP, ID_MOVIM, COD_ETIQUETA, COD_PROD,"
                " TIPO_MOVIM, QTD_MOVIM, COD_PED, ESTORNADO) VALUES (1, 1, 'E10A', 10, 'S', 10,"
                " 100, 'N'), (1, 2, 'E10B', 10, 'S', 10, 101, 'S')"_s);
    }
    // Writes a lot together with its receipt. For a produced lot, nf holds the record's number
    // (7); for a purchase it holds the supplier's document (555 for L30). The receipt binds cod,
    // forn, nf, not the order of the parameters.
    void lote(const QString &cod, int origem, const QString &situacao, int nf, int forn)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SITUACAO,"
                " ORIG_LOTE) VALUES (1, 1, ?, ?, ?, ?)"_s,
                {cod, QDate(2026, 3, 15), situacao, origem});
        db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA,"
                " COD_FORN, NF, SERIE) VALUES (1, 1, ?, 0, ?, ?, '')"_s,
                {cod, forn, nf});
    }
    // Every label is valid to 01/06, whatever its product, and the date cases below count on that.
    // A null loteForn marks the labels of the finished batch.
    void etiqueta(const QString &cod, const QString &lote, int prod, const QString &loteForn)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD,"
                " COD_ETIQUETA, QTD, DT_VALIDADE, LOTE_FORN, SITUACAO) VALUES (1, 1, ?, 1, 1, ?,"
                " ?, 10, ?, ?, 'A')"_s,
                {lote, prod, cod, dia(6, 1), loteForn});
    }
};

TEST(Rastreabilidade, TheBatchItsOriginAndItsDestinations)
{
    Fixture f;
    PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args a;
    a.PCOD_EMP = 1;
    a.PCOD_PROD = 10;
    // With 1 the batch is found although no dates are given. The cases that test a date range set
    // 0.
    a.PFILTRA_DATA = 1;
    const db::RowSet r = PRC_ERP_PCP_ANALISE_RASTREABILIDADE(f.db, a);
    // One finished batch, two inputs and one sales order make four lines. The assertion stops the
    // test before the reads below reach a row that isn't there.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.columns.size(), 24);
    EXPECT_EQ(r.value(0, u"TIPO"_s).toString(), u"ELABORADO"_s);
    EXPECT_EQ(r.value(0, u"COD_LOTE"_s).toLongLong(), 260315001);
    EXPECT_EQ(r.value(0, u"PRODUTO_ELABORADO"_s).toString(), u"10 - PAO DE QUEIJO"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_ELABORADO"_s).toDouble(), 20);
    EXPECT_EQ(r.value(1, u"TIPO"_s).toString(), u"ORIGEM"_s);
    EXPECT_EQ(r.value(1, u"COD_OP"_s).toInt(), 5);
    EXPECT_EQ(r.value(1, u"COD_AP"_s).toInt(), 7);
    EXPECT_EQ(r.value(1, u"INSUMO"_s).toString(), u"30 - POLVILHO"_s);
    EXPECT_EQ(r.value(1, u"ETIQUETA"_s).toString(), u"E30A"_s);
    EXPECT_EQ(r.value(1, u"DOC"_s).toInt(), 555);
    EXPECT_EQ(r.value(1, u"FORNECEDOR"_s).toString(), u"3 - MOINHO"_s);
    EXPECT_EQ(r.value(1, u"LOTE_FORN"_s).toString(), u"LF-1"_s);
    EXPECT_EQ(r.value(2, u"INSUMO"_s).toString(), u"40 - QUEIJO"_s);
    EXPECT_TRUE(r.value(2, u"ETIQUETA"_s).toString().isEmpty());
    EXPECT_EQ(r.value(3, u"TIPO"_s).toString(), u"DESTINO"_s);
    // On a destination line COD_OP carries the sales order, 100, while on the origin line above it
    // is production order 5.
    EXPECT_EQ(r.value(3, u"COD_OP"_s).toInt(), 100);
    EXPECT_EQ(r.value(3, u"CLIENTE"_s).toString(), u"1 - MERCADO"_s);
    // E10B went to order 101 but its move was reversed, so E10A gives the one destination line.
    EXPECT_EQ(r.value(3, u"ETIQUETA"_s).toString(), u"E10A"_s);
}

TEST(Rastreabilidade, EachFilterChoosesBatches)
{
    Fixture f;
    using A = PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args;
    // Builds each case from the same base, company 1 and March 2026, then applies its change. The
    // arguments are returned by value, so no case sees another's filters.
    const auto caso = [](auto muda) {
        A a;
        a.PCOD_EMP = 1;
        a.PFILTRA_DATA = 1;
        a.PDT_INI = QDate(2026, 3, 1);
        a.PDT_FIM = QDate(2026, 3, 31);
        muda(a);
        return a;
    };
    const struct {
        const char *nome;
        A a;
        // A filter chooses the whole batch, not single lines, so a match gives all 4 lines and a
        // miss gives 0. Label E10B, for example, still brings E10A's destination. The lot typed
        // with blanks around it is found too.
        int linhas;
    } casos[] = {
        {"made", caso([](A &a) { a.PCOD_PROD = 10; }), 4},
        {"not made", caso([](A &a) { a.PCOD_PROD = 30; }), 0},
        {"consumed", caso([](A &a) { a.PCOD_PROD = 30; a.PTIPO_PROD = 1; }), 4},
        {"branch", caso([](A &a) { a.PCOD_DIV = 2; }), 0},
        {"record", caso([](A &a) { a.PCOD_AP = 8; }), 0},
        {"order", caso([](A &a) { a.PCOD_OP = 5; }), 4},
        {"lot", caso([](A &a) { a.PLOTE = u" 260315001 "_s; }), 4},
        {"other lot", caso([](A &a) { a.PLOTE = u"260315003"_s; }), 0},
        {"batch label", caso([](A &a) { a.PCOD_ETIQUETA = u"E10B"_s; }), 4},
        {"input label as batch's", caso([](A &a) { a.PCOD_ETIQUETA = u"E30A"_s; }), 0},
        {"input label", caso([](A &a) { a.PCOD_ETIQUETA = u"E30A"_s; a.PTIPO_ETIQUETA = 1; }), 4},
        {"supplier", caso([](A &a) { a.PCOD_FORN = 3; }), 4},
        {"other supplier", caso([](A &a) { a.PCOD_FORN = 4; }), 0},
        {"supplier lot", caso([](A &a) { a.PLOTE_FORN = u"LF-1"_s; }), 4},
        {"customer", caso([](A &a) { a.PCOD_CLI = 1; }), 4},
        {"reversed order", caso([](A &a) { a.PCOD_PED = 101; }), 0},
        {"delivery in", caso([](A &a) { a.PFILTRA_DATA = 0; }), 4},
        {"delivery out", caso([](A &a) { a.PFILTRA_DATA = 0; a.PDT_INI = QDate(2026, 3, 21); }), 0},
        {"validity out", caso([](A &a) { a.PFILTRA_DATA = 0; a.PTIPO_DATA = 1; }), 0},
        {"validity in", caso([](A &a) {
             // The batch is valid to 01/06, past the base range's end on 31/03, so the end moves
             // to 30/06 to take it in. The case before keeps March and finds nothing.
             a.PFILTRA_DATA = 0;
             a.PTIPO_DATA = 1;
             a.PDT_FIM = QDate(2026, 6, 30);
         }),
         4},
        {"lot date", caso([](A &a) { a.PFILTRA_DATA = 0; a.PTIPO_DATA = 2; }), 4},
        {"another company", caso([](A &a) { a.PCOD_EMP = 2; }), 0},
    };
    // The case's name goes into the failure text, and EXPECT lets the remaining cases run after
    // one fails.
    for (const auto &c : casos)
        EXPECT_EQ(PRC_ERP_PCP_ANALISE_RASTREABILIDADE(f.db, c.a).size(), c.linhas) << c.nome;
}

} // namespace
