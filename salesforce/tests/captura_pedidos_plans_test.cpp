// The posting of a captured order of 100 items under the statement-plan guard, over a catalogue
// of 20,000 products with their branch stock and another company's rows in every large table:
// no statement of the road reads a large table whole, with or without the planner's statistics.

#include "salesforce/capture/captura_pedidos_pda.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The catalogue is large so that a full read of it is a real cost, while the order stays at 100
// lines. The quantities, totals and product codes in the document below are written for these two
// numbers, so a change here means checking them again.
constexpr int kProdutos = 20000;
constexpr int kItens = 100;

// Collects errors from both channels the capture reports through: log lines of type E and errors
// shown directly. Other log lines and the cut log are dropped. The list does not stop the posting;
// it is read when posta returns false, to say why.
struct SaidaMuda : SaidaCaptura {
    QStringList erros;
    void AdicionaLinhaLog(const QString &texto, const QString &tipo) override
    {
        if (tipo == u"E")
            erros.append(texto);
    }
    void GravaLogCorte(const CorteCaptura &) override {}
    void MostraErroCaptura(const QString &e) override { erros.append(e); }
};

TEST(GuardaPlanosCaptura, A100ItemPostingReadsNoLargeTableWhole)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema,
                                    inventory::registerInventorySchema,
                                    receivables::registerReceivablesSchema,
                                    payables::registerPayablesSchema, registerSalesforceSchema}};
    db::Database &db = t.db();
    // Goes in before company 1's own data, so the large tables already hold foreign rows when the
    // order is posted.
    tarvo::testing::FillAnotherCompany(db);
    db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, HAB_CORTE_AUTOMATICO, OPCAO_CORTE_AUTOMATICO)"
            " VALUES (1, 'S', 1)"_s);
    db.exec(
        u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, 'P1', 'WIN', 'W')"_s);
    db.exec(
        u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA) VALUES (1, 9, 'JOAO', 'P1')"_s);
    db.exec(u"INSERT INTO VD_PARAMETRO (QTD_ITEM_PED, HAB_TIPO_BONIFICACAO) VALUES (200, 0)"_s);
    db.exec(
        u"INSERT INTO TPARAMETROS (COD_EMP, HAB_INTERRUP_CAP_ARQPD_AFVTARVO) VALUES (1, 'N')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI) VALUES (1, 501)"_s);
    db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, UF,"
            " TIPO, PADRAO, ATIVO) VALUES (1, 501, 1, 'RUA A', 'SP', 'E', 'S', 'S')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO) VALUES (1, 30)"_s);
    // The recursive query counts from 1 to kProdutos inside the database, so one statement inserts
    // 20,000 products with codes 1 to 20000 and no gaps. The item codes generated below rely on
    // that unbroken range.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
            "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) "
            "SELECT 1, I, 'PRODUTO', 'UN', 2 FROM N"_s,
            {kProdutos});
    // Stock goes to branch 2, the branch posta is called with. The company filter keeps the other
    // company's products from receiving stock under company 1.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) "
            "SELECT 1, 2, COD_PROD, 1000 FROM CE_PRODUTOS WHERE COD_EMP = 1"_s);
    // The header total of 100 matches the 100 lines of value 1 added below. It is a literal and
    // does not follow kItens.
    QByteArray doc = "<Pedidos><PedInterno><COD_PED>17</COD_PED><COD_CLI>501</COD_CLI>"
                     "<COD_PAGTO>30</COD_PAGTO><VLR_TOTBRUTO>100</VLR_TOTBRUTO>"
                     "<VLR_TOTDESC>0</VLR_TOTDESC><VLR_TOTLIQ>100</VLR_TOTLIQ>"
                     "<GERADO_SYNC>N</GERADO_SYNC><S_DATA_VENDA>2024-03-07</S_DATA_VENDA>"
                     "<S_DATA_ENTREGA>2024-03-08</S_DATA_ENTREGA></PedInterno>";
    // The step of 397 shares no factor with 20,000, so the 100 codes are distinct and spread over
    // the catalogue: item 1 takes 398, item 50 takes 19851, and item 51 wraps round to 248.
    for (int i = 1; i <= kItens; ++i)
        doc += "<PedInternoItem><COD_PED>17</COD_PED><COD_PROD>" +
               QByteArray::number(1 + (i * 397) % kProdutos) +
               "</COD_PROD><QTD>1</QTD><VLR_UNID>1</VLR_UNID><VLR_TOTAL>1</VLR_TOTAL>"
               "<COD_LSTPRC>L1</COD_LSTPRC><VLR_VENDA_ORIG>1</VLR_VENDA_ORIG>"
               "<SENHA_NEGOC_ESPECIFICA>0</SENHA_NEGOC_ESPECIFICA><DESCONTO>0</DESCONTO>"
               "<BONIFICACAO>0</BONIFICACAO></PedInternoItem>";
    doc += "</Pedidos>";
    QTemporaryDir pasta;
    QFile f(QDir(pasta.path()).filePath(u"XMLPED_1.XML"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(doc);
    // Closing flushes the buffered bytes, so the capture that opens the file by name next finds
    // the whole document.
    f.close();

    EstadoCaptura estado;
    estado.hoje = QDate(2024, 3, 7);
    SaidaMuda saida;
    db::StatementRecorder gravador;
    // Attached after the set-up, so the seeding statements, which do read whole tables, stay out
    // of the list that is judged.
    db.setStatementRecorder(&gravador);
    CapturaPedidosPDA captura(db, estado, saida);
    const bool capturado = captura.posta({.empresa = 1,
                                          .idPda = u"P1"_s,
                                          .arquivo = u"XMLPED_1.XML"_s,
                                          .habProntaEntrega = u"N"_s,
                                          .filial = 2,
                                          .tipoSo = u"W"_s,
                                          .pasta = pasta.path(),
                                          .modeloCaptaPd = u"1"_s,
                                          .usuario = u"ANA"_s});
    // Detached before the checks, so the count below is not recorded, and before the recorder, a
    // local that dies ahead of the database, goes out of scope.
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(capturado) << saida.erros.join(u'\n').toStdString();
    // The plan check means something only if the whole road was run. A posting that saved fewer
    // lines could have skipped statements and still shown no scans.
    ASSERT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = 1"_s).toInt(), kItens);
    // Both reports judge the same recorded statements, so the order is posted once.
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, gravador.statements()));
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, gravador.statements()));
}

} // namespace
} // namespace tarvo::salesforce::testing
