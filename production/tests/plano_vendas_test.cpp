#include "production/plano_vendas.h"

#include "producao_fixture.h"

#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Trees of 10 and 20 with their posts in branch 1; 20's tree but no post in branch 2.
struct PlanoFixture : ProducaoFixture {
    PlanoFixture()
    {
        vinculo(1, 10, 1);
        vinculo(1, 20, 2);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 1), (1, 1, 2, 20, 1), (1, 1, 3, 30, 1)"_s);
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                " DT_PLANO_FIM) VALUES (1, 1, 1, 'MARCO', ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 7, 'PADARIA')"_s);
    }
    void pedido(int cod, int div, const QDate &data, const QString &situacao,
                QList<std::tuple<int, double, QString>> itens)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " TIPO_MOVTO, COD_LOTE) VALUES (1, ?, ?, 7, ?, ?, 1, 5)"_s,
                {cod, div, QDateTime(data, QTime(9, 30)), situacao});
        int item = 0;
        for (const auto &[prod, qtd, cancelado] : itens)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                    " VALUES (1, ?, ?, ?, ?, ?)"_s,
                    {cod, ++item, QString::number(prod), qtd, cancelado});
    }
    static PlanoVendas plano(QList<ItemPlanoVendas> itens)
    {
        PlanoVendas p;
        p.filial = 1;
        p.descricao = u"meta de marco"_s;
        p.codParam = 1;
        p.itens = std::move(itens);
        return p;
    }
    static ItemPlanoVendas item(int prod, double qtd)
    {
        ItemPlanoVendas i;
        i.codProd = prod;
        i.descricao = u"PRODUTO %1"_s.arg(prod);
        i.unid = u"KG"_s;
        i.qtd = qtd;
        return i;
    }
};

TEST(PlanoVendas, SuggestionsFromTheBranchsFinalisedSales)
{
    PlanoFixture f;
    f.pedido(1, 1, kHoje.addMonths(-3), u"F"_s, {{10, 60, u"N"_s}, {20, 5, u"S"_s}});
    f.pedido(2, 1, kHoje, u"F"_s, {{10, 30, u"N"_s}});
    f.pedido(3, 2, kHoje, u"F"_s, {{20, 8, u"N"_s}});      // another branch
    f.pedido(4, 1, kHoje, u"A"_s, {{20, 9, u"N"_s}});      // not finalised
    f.pedido(5, 1, kHoje.addMonths(-3).addDays(-1), u"F"_s, {{10, 1000, u"N"_s}});
    const QHash<int, double> media =
        SugestaoQuantidades(f.db, 1, 1, 2, {}, {}, 3, {10, 20, 30});
    EXPECT_DOUBLE_EQ(media.value(10), 30.0);
    EXPECT_DOUBLE_EQ(media.value(20), 0.0);
    const QHash<int, double> hoje = SugestaoQuantidades(f.db, 1, 1, 1, kHoje, kHoje, 0, {10, 20});
    EXPECT_DOUBLE_EQ(hoje.value(10), 30.0);
    EXPECT_DOUBLE_EQ(hoje.value(20), 0.0);
    const struct {
        int modo;
        QDate de, ate;
        int meses;
        const char16_t *recusa;
    } checagens[] = {
        {1, kHoje.addDays(1), kHoje, 0,
         u"Data base inicial não pode ser maior que a data base final no cálculo da sugestão de quantidade!"},
        {1, kHoje.addDays(1), kHoje.addDays(2), 0,
         u"Data base inicial não pode ser maior que a data de hoje no cálculo da sugestão de quantidade!"},
        {2, {}, {}, 0, u"Informe o número de meses para o cálculo da sugestão de quantidade!"},
        {1, kHoje, kHoje, 0, u""},
        {0, {}, {}, 0, u""},
    };
    for (const auto &c : checagens)
        EXPECT_EQ(RecusaSugestao(c.modo, c.de, c.ate, c.meses, kHoje).mensagem,
                  QString::fromUtf16(c.recusa));
}

