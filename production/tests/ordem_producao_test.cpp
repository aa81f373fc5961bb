// Production orders: standard quantities, the save and delete with their children, and the
// input movement that finishes an order once, with the labels read by their record.

#include "production/etiquetas_op.h"
#include "production/ordem_producao.h"
#include "production/relatorio_ordem_producao.h"

#include "producao_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Exercises production orders from standard quantities to the stock movement, against a fixture
// with one plan, one bread tree and 100 of each input in stock. An order is built in memory by
// ordem(), may take labels, is saved with its products, inputs and label rows, and is then moved,
// which takes the inputs from stock and finishes it. Failures forced on a table check that the
// database and the caller's order both go back to where they were. The two-desk tests run on
// PostgreSQL and check that one order or one label balance is used once. The last tests cover the
// hand-entered row, the report and the register's search.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        for (int item : {1})
            db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'S' WHERE ITEM = ?"_s, {item});
        // The nickname differs from the name, so the closed-month message, which addresses ANINHA,
        // shows which of the two it uses.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5,"
                " 'ANA', 'ANINHA')"_s);
        // With QTD_INSUMOS at 'N' an input of zero quantity stops the save; tests that need such
        // an input switch it to 'S'. The order reaches this row through its plan's COD_PARAM.
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, QTD_INSUMOS)"
                " VALUES (1, 1, 3, 'MARCO', 'N')"_s);
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM)"
                " VALUES (1, 1, 7, 'VENDAS', 3)"_s);
        // HAB_MOV_EST 'S' lets the plan's orders move stock, and with MOV_EST_FISCFISIC at 0 the
        // movement reports the physical stock as updated.
        db.exec(
            u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD, DESC_PLANO_PROD,"
            " COD_PLANO_VENDAS, COD_PARAM, HAB_MOV_EST, MOV_EST_FISCFISIC) VALUES (1, 1, 9,"
            " 'PLANO', 7, 3, 'S', 0)"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
                " VALUES (1, 1, 1, 10, 10)"_s);
        // Amounts are per 10 of bread: an order of 40 takes 40 / 10 × 2.5 = 10 of product 30 and
        // 40 / 10 × 1 = 4 of product 40.
        for (auto [prod, qtd] : {std::pair{30, 2.5}, std::pair{40, 1.0}})
            db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE,"
                    " COD_PROD, UNID, QTD) VALUES (1, 1, 1, ?, 'KG', ?)"_s,
                    {prod, qtd});
        for (int prod : {30, 40})
            db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                    " (1, 1, ?, 100)"_s,
                    {prod});
        // Gives products a predictable bar code: 30 becomes 78930 and 40 becomes 78940, the codes
        // the label tests use.
        db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '789' || CAST(COD_PROD AS VARCHAR(5))"_s);
    }
    // Builds an order that is not saved yet, so codOp is still 0. The inputs come from the tree in
    // description order, which is why tests take insumos[0] as product 30 and insumos[1] as 40.
    OrdemProducao ordem(double qtd = 40)
    {
        OrdemProducao op;
        op.descricao = u"fornada"_s;
        op.codPlanoProd = 9;
        op.elaborados << ProdutoElaboradoOp{10, qtd};
        op.insumos = InsumosDoElaborado(db, 1, 10, qtd);
        return op;
    }
    double estoque(int prod)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = ?"_s,
                    {prod})
            .toDouble();
    }
    // Clears the table first so that a single parameter row is left, with sn switching the control
    // of label balances. Movement of inputs stays at 'S' for either value.
    void controleSaldo(const QString &sn)
    {
        db.exec(u"DELETE FROM LG_CODEBAR_PARAM"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, HAB_CTRLSLD_ETIQ_CODEBAR_PCP,"
                " MOVEST_INSUMO_PCP) VALUES (1, 1, ?, 'S')"_s,
                {sn});
    }
    // The labels share lot and item, so SEQ is taken from the row count plus one to keep them
    // apart. By default a label is of type UF in situation A; the tests pass other values to reach
    // the special cases.
    void etiqueta(const QString &codigo, int prod, double qtd, const QDate &validade,
                  const QString &tipo = u"UF"_s, const QString &situacao = u"A"_s)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD,"
                " COD_ETIQUETA, QTD, DT_VALIDADE, TIPO_ETIQUETA, SITUACAO) VALUES (1, 1, 'L1', 1,"
                " ?, ?, ?, ?, ?, ?, ?)"_s,
                {conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s) + 1, prod, codigo, qtd,
                 QDateTime(validade, QTime()), tipo, situacao});
    }
};

