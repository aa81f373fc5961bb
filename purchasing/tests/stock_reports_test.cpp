// The stock reports: turnover, SIF/SISP balance and manual transactions, from their routines
// to their page dumps.

#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "purchasing/controle_saldo_sif.h"
#include "purchasing/giro_estoque.h"
#include "purchasing/produtos_ii.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/transacao_avulsa_report.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

class StockReports : public ::testing::Test {
protected:
    tarvo::purchasing::testing::PurchasingFixture fx;
    // Refers into fx, so it has to stay declared after it: members are initialised in declaration
    // order.
    db::Database &db = fx.db;
    int seq_ = 0;

    // A sif of 0 is stored as NULL, not as code 0, so the product belongs to no SIF class. Company
    // and stock sector are fixed at 1.
    void produto(int codigo, const QString &descricao, int classe, int fabricante,
                 double pesoLiq = 1, int sif = 0)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, FABRICANTE,"
                " COD_SET, PESO_LIQ, COD_CLASSE_SIF, INC_ICM) VALUES (1, ?, ?, 'UN', ?, ?, 1, ?,"
                " ?, 'S')"_s,
                {codigo, descricao, classe, fabricante, pesoLiq, sif > 0 ? QVariant(sif)
                                                                        : QVariant()});
    }
    // The caller passes a positive quantity and tipo gives the direction. QTD_MOVTO keeps the
    // amount as passed, while QTD_FISICO and QTD_FISCAL carry the sign: an exit ("S") of 15 stores
    // 15, -15 and -15. seq_ is incremented before use, so sequence numbers start at 1 in each
    // test.
    void movimento(int produto, const QDate &data, const QString &tipo, double qtd, int filial = 1)
    {
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, ?, ?, ?, ?, ?, ?, '2', ?, ?, ?)"_s,
                {produto, filial, ++seq_, QDateTime(data, QTime(9, 0)),
                 QDateTime(data, QTime(9, 0)), tipo, qtd, tipo == u"S"_s ? -qtd : qtd,
                 tipo == u"S"_s ? -qtd : qtd});
    }
    // StockTransactionReport::SetUp calls this one before adding its transactions, which refer to
    // products 10 and 20.
    void SetUp() override
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, "
                "'BEBIDAS'), (1, 2, 'LIMPEZA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, 5, "
                "'FABRICA A'), (1, 6, 'FABRICA B')"_s);
        produto(10, u"REFRIGERANTE 2L"_s, 1, 5, 2, 3);
        produto(20, u"DETERGENTE 500ML"_s, 2, 6, 0.5);
    }
    // The maker, class and sector lists keep their defaults, with which the query returns both
    // products. The filter comes back by value, so a test can change its own copy.
    FiltroGiroEstoque giro() const
    {
        FiltroGiroEstoque f;
        f.empresa = 1;
        f.filial = 1;
        f.inicio = QDate(2026, 12, 1);
        f.fim = QDate(2026, 12, 31);
        return f;
    }
    // Finds the row by product code, so the checks on figures do not depend on the sort order. A
    // product that is not in the rows gives an invalid QVariant, which converts to 0.
    QVariant valor(const db::RowSet &rows, int produto, const QString &coluna)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.value(i, u"COD_PROD"_s).toInt() == produto)
                return rows.value(i, coluna);
        return {};
    }
};

