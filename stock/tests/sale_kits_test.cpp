#include "stock/sale_kits.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: kit 100 "CESTA BASICA" (sector 1, branch 1) with components 10 (cost 10,00,
// margin 30, sector 1) and 11 (cost 4,00, margin 25, sector 2 of branch 2); product 12 without
// cost or sector. Company 2 holds a kit of its own.
struct SaleKits : ::testing::Test {
    TestDatabase t{{registerStockSchema, invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    Tdm_est est{db};

    SaleKits()
    {
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO) VALUES"
                " (1, 1, 1, 'MATRIZ'), (1, 2, 2, 'SUL'), (1, 3, 0, 'GERAL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, LUCRO, VR_COMPRA,"
                " VR_VENDA, COD_SET) VALUES"
                " (1, 100, 'CESTA BASICA', 'UN', 0, 0, 0, 1),"
                " (1, 10, 'ARROZ 5KG', 'PC', 30, 10, 13, 1),"
                " (1, 11, 'FEIJAO 1KG', 'PC', 25, 4, 5, 2),"
                " (1, 12, 'BRINDE', 'UN', 0, 0, 0, NULL),"
                " (2, 200, 'KIT OUTRA', 'UN', 0, 0, 0, NULL)"_s);
        db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
                " QTD_COMPONENTE, REAJUSTE, VR_COMPRA, VR_VENDA, ENVIA_PDV) VALUES"
                " (2, 200, 12, 1, 0, 0, 0, 'N')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, SEGREGA_PED_FILIAL) VALUES (1, 'N')"_s);
    }

    db::Dataset &parts() { return est.adodtsArvoreProdutos; }

    void addComponent(int kit, int component, double qtd, double cost, const QVariant &readj)
    {
        parts().Append();
        parts().FieldByName(u"COD_EMP"_s).SetAsInteger(1);
        parts().FieldByName(u"COD_PROD"_s).SetAsInteger(kit);
        parts().FieldByName(u"COD_COMPONENTE"_s).SetAsInteger(component);
        parts().FieldByName(u"QTD_COMPONENTE"_s).SetAsFloat(qtd);
        parts().FieldByName(u"VR_COMPRA"_s).SetAsFloat(cost);
        parts().FieldByName(u"REAJUSTE"_s).SetValue(readj);
        parts().Post();
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

TEST(SaleKitValues, ComponentSaleValueAndTotals)
{
    EXPECT_DOUBLE_EQ(ValorVendaComponente(10.0, 30), 13.0);
    EXPECT_DOUBLE_EQ(ValorVendaComponente(10.0, QVariant()), 10.0); // null readjustment is 0
    EXPECT_DOUBLE_EQ(ValorVendaComponente(3.33, 10), 3.66);         // 3.663 to cents

    const TotaisKit one = CalculaTotaisKit({{10, 2, 10.0, 30}});
    EXPECT_DOUBLE_EQ(one.custo, 20.0);
    EXPECT_DOUBLE_EQ(one.venda, 26.0);
    EXPECT_EQ(TextoTotalKit(one.venda), u"26,00"_s);
    EXPECT_EQ(TextoTotalKit(one.margem), u"30,00"_s);

    const TotaisKit two = CalculaTotaisKit({{10, 2, 10.0, 30}, {11, 1, 4.0, 25}});
    EXPECT_DOUBLE_EQ(two.custo, 24.0);
    EXPECT_DOUBLE_EQ(two.venda, 31.0);
    EXPECT_EQ(TextoTotalKit(two.margem), u"29,17"_s);
    EXPECT_EQ(TextoTotalKit(1234.5), u"1234,50"_s);
}

TEST(SaleKitValues, ZeroCostShowsNoMargin)
{
    for (const QList<ComponenteKit> &rows :
         {QList<ComponenteKit>{}, QList<ComponenteKit>{{12, 3, 0.0, 50}}}) {
        const TotaisKit t = CalculaTotaisKit(rows);
        EXPECT_DOUBLE_EQ(t.custo, 0.0);
        EXPECT_EQ(TextoTotalKit(t.margem), u"0,00"_s);
    }
}

TEST(SaleKitValues, ReadjustmentFromTypedSaleValue)
{
    struct Case {
        double sale;
        double cost;
        double readjustment;
    } cases[] = {{15.0, 10.0, 50.0}, {10.0, 10.0, 0.0}, {8.0, 10.0, -20.0}, {1.0, 3.0, -66.67}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ReajustePorValorVenda(c.sale, c.cost), c.readjustment) << c.sale;

    for (double cost : {0.0, -1.0}) {
        try {
            ReajustePorValorVenda(15.0, cost);
            ADD_FAILURE() << "no refusal at cost " << cost;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), MensagemCustoZeroKit());
        }
    }
}

