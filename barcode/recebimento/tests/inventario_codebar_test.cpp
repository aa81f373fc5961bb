/*
 * Exercises the inventory of a branch: opening it, moving it through its states and processing the
 * labels read, so that the stock becomes the counted quantity. Fixture supplies two products with
 * stock and five labels, abre() opens an inventory, le() adds a read label to it and estoque()
 * gets the stock back. Labels have to be read into an open inventory before it is processed,
 * because an unread label of a processed product is cancelled. Further cases cover the rollback
 * and two workstations opening an inventory at once.
 */
#include "barcode/recebimento/inventario_codebar.h"

#include "recebimento_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

const QString kLote = u"140611001"_s;

// Stock and labels disagree from the start: 1306 has 50 in stock against labels of 10 and 12, and
// 1400 has 40 against 7 + 8. The stock after processing can therefore only match if it was taken
// from the labels read.
struct Fixture : tarvo::testing::RecebimentoFixture {
    Fixture()
    {
        lote(kLote);
        item(kLote, 1, 1306, u"KG"_s, 30);
        item(kLote, 2, 1400, u"CX"_s, 30);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR)"
                " VALUES (1, 5, 'ZodeZev', 7, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL) VALUES"
                " (1, 1, 1306, 50, 50), (1, 1, 1400, 40, 40)"_s);
        // Product 1306: two unit labels, one read directly; product 1400: a storage unit read.
        etiqueta(u"Q1"_s, 1, 1306, 10, u"UF"_s);
        etiqueta(u"Q2"_s, 1, 1306, 12, u"UF"_s);
        // The storage unit has quantity 0 of its own. LG_CODEBAR_UA links it to R1 and R2, so
        // reading U1 counts 7 + 8 = 15.
        etiqueta(u"U1"_s, 2, 1400, 0, u"UA"_s);
        etiqueta(u"R1"_s, 2, 1400, 7, u"UF"_s);
        etiqueta(u"R2"_s, 2, 1400, 8, u"UF"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, 'U1', 'R1'),"
                " (1, 'U1', 'R2')"_s);
    }
    // Writes the label straight to the table, already printed and in state A. SEQ is the row count
    // plus one, which numbers the five labels 1 to 5 across both items.
    void etiqueta(const QString &codigo, int item, int produto, double qtd, const QString &tipo)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA,"
                " QTD, TIPO_ETIQUETA, SITUACAO, IMPRESSA) VALUES (1, 1, ?, ?, (SELECT COUNT(*) + 1 FROM"
                " LG_CODEBAR_ETIQUETA), ?, 'KG', ?, ?, ?, 'A', 'S')"_s,
                {kLote, item, produto, codigo, qtd, tipo});
    }
    // The third value, 0, asks for a new inventory; the number it was given comes back in codigo.
    int abre()
    {
        InventarioCodeBar inv{1, 1, 0, u"GERAL"_s, {}, u"JOSE"_s, u"A"_s, 5, u"ANA"_s};
        const ResultadoInventario r = GravaInventarioCodeBar(db, inv);
        EXPECT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
        return r.codigo;
    }
    // One row linking the label to the inventory is all it takes to count the label as read.
    void le(int inv, const QString &codigo)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_INVENTARIO_ETIQUETA (COD_EMP, COD_INV, COD_ETIQUETA) VALUES (1, ?, ?)"_s,
                {inv, codigo});
    }
    double estoque(int produto)
    {
        return db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = ?"_s, {produto}).toDouble();
    }
};

} // namespace

// An inventory goes from open (A) to finished (F) or cancelled (C). F blocks both change and
// deletion, while C blocks change but can still be deleted, so one of the two rows is left at the
// end.
TEST(InventarioCodeBar, OneOpenInventoryPerBranchAndItsStatesGuardItsChanges)
{
    Fixture f;
    const int inv = f.abre();
    EXPECT_EQ(inv, 1);
    InventarioCodeBar outro{1, 1, 0, u"OUTRO"_s, {}, u"JOSE"_s, u"A"_s, 5, u"ANA"_s};
    ResultadoInventario r = GravaInventarioCodeBar(f.db, outro);
    EXPECT_EQ(r.recusa, u"Já existe inventário aberto para filial."_s);
    EXPECT_EQ(r.tipo, u"E"_s);
    // A blank name counts as missing, and this refusal comes ahead of the one about the open
    // inventory, which would apply here as well.
    outro.responsavel = u" "_s;
    EXPECT_EQ(GravaInventarioCodeBar(f.db, outro).recusa, u"Informe o responsável."_s);
    // Saving the open one again is allowed; another branch may open its own.
    InventarioCodeBar mesmo{1, 1, inv, u"GERAL 2"_s, QDate(2014, 6, 11), u"JOSE"_s, u"A"_s, 5, u"ANA"_s};
    EXPECT_TRUE(GravaInventarioCodeBar(f.db, mesmo).recusa.isEmpty());
    outro.filial = 2;
    outro.responsavel = u"JOSE"_s;
    EXPECT_EQ(GravaInventarioCodeBar(f.db, outro).codigo, 2);

    // The stored state decides, not the new one: the first save finds A and finishes the
    // inventory, the second finds F and is refused.
    mesmo.situacao = u"F"_s;
    EXPECT_TRUE(GravaInventarioCodeBar(f.db, mesmo).recusa.isEmpty());
    EXPECT_EQ(GravaInventarioCodeBar(f.db, mesmo).recusa, u"Inventário FINALIZADO, alteração não permitida."_s);
    EXPECT_EQ(ExcluiInventarioCodeBar(f.db, 1, inv, 5), u"Inventário FINALIZADO, exclusão não permitida."_s);
    f.db.exec(u"UPDATE LG_CODEBAR_INVENTARIO SET SITUACAO = 'C' WHERE COD_INV = 2"_s);
    outro.codigo = 2;
    EXPECT_EQ(GravaInventarioCodeBar(f.db, outro).recusa, u"Inventário CANCELADO, alteração não permitida."_s);
    // An empty text means that the deletion went through.
    EXPECT_EQ(ExcluiInventarioCodeBar(f.db, 1, 2, 5), QString());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_INVENTARIO"_s), 1);
}