// Product 10 enters December with 10 units, receives 30 and loses 15 + 10 = 25. Its turnover is 25
// / 10 = 2.5 and its final stock 10 + 30 - 25 = 15.
TEST_F(StockReports, TurnoverIsTheExitsOverTheInitialStock)
{
    movimento(10, QDate(2026, 11, 20), u"E"_s, 10);
    movimento(10, QDate(2026, 12, 2), u"E"_s, 30);
    movimento(10, QDate(2026, 12, 5), u"S"_s, 15);
    movimento(10, QDate(2026, 12, 5), u"S"_s, 10);
    // Counting this one would make the exits 26 and the final stock 14.
    movimento(10, QDate(2027, 1, 2), u"S"_s, 1); // after the period
    // With an initial stock of 0 the quotient has no value; the product must still be listed, with
    // a turnover of 0.
    movimento(20, QDate(2026, 12, 3), u"S"_s, 4); // no initial stock
    const db::RowSet rows = ConsultaGiroEstoque(db, giro());
    // Checked before the figures, because valor() also yields 0 for a missing product and the 0
    // expected of product 20 has to come from a real row.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(valor(rows, 10, u"EST_INI"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(valor(rows, 10, u"QTD_SAI_UNID"_s).toDouble(), 25);
    EXPECT_DOUBLE_EQ(valor(rows, 10, u"GIRO_ESTOQUE"_s).toDouble(), 2.5);
    // Days are counted, not movements: both exits fall on 5 December and make one day.
    EXPECT_EQ(valor(rows, 10, u"QTD_SAI_DIAS"_s).toInt(), 1);
    EXPECT_EQ(valor(rows, 10, u"QTD_ENT_DIAS"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(rows, 10, u"EST_FIM"_s).toDouble(), 15);
    EXPECT_DOUBLE_EQ(valor(rows, 20, u"GIRO_ESTOQUE"_s).toDouble(), 0);
    // Ordered by turnover, descending.
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 10);

    CabecalhoGiroEstoque c;
    c.filial = u"001-MATRIZ"_s;
    c.agrupamento = u"Produto"_s;
    c.inicio = QDate(2026, 12, 1);
    c.fim = QDate(2026, 12, 31);
    c.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    const QStringList textos =
        tarvo::testing::dumpTexts(report::dumpPages(ImprimeGiroEstoque(rows, c)));
    // The list's contains() compares whole texts, not parts of them, so the value needs its two
    // decimals and the title below its leading space.
    EXPECT_TRUE(textos.contains(u"2,50"_s));
    EXPECT_TRUE(textos.contains(u" Giro de Estoque: Qtd.Saída / Estoque Inicial"_s));
}

// The lists are text in parentheses. A code 0, also when written 000, switches the filter off.
TEST_F(StockReports, TurnoverListsRestrictUnlessTheyHoldTheAllCode)
{
    FiltroGiroEstoque f = giro();
    f.fabricantes = u"(000)"_s;
    EXPECT_EQ(ConsultaGiroEstoque(db, f).size(), 2);
    // The 0 wins over the 6 beside it: product 10 comes back although its maker is 5.
    f.fabricantes = u"(0,6)"_s;
    EXPECT_EQ(ConsultaGiroEstoque(db, f).size(), 2);
    f.fabricantes = u"(6)"_s;
    const db::RowSet rows = ConsultaGiroEstoque(db, f);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 20);
    // This text is more than a list of codes, and the query must throw instead of returning rows.
    // The type of the exception is left open.
    f.fabricantes = u"(6) OR (1=1)"_s;
    EXPECT_ANY_THROW(ConsultaGiroEstoque(db, f));
}

// "()" is an empty list and an empty message means the filter is accepted. Each case fills one
// more list, so the first case, with three empty lists, must name the maker alone.
TEST_F(StockReports, TurnoverRefusesEmptyListsInOrderAndAcceptsEqualDates)
{
    struct Caso {
        QString fabricantes, classes, setores, mensagem;
    };
    const Caso casos[] = {
        {u"()"_s, u"()"_s, u"()"_s, u"Selecione pelo menos um Fabricante!"_s},
        {u"(0)"_s, u"()"_s, u"()"_s, u"Selecione pelo menos uma Classe!"_s},
        {u"(0)"_s, u"(0)"_s, u"()"_s, u"Selecione pelo menos um Setor de Estoque!"_s},
        {u"(0)"_s, u"(0)"_s, u"(0)"_s, QString()},
    };
    for (const Caso &caso : casos) {
        FiltroGiroEstoque f = giro();
        // A period of one day is valid; the last case would fail if equal dates were refused.
        f.fim = f.inicio;
        f.fabricantes = caso.fabricantes;
        f.classes = caso.classes;
        f.setores = caso.setores;
        EXPECT_EQ(RecusaFiltroGiroEstoque(f), caso.mensagem);
    }
    FiltroGiroEstoque f = giro();
    // One day is enough to be refused: the period runs from 1 December to 30 November.
    f.fim = f.inicio.addDays(-1);
    EXPECT_EQ(RecusaFiltroGiroEstoque(f), u"Data inicial maior que a final!"_s);
}

