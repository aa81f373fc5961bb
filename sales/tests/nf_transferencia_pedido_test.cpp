#include "sales/nf_transferencia_filiais.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

constexpr int kPedido = 600;
const QDateTime kAgora(QDate(2026, 3, 2), QTime(14, 5, 9));

// Transfer order 600 of the SP branch to the customer that stands for the other branch: ten of
// the simple product at 10,00, in one payment. NF_CFG_P of the SP branch has no number yet.
class NotaTransferencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().setFixedClock(kAgora);
        db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
        db().exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                  " (1, 1, 'A VISTA', 0)"_s);
        db().exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                  " VALUES (1, 1, 1, 100, 0)"_s);
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                  " COD_PAGTO, DATA, SITUACAO, VR_PEDIDO, TIPO_MOVTO) VALUES"
                  " (1, ?, 1, ?, 1, 1, ?, 'F', 100, ?)"_s,
                  {kPedido, F::kClientePJ, QDateTime(kAgora.date(), QTime(0, 0)), F::kTipoBasico});
        db().exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, 'SP')"_s,
                  {kPedido});
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                  " DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
                  " (1, ?, 1, ?, 'UN', 10, 10, 0, 100, 'VDA', 'N')"_s,
                  {kPedido, F::kProdutoSimples});
    }

    bool gera()
    {
        return sales::GeraNFePedidoTransferencia(
            db(), F::kEmpresa, F::kFilialSP, F::kFilialSP, kPedido, F::kClientePJ, 0,
            F::kTratVendaEstado, u"5102"_s, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), msg, codLanc,
            numero);
    }
    QVariant cabecalho(const QString &coluna)
    {
        return db().scalar(u"SELECT "_s + coluna + u" FROM NF_LANC WHERE COD_LANC = ?"_s,
                           {codLanc});
    }
    int conta(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
    double estoqueFiscal()
    {
        return db()
            .scalar(u"SELECT EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                    {F::kProdutoSimples})
            .toDouble();
    }

    db::Database &db() { return f.db(); }

    FiscalDatabase f;
    QString msg;
    int codLanc = -1;
    int numero = -1;
};

} // namespace

// The order becomes a branch-transfer invoice with the branch's next number, the server's date
// and time, its exit-book values, and the order knows its invoice.
TEST_F(NotaTransferencia, TheOrderBecomesANumberedTransferInvoice)
{
    {
        db::Transaction tx(db());
        ASSERT_TRUE(gera()) << msg.toStdString();
        tx.commit();
    }
    EXPECT_TRUE(msg.isEmpty());
    ASSERT_GT(codLanc, 0);
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(cabecalho(u"FLAG"_s).toString().trimmed(), u"I"_s);
    EXPECT_EQ(cabecalho(u"NF"_s).toInt(), 1);
    EXPECT_EQ(cabecalho(u"SERIE"_s).toString().trimmed(), u"1"_s);
    EXPECT_EQ(cabecalho(u"NFE_SITUACAO"_s).toString().trimmed(), u"0"_s);
    EXPECT_EQ(db::toDateTime(cabecalho(u"DT_HR_EMISSAO"_s)), kAgora);
    EXPECT_EQ(db::toDate(cabecalho(u"DT_EMISSAO"_s)), kAgora.date());
    EXPECT_EQ(db::toDate(cabecalho(u"DT_SAIDA"_s)), kAgora.date());
    EXPECT_EQ(db().scalar(u"SELECT NF FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s).toInt(),
              1);
    QSqlQuery p =
        db().exec(u"SELECT NF, COD_FIL_NF, SERIE FROM PV_PEDIDO WHERE COD_PED = ?"_s, {kPedido});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toInt(), F::kFilialSP);
    EXPECT_EQ(p.value(2).toString().trimmed(), u"1"_s);
    p.finish();
    // The exit book of the invoice adds up.
    const double contabil = cabecalho(u"VR_LV_CONTABIL"_s).toDouble();
    EXPECT_DOUBLE_EQ(contabil, cabecalho(u"VR_NF"_s).toDouble());
    EXPECT_NEAR(cabecalho(u"VR_LV_BASE_CALC_ICMS"_s).toDouble() +
                    cabecalho(u"VR_LV_ISENTAS"_s).toDouble() +
                    cabecalho(u"VR_LV_OUTRAS"_s).toDouble(),
                contabil, 1e-9);
}

// The invoice is written and then cannot be numbered: none of it stays, the stock is as it was,
// and the caller's transaction is left to the caller.
TEST_F(NotaTransferencia, AnInvoiceThatCannotBeNumberedLeavesNothing)
{
    db().exec(u"DELETE FROM NF_CFG_P WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    const double antes = estoqueFiscal();
    {
        db::Transaction tx(db());
        db().exec(u"UPDATE PV_PEDIDO SET OBS = 'CHAMADOR' WHERE COD_PED = ?"_s, {kPedido});
        EXPECT_FALSE(gera());
        tx.commit();
    }
    EXPECT_TRUE(msg.startsWith(u"ERRO ao atualizar tabela de parâmetro da Nota Fiscal!\r"
                               "Msg.Original: "_s))
        << msg.toStdString();
    EXPECT_EQ(codLanc, 0);
    EXPECT_EQ(numero, 0);
    for (const QString &t : {u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_PEDIDO"_s, u"NF_FATURA"_s})
        EXPECT_EQ(conta(t), 0) << t.toStdString();
    EXPECT_DOUBLE_EQ(estoqueFiscal(), antes);
    EXPECT_EQ(db().scalar(u"SELECT OBS FROM PV_PEDIDO WHERE COD_PED = ?"_s, {kPedido})
                  .toString()
                  .trimmed(),
              u"CHAMADOR"_s);
}
