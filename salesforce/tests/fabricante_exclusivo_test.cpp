#include "salesforce/capture/fabricante_exclusivo.h"

#include "documentos_captura_fixture.h"
#include "framework/testing/failing_table.h"
#include "salesforce/capture/captura_pedidos_pda.h"

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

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
    LogGravado log;

    FabricanteExclusivo()
    {
        db().exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO,"
                  " GERA_PEDIDO_EXCLUSIVO, COD_TIPOMOV_EXCLUSIVO) VALUES (1, 7, 'EXCLUSIVA', 'S',"
                  " 3), (1, 8, 'COMUM', 'N', 9)"_s);
        for (int p = 1; p <= 6; ++p)
            db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, FABRICANTE) VALUES (1, ?, ?)"_s,
                      {p, p <= 3 ? 8 : 7});
        db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG_FABRIC_EXCLUSIVO)"
                  " VALUES (1, 501, 45)"_s);
    }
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
    ProcessaFabricanteExclusivo(db(), 1, u" 50 "_s, log);
    EXPECT_EQ(log.linhas, QStringList{u"I: Pedido 51 Fabricante Exclusivo criado com sucesso!"_s});
    EXPECT_EQ(itens(51), (QStringList{u"1|4|N"_s, u"2|5|N"_s}));
    EXPECT_EQ(itens(50),
              (QStringList{u"1|1|N"_s, u"2|4|S"_s, u"3|2|N"_s, u"4|5|S"_s, u"5|3|N"_s}));
    EXPECT_EQ(textos(u"SELECT COD_PED, COD_CLI, COD_PAGTO, TIPO_MOVTO FROM PV_PEDIDO"
                     " ORDER BY COD_PED"_s),
              (QStringList{u"50|501|30|<null>"_s, u"51|501|45|3"_s}));
}

TEST_F(FabricanteExclusivo, AnOrderOfOnlyExclusiveItemsTakesTheConditionsItself)
{
    pedido(60, {4, 5, 6});
    ProcessaFabricanteExclusivo(db(), 1, u"60"_s, log);
    EXPECT_EQ(log.linhas, QStringList{u"I: Pedido 60 Fabricante Exclusivo criado com sucesso!"_s});
    EXPECT_EQ(textos(u"SELECT COD_PED, COD_PAGTO, TIPO_MOVTO FROM PV_PEDIDO"_s),
              QStringList{u"60|45|3"_s});
    EXPECT_EQ(itens(60), (QStringList{u"1|4|N"_s, u"2|5|N"_s, u"3|6|N"_s}));
}

// Two exclusive manufacturers beside other items: two new orders, one per manufacturer; when
// the second one's items are all the order still holds, the order itself takes its conditions.
TEST_F(FabricanteExclusivo, EachExclusiveManufacturerLeavesInItsOwnOrder)
{
    db().exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, GERA_PEDIDO_EXCLUSIVO)"
              " VALUES (1, 6, 'OUTRA EXCLUSIVA', 'S')"_s);
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, FABRICANTE) VALUES (1, 10, 6)"_s);
    pedido(50, {1, 4, 10});
    pedido(55, {4, 10});
    ProcessaFabricanteExclusivo(db(), 1, u"50,55"_s, log);
    EXPECT_EQ(log.linhas, (QStringList{u"I: Pedido 56 Fabricante Exclusivo criado com sucesso!"_s,
                                       u"I: Pedido 57 Fabricante Exclusivo criado com sucesso!"_s,
                                       u"I: Pedido 58 Fabricante Exclusivo criado com sucesso!"_s,
                                       u"I: Pedido 55 Fabricante Exclusivo criado com sucesso!"_s}));
    EXPECT_EQ(itens(56), QStringList{u"1|10|N"_s});
    EXPECT_EQ(itens(57), QStringList{u"1|4|N"_s});
    EXPECT_EQ(itens(50), (QStringList{u"1|1|N"_s, u"2|4|S"_s, u"3|10|S"_s}));
    EXPECT_EQ(itens(58), QStringList{u"1|10|N"_s});
    EXPECT_EQ(itens(55), (QStringList{u"1|4|N"_s, u"2|10|S"_s}));
}

// A failing copy rolls its manufacturer back (the new order goes with it) and ends the whole
// processing: the next order is left as it is.
TEST_F(FabricanteExclusivo, AFailingStepRollsBackAndEndsTheProcessing)
{
    pedido(50, {1, 4});
    pedido(70, {2, 5});
    tarvo::testing::FalhaAoGravar falha(db(), u"PV_PED_ITEM"_s, u"sem espaço"_s,
                                        tarvo::testing::FalhaAoGravar::Insere);
    ProcessaFabricanteExclusivo(db(), 1, u"50,70"_s, log);
    ASSERT_EQ(log.linhas.size(), 1);
    EXPECT_TRUE(log.linhas[0].startsWith(
        u"E: Não foi possível incluir os itens do Pedido Fabricante Exclusivo, para o pedido 50."
        " Msg. Orig.: "_s))
        << log.linhas[0].toStdString();
    falha.encerra();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 2);
    EXPECT_EQ(itens(50), (QStringList{u"1|1|N"_s, u"2|4|N"_s}));
    EXPECT_EQ(itens(70), (QStringList{u"1|2|N"_s, u"2|5|N"_s}));
}

TEST_F(FabricanteExclusivo, AnEmptyListOrAnOrderWithoutExclusiveItemsDoesNothing)
{
    pedido(50, {1, 2});
    for (const QString &lista : {u""_s, u"  "_s, u"50"_s})
        ProcessaFabricanteExclusivo(db(), 1, lista, log);
    EXPECT_TRUE(log.linhas.isEmpty());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO"_s), 1);
    ProcessaFabricanteExclusivo(db(), 1, u"50,x"_s, log);
    EXPECT_TRUE(log.linhas.value(0).startsWith(
        u"E: Não foi possível pesquisar Pedidos para processamento de Fabricante Exclusivo."
        " Msg. Orig.: "_s))
        << log.linhas.value(0).toStdString();
}

} // namespace
} // namespace tarvo::salesforce::testing