// By default the rows are SIF classes summed over the branches: 8 + 2 = 10 units, and at net
// weight 2 a total of 20. With tipoExibicao 1 they are products, and CODIGO_AGRUP carries the
// class.
TEST_F(StockReports, SifBalanceAtTheBaseDate)
{
    // SetUp has already given product 10 the class code 3; this row supplies the description that
    // the result and the page show.
    db.exec(u"INSERT INTO CE_CLASSE_SIF (COD_EMP, COD_CLASSE_SIF, DESCRICAO, ATIVO) VALUES "
            "(1, 3, 'CARNES', 'S')"_s);
    movimento(10, QDate(2026, 12, 10), u"E"_s, 8, 1);
    movimento(10, QDate(2026, 12, 10), u"E"_s, 2, 2);
    movimento(20, QDate(2026, 12, 10), u"E"_s, 5, 1); // no SIF class
    FiltroSaldoSif f;
    f.empresa = 1;
    // On the day before the movements the class is left out of the result, not listed with a
    // balance of 0.
    f.dataBase = QDate(2026, 12, 9);
    EXPECT_TRUE(ConsultaSaldoSif(db, f).isEmpty());
    // The movements are stamped 09:00 on this day, so a cut at its midnight would miss them. The
    // base date has to include its own day.
    f.dataBase = QDate(2026, 12, 10);
    db::RowSet rows = ConsultaSaldoSif(db, f);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"CARNES"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"PESO_LIQ"_s).toDouble(), 20);
    // Only the 2 units of branch 2 remain, so the weight becomes 2 x 2 = 4.
    f.filiais = u"(2)"_s;
    f.tipoExibicao = 1;
    rows = ConsultaSaldoSif(db, f);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"CODIGO"_s).toInt(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO"_s).toDouble(), 2);
    EXPECT_EQ(rows.value(0, u"CODIGO_AGRUP"_s).toInt(), 3);

    CabecalhoSaldoSif c;
    c.filiais = u"002-FILIAL"_s;
    c.classe = u"000-TODAS"_s;
    c.dataBase = f.dataBase;
    c.tipoExibicao = 1;
    c.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    const QStringList textos =
        tarvo::testing::dumpTexts(report::dumpPages(ImprimeSaldoSif(rows, c)));
    EXPECT_TRUE(textos.contains(u"Total SIF :"_s));
    EXPECT_TRUE(textos.contains(u"CARNES"_s));
    // The weight with three decimals. One product in one class makes the line equal to both
    // totals.
    EXPECT_EQ(textos.count(u"4,000"_s), 3); // the line, the class and the report
}

// Stock comes from the balances per branch in CE_ESTOQUEFILIAL here; the test records no
// movements. Branch 0 adds the branches up, 7 + 3 = 10 for product 10.
TEST_F(StockReports, ProductsIIBalancesFiltersAndGroups)
{
    // Supplier 11 exists for company 2 only, which the lookup near the end relies on.
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
            " (2, 11, 'OUTRA EMPRESA LTDA', 'OUTRA')"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET COD_FORN = 10 WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
            " (1, 1, 10, 7), (1, 2, 10, 3), (1, 1, 20, 4)"_s);
    FiltroProdutosII f;
    f.empresa = 1;
    db::RowSet rows = ConsultaProdutosII(db, f); // "000-TODAS": branch 0
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(valor(rows, 10, u"ESTOQUE"_s).toDouble(), 10);
    f.filial = 2;
    rows = ConsultaProdutosII(db, f);
    EXPECT_DOUBLE_EQ(valor(rows, 10, u"ESTOQUE"_s).toDouble(), 3);
    // Product 20 has a balance on branch 1 only, so on branch 2 it reads 0.
    EXPECT_DOUBLE_EQ(valor(rows, 20, u"ESTOQUE"_s).toDouble(), 0);
    f.fornecedor = 10; // narrows "Por produto" too
    EXPECT_EQ(ConsultaProdutosII(db, f).size(), 1);
    // A null QVariant takes the filter off again; the same f is carried from step to step, so
    // earlier settings last until they are reset.
    f.fornecedor = QVariant();
    f.tipo = 3;
    f.classe = 2;
    rows = ConsultaProdutosII(db, f);
    ASSERT_EQ(rows.size(), 1);
    // In the rows CLASSE holds the description, while the filter took the code 2.
    EXPECT_EQ(rows.value(0, u"CLASSE"_s).toString(), u"LIMPEZA"_s);
    f.classe = QVariant(); // "Por marca" after "Por classe": the class no longer filters
    f.tipo = 4;
    EXPECT_EQ(ConsultaProdutosII(db, f).size(), 2);
    EXPECT_EQ(FantasiaFornecedor(db, 1, 10), std::optional<QString>(u"FORNECEDOR"_s));
    EXPECT_EQ(FantasiaFornecedor(db, 1, 11), std::nullopt); // another company's
    // f.filial is still 2, yet the page says "000-TODAS": the branch in the heading is the text
    // passed in, not the filter's.
    f.tipo = 1;
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(
        ImprimeProdutosII(ConsultaProdutosII(db, f), 1, u"000-TODAS"_s,
                          QDateTime(QDate(2026, 12, 18), QTime(10, 30)))));
    EXPECT_TRUE(textos.contains(u"Fornecedor: "_s));
    EXPECT_TRUE(textos.contains(u"FORNECEDOR LTDA"_s));
    EXPECT_TRUE(textos.contains(u"Filial: 000-TODAS"_s));
}