// Q1 is read directly, U1 brings in R1 and R2, and Q2 isn't read. So 1306 goes from 50 to 10, 1400
// goes from 40 to 15, and Q2 is the one label cancelled.
TEST(InventarioCodeBar, ProcessingSetsTheCountedStockCancelsWhatWasNotReadAndRecordsIt)
{
    Fixture f;
    const int inv = f.abre();
    f.le(inv, u"Q1"_s);
    f.le(inv, u"U1"_s);
    const db::RowSet itens = PRC_ERP_CB_PESQUISA_ITEM_INVENTARIO(f.db, 1, 1, inv);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_DOUBLE_EQ(itens.value(0, u"ESTOQUE_ATUAL"_s).toDouble(), 50);
    EXPECT_DOUBLE_EQ(itens.value(0, u"ESTOQUE_INV"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(itens.value(1, u"ESTOQUE_INV"_s).toDouble(), 15);
    const db::RowSet uas = PRC_ERP_CB_INV_PESQUISA_UA(f.db, {1, 1, 1400, inv});
    ASSERT_EQ(uas.size(), 1);
    EXPECT_EQ(uas.value(0, u"QTD_VOL"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(uas.value(0, u"QTD"_s).toDouble(), 15);
    EXPECT_EQ(uas.value(0, u"ENDERECO_DE"_s).toString(), u"ENDEREÇAR"_s);

    // Nothing chosen: nothing changes.
    ASSERT_TRUE(ProcessaInventarioCodeBar(f.db, 1, 1, inv, {}, 5, u"ANA"_s).ok());
    EXPECT_DOUBLE_EQ(f.estoque(1306), 50);

    const ResultadoProcessamento r =
        ProcessaInventarioCodeBar(f.db, 1, 1, inv, {{1400, u"CX"_s}, {1306, u"KG"_s}}, 5, u"ANA"_s);
    ASSERT_TRUE(r.ok()) << r.falha.toStdString();
    EXPECT_DOUBLE_EQ(f.estoque(1306), 10);
    EXPECT_DOUBLE_EQ(f.estoque(1400), 15);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'Q2'"_s).toString(), u"C"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE SITUACAO = 'C'"_s), 1);
    // The balance is written with a decimal comma and three decimals, so 50,000 is fifty.
    EXPECT_EQ(f.db.scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 1306"_s).toString(),
              u"Fechamento via Inventário - ZodeZev. Código: 1. Saldo Anterior: 50,000."_s);
    // The report starts with 1306 although 1400 was passed first, and SALDO_ANT keeps the stock
    // from before the processing. The two volumes of 1400 are R1 and R2.
    const db::RowSet rel = PRC_ERP_CB_REL_INVENTARIO(f.db, 1, 1, inv);
    ASSERT_EQ(rel.size(), 2);
    EXPECT_DOUBLE_EQ(rel.value(0, u"SALDO_ANT"_s).toDouble(), 50);
    EXPECT_DOUBLE_EQ(rel.value(0, u"SALDO_INV"_s).toDouble(), 10);
    EXPECT_EQ(rel.value(1, u"VOLUMES"_s).toInt(), 2);
    // Processing leaves the inventory open.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_INVENTARIO"_s).toString(), u"A"_s);
}

// The failure is limited to inserts for 1400, so 1306, which is listed first, meets no error of
// its own. Its stock, its unread label and its item row must still be as before, which ties all
// the chosen products to one transaction.
TEST(InventarioCodeBar, AFailureOnTheSecondProductRollsTheFirstBack)
{
    Fixture f;
    const int inv = f.abre();
    f.le(inv, u"Q1"_s);
    tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_INVENTARIO_ITEM"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere, u"NEW.COD_PROD = 1400"_s);
    const ResultadoProcessamento r =
        ProcessaInventarioCodeBar(f.db, 1, 1, inv, {{1306, u"KG"_s}, {1400, u"CX"_s}}, 5, u"ANA"_s);
    EXPECT_TRUE(r.falha.startsWith(u"Erro no registro de inventário no produto: 1400. Msg Org: "_s))
        << r.falha.toStdString();
    EXPECT_DOUBLE_EQ(f.estoque(1306), 50);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE SITUACAO = 'C'"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_INVENTARIO_ITEM"_s), 0);
}

TEST(InventarioCodeBar, TwoDesksNeverOpenTwoInventoriesOfABranch)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    ResultadoInventario r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"inventario"_s, [&](int estacao, db::Database &db) {
        r[estacao] = GravaInventarioCodeBar(db, {1, 1, 0, u"GERAL"_s, {}, u"JOSE"_s, u"A"_s, 5, u"ANA"_s});
    });
    // Either desk may win, so the empty refusals are added up and exactly one is expected.
    EXPECT_EQ(int(r[0].recusa.isEmpty()) + int(r[1].recusa.isEmpty()), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_INVENTARIO"_s), 1);
}