// 38 characters, as labels are; the reading never cuts it.
QString codigoEtiqueta(int n)
{
    // Pads the number with zeros to 36 digits after the fixed 11, so different numbers give
    // different codes of equal length.
    return u"11"_s + QString::number(n).rightJustified(36, u'0');
}

TEST(OrdemProducao, StandardQuantityFollowsTheTreesBase)
{
    struct Caso {
        double base, insumo, elab, padrao;
    };
    // A base of 0 counts as 1, giving 40 × 2.5 = 100 instead of a division by zero. The last case,
    // 10 / 3 × 1, is rounded to three decimals.
    for (const Caso &c : {Caso{10, 2.5, 40, 10}, Caso{0, 2.5, 40, 100}, Caso{3, 1, 10, 3.333}}) {
        SCOPED_TRACE(c.base);
        EXPECT_DOUBLE_EQ(QuantidadePadraoInsumo(c.base, c.insumo, c.elab), c.padrao);
    }
    Fixture f;
    const QList<InsumoOp> insumos = InsumosDoElaborado(f.db, 1, 10, 40);
    ASSERT_EQ(insumos.size(), 2);
    EXPECT_EQ(insumos[0].produto, 30); // by description: POLVILHO, QUEIJO
    EXPECT_DOUBLE_EQ(insumos[0].qtdPadrao, 10);
    // The quantity used starts out equal to the standard one, and the user changes it from there.
    EXPECT_DOUBLE_EQ(insumos[0].qtd, 10);
}

