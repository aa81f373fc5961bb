/*
 * Tests the summary of commission per seller and the scoring of products, both fed by the same
 * small orders. The summaries group items by seller and percentage, and TotalizaResumo adds up the
 * rows, for one seller or for all. Scoring is tested in two steps: saving and searching the points
 * of a product, then turning the quantities sold into points per product or seller.
 */
#include "commissions/comissao_resumo.h"
#include "commissions/pontuacao_produtos.h"
#include "commissions/tests/comissoes_fixture.h"

#include "framework/db/statement_recorder.h"

using namespace tarvo;
using namespace tarvo::commissions;
using namespace tarvo::commissions::testing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ComissoesTest {
    // Every item is 10 units of product 100, which the points test relies on. VR_PEDIDO and
    // VR_COMISSAO are stored as 0, so a sum that comes out right must have been made from the
    // items.
    void pedido(int numero, int filial, int vendedor, const QList<std::pair<double, double>> &itens)
    {
        exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
             " DT_ENTREGA, SITUACAO, DT_PG, VR_PEDIDO, VR_COMISSAO) VALUES (1, ?, ?, 10, ?, ?, ?,"
             " 'F', ?, 0, 0)"_s,
             {numero, filial, vendedor, QDateTime(QDate(2027, 1, 5), QTime(0, 0)),
              QDateTime(QDate(2027, 1, 6), QTime(0, 0)),
              QDateTime(QDate(2027, 1, 10), QTime(0, 0))});
        int item = 0;
        for (const auto &[total, perc] : itens)
            exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                 " COMISSAO) VALUES (1, ?, ?, '100', 10, ?, ?)"_s,
                 {numero, ++item, total, perc});
    }
};

} // namespace

TEST_F(Fixture, ASellerAtTwoPercentagesHasTwoLinesAndTheGroupSums)
{
    // Seller 1 sells 100 + 50 at 2 % and 200 at 3 % in branches 1 and 3; seller 2 sells 80 at 2 %
    // in branch 2. That makes three lines, with the 2 % line joining two orders.
    pedido(1, 1, 1, {{100, 2}, {200, 3}});
    pedido(2, 3, 1, {{50, 2}});
    pedido(3, 2, 2, {{80, 2}});
    SP_ERP_COMISSAO_POR_VENDEDOR_LIQ_Args v;
    v.PCOD_EMP = 1;
    v.PDT_INI = QDate(2027, 1, 1);
    v.PDT_FIM = QDate(2027, 1, 31);
    const db::RowSet todos = SP_ERP_COMISSAO_POR_VENDEDOR_LIQ(db, v);
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos.value(0, u"NOME"_s).toString(), u"ANA VENDAS"_s);
    EXPECT_DOUBLE_EQ(todos.value(0, u"VR_VENDAS"_s).toDouble(), 150);
    EXPECT_DOUBLE_EQ(todos.value(0, u"VR_COMISSAO"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(todos.value(1, u"COMISSAO"_s).toDouble(), 3);
    // Limited to one name: 150 + 200 sold, and 3 + 6 in commission. Without a name the 80 of
    // seller 2 is added, giving 430.
    const TotaisResumo ana = TotalizaResumo(todos, u"ANA VENDAS"_s);
    EXPECT_EQ(ana.registros, 2);
    EXPECT_DOUBLE_EQ(ana.vendas, 350);
    EXPECT_DOUBLE_EQ(ana.comissao, 9);
    EXPECT_DOUBLE_EQ(TotalizaResumo(todos).vendas, 430);

    SP_ERP_COMISSAO_POR_VENDEDOR_FAT_Args vi;
    vi.PCOD_EMP = 1;
    vi.PDT_INI = QDate(2027, 1, 1);
    vi.PDT_FIM = QDate(2027, 1, 31);
    // Leaves out branch 2, so only seller 1's 350 remains.
    vi.PCOD_DIV = {1, 3};
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const db::RowSet filiais = SP_ERP_COMISSAO_POR_VENDEDOR_FAT(db, vi);
    // Detached before the next queries, so the recorder holds this call alone.
    db.setStatementRecorder(nullptr);
    EXPECT_DOUBLE_EQ(TotalizaResumo(filiais).vendas, 350);
    ASSERT_FALSE(gravador.statements().empty());
    const QVariantList valores = gravador.statements().front().firstValues;
    // The branch codes are bound as separate values at the end of the list, not written into the
    // SQL.
    EXPECT_EQ(valores.mid(valores.size() - 2), (QVariantList{1, 3}));
    // A single 0 means all branches, while the empty list further down matches none.
    vi.PCOD_DIV = {0};
    EXPECT_DOUBLE_EQ(TotalizaResumo(SP_ERP_COMISSAO_POR_VENDEDOR_FAT(db, vi)).vendas, 430);
    vi.PCOD_DIV = {};
    EXPECT_TRUE(SP_ERP_COMISSAO_POR_VENDEDOR_FAT(db, vi).isEmpty());
    EXPECT_EQ(ValidaComissaoVI({}, vi.PDT_INI, vi.PDT_FIM).value_or(QString()),
              u"Informe ao menos uma filial!"_s);
    // The two dates are swapped to get a period that ends before it starts.
    EXPECT_EQ(ValidaComissaoVI({1}, vi.PDT_FIM, vi.PDT_INI).value_or(QString()),
              u"A data inicial é maior que a final"_s);
}

TEST_F(Fixture, ScoringNeedsTheProductsQuantitiesAndIsNotInsertedTwice)
{
    // Product 100 has a conversion factor but no PE_QTD; product 101 is the reverse. Each can
    // therefore take points for only one of the two, besides those per unit.
    exec(u"UPDATE CE_PRODUTOS SET UNID = 'UN', FATOR = 12, FATORUN = 'CX', PE_QTD = NULL"
         " WHERE COD_EMP = 1 AND COD_PROD = 100"_s);
    exec(u"UPDATE CE_PRODUTOS SET UNID = 'UN', FATOR = NULL, PE_QTD = 24, PE_UNID = 'FD'"
         " WHERE COD_EMP = 1 AND COD_PROD = 101"_s);
    PontuacaoProduto p;
    p.produto = 101;
    // With no points filled in at all, the save is refused.
    EXPECT_EQ(SalvaPontuacaoProduto(db, ctx, p)->tipo, u"E"_s);
    // Product 101 has no FATOR to divide by, so points per factor cannot be accepted for it.
    p.fator = 2;
    EXPECT_TRUE(SalvaPontuacaoProduto(db, ctx, p)->mensagem.startsWith(
        u"Quantidade do fator de conversão inválida."_s));
    p.fator.reset();
    p.unidade = 1;
    p.padrao = 5;
    ASSERT_FALSE(SalvaPontuacaoProduto(db, ctx, p));
    // `p` still counts as new, so the save is refused and the stored value stays 1, not 9.
    p.unidade = 9;
    EXPECT_EQ(SalvaPontuacaoProduto(db, ctx, p)->mensagem,
              u"Produto já está cadastrado! Inclusão não permitida!"_s);
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT PONTOS_UNID FROM VD_PONTUACAOPRODUTOS WHERE COD_PROD = 101"_s).toDouble(),
        1);
    // Now a change of the existing row; the emptied `padrao` is stored as 0 instead of keeping the
    // earlier 5.
    p.novo = false;
    p.padrao.reset();
    ASSERT_FALSE(SalvaPontuacaoProduto(db, ctx, p));
    EXPECT_DOUBLE_EQ(
        scalar(u"SELECT PONTOS_PE FROM VD_PONTUACAOPRODUTOS WHERE COD_PROD = 101"_s).toDouble(),
        0);
    PontuacaoProduto q;
    q.produto = 100;
    q.fator = 3;
    ASSERT_FALSE(SalvaPontuacaoProduto(db, ctx, q));
    // "Pontuação" finds any of the three values, among the current company's products only.
    exec(u"INSERT INTO VD_PONTUACAOPRODUTOS (COD_PROD, PONTOS_UNID) VALUES (103, 3)"_s);
    // Product 100 matches through its 3 points per factor. Product 103 has a 3 as well, but exists
    // only in company 2.
    const db::RowSet achados =
        PesquisaPontuacaoProdutos(db, 1, PesquisaPontuacao::Pontuacao, u"3"_s, false);
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados.value(0, u"COD_PROD"_s).toInt(), 100);
    EXPECT_EQ(PesquisaPontuacaoProdutos(db, 1, PesquisaPontuacao::Todos, {}, false).size(), 2);
    // Finds FEIJAO, so the search by likeness ignores case.
    EXPECT_EQ(
        PesquisaPontuacaoProdutos(db, 1, PesquisaPontuacao::Produto, u"fei"_s, true).size(), 1);
}

