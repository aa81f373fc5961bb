/*
 * Checks how captured orders are split when some of their items belong to an exclusive
 * manufacturer. Each test writes orders to the database, passes their numbers as a comma-separated
 * text to ProcessaFabricanteExclusivo, and then compares the log lines, the items and the order
 * headers. Exclusive items are copied to a new order and cancelled in the source, unless they are
 * all the source still holds; then the source itself takes the manufacturer's conditions. The
 * money tests check that the two headers add up to the former one, and the last tests cover
 * failures and lists that give nothing to do.
 */
#include "salesforce/capture/fabricante_exclusivo.h"

#include "documentos_captura_fixture.h"
#include "framework/testing/failing_table.h"
#include "salesforce/capture/captura_pedidos_pda.h"

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Keeps the log lines for comparison, with the type in front, as in "I: Pedido 51 ...". The other
// two callbacks drop what they get, so the tests see nothing of them.
struct LogGravado : SaidaCaptura {
    QStringList linhas;
    void AdicionaLinhaLog(const QString &texto, const QString &tipo) override
    {
        linhas.append(tipo + u": "_s + texto);
    }
    void GravaLogCorte(const CorteCaptura &) override {}
    void MostraErroCaptura(const QString &) override {}
};

// Manufacturer 7 is exclusive (movement type 3), 8 is not; customer 501's exclusive payment
// term is 45. Products 1-3 are 8's, 4-6 are 7's.
struct FabricanteExclusivo : DocumentosCaptura {
    // The test framework builds a new fixture for each test, so the log starts empty; a test that
    // processes several orders in turn clears it between rounds.
    LogGravado log;

    FabricanteExclusivo()
    {
        // Manufacturer 8 has a movement type too but the flag 'N', so its items must stay where
        // they are in spite of it.
        db().exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO,"
                  " GERA_PEDIDO_EXCLUSIVO, COD_TIPOMOV_EXCLUSIVO) VALUES (1, 7, 'EXCLUSIVA', 'S',"
                  " 3), (1, 8, 'COMUM', 'N', 9)"_s);
        for (int p = 1; p <= 6; ++p)
            db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, FABRICANTE) VALUES (1, ?, ?)"_s,
                      {p, p <= 3 ? 8 : 7});
        // The term 45 differs from the 30 that pedido() writes, so a change of conditions shows in
        // the header.
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG_FABRIC_EXCLUSIVO)"
                  " VALUES (1, 501, 45)"_s);
    }
    // Items are numbered from 1 in the order of the list, and none is cancelled. The movement type
    // is left out, which is why an untouched order reads back as <null> there.
    void pedido(int numero, const QList<int> &produtos)
    {
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_PAGTO, SITUACAO)"
                  " VALUES (1, ?, 501, 30, '1')"_s,
                  {numero});
        int item = 0;
        for (int p : produtos)
            db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, CANCELADO)"
                      " VALUES (1, ?, ?, ?, 'N')"_s,
                      {numero, ++item, QString::number(p)});
    }
    // The row's money at two decimals, the same on both engines.
    QString centavos(const QString &sql, const QVariantList &params = {})
    {
        // Reads the first row only, its columns joined with '|'. A NULL amount converts to 0.00
        // and cannot be told from a real zero; a missing row gives a text that matches no expected
        // amount.
        QSqlQuery q = db().exec(sql, params);
        if (!q.next())
            return u"<nenhuma linha>"_s;
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i)
            v << QString::number(q.value(i).toDouble(), 'f', 2);
        return v.join(u'|');
    }
    // One text per item, "item|product|cancelled", so "2|4|S" is item 2, product 4, cancelled.
    QStringList itens(int numero)
    {
        return textos(u"SELECT ITEM, COD_PROD, CANCELADO FROM PV_PED_ITEM WHERE COD_PED = ?"
                      " ORDER BY ITEM"_s,
                      {numero});
    }
};

TEST_F(FabricanteExclusivo, TheExclusiveItemsLeaveForANewOrderWithTheManufacturersConditions)
{
    pedido(50, {1, 4, 2, 5, 3});
    // The blanks around the number are part of the test: the list is accepted with them.
    ProcessaFabricanteExclusivo(db(), 1, u" 50 "_s, log);
    EXPECT_EQ(log.linhas, QStringList{u"I: Pedido 51 Fabricante Exclusivo criado com sucesso!"_s});
    // The moved items are numbered afresh from 1 in the new order.
    EXPECT_EQ(itens(51), (QStringList{u"1|4|N"_s, u"2|5|N"_s}));
    // In the source the moved items 2 and 4 remain as cancelled rows, and the others keep their
    // numbers.
    EXPECT_EQ(itens(50), (QStringList{u"1|1|N"_s, u"2|4|S"_s, u"3|2|N"_s, u"4|5|S"_s, u"5|3|N"_s}));
    // The new order copies the customer but takes term 45 and movement type 3; the source keeps
    // its own term and its empty movement type.
    EXPECT_EQ(textos(u"SELECT COD_PED, COD_CLI, COD_PAGTO, TIPO_MOVTO FROM PV_PEDIDO"
                     " ORDER BY COD_PED"_s),
              (QStringList{u"50|501|30|<null>"_s, u"51|501|45|3"_s}));
}