TEST(OrdemProducao, SaveChecksAndDeleteTakesTheChildren)
{
    Fixture f;
    // An order for 0 of the product is refused with the product's own message, ahead of the one
    // about inputs.
    OrdemProducao op = f.ordem(0);
    EXPECT_EQ(GravaOrdemProducao(f.db, op, f.ana).mensagem,
              u"Não é possível salvar produto elaborado sem quantidade."_s);
    op = f.ordem();
    op.insumos[0].qtd = 0;
    EXPECT_EQ(GravaOrdemProducao(f.db, op, f.ana).mensagem,
              u"Não é possível salvar itens sem quantidade."_s);
    // The same order, with its input still at zero, is accepted once the parameter allows it.
    f.db.exec(u"UPDATE PCP_PARAM SET QTD_INSUMOS = 'S'"_s);
    op.etiquetas << EtiquetaInsumoOp{10, 30, u"78930"_s, 0, 10};
    ASSERT_TRUE(GravaOrdemProducao(f.db, op, f.ana).aceita());
    EXPECT_GT(op.codOp, 0);
    // The description was typed in lower case and is stored in capitals.
    EXPECT_EQ(LeOrdemProducao(f.db, 1, op.codOp)->descricao, u"FORNADA"_s);
    EXPECT_EQ(LeOrdemProducao(f.db, 2, op.codOp), std::nullopt);
    // Adds up three child tables: one product made, two inputs and one label row make 4.
    const QString filhos = u"SELECT (SELECT COUNT(*) FROM PCP_OP_ELAB) + (SELECT COUNT(*) FROM"
                           " PCP_OP_ITEM) + (SELECT COUNT(*) FROM PCP_OP_ITEM_ETIQ)"_s;
    EXPECT_EQ(f.conta(filhos), 4);
    {
        // Makes the delete fail on the order's own row. The children must still be there
        // afterwards, so they have to go in the same transaction. The braces end the forced
        // failure before the delete is tried again.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_OP"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(ExcluiOrdemProducao(f.db, op.codOp, f.ana));
    }
    EXPECT_EQ(f.conta(filhos), 4);
    EXPECT_TRUE(ExcluiOrdemProducao(f.db, op.codOp, f.ana).aceita());
    EXPECT_EQ(f.conta(filhos), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_OP"_s), 0);
}

TEST(OrdemProducao, ClosedMonthRefusesTheMovementBeforeAnyChange)
{
    Fixture f;
    // Closes March 2026, the month in which the movement would be booked.
    f.db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
              " VALUES (1, 1, 3, 2026, 'Fechado')"_s);
    OrdemProducao op = f.ordem();
    // The order was not saved beforehand, and the movement would save it itself. A codOp still at
    // 0 and an empty PCP_OP show that the month is checked before that save.
    const ResultadoMovimentoOp r = MovimentaEstoqueOrdemProducao(f.db, op, f.ana);
    EXPECT_EQ(r.recusa.mensagem, u"ANINHA, período do apontamento com status FECHADO!\nMovimenta"
                                 " Estoque não permitido."_s);
    EXPECT_EQ(op.codOp, 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_OP"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 0);
}

TEST(OrdemProducao, MovementMovesInputsAboveZeroOnceAndFinishes)
{
    Fixture f;
    f.db.exec(u"UPDATE PCP_PARAM SET QTD_INSUMOS = 'S'"_s);
    OrdemProducao op = f.ordem();
    op.insumos[1].qtd = 0; // product 40 used none
    // One call saves the new order, moves its inputs and finishes it, so op.codOp is already set
    // when the history text is compared below.
    const ResultadoMovimentoOp r = MovimentaEstoqueOrdemProducao(f.db, op, f.ana);
    ASSERT_TRUE(r.recusa.aceita()) << r.recusa.mensagem.toStdString();
    EXPECT_EQ(r.aviso, u"Estoque fisico atualizado com sucesso."_s);
    // Product 30 goes from 100 to 90. Product 40 was used at 0, so its stock stays whole and it
    // gets no movement row, which leaves a single HISTORICO to read.
    EXPECT_DOUBLE_EQ(f.estoque(30), 90);
    EXPECT_DOUBLE_EQ(f.estoque(40), 100);
    EXPECT_EQ(f.db.scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE"_s).toString(),
              HistoricoMovimentoOp(op.codOp));
    EXPECT_EQ(HistoricoMovimentoOp(12), u"Movimentação Ordem de Produção[Insumos]: 12"_s);
    EXPECT_EQ(f.conta(u"SELECT OP_FIM FROM PCP_OP"_s), 1);

    // A finished order refuses a second movement and a delete alike; otherwise stock would be
    // taken twice, or the movement would be left without its order.
    const ResultadoMovimentoOp outra = MovimentaEstoqueOrdemProducao(f.db, op, f.ana);
    EXPECT_EQ(outra.recusa.mensagem,
              u"Não é possível modificar ordem de produção já finalizada."_s);
    EXPECT_EQ(ExcluiOrdemProducao(f.db, op.codOp, f.ana).mensagem,
              u"Não é possível excluir ordem de produção já finalizada."_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 1);
}

TEST(OrdemProducao, AFailedMovementLeavesTheOrderOpenAndTheStockWhole)
{
    Fixture f;
    OrdemProducao op = f.ordem();
    // Saved in advance, so that the failure concerns an existing order, which must stay as it was
    // and open.
    ASSERT_TRUE(GravaOrdemProducao(f.db, op, f.ana).aceita());
    // Fails on product 40 alone. Product 30 comes before it in the order, so its movement has to
    // be undone as well.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CE_MOVIMENTO_ESTOQUE"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.COD_PROD = 40"_s);
    EXPECT_ANY_THROW(MovimentaEstoqueOrdemProducao(f.db, op, f.ana));
    falha.encerra();
    // The order in memory must go back to open too, since the retry below uses the same object and
    // a finished order is refused.
    EXPECT_EQ(op.opFim, 0);
    EXPECT_DOUBLE_EQ(f.estoque(30), 100);
    EXPECT_EQ(f.conta(u"SELECT OP_FIM FROM PCP_OP"_s), 0);
    EXPECT_TRUE(MovimentaEstoqueOrdemProducao(f.db, op, f.ana).recusa.aceita());
    // The retry takes the 10 once: 90, not 80.
    EXPECT_DOUBLE_EQ(f.estoque(30), 90);
}

TEST(OrdemProducao, AFailedFirstSaveLeavesTheOrderNew)
{
    Fixture f;
    OrdemProducao op = f.ordem();
    {
        // Breaks the save at the inputs, when the order itself has already been given a code.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_OP_ITEM"_s, u"disco cheio"_s);
        EXPECT_ANY_THROW(GravaOrdemProducao(f.db, op, f.ana));
    }
    // With codOp back at 0 the next save inserts the order again; a leftover code would point to a
    // row that was rolled back.
    EXPECT_EQ(op.codOp, 0);
    ASSERT_TRUE(GravaOrdemProducao(f.db, op, f.ana).aceita());
    // Two rows, one per input, so nothing of the failed attempt remains beside the second save.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_OP_ITEM"_s), 2);
}

TEST(OrdemProducao, TwoDesksMovingOneOrderMoveItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // Saved once and copied by both desks, so each holds a copy that says the order is open. The
    // decision must therefore come from the row in the database, read under its lock, not from the
    // copy.
    OrdemProducao salva = f.ordem();
    ASSERT_TRUE(GravaOrdemProducao(f.db, salva, f.ana).aceita());
    bool aceitas[2] = {false, false};
    tarvo::testing::onTwoWorkstations(f.t, u"ordens"_s, [&](int estacao, db::Database &db) {
        OrdemProducao op = salva;
        aceitas[estacao] = MovimentaEstoqueOrdemProducao(db, op, f.ana).recusa.aceita();
    });
    // Two booleans that differ mean exactly one desk was accepted.
    EXPECT_NE(aceitas[0], aceitas[1]);
    EXPECT_DOUBLE_EQ(f.estoque(30), 90);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 30"_s), 1);
}

TEST(EtiquetasOp, ReadingTakesTheLabelByItsRecord)
{
    Fixture f;
    f.controleSaldo(u"N"_s);
    // Three labels for three outcomes: the first has expired by kHoje, the second belongs to
    // another order (T), the third is cancelled (C).
    f.etiqueta(codigoEtiqueta(1), 30, 4, QDate(2026, 3, 14));
    f.etiqueta(codigoEtiqueta(2), 30, 6, QDate(2027, 1, 1), u"UA"_s, u"T"_s);
    f.etiqueta(codigoEtiqueta(3), 30, 1, QDate(2027, 1, 1), u"UF"_s, u"C"_s);
    OrdemProducao op = f.ordem();
    op.etiquetas << EtiquetaInsumoOp{10, 30, u"78930"_s, 0, 10}; // the standard row
    // The empty quantity takes the label whole, and false means balance control is off. A refused
    // label leaves the order as it was, so the following readings start from the same standard
    // row.
    EXPECT_EQ(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(1), {}, false, kHoje).mensagem,
              u"Etiqueta com data de validade vencida (14/03/2026)."_s);
    // The row holds 2027-01-01 but the label reads as 2099-01-01, so the stored date does not
    // decide whether this one has expired.
    EXPECT_EQ(LeEtiquetaPcp(f.db, 1, codigoEtiqueta(2))->validade, QDate(2099, 1, 1));
    EXPECT_EQ(LeEtiquetaPcp(f.db, 2, codigoEtiqueta(2)), std::nullopt);
    EXPECT_EQ(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(3), {}, false, kHoje).mensagem,
              u"Etiqueta cancelada! Impossível adicionar na Ordem de Produção!"_s);
    // A label another order took ('T') is taken; it replaces the standard row.
    ASSERT_TRUE(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(2), {}, false, kHoje).aceita());
    ASSERT_EQ(op.etiquetas.size(), 1);
    EXPECT_EQ(op.etiquetas[0].codEtiqueta, codigoEtiqueta(2));
    // The input now follows the label: 6, the label's quantity, in place of the standard 10.
    EXPECT_DOUBLE_EQ(op.insumos[0].qtd, 6);
    EXPECT_EQ(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(2), {}, false, kHoje).mensagem,
              u"Etiqueta %1 já lida nessa Ordem de Produção!"_s.arg(codigoEtiqueta(2)));
    // Dropping the first character and putting a 1 back gives codigoEtiqueta(9) again, a
    // well-formed code that no label row has.
    EXPECT_EQ(
        TomaEtiquetaInsumo(f.db, 1, op, 10, u"1"_s + codigoEtiqueta(9).mid(1), {}, false, kHoje)
            .mensagem,
        u"Código de barras inexistente."_s);
    ASSERT_TRUE(GravaOrdemProducao(f.db, op, f.ana).aceita());
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s,
                          {codigoEtiqueta(2)})
                  .toString(),
              u"T"_s);

    const QHash<int, CodigosInsumo> codigos = CodigosDosInsumos(f.db, 1, {30, 40});
    // A 13-digit code finds its input by the product code inside it: the 30 after the leading 200
    // matches product 30, while the 99 in the third case matches no input and gives 0. A product's
    // plain bar code is matched as well.
    EXPECT_EQ(InsumoPorCodigoBarras(op, 10, u"2003012345678"_s, codigos), 30);
    EXPECT_EQ(InsumoPorCodigoBarras(op, 10, u"78940"_s, codigos), 40);
    EXPECT_EQ(InsumoPorCodigoBarras(op, 10, u"2009912345678"_s, codigos), 0);
}