TEST_F(SaleKits, ComponentRowStoresItsSaleValueAndTotalsFollow)
{
    AbreComponentesKit(parts(), 1, 100);
    EXPECT_TRUE(parts().IsEmpty());
    addComponent(100, 10, 2, 10.0, 30);
    EXPECT_DOUBLE_EQ(parts().FieldByName(u"VR_VENDA"_s).AsFloat(), 13.0);
    EXPECT_DOUBLE_EQ(parts().FieldByName(u"CALC_VR_VENDA"_s).AsFloat(), 13.0);
    EXPECT_DOUBLE_EQ(parts().FieldByName(u"CALC_VR_TOTAL"_s).AsFloat(), 26.0);
    EXPECT_EQ(parts().FieldByName(u"CALC_DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);

    // A row still being edited counts with its typed values.
    parts().Append();
    parts().FieldByName(u"COD_COMPONENTE"_s).SetAsInteger(11);
    parts().FieldByName(u"QTD_COMPONENTE"_s).SetAsFloat(1);
    parts().FieldByName(u"VR_COMPRA"_s).SetAsFloat(4.0);
    parts().FieldByName(u"REAJUSTE"_s).SetAsFloat(25);
    const TotaisKit t = CalculaTotaisKit(ComponentesDoDataset(parts()));
    EXPECT_DOUBLE_EQ(t.venda, 31.0);
    EXPECT_EQ(parts().State(), db::DatasetState::Insert);
    parts().Cancel();
    EXPECT_DOUBLE_EQ(CalculaTotaisKit(ComponentesDoDataset(parts())).venda, 26.0);
}

TEST_F(SaleKits, SaveWritesRowsFlagAndKitPriceInOneGo)
{
    AbreComponentesKit(parts(), 1, 100);
    addComponent(100, 10, 2, 10.0, 30);
    addComponent(100, 11, 1, 4.0, 25);
    SalvaKit(db, parts(), 1, 100, u"S"_s);

    EXPECT_FALSE(parts().UpdatesPending());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1 AND"
                    " COD_PROD = 100 AND ENVIA_PDV = 'S'"_s),
              2);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_VENDA FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1 AND"
                               " COD_PROD = 100 AND COD_COMPONENTE = 10"_s)
                         .toDouble(),
                     13.0);
    // The kit's price: 2 × 13,00 + 1 × 5,00.
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 100"_s)
            .toDouble(),
        31.0);

    // Altering: one component removed, the flag back to 'N'.
    AbreComponentesKit(parts(), 1, 100);
    ASSERT_TRUE(parts().Locate(u"COD_COMPONENTE"_s, 11));
    parts().Delete();
    SalvaKit(db, parts(), 1, 100, u"N"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1 AND"
                    " COD_PROD = 100 AND ENVIA_PDV = 'N'"_s),
              1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1"_s), 1);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 100"_s)
            .toDouble(),
        26.0);
}