TEST(PlanoVendas, SavedWholeAndDeletedWhole)
{
    PlanoFixture f;
    EXPECT_EQ(RecusaItemPlanoVendas(PlanoFixture::item(10, 1), {PlanoFixture::item(10, 2)}),
              u"Produto PRODUTO 10 já existe no Plano de Vendas!"_s);
    PlanoVendas p = PlanoFixture::plano({PlanoFixture::item(10, 5), PlanoFixture::item(20, 0)});
    EXPECT_EQ(GravaPlanoVendas(f.db, p, f.ana).mensagem,
              u"Impossível salvar produtos com quantidade igual ou menor a zero."_s);
    p.itens[1].qtd = 2;
    p.pedidos = {{1, 40, 1, 10, u"KG"_s, 3}};
    ASSERT_TRUE(GravaPlanoVendas(f.db, p, f.ana).aceita());
    EXPECT_EQ(p.dtIni, QDate(2026, 3, 1));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS_ITENS"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_PLANO_VENDAS_PEDIDO"_s, u"SALVAR"_s), 1);
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_PLANO_VENDAS_PEDIDO"_s, u"recusado"_s,
                                            tarvo::testing::FalhaAoGravar::Exclui);
        EXPECT_ANY_THROW(ExcluiPlanoVendas(f.db, p.codPlano, f.ana));
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS_ITENS"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_VENDAS_PEDIDO"_s), 1);
    EXPECT_EQ(f.auditorias(u"PCP_PLANO_VENDAS_ITENS"_s, u"EXCLUIR"_s), 0);
    ExcluiPlanoVendas(f.db, p.codPlano, f.ana);
    for (const QString &t : {u"PCP_PLANO_VENDAS"_s, u"PCP_PLANO_VENDAS_ITENS"_s,
                             u"PCP_PLANO_VENDAS_PEDIDO"_s})
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM "_s + t), 0) << t.toStdString();
    EXPECT_EQ(f.auditorias(u"PCP_PLANO_VENDAS_ITENS"_s, u"EXCLUIR"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_PLANO_VENDAS"_s, u"EXCLUIR"_s), 1);
}

TEST(PlanoVendas, ANewPlanNeedsACurrentParameter)
{
    PlanoFixture f;
    EXPECT_TRUE(RecusaNovoPlanoVendas(f.db, 1).isEmpty());
    f.db.exec(u"UPDATE PCP_PARAM SET DT_PLANO_FIM = ?"_s, {QDateTime(kHoje.addDays(-1), QTime())});
    EXPECT_TRUE(RecusaNovoPlanoVendas(f.db, 1).startsWith(
        u"Necessário cadastrar um parâmetro de produção para o período atual"_s));
    EXPECT_EQ(ProdutoParaPlanoVendas(f.db, 1, 1, 30), std::nullopt); // a tree but no post
    EXPECT_TRUE(ProdutoParaPlanoVendas(f.db, 1, 1, 10).has_value());
}

TEST(PlanoVendas, OrdersInPortfolioOfNoOtherPlan)
{
    PlanoFixture f;
    f.pedido(11, 1, kHoje, u"A"_s, {{10, 4, u"N"_s}, {30, 6, u"N"_s}, {50, 1, u"N"_s}});
    f.pedido(12, 1, kHoje, u"A"_s, {{10, 9, u"S"_s}, {50, 2, u"N"_s}}); // producible cancelled
    f.pedido(13, 1, kHoje, u"P"_s, {{10, 2, u"N"_s}});
    f.pedido(14, 1, kHoje, u"F"_s, {{10, 2, u"N"_s}});                  // invoiced
    FiltroPedidosCarteira filtro;
    filtro.empresa = 1;
    filtro.filial = 1;
    filtro.codLote = 5;
    const auto pedidos = [&] {
        QList<int> out;
        const db::RowSet r = PedidosEmCarteira(f.db, filtro);
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_PED"_s).toInt();
        return out;
    };
    EXPECT_EQ(pedidos(), (QList<int>{11, 13}));
    // Both producible items of order 11 are offered, the post-less one too.
    const QList<PedidoPlanoVendas> itens = ItensPedidosEmCarteira(f.db, 1, 1, {11, 13});
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens.at(1).codProd, 30);

    PlanoVendas p = PlanoFixture::plano({});
    p.pedidos = itens;
    IncorporaPedidosAoPlano(p);
    ASSERT_EQ(p.itens.size(), 2);
    EXPECT_DOUBLE_EQ(p.itens.at(0).qtd, 6);
    EXPECT_DOUBLE_EQ(p.itens.at(0).qtdSugerida.value_or(0), 6);
    EXPECT_EQ(p.itens.at(0).sugestaoQtd, 3);
    for (ItemPlanoVendas &i : p.itens)
        i.descricao = u"P%1"_s.arg(i.codProd);
    ASSERT_TRUE(GravaPlanoVendas(f.db, p, f.ana).aceita());
    // The saved plan lists its own orders again; another plan never does.
    filtro.codPlano = p.codPlano;
    EXPECT_EQ(pedidos(), (QList<int>{11, 13}));
    filtro.codPlano = 0;
    EXPECT_EQ(pedidos(), QList<int>{});
    filtro.codPlano = p.codPlano + 1;
    EXPECT_EQ(pedidos(), QList<int>{});
    // Movement types: only the ticked ones.
    filtro.codPlano = p.codPlano;
    filtro.tiposMovimento = {2};
    EXPECT_EQ(pedidos(), QList<int>{});
    filtro.tiposMovimento = {1, 2};
    EXPECT_EQ(pedidos(), (QList<int>{11, 13}));
    EXPECT_EQ(RecusaFiltroPedidosCarteira(filtro, false), u"Informe o Tipo de Movimento!"_s);
    filtro.codLote = 0;
    EXPECT_EQ(RecusaFiltroPedidosCarteira(filtro, true), u"Informe o lote!"_s);
}

} // namespace