TEST(EtiquetasOp, BalanceControlTakesPartsAndMovesTheBalanceOnFinishing)
{
    Fixture f;
    f.controleSaldo(u"S"_s);
    f.etiqueta(codigoEtiqueta(1), 30, 8, QDate(2027, 1, 1));
    OrdemProducao op = f.ordem();
    // Balance control is on in these calls, so the quantity is typed in and may not exceed the 8
    // on the label.
    EXPECT_EQ(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(1), 9.0, true, kHoje).mensagem,
              u"Qtd. Digitada ultrapassa o saldo atual da etiqueta!"_s);
    ASSERT_TRUE(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(1), 5.0, true, kHoje).aceita());
    // Refused although 3 are still left on the label: within one order, a label is taken once per
    // input of a product.
    EXPECT_EQ(TomaEtiquetaInsumo(f.db, 1, op, 10, codigoEtiqueta(1), 1.0, true, kHoje).mensagem,
              u"Não permitido repetir etiqueta, no insumo do Item Elaborado!"_s);
    ASSERT_TRUE(GravaOrdemProducao(f.db, op, f.ana).aceita());
    // Reads the database again at each call, so the same check serves before and after the
    // movement. With a single label no filter is needed.
    const auto saldo = [&] {
        return f.db.scalar(u"SELECT QTD FROM LG_CODEBAR_ETIQUETA"_s).toDouble();
    };
    EXPECT_DOUBLE_EQ(saldo(), 8); // moved only when the order is finished
    ASSERT_TRUE(MovimentaEstoqueOrdemProducao(f.db, op, f.ana).recusa.aceita());
    // Finishing takes the 5 read into the order from the 8: 3 remain.
    EXPECT_DOUBLE_EQ(saldo(), 3);
}