TEST_F(Fixture, PointsEarnedAreSummedPerProductOrSeller)
{
    // Three items of 10 units make 30 units, which are 6 times the factor of 5 and 3 times the
    // PE_QTD of 10.
    exec(u"UPDATE CE_PRODUTOS SET FATOR = 5, PE_QTD = 10 WHERE COD_EMP = 1 AND COD_PROD = 100"_s);
    exec(u"INSERT INTO VD_PONTUACAOPRODUTOS (COD_PROD, PONTOS_UNID, PONTOS_FATOR, PONTOS_PE)"
         " VALUES (100, 1, 2, 3)"_s);
    pedido(1, 1, 1, {{100, 2}});
    pedido(2, 1, 2, {{100, 2}, {50, 1}});
    SP_ERP_PONTUACAO_PRODUTOS_Args a;
    a.PCOD_EMP = 1;
    a.PDT_INICIAL = QDate(2027, 1, 1);
    a.PDT_FINAL = QDate(2027, 1, 31);
    const db::RowSet produto = SP_ERP_PONTUACAO_PRODUTOS(db, a);
    ASSERT_EQ(produto.size(), 1);
    EXPECT_EQ(produto.value(0, u"NOME"_s).toString(), u"ARROZ"_s);
    // 30 x 1 point; then 6 x 2 = 12 and 3 x 3 = 9.
    EXPECT_DOUBLE_EQ(produto.value(0, u"TOTAL_UNID"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(produto.value(0, u"TOTAL_FATOR"_s).toDouble(), 12);
    EXPECT_DOUBLE_EQ(produto.value(0, u"TOTAL_PE"_s).toDouble(), 9);
    // Grouped by seller, and ordered so that Bruno with 20 units comes ahead of Ana with 10.
    a.PTIPOREL = 1;
    a.PORDEM = 1;
    const db::RowSet vendedor = SP_ERP_PONTUACAO_PRODUTOS(db, a);
    ASSERT_EQ(vendedor.size(), 2);
    EXPECT_EQ(vendedor.value(0, u"NOME"_s).toString(), u"BRUNO 100%"_s);
}