// After a split each order's header totals are its own live items' (value, cost, discount and,
// for a sales movement type, commission), and the two add up to the source's former totals.
TEST_F(FabricanteExclusivo, EachOrderOfTheSplitCarriesItsOwnItemsTotals)
{
    // The texts hold value|cost|discount|commission, in the column order of the query below.
    struct Caso {
        int pedido; // the split's new order is the next number
        const char *habVenda;
        QString novo, origem, original;
    };
    // For the new order, product 4 gives 3 x 7.25 = 21.75 and product 5 gives 4 x (2.50 - 0.25) =
    // 9.00, together 30.75. The cost is 12.30 + 4.80 = 17.10 and the discount 4 x 0.25 = 1.00. The
    // commission is 2% of 30.75, 0.615, rounded to 0.62. The source keeps 19.00 + 90.00 + 9.95 =
    // 118.95.
    const QList<Caso> casos = {
        {50, "S", u"30.75|17.10|1.00|0.62"_s, u"118.95|87.00|11.00|3.65"_s,
         u"149.70|104.10|12.00|4.27"_s},
        {60, "N", u"30.75|17.10|1.00|0.00"_s, u"118.95|87.00|11.00|0.00"_s,
         u"149.70|104.10|12.00|0.00"_s},
    };
    // product, QTD, VR_UNIT, DESCONTO (per unit), VR_CUSTO, COMISSAO (%); 4 and 5 exclusive.
    const QList<QVariantList> itensPedido = {{1, 2, 10.0, 0.5, 6.0, 5},
                                             {4, 3, 7.25, 0, 4.1, 2},
                                             {2, 1, 100.0, 10, 70.0, 3},
                                             {5, 4, 2.5, 0.25, 1.2, 2},
                                             {3, 5, 1.99, 0, 1.0, 0}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.habVenda);
        // Cleared in each round, so that the movement types of the round before do not remain
        // beside the new ones.
        db().exec(u"DELETE FROM VD_TIPOMOVTO"_s);
        db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, HAB_VENDA) VALUES (1, 1, ?),"
                  " (1, 3, ?)"_s,
                  {QString::fromLatin1(caso.habVenda), QString::fromLatin1(caso.habVenda)});
        // The header starts with the totals that the two orders must add up to later; positions 0
        // to 3 are value, cost, discount and commission.
        const QStringList original = caso.original.split(u'|');
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_PAGTO, SITUACAO,"
                  " TIPO_MOVTO, VR_PEDIDO, VR_CUSTO, VR_DESC, VR_COMISSAO)"
                  " VALUES (1, ?, 501, 30, '1', 1, ?, ?, ?, ?)"_s,
                  {caso.pedido, original[0].toDouble(), original[1].toDouble(),
                   original[2].toDouble(), original[3].toDouble()});
        int item = 0;
        for (const QVariantList &i : itensPedido)
            db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                      " DESCONTO, VR_CUSTO, COMISSAO, CANCELADO) VALUES (1, ?, ?, ?, ?, ?, ?, ?,"
                      " ?, 'N')"_s,
                      {caso.pedido, ++item, i[0].toString(), i[1], i[2], i[3], i[4], i[5]});
        // Both rounds share one fixture, and the comparison below expects the line of this round
        // alone.
        log.linhas.clear();
        ProcessaFabricanteExclusivo(db(), 1, QString::number(caso.pedido), log);
        const int novo = caso.pedido + 1;
        EXPECT_EQ(
            log.linhas,
            QStringList{u"I: Pedido %1 Fabricante Exclusivo criado com sucesso!"_s.arg(novo)});
        const QString totais =
            u"SELECT VR_PEDIDO, VR_CUSTO, VR_DESC, VR_COMISSAO FROM PV_PEDIDO WHERE COD_PED = ?"_s;
        EXPECT_EQ(centavos(totais, {novo}), caso.novo);
        EXPECT_EQ(centavos(totais, {caso.pedido}), caso.origem);
        // Summing both headers catches an amount lost or counted twice between the orders.
        EXPECT_EQ(centavos(u"SELECT SUM(VR_PEDIDO), SUM(VR_CUSTO), SUM(VR_DESC), SUM(VR_COMISSAO)"
                           " FROM PV_PEDIDO WHERE COD_PED IN (?, ?)"_s,
                           {caso.pedido, novo}),
                  caso.original);
    }
}