TEST(EtiquetasOp, TwoDesksTakingTheLastOfOneLabelOneIsRefused)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    // Both desks ask for the full 5, so whichever comes second finds nothing left.
    f.etiqueta(codigoEtiqueta(1), 30, 5, QDate(2027, 1, 1));
    bool aceitas[2] = {false, false};
    tarvo::testing::onTwoWorkstations(f.t, u"etiquetas"_s, [&](int estacao, db::Database &db) {
        try {
            // The transaction holds the label's row lock until the commit, which makes the other
            // desk wait and then see the reduced balance.
            db::Transaction tx(db);
            PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP(db, {.PCOD_EMP = 1,
                                                        .PCOD_ETIQUETA = codigoEtiqueta(1),
                                                        .PCOD_PROD = 30,
                                                        .PQTD_MOVIM = 5,
                                                        .PCOD_OP = estacao + 1});
            tx.commit();
            // Set after the commit, so a desk counts as accepted when its movement has really been
            // stored. The refused one leaves through the exception with its flag still false.
            aceitas[estacao] = true;
        } catch (const Error &) {
        }
    });
    EXPECT_NE(aceitas[0], aceitas[1]);
    // The balance stops at 0; two accepted movements would have made it -5.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD FROM LG_CODEBAR_ETIQUETA"_s).toDouble(), 0);
}

} // namespace