TEST_F(SaleKits, RoutineRunsOncePerKit)
{
    AbreComponentesKit(parts(), 1, 100);
    addComponent(100, 10, 1, 10.0, 30);
    addComponent(100, 11, 1, 4.0, 25);
    addComponent(100, 12, 1, 0.0, 0);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    SalvaKit(db, parts(), 1, 100, u"N"_s);
    db.setStatementRecorder(nullptr);
    // The kit's price is read and written once, for company 1's kit 100, whatever its rows.
    int reads = 0, writes = 0;
    for (const db::RecordedStatement &s : gravador.statements()) {
        if (s.sql.contains(u"FROM CE_ARVOREPRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s) &&
            s.sql.contains(u"REAJUSTE"_s)) {
            reads += s.runs;
            EXPECT_EQ(s.firstValues, (QVariantList{1, 100}));
        }
        if (s.sql.startsWith(u"UPDATE CE_PRODUTOS SET VR_VENDA"_s)) {
            writes += s.runs;
            EXPECT_EQ(s.firstValues.mid(1), (QVariantList{1, 100}));
        }
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);
}

TEST_F(SaleKits, FailureLeavesNothingAndKeepsTheHeldChanges)
{
    auto falha = std::make_unique<tarvo::testing::FalhaAoGravar>(
        db, u"CE_PRODUTOS"_s, u"preço indisponível"_s, tarvo::testing::FalhaAoGravar::Altera);

    AbreComponentesKit(parts(), 1, 100);
    addComponent(100, 10, 2, 10.0, 30);
    try {
        SalvaKit(db, parts(), 1, 100, u"S"_s);
        ADD_FAILURE() << "the save went through";
    } catch (const KitRecusado &) {
        ADD_FAILURE() << "refused instead of failing";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            QString::fromUtf8("Erro ao atualizar o preço do kit!\nMsg.Original: ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("preço indisponível")))
            << e.message().toStdString();
    }
    falha.reset();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1"_s), 0);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 100"_s)
            .toDouble(),
        0.0);

    // The user's row is still held: saving again writes it.
    EXPECT_TRUE(parts().UpdatesPending());
    EXPECT_EQ(parts().RecordCount(), 1);
    SalvaKit(db, parts(), 1, 100, u"S"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1 AND"
                    " ENVIA_PDV = 'S'"_s),
              1);
}

TEST_F(SaleKits, DatabaseFailureInTheRowsRollsBack)
{
    AbreComponentesKit(parts(), 1, 100);
    addComponent(100, 10, 1, 10.0, 30);
    addComponent(100, 10, 2, 10.0, 30); // the same component twice breaks the key
    try {
        SalvaKit(db, parts(), 1, 100, u"N"_s);
        ADD_FAILURE() << "the save went through";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            QString::fromUtf8("Erro ao gravar os componentes do kit!\nMsg.Original: ")))
            << e.message().toStdString();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(parts().RecordCount(), 2);
}

TEST_F(SaleKits, KitWithoutComponentsIsRefused)
{
    AbreComponentesKit(parts(), 1, 100);
    try {
        SalvaKit(db, parts(), 1, 100, u"N"_s);
        ADD_FAILURE() << "saved an empty kit";
    } catch (const KitRecusado &e) {
        EXPECT_EQ(e.motivo(), KitRecusado::Motivo::SemComponentes);
        EXPECT_EQ(e.message(), QString::fromUtf8("É necessário incluir no mínimo um sub-produto"
                                                 " para o produto mestre!"));
    }
}

TEST_F(SaleKits, BranchCheckFollowsTheStockSectors)
{
    // Kit 100 is in branch 1: component 10 (branch 1) passes, 11 (branch 2) and 12 (no
    // sector) fail. A kit without sector (12) is branch 0: only sectorless components or
    // sectors of branch 0 pass.
    EXPECT_EQ(FilialProdutoKit(db, 1, 100), 1);
    EXPECT_EQ(FilialProdutoKit(db, 1, 12), 0);
    EXPECT_EQ(ComponenteForaDaFilialKit(db, 1, 100, {10}), -1);
    EXPECT_EQ(ComponenteForaDaFilialKit(db, 1, 100, {10, 11}), 1);
    EXPECT_EQ(ComponenteForaDaFilialKit(db, 1, 100, {12, 10}), 0);
    db.exec(u"UPDATE CE_PRODUTOS SET COD_SET = 3 WHERE COD_EMP = 1 AND COD_PROD = 11"_s);
    EXPECT_EQ(ComponenteForaDaFilialKit(db, 1, 12, {11}), -1);
    EXPECT_EQ(ComponenteForaDaFilialKit(db, 1, 12, {10}), 0);
}