// The freight and the allowance go with the items' share of the value, the source keeping the
// rest; the commission adds up to the source's even where each order rounded on its own would
// not (0.125 and 0.125 make 0.13 and 0.13 against 0.25), while both movement types pay it; a
// new order whose movement type pays none leaves the source its own items' commission.
TEST_F(FabricanteExclusivo, FreightAllowanceAndCommissionOfASplitAddUpToTheSource)
{
    // Only the exclusive movement type varies; type 1, the source's own, pays commission in both
    // cases.
    struct Caso {
        const char *habVendaExclusivo; // the manufacturer's movement type 3
        QString novo, origem;           // VR_PEDIDO|VR_COMISSAO|VLR_FRETE|VLR_TOTVERBA
    };
    // The exclusive item is 2.50 of 7.50, a third: freight 10 splits into 3.33 and 6.67, the
    // allowance 1 into 0.33 and 0.67. With 'S' the new order's 0.125 rounds to 0.13 and the source
    // gets the rest, 0.25 - 0.13 = 0.12. With 'N' the source has its own 0.125, rounded to 0.13.
    const QList<Caso> casos = {
        {"S", u"2.50|0.13|3.33|0.33"_s, u"5.00|0.12|6.67|0.67"_s},
        {"N", u"2.50|0.00|3.33|0.33"_s, u"5.00|0.13|6.67|0.67"_s},
    };
    int pedido = 80;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.habVendaExclusivo);
        db().exec(u"DELETE FROM VD_TIPOMOVTO"_s);
        db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, HAB_VENDA) VALUES (1, 1, 'S'),"
                  " (1, 3, ?)"_s,
                  {QString::fromLatin1(caso.habVendaExclusivo)});
        // The header agrees with the items below: three at 2.50 make 7.50, and 5% on two of them
        // makes 0.25.
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_PAGTO, SITUACAO,"
                  " TIPO_MOVTO, VR_PEDIDO, VR_CUSTO, VR_DESC, VR_COMISSAO, VLR_FRETE,"
                  " VLR_TOTVERBA) VALUES (1, ?, 501, 30, '1', 1, 7.5, 0, 0, 0.25, 10, 1)"_s,
                  {pedido});
        // Product 4 is the exclusive one: a third of the value, 0.125 of commission.
        int item = 0;
        for (const auto &[produto, comissao] :
             {std::pair{4, 5}, std::pair{1, 5}, std::pair{2, 0}})
            db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                      " DESCONTO, VR_CUSTO, COMISSAO, CANCELADO) VALUES (1, ?, ?, ?, 1, 2.5, 0, 0,"
                      " ?, 'N')"_s,
                      {pedido, ++item, QString::number(produto), comissao});
        log.linhas.clear();
        ProcessaFabricanteExclusivo(db(), 1, QString::number(pedido), log);
        const int novo = pedido + 1;
        // Stops here on a mismatch, since the totals below mean nothing if the split did not take
        // place.
        ASSERT_EQ(log.linhas,
                  QStringList{u"I: Pedido %1 Fabricante Exclusivo criado com sucesso!"_s.arg(novo)});
        const QString totais = u"SELECT VR_PEDIDO, VR_COMISSAO, VLR_FRETE, VLR_TOTVERBA"
                               " FROM PV_PEDIDO WHERE COD_PED = ?"_s;
        EXPECT_EQ(centavos(totais, {novo}), caso.novo);
        EXPECT_EQ(centavos(totais, {pedido}), caso.origem);
        // The step of ten leaves number 81 to the first split, so the second order, 90, does not
        // collide with it.
        pedido += 10;
    }
}

TEST_F(FabricanteExclusivo, AnOrderOfOnlyExclusiveItemsTakesTheConditionsItself)
{
    pedido(60, {4, 5, 6});
    ProcessaFabricanteExclusivo(db(), 1, u"60"_s, log);
    // The message is the same as for a split, but it names the order itself, as no new one is
    // made.
    EXPECT_EQ(log.linhas, QStringList{u"I: Pedido 60 Fabricante Exclusivo criado com sucesso!"_s});
    // Without a WHERE clause the single row also proves that no second order was created.
    EXPECT_EQ(textos(u"SELECT COD_PED, COD_PAGTO, TIPO_MOVTO FROM PV_PEDIDO"_s),
              QStringList{u"60|45|3"_s});
    // Nothing was moved, so no item is cancelled.
    EXPECT_EQ(itens(60), (QStringList{u"1|4|N"_s, u"2|5|N"_s, u"3|6|N"_s}));
}