namespace {

// Works on an order in memory, with no database. When an input's quantity is entered by hand, its
// row under the input's own bar code is created or updated, unless a row read from a label is
// there.
TEST(EtiquetasOp, AHandEnteredQuantityKeepsItsRowUnderTheInputsOwnCode)
{
    const QString etiqueta = codigoEtiqueta(3);
    struct Caso {
        const char *nome;
        double qtd;
        QList<EtiquetaInsumoOp> antes;
        QList<EtiquetaInsumoOp> depois;
    };
    // The last two values of a row are codForn and the quantity. In the second case 0 and 9 become
    // 2 and 4, taken from the input. In the third the label's 5 and 6 stay although 4 was entered,
    // and no second row is added.
    const QList<Caso> casos{
        {"no row gets one", 4, {}, {{10, 30, u"78930"_s, 2, 4}}},
        {"its own row follows", 4, {{10, 30, u"78930"_s, 0, 9}}, {{10, 30, u"78930"_s, 2, 4}}},
        {"a label row stays", 4, {{10, 30, etiqueta, 5, 6}}, {{10, 30, etiqueta, 5, 6}}},
        {"nothing entered", 0, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        OrdemProducao op;
        op.insumos << InsumoOp{10, 30, u"KG"_s, 10, c.qtd, c.qtd > 0 ? 2 : 0};
        op.etiquetas = c.antes;
        // The 0 is the input's position in op.insumos, not a product code.
        LinhaManualInsumo(op, 0, u"78930"_s);
        // Stops on a different size, since the loop below indexes both lists with the same k.
        ASSERT_EQ(op.etiquetas.size(), c.depois.size());
        for (qsizetype k = 0; k < op.etiquetas.size(); ++k) {
            EXPECT_EQ(op.etiquetas[k].codEtiqueta, c.depois[k].codEtiqueta);
            EXPECT_EQ(op.etiquetas[k].codForn, c.depois[k].codForn);
            EXPECT_DOUBLE_EQ(op.etiquetas[k].qtd, c.depois[k].qtd);
        }
    }
}

} // namespace

namespace {

TEST(OrdemProducao, TheReportRowsAreTheInputsOfEachProductMadeOfTheCompanysOrder)
{
    Fixture f;
    OrdemProducao op = f.ordem();
    // If the report joined products by code alone, product 30 would bring a second row or the
    // description BISCOITO.
    f.produto(30, u"BISCOITO"_s, u"01"_s, 2); // another company's product of the same code
    ASSERT_TRUE(GravaOrdemProducao(f.db, op, f.ana).aceita());
    const db::RowSet r = PRC_ERP_PCP_OP(f.db, 1, op.codOp);
    ASSERT_EQ(r.rows.size(), 2);
    // Finds a value by column name. The name must match exactly, case included, as razao_social
    // shows; for an unknown one indexOf gives -1, which is not a valid position.
    const auto valor = [&](int linha, const QString &coluna) {
        return r.rows.at(linha).at(r.columns.indexOf(coluna));
    };
    EXPECT_EQ(valor(0, u"DESC_OP"_s).toString(), u"FORNADA"_s);
    EXPECT_EQ(valor(0, u"DESC_ELAB"_s).toString(), u"PAO DE QUEIJO"_s);
    EXPECT_DOUBLE_EQ(valor(0, u"QTD_ELAB"_s).toDouble(), 40);
    EXPECT_EQ(valor(0, u"DESC_ITEM"_s).toString(), u"POLVILHO"_s);
    EXPECT_DOUBLE_EQ(valor(0, u"QTD_ITENS"_s).toDouble(), 10);
    EXPECT_EQ(valor(1, u"COD_ITEM"_s).toInt(), 40);
    EXPECT_EQ(valor(0, u"razao_social"_s).toString(), u"FILIAL 1"_s);
    // Two ways to find nothing: an existing order asked for by another company, and an order code
    // that does not exist.
    for (auto [empresa, codOp] : {std::pair{2, op.codOp}, std::pair{1, 0}})
        EXPECT_TRUE(PRC_ERP_PCP_OP(f.db, empresa, codOp).rows.isEmpty()) << empresa << codOp;
}

} // namespace

namespace {

TEST(OrdemProducao, TheRegistersListSearchesByCodeTextDayOrSituation)
{
    Fixture f;
    const auto hora = [](int dia, int h, int m) { return QDateTime(QDate(2026, 3, dia), QTime(h, m)); };
    // The times sit on the edges of a day: BETA is created at 23:59 on the 12th and GAMA at 00:00
    // on the 13th. ALFA has no alteration date, and DELTA matches on dates but belongs to company
    // 2.
    const struct {
        int empresa, codOp;
        const char16_t *descricao;
        int fim;
        QVariant cadastro, alteracao;
    } ordens[] = {
        {1, 1, u"ALFA", 0, hora(10, 8, 0), QVariant()},
        {1, 2, u"BETA", 1, hora(12, 23, 59), hora(14, 10, 0)},
        {1, 3, u"GAMA", 0, hora(13, 0, 0), hora(12, 9, 0)},
        {2, 4, u"DELTA", 0, hora(12, 10, 0), hora(12, 10, 0)}, // another company's
    };
    for (const auto &o : ordens)
        f.db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD, OP_FIM,"
                  " DT_HR_CAD, DT_HR_ALT) VALUES (?, 1, ?, ?, 9, ?, ?, ?)"_s,
                  {o.empresa, o.codOp, QString::fromUtf16(o.descricao), o.fim, o.cadastro,
                   o.alteracao});
    using B = BuscaOrdemProducao;
    const struct {
        const char *nome;
        FiltroOrdensProducaoCadastro filtro;
        QStringList esperado;
    } casos[] = {
        {"on showing", {.busca = B::Descricao, .abertas = true}, {u"ALFA"_s, u"GAMA"_s}},
        {"code", {.busca = B::Codigo, .texto = u"2"_s, .semelhanca = false}, {u"BETA"_s}},
        {"text within", {.busca = B::Descricao, .texto = u"am"_s}, {u"GAMA"_s}},
        {"every order", {.busca = B::Codigo, .texto = u"9"_s, .todos = true},
         {u"ALFA"_s, u"BETA"_s, u"GAMA"_s}},
        {"creation days, ends included",
         {.busca = B::Data, .de = QDate(2026, 3, 12), .ate = QDate(2026, 3, 13)},
         {u"BETA"_s, u"GAMA"_s}},
        {"one creation day", {.busca = B::Data, .de = QDate(2026, 3, 13), .ate = QDate(2026, 3, 13)},
         {u"GAMA"_s}},
        {"no creation that day",
         {.busca = B::Data, .de = QDate(2026, 3, 11), .ate = QDate(2026, 3, 11)},
         {}},
        {"alteration days by that date",
         {.busca = B::Data,
          .porAlteracao = true,
          .de = QDate(2026, 3, 12),
          .ate = QDate(2026, 3, 14)},
         {u"GAMA"_s, u"BETA"_s}},
        {"open", {.busca = B::Situacao}, {u"ALFA"_s, u"GAMA"_s}},
        {"finished", {.busca = B::Situacao, .fechados = true}, {u"BETA"_s}},
    };
    for (const auto &c : casos) {
        // The cases are const, so the company is set on a copy. With it at 1, DELTA must stay out
        // of each result.
        FiltroOrdensProducaoCadastro filtro = c.filtro;
        filtro.empresa = 1;
        const db::RowSet r = ExecutaConsultaPcp(f.db, ConsultaOrdensProducaoCadastro(filtro));
        QStringList descricoes;
        for (qsizetype i = 0; i < r.size(); ++i)
            descricoes << r.value(i, u"DESC_OP"_s).toString();
        // Compares whole lists, so a wrong order fails just as a missing or extra row does.
        EXPECT_EQ(descricoes, c.esperado) << c.nome;
    }
}

} // namespace