TEST_F(SaleKits, BranchParameterDecidesWhetherTheSaveChecks)
{
    AbreComponentesKit(parts(), 1, 100);
    addComponent(100, 11, 1, 4.0, 25);
    db.exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'S' WHERE COD_EMP = 1"_s);
    try {
        SalvaKit(db, parts(), 1, 100, u"N"_s);
        ADD_FAILURE() << "saved across branches";
    } catch (const KitRecusado &e) {
        EXPECT_EQ(e.motivo(), KitRecusado::Motivo::Filial);
        EXPECT_EQ(e.message(), MensagemFilialComponentes());
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1"_s), 0);
    EXPECT_TRUE(parts().UpdatesPending());

    db.exec(u"UPDATE NF_PARAMETROS SET SEGREGA_PED_FILIAL = 'N' WHERE COD_EMP = 1"_s);
    SalvaKit(db, parts(), 1, 100, u"N"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1"_s), 1);
}

TEST_F(SaleKits, SearchAndDeleteStayInTheCompany)
{
    db.exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE,"
            " QTD_COMPONENTE, REAJUSTE, VR_COMPRA, VR_VENDA, ENVIA_PDV) VALUES"
            " (1, 100, 10, 1, 30, 10, 13, 'S'), (1, 100, 11, 1, 25, 4, 5, 'S'),"
            " (1, 12, 10, 1, 0, 10, 10, 'N')"_s);
    db::Dataset &list = est.adodtsArvoreProdutosMestre;
    struct Case {
        CriterioKit criterio;
        QList<int> kits;
    } cases[] = {
        {{false, false, u"cesta basica"_s}, {100}},
        {{false, false, u"CESTA"_s}, {}},
        {{false, true, u"cesta"_s}, {100}},
        {{true, false, u"12"_s}, {12}},
        {{true, true, u"1"_s}, {12, 100}},
        {{true, false, u"x"_s}, {}},
        {{false, true, u"kit"_s}, {}}, // company 2's kit
    };
    for (const Case &c : cases) {
        PesquisaKits(list, 1, &c.criterio);
        QList<int> found;
        for (list.First(); !list.Eof(); list.Next())
            found << list.FieldByName(u"COD_PROD"_s).AsInteger();
        EXPECT_EQ(found, c.kits) << c.criterio.texto.toStdString();
    }
    PesquisaKits(list, 1, nullptr);
    EXPECT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.FieldByName(u"MESTRE_DESCRICAO"_s).AsString(), u"BRINDE"_s);

    ExcluiKit(db, 1, 100);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 1"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ARVOREPRODUTOS WHERE COD_EMP = 2"_s), 1);
}

TEST_F(SaleKits, ParametersAndProductRead)
{
    EXPECT_FALSE(ExibeAtualizarCustoKit(db)); // no parameter row
    db.exec(u"INSERT INTO CE_PARAMETRO (ATUALIZA_KIT_PRECIFICACAO) VALUES ('N')"_s);
    EXPECT_TRUE(ExibeAtualizarCustoKit(db));
    db.exec(u"UPDATE CE_PARAMETRO SET ATUALIZA_KIT_PRECIFICACAO = 'S'"_s);
    EXPECT_FALSE(ExibeAtualizarCustoKit(db));

    EXPECT_FALSE(SegregaPedidosPorFilial(db, 1));
    EXPECT_FALSE(SegregaPedidosPorFilial(db, 2)); // no row

    const ProdutoKit p = LeProdutoKit(db, 1, 10);
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.descricao, u"ARROZ 5KG"_s);
    EXPECT_DOUBLE_EQ(p.lucro, 30.0);
    EXPECT_DOUBLE_EQ(p.vrCompra, 10.0);
    EXPECT_FALSE(LeProdutoKit(db, 2, 10).found);
}

} // namespace