// Two exclusive manufacturers beside other items: two new orders, one per manufacturer; when
// the second one's items are all the order still holds, the order itself takes its conditions.
TEST_F(FabricanteExclusivo, EachExclusiveManufacturerLeavesInItsOwnOrder)
{
    // Manufacturer 6 is added after 7 and has no movement type of its own.
    db().exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, GERA_PEDIDO_EXCLUSIVO)"
              " VALUES (1, 6, 'OUTRA EXCLUSIVA', 'S')"_s);
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, FABRICANTE) VALUES (1, 10, 6)"_s);
    pedido(50, {1, 4, 10});
    pedido(55, {4, 10});
    ProcessaFabricanteExclusivo(db(), 1, u"50,55"_s, log);
    // 55 is the highest number at the start, so the new orders begin at 56. In both orders
    // manufacturer 6 comes before 7, although its item stands last. Order 50 still holds product 1
    // after both leave, hence 56 and 57; order 55 gives product 10 to 58 and then has only product
    // 4 left, so it takes the conditions itself.
    EXPECT_EQ(log.linhas,
              (QStringList{u"I: Pedido 56 Fabricante Exclusivo criado com sucesso!"_s,
                           u"I: Pedido 57 Fabricante Exclusivo criado com sucesso!"_s,
                           u"I: Pedido 58 Fabricante Exclusivo criado com sucesso!"_s,
                           u"I: Pedido 55 Fabricante Exclusivo criado com sucesso!"_s}));
    EXPECT_EQ(itens(56), QStringList{u"1|10|N"_s});
    EXPECT_EQ(itens(57), QStringList{u"1|4|N"_s});
    EXPECT_EQ(itens(50), (QStringList{u"1|1|N"_s, u"2|4|S"_s, u"3|10|S"_s}));
    EXPECT_EQ(itens(58), QStringList{u"1|10|N"_s});
    // The cancelled item 2 does not count as still held; otherwise product 4 would have left for
    // another order too.
    EXPECT_EQ(itens(55), (QStringList{u"1|4|N"_s, u"2|10|S"_s}));
}

// A failing copy rolls its manufacturer back (the new order goes with it) and ends the whole
// processing: the next order is left as it is.
TEST_F(FabricanteExclusivo, AFailingStepRollsBackAndEndsTheProcessing)
{
    pedido(50, {1, 4});
    pedido(70, {2, 5});
    // Set up after the orders are written, because pedido() inserts into the same table that is
    // now made to fail.
    tarvo::testing::FalhaAoGravar falha(db(), u"PV_PED_ITEM"_s, u"sem espaço"_s,
                                        tarvo::testing::FalhaAoGravar::Insere);
    ProcessaFabricanteExclusivo(db(), 1, u"50,70"_s, log);
    // One line for two orders: the error of order 50 ended the run before order 70 could log
    // anything. The assertion also guards the access to the first line below.
    ASSERT_EQ(log.linhas.size(), 1);
    // Only the beginning is compared, because the text after "Msg. Orig.: " comes from the
    // underlying error.
    EXPECT_TRUE(log.linhas[0].startsWith(
        u"E: Não foi possível incluir os itens do Pedido Fabricante Exclusivo, para o pedido 50."
        " Msg. Orig.: "_s))
        << log.linhas[0].toStdString();
    falha.encerra();
    // Still the two source orders: the new header was written before its items failed and went
    // away with the rollback.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 2);
    // Product 4 is not cancelled, so the exclusive item still counts in its source order.
    EXPECT_EQ(itens(50), (QStringList{u"1|1|N"_s, u"2|4|N"_s}));
    EXPECT_EQ(itens(70), (QStringList{u"1|2|N"_s, u"2|5|N"_s}));
}

TEST_F(FabricanteExclusivo, AnEmptyListOrAnOrderWithoutExclusiveItemsDoesNothing)
{
    pedido(50, {1, 2});
    // The log gathers over the three calls, so one check afterwards covers the empty list, the
    // blank one and the order without exclusive items.
    for (const QString &lista : {u""_s, u"  "_s, u"50"_s})
        ProcessaFabricanteExclusivo(db(), 1, lista, log);
    EXPECT_TRUE(log.linhas.isEmpty());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    // An entry that is no number makes the search for the orders fail; this comes out as an error
    // line in the log, not as an exception.
    ProcessaFabricanteExclusivo(db(), 1, u"50,x"_s, log);
    // value(0) gives an empty text when nothing was logged, so the check fails normally instead of
    // reading past the end of the list.
    EXPECT_TRUE(log.linhas.value(0).startsWith(
        u"E: Não foi possível pesquisar Pedidos para processamento de Fabricante Exclusivo."
        " Msg. Orig.: "_s))
        << log.linhas.value(0).toStdString();
}

} // namespace
} // namespace tarvo::salesforce::testing