// The four transactions form one history. Product 10 receives 12 and loses 5, leaving 7; it is
// counted as 6, an exit of 1, and later as 8, an entry of 2. Product 20 receives 4 and is counted
// as 4, so nothing moves.
class StockTransactionReport : public StockReports {
protected:
    // Each tuple is product, quantity, direction and quantity moved. For entries and exits the two
    // quantities are equal; for a count the first is what was counted and the second the
    // correction. The physical and the plain movement columns get the same values.
    void transacao(int lanc, const QString &tipo, const QDate &data,
                   const QList<std::tuple<int, double, QString, double>> &itens)
    {
        db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, DATA,"
                " TIPO_ESTOQUE, CE_STATUS) VALUES (1, 1, ?, ?, ?, '2', '1')"_s,
                {lanc, tipo, QDateTime(data, QTime(8, 0))});
        int item = 0;
        for (const auto &[prod, qtd, sentido, movido] : itens)
            db.exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD,"
                    " QTD, TIPO_MOVIM_FISICO, QTD_MOVIM_FISICO, TIPO_MOVIM, QTD_MOVIM) VALUES"
                    " (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {lanc, ++item, prod, qtd, sentido, movido, sentido, movido});
    }
    void SetUp() override
    {
        // Must run first, since the override replaces the inherited SetUp and the products would
        // not exist otherwise.
        StockReports::SetUp();
        transacao(1, u"E"_s, QDate(2026, 12, 2), {{10, 12, u"E"_s, 12}, {20, 4, u"E"_s, 4}});
        transacao(2, u"S"_s, QDate(2026, 12, 3), {{10, 5, u"S"_s, 5}});
        transacao(3, u"C"_s, QDate(2026, 12, 4), {{10, 6, u"S"_s, 1}});
        transacao(4, u"C"_s, QDate(2026, 12, 6), {{10, 8, u"E"_s, 2}, {20, 4, u"E"_s, 0}});
    }
    // movimento is 0 for entries and exits, 1 for entries, 2 for exits and 3 for counts, the order
    // of the names in dump().
    FiltroTransacaoAvulsa filtro(int movimento, bool agrupado) const
    {
        FiltroTransacaoAvulsa f;
        f.empresa = 1;
        f.filial = 1;
        f.inicio = QDate(2026, 12, 1);
        f.fim = QDate(2026, 12, 31);
        f.tipoMovimento = movimento;
        f.agrupado = agrupado;
        return f;
    }
    // The filter and the heading get the same movimento and agrupado, so the rows fit the layout
    // chosen for them. ocultar reaches the heading only: it changes what is printed, not what is
    // queried.
    QString dump(int movimento, bool agrupado, bool ocultar = false)
    {
        const db::RowSet rows = ConsultaTransacaoAvulsa(db, filtro(movimento, agrupado));
        CabecalhoTransacaoAvulsa c;
        c.filial = u"001-MATRIZ"_s;
        c.produto = u"Todos"_s;
        c.classes = u"000-TODOS"_s;
        c.exibicao = u"Produto"_s;
        c.estoque = u"Físico"_s;
        // Indexed by movimento, so the order matters. The names pass through fromUtf8 because
        // "Saídas" is not plain ASCII.
        const char *movs[] = {"Entradas e Saídas", "Entradas", "Saídas", "Contagem"};
        c.movimento = QString::fromUtf8(movs[movimento]);
        c.inicio = QDate(2026, 12, 1);
        c.fim = QDate(2026, 12, 31);
        c.tipoMovimento = movimento;
        c.agrupado = agrupado;
        c.ocultarEntradasSaidas = ocultar;
        c.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
        return report::dumpPages(ImprimeTransacaoAvulsa(rows, c));
    }
};

