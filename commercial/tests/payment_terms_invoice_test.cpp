#include "commercial/payment_terms.h"
#include "framework/db/database.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// Order 500 of the SP company customer, ten of the simple product at 10,00, on payment term 12
// of twelve instalments of 13,33 % (159,96 % in all), which wrote a last instalment far below 0.
class InvoiceOnATermAbove100 : public ::testing::Test {
protected:
    void SetUp() override
    {
        db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('1')"_s);
        db().exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                  " (1, 12, '12X', 0)"_s);
        for (int p = 1; p <= 12; ++p)
            db().exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA,"
                      " INTERVALO) VALUES (1, 12, ?, 13.33, ?)"_s,
                      {p, 30 * p});
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                  " COD_PAGTO, DATA, SITUACAO, VR_PEDIDO, TIPO_MOVTO) VALUES"
                  " (1, 500, 1, ?, 1, 12, ?, 'F', 100, ?)"_s,
                  {F::kClientePJ, QDateTime(kSaida, QTime(0, 0)), F::kTipoBasico});
        db().exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, 500, 'SP')"_s);
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                  " VR_UNIT, DESCONTO, VR_TOTAL, TIPO_OPER, CANCELADO) VALUES"
                  " (1, 500, 1, ?, 'UN', 10, 10, 0, 100, 'VDA', 'N')"_s,
                  {F::kProdutoSimples});
    }

    invoicing::PedidoVendaNF argumentos() const
    {
        invoicing::PedidoVendaNF p;
        p.codPed = 500;
        p.codEmp = F::kEmpresa;
        p.codCli = F::kClientePJ;
        p.dataPedido = kSaida;
        p.modalidadeFrete = u"1"_s;
        p.filialNF = F::kFilialSP;
        p.codPagto = 12;
        p.codTratFisc = QString::number(F::kTratVendaEstado);
        p.filialPedido = F::kFilialSP;
        p.codVend = 1;
        p.dataSaida = kSaida;
        p.usuario = u"FATURISTA"_s;
        return p;
    }

    int conta(const QString &tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }

    db::Database &db() { return f.db(); }

    const QDate kSaida{2026, 3, 2};
    FiscalDatabase f;
};

} // namespace

TEST_F(InvoiceOnATermAbove100, IsRefusedWithItsMessageAndNothingWritten)
{
    const double estoque =
        db().scalar(u"SELECT EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                    {F::kProdutoSimples})
            .toDouble();
    QString msg;
    EXPECT_EQ(invoicing::GeraNFPedidoVenda(db(), argumentos(), msg), 0);
    EXPECT_EQ(msg, commercial::msgPercentuaisExcedem100());
    for (const QString &t :
         {u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_PEDIDO"_s, u"NF_FATURA"_s, u"NF_SEGREGACAO"_s,
          u"NF_LANC_ITEM_LEIS"_s, u"CR_TITULO"_s, u"CR_PARCELAS"_s})
        EXPECT_EQ(conta(t), 0) << t.toStdString();
    EXPECT_EQ(db().scalar(u"SELECT EST_FISCAL FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                          " COD_PROD = ?"_s,
                          {F::kProdutoSimples})
                  .toDouble(),
              estoque);
}