// For counts a requested display of 1 becomes 0 and can no longer be edited, and hiding entries
// and exits is offered. With display 1 kept, as in the third case, grouping is disabled.
TEST_F(StockTransactionReport, CountForcesTheProductDisplay)
{
    struct Caso {
        int exibicao, movimento;
        OpcoesTransacaoAvulsa esperado;
    };
    const Caso casos[] = {
        {1, 3, {0, false, true, true}},
        {0, 3, {0, false, true, true}},
        {1, 0, {1, true, false, false}},
        {0, 2, {0, true, true, false}},
    };
    for (const Caso &caso : casos) {
        const OpcoesTransacaoAvulsa o = AjustaOpcoesTransacaoAvulsa(caso.exibicao, caso.movimento);
        EXPECT_EQ(o.tipoExibicao, caso.esperado.tipoExibicao);
        EXPECT_EQ(o.exibicaoEditavel, caso.esperado.exibicaoEditavel);
        EXPECT_EQ(o.agruparHabilitado, caso.esperado.agruparHabilitado);
        EXPECT_EQ(o.ocultarVisivel, caso.esperado.ocultarVisivel);
    }
}

TEST_F(StockTransactionReport, EntriesExitsAndCountsPerLine)
{
    db::RowSet rows = ConsultaTransacaoAvulsa(db, filtro(0, false));
    ASSERT_EQ(rows.size(), 2);
    // By description: the detergent first.
    EXPECT_EQ(rows.value(1, u"COD_NIVEL_1"_s).toInt(), 10);
    // Counts stay out of this mode; with them the entries would be 14 and the exits 6. The weight
    // balance is (12 - 5) x 2 = 14.
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_ENTRADA"_s).toDouble(), 12);
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_SAIDA"_s).toDouble(), 5);
    EXPECT_DOUBLE_EQ(rows.value(1, u"PESO_SALDO"_s).toDouble(), 14);
    rows = ConsultaTransacaoAvulsa(db, filtro(3, false));
    // Counts give one row per counted item instead of one per product: the detergent of
    // transaction 4, then product 10 in transactions 3 and 4.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(1, u"LANC"_s).toInt(), 3);
    // The counted quantity and the correction stay apart: 6 were counted, 1 left the stock.
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_CONTAGEM"_s).toDouble(), 6);
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_SAIDA"_s).toDouble(), 1);
    FiltroTransacaoAvulsa f = filtro(0, false);
    // Display 1 puts the class on level 1 in place of the product, so DESC_NIVEL_1 is the class
    // description.
    f.tipoExibicao = 1;
    f.classes = u"(2)"_s;
    rows = ConsultaTransacaoAvulsa(db, f);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"DESC_NIVEL_1"_s).toString(), u"LIMPEZA"_s);
}

// The stored texts contain the transactions of SetUp and the heading of dump(), so a change in
// either shows up in these files. The fixed issue date keeps the output equal from run to run.
TEST_F(StockTransactionReport, TheFourLayouts)
{
    const struct {
        int movimento;
        bool agrupado;
        const char *arquivo;
    } layouts[] = {{0, false, "transacao_avulsa_simples.txt"},
                   {0, true, "transacao_avulsa_classe.txt"},
                   {3, false, "transacao_avulsa_contagem.txt"},
                   {3, true, "transacao_avulsa_contagem_classe.txt"}};
    for (const auto &l : layouts)
        tarvo::testing::expectMatchesGolden(dump(l.movimento, l.agrupado),
                                            TARVO_TEST_DATA "/"_L1 + QLatin1String(l.arquivo));
}

// Here contains() searches one long string, so parts of a line match. The spaced titles are the
// column blocks: exits alone print neither an entries nor a balance block.
TEST_F(StockTransactionReport, ExitsAloneTakeTheFirstBlockAndCountsCanHideTheRest)
{
    const QString saidas = dump(2, false);
    EXPECT_TRUE(saidas.contains(u"S A Í D A S"_s));
    EXPECT_FALSE(saidas.contains(u"E N T R A D A S"_s));
    EXPECT_FALSE(saidas.contains(u"S A L D O"_s));
    const QString oculto = dump(3, false, true);
    EXPECT_TRUE(oculto.contains(u"C O N T A G E M"_s));
    EXPECT_FALSE(oculto.contains(u"E N T R A D A S"_s));
}

} // namespace
