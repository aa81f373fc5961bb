// Load composition under the statement-plan guard: including an order, the itinerary given to
// the load's customers and the load's weights read no big table whole, with and without
// statistics, nor once per document on a database never analysed.

#include "logistics/composicao_romaneio.h"
#include "logistics/documentos_composicao.h"
#include "logistics/etiquetas_volumes_sepaut.h"
#include "logistics/evento_romaneio.h"
#include "logistics/ficha_financeira_romaneio.h"
#include "logistics/impressao_romaneio.h"
#include "logistics/inclusao_item_romaneio.h"
#include "logistics/pesos_pedido.h"
#include "logistics/recebimento_romaneio.h"
#include "logistics/registro_entrega.h"
#include "logistics/rotinas_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 2000;
constexpr int kClientes = 500;
constexpr int kPedidos = 2000;
constexpr int kNaCarga = 20;

// 2,000 orders of 500 customers, two items each over 2,000 products, each order's title, and
// 200 invoices with their orders; load 7 holds orders 1 to 20 and invoice 805, load 8 of the
// company many more.
class PlanosComposicaoRomaneio : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    const QStringList grandes = tarvo::testing::LargeTables() +
                                QStringList{u"LG_ROMANEIO"_s, u"LG_ROMANEIO_ITENS"_s};

    PlanosComposicaoRomaneio()
    {
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, PESO_BRUTO)"
                    " SELECT 1, I, 'PRODUTO', 1.5, 2 FROM N"_s,
                {kProdutos});
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) SELECT 1, I,"
                    " 'CLIENTE' FROM N"_s,
                {kClientes});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE, SITUACAO)"
                    " SELECT 1, I, 1, 1 + I % ?, '0', 'F' FROM N"_s,
                {kPedidos, kClientes});
        db.exec(n + u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                    " SELECT 1, 1 + (I - 1) / 2, 1 + (I - 1) % 2, CAST(1 + (I * 7) % ? AS"
                    " VARCHAR(25)), 1, 'N' FROM N"_s,
                {2 * kPedidos, kProdutos});
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 7, '0'),"
                " (1, 8, '0')"_s);
        db.exec(n + u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                    " COD_FIL, TIPO, SEQ) SELECT 1, CASE WHEN I <= ? THEN 7 ELSE 8 END, I, 'PD',"
                    " '0', 1, '0', I FROM N"_s,
                {kPedidos - 100, kNaCarga});
        // Issued and sent out, as real invoices are: their date indexes as full as the others.
        const QDateTime dia(QDate(2026, 12, 10), QTime(0, 0));
        db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DT_EMISSAO,"
                    " DT_SAIDA, NFE_SITUACAO) SELECT 1, 1, I, 800 + I, '1', ?, ?, '7' FROM N"_s,
                {200, dia, dia});
        db.exec(n + u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
                    " SELECT 1, 1, 1 + (I - 1) / 2, 1 + (I - 1) % 2, CAST(I AS VARCHAR(25)), 1"
                    " FROM N"_s,
                {400});
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ) VALUES (1, 7, 805, 'NF', '1', 1, '0', 50)"_s);
        // The invoices' orders and the orders' titles, so that PostgreSQL plans their tables
        // by a size.
        db.exec(n + u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) SELECT 1, 1, I,"
                    " 1000 + I FROM N"_s,
                {200});
        db.exec(n + u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI)"
                    " SELECT 1, 1, I, 'PD', '0', 1 + I % ? FROM N"_s,
                {kPedidos, kClientes});
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'CENTRO')"_s);
        // Another company's rows beside: the big tables' indexes have a size to choose by.
        tarvo::testing::FillAnotherCompany(db);
    }

    // The statements of including order 1999 in load 7, of the itinerary and of the weights.
    std::vector<db::RecordedStatement> compoe()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        ItemRecRomaneio item;
        item.romId = 7;
        item.codEmp = 1;
        item.codFil = 1;
        item.codPed = 1999;
        item.tipo = u"0"_s;
        item.tipoDocto = u"PD"_s;
        item.serie = u"0"_s;
        const InclusaoItemRomaneio incluido = IncluiItemRomaneio(db, item);
        AtualizarItnCli(db, 1, 7, 3);
        Romaneio r;
        r.set(u"COD_EMP"_s, 1);
        r.set(u"ROMID"_s, 7);
        CalcPesoLiqPesoBruto(db, r);
        db.setStatementRecorder(nullptr);
        EXPECT_TRUE(incluido.recusa.isEmpty()) << incluido.recusa.toStdString();
        // 21 orders and an invoice of two items: 44 of 1.5 kg net and 2 kg gross.
        EXPECT_DOUBLE_EQ(r.valor(u"PESLIQ"_s).toDouble(), 66.0);
        EXPECT_DOUBLE_EQ(r.valor(u"PESBRU"_s).toDouble(), 88.0);
        db.exec(u"DELETE FROM LG_ROMANEIO_ITENS WHERE COD_EMP = 1 AND ROMID = 7 AND"
                " COD_PED = 1999"_s);
        return gravador.statements();
    }

    void esperaChaves(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 3u);
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, grandes));
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, comandos, grandes));
    }
};

} // namespace

TEST_F(PlanosComposicaoRomaneio, TheLoadReadsItsDocumentsByTheirKeysWithAndWithoutStatistics)
{
    esperaChaves(compoe());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = 1 AND ITNCOD = 3"_s)
                  .toInt(),
              kNaCarga + 1);
    db::updateStatistics(db);
    esperaChaves(compoe());
}

// The load's customers given the itinerary, the company's customers spread over 31 sellers and
// five itineraries, never analysed, in the first run's plan and the reused one: each is written
// by its code's index. By the company alone the sellers' and itineraries' indexes (one entry a
// seller or itinerary, shallower than the key's) tie with the key, and one of them would walk
// the company's customers for each customer of the load.
TEST_F(PlanosComposicaoRomaneio, EachCustomerOfTheLoadIsWrittenByItsCodeNeverAnalysed)
{
    db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 1 + COD_CLI % 31, ITNCOD = 1 + COD_CLI % 5"
            " WHERE COD_EMP = 1"_s);
    std::vector<db::RecordedStatement> clientes;
    for (const db::RecordedStatement &st : compoe())
        if (st.sql.contains(u"TCLIENTES"_s))
            clientes.push_back(st);
    ASSERT_FALSE(clientes.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, clientes, {u"TCLIENTES"_s}), "customers");
}

// The load's list of documents, its count of customers and an invoice's sale type read the
// load's invoices from the load, never the company's invoices first, and read no big table
// again for each document on a database never analysed.
TEST_F(PlanosComposicaoRomaneio, TheLoadsInvoicesAreReadFromTheLoad)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const QList<DocumentoComposicao> docs = ConsultaItensComposicao(db, 1, 7);
    const int clientes = QtdEntrega(db, 1, 7);
    ObtemTipoVendaDocumento(db, 1, 805, 1, u"NF"_s);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(docs.size(), kNaCarga + 1);
    EXPECT_EQ(clientes, kNaCarga); // the invoice names no customer
    ASSERT_GE(gravador.statements().size(), 3u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), grandes));
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, gravador.statements(), grandes));
}

// The order read and locked by its number on a database never analysed, in the first run's plan
// and in the one the server reuses: by the company and the order every index led by the company
// costs alike, and from about 2,000 orders a shallower one is taken, bounded by the company
// alone, which walks the company's orders for each document of the load.
TEST_F(PlanosComposicaoRomaneio, TheReusedPlanOfANewCompanyTakesTheOrderByItsNumber)
{
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 4, 'VENDA')"_s);
    db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 4 WHERE COD_EMP = 1 AND COD_PED = 3"_s);
    std::vector<db::RecordedStatement> comandos = compoe();
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const QString tipoVenda = ObtemTipoVendaDocumento(db, 1, 3, 1, u"PD"_s);
    const db::RowSet volumes = PRC_ERP_CONS_ETQVOLUMES_SEPAUT(db, 1, 3, 1, u"ANA"_s);
    const DocumentoRecRomaneio documento =
        ConsultaDocumentoRecRomaneio(db, 1, u"PD"_s, 3, 1, u"0"_s);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(tipoVenda, u"VENDA"_s);
    EXPECT_FALSE(volumes.isEmpty());
    EXPECT_TRUE(documento.encontrado);
    std::vector<db::RecordedStatement> doPedido;
    for (const std::vector<db::RecordedStatement> &lista : {comandos, gravador.statements()})
        for (const db::RecordedStatement &st : lista)
            if (st.sql.contains(u"PV_PEDIDO "_s))
                doPedido.push_back(st);
    ASSERT_GE(doPedido.size(), 4u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, doPedido, {u"PV_PEDIDO"_s},
                                                         "order by its number");
}

// An invoice locked by its branch, number and series on a company of thousands of invoices
// never analysed, in the first run's plan and in the reused one, and analysed: the lock must go
// by the invoice's number, not through an index led by the company and the branch alone.
TEST_F(PlanosComposicaoRomaneio, TheInvoiceIsLockedByItsNumber)
{
    const QDateTime dia(QDate(2026, 12, 11), QTime(0, 0));
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DT_EMISSAO, DT_SAIDA,"
            " NFE_SITUACAO) SELECT 1, 1, 1000 + I, 5000 + I, '1', ?, ?, '7' FROM N"_s,
            {dia, dia});
    ItemRecRomaneio item;
    item.romId = 7;
    item.codEmp = 1;
    item.codFil = 1;
    item.codPed = 806;
    item.tipo = u"0"_s;
    item.tipoDocto = u"NF"_s;
    item.serie = u"1"_s;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const InclusaoItemRomaneio incluido = IncluiItemRomaneio(db, item);
    db.setStatementRecorder(nullptr);
    EXPECT_TRUE(incluido.recusa.isEmpty()) << incluido.recusa.toStdString();
    std::vector<db::RecordedStatement> daNota;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM NF_LANC WHERE"_s) && st.sql.contains(u"NF = ?"_s))
            daNota.push_back(st);
    ASSERT_FALSE(daNota.empty());
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, daNota, {u"NF_LANC"_s},
                                                         "invoice by its number");
}

// A small branch's 300 issued invoices of series 1, never analysed: each road that finds a load's
// invoice by its branch, series and number (the lock taken when one is included, the load's
// weights, the receiving window's document, an invoice's weights, the collection text of its
// order) runs six times, and its reads go through the numbered invoices' index, in the first
// run's plans and the reused ones, fresh and once analysed. Without statistics every index led
// by the company costs alike for one invoice, and the shallowest was taken: at a real size, all
// the branch's invoices read to find one.
TEST_F(PlanosComposicaoRomaneio, ASmallBranchsInvoiceIsFoundByItsNumberOnEveryRoad)
{
    const QDateTime dia(QDate(2026, 12, 11), QTime(0, 0));
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100)"
            " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DT_EMISSAO, DT_SAIDA,"
            " NFE_SITUACAO) SELECT 1, 1, 200 + I, 1000 + I, '1', ?, ?, '7' FROM N"_s,
            {dia, dia});
    db.exec(u"UPDATE NF_LANC SET COD_CLI = 3 WHERE COD_EMP = 1"_s);
    db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT)"
            " VALUES (1, 0, 1, 'GERAL')"_s);
    struct Caminho {
        const char *nome;
        std::function<void(int vez)> roda; // the vez-th run, 0 to 5
    };
    const Caminho caminhos[] = {
        {"the invoice locked as it is included",
         [&](int vez) {
             ItemRecRomaneio item;
             item.romId = 7;
             item.codEmp = 1;
             item.codFil = 1;
             item.codPed = 806 + vez;
             item.tipo = u"0"_s;
             item.tipoDocto = u"NF"_s;
             item.serie = u"1"_s;
             const InclusaoItemRomaneio incluido = IncluiItemRomaneio(db, item);
             EXPECT_TRUE(incluido.recusa.isEmpty()) << incluido.recusa.toStdString();
             EXPECT_GT(incluido.seq, 0);
         }},
        {"the load's weights",
         [&](int) {
             // 20 orders and invoices 805 to 811 of two items: 54 of 1.5 kg net, 2 kg gross.
             const SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result p =
                 SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID(db, 7);
             EXPECT_DOUBLE_EQ(p.PPESOLIQUIDO, 81.0);
             EXPECT_DOUBLE_EQ(p.PPESOBRUTO, 108.0);
         }},
        {"the receiving window's invoice",
         [&](int vez) {
             const DocumentoRecRomaneio d =
                 ConsultaDocumentoRecRomaneio(db, 1, u"NF"_s, 1001 + vez, 1, u"1"_s);
             EXPECT_TRUE(d.encontrado) << d.mensagem.toStdString();
             EXPECT_EQ(d.razaoSocial, u"CLIENTE"_s);
         }},
        {"an invoice's weights",
         [&](int vez) {
             // Invoice 806 + vez: two items of 1.5 kg net, 2 kg gross.
             const PesosPedido p = ConsultaPesosPedido(db, 1, 1, 806 + vez, u"NFE"_s, u"1"_s);
             EXPECT_DOUBLE_EQ(p.PESO_LIQUIDO, 3.0);
             EXPECT_DOUBLE_EQ(p.PESO_BRUTO, 4.0);
         }},
        {"the collection text of an invoice's order",
         [&](int vez) { ConsultaTextoImp(db, 1, 1, u"1"_s, u"NF"_s, 806 + vez); }},
        {"the delivery register's invoice",
         [&](int vez) {
             // Load 20 + vez carries invoice 1050 + vez alone.
             db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
                     " (1, ?, ?, '1')"_s,
                     {20 + vez, dia});
             db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                     " COD_FIL, TIPO, SEQ) VALUES (1, ?, ?, 'NF', '1', 1, '0', 1)"_s,
                     {20 + vez, 1050 + vez});
             const QList<RegistroEntregaImpresso> folhas =
                 ImpRegistroEntrega(db, 1, 20 + vez, u"ANA"_s, dia);
             ASSERT_EQ(folhas.size(), 1);
             EXPECT_EQ(folhas[0].codLanc, 250 + vez);
         }},
    };
    std::vector<std::vector<db::RecordedStatement>> porCaminho;
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 6; ++vez)
            c.roda(vez);
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> &daNota = porCaminho.emplace_back();
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.contains(u"NF_LANC"_s) && st.sql.contains(u"NF = ?"_s))
                daNota.push_back(st);
        EXPECT_FALSE(daNota.empty());
    }
    // Every road asked on the database as it stands, never analysed, before any is analysed.
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, porCaminho[i], u"nf_lanc"_s,
                                                             {u"nf_lanc_numero"_s}),
            std::string(caminhos[i].nome) + ", through another index, never analysed");
    for (std::size_t i = 0; i < porCaminho.size(); ++i)
        tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, porCaminho[i], {u"NF_LANC"_s},
                                                             caminhos[i].nome);
    // A number not issued, or of another series, is not found.
    for (const auto &[nf, serie] : {std::pair{1101, u"1"_s}, std::pair{1001, u"2"_s}})
        EXPECT_FALSE(ConsultaDocumentoRecRomaneio(db, 1, u"NF"_s, nf, 1, serie).encontrado);
}

// The load locked by its number on a company of thousands of loads never analysed, in the first
// run's plan and in the reused one, and analysed: an index led by the company whose other
// columns every load leaves empty is shallower than the key's, and bounded by the company alone
// it walks every load of the company for each document included.
TEST_F(PlanosComposicaoRomaneio, TheLoadIsLockedByItsNumber)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) SELECT 1, 100 + I, '0' FROM N"_s);
    const std::vector<db::RecordedStatement> comandos = compoe();
    std::vector<db::RecordedStatement> daCarga;
    for (const db::RecordedStatement &st : comandos)
        if (st.sql.contains(u"FROM LG_ROMANEIO WHERE"_s))
            daCarga.push_back(st);
    ASSERT_FALSE(daCarga.empty());
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, daCarga, {u"LG_ROMANEIO"_s},
                                                         "load by its number");
}

// The company's highest load, which the receiving window opens first, in a company of hundreds
// of loads: the key's top entry never analysed and analysed, in the first run's plan and the
// reused one, through the key alone (the loads' own number index, walked from its top, steps
// past the other company's higher numbers).
TEST_F(PlanosComposicaoRomaneio, TheCompanysHighestLoadIsTheKeysTopEntry)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) SELECT 1, 100 + I, '0' FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    EXPECT_EQ(UltimoRomaneioEmpresa(db, 1), 400);
    EXPECT_EQ(UltimoRomaneioEmpresa(db, 3), 0);
    db.setStatementRecorder(nullptr);
    const auto pelaChave = [&](const std::string &quando) {
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                db, gravador.statements(), u"lg_romaneio"_s, {u"lg_romaneio_pkey"_s}),
            "highest load through another index, " + quando);
    };
    pelaChave("never analysed");
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, gravador.statements(),
                                                         {u"LG_ROMANEIO"_s}, "highest load");
    pelaChave("analysed");
}

// A small company's highest load beside a big one whose loads all run above it, as the numbers
// are drawn over every company: analysed, PostgreSQL reads an equality on the company for a
// constant and takes the loads' own number index for the key's order, and its reused plan
// walks that index down from the top past the big company's loads (all of them, for a company
// with none). Each read stays one entry of the key, never analysed and analysed.
TEST(PlanosUltimoRomaneio, ASmallCompanysHighestLoadIsOneEntryBesideABigCompanysAbove)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    // Loads 1001 to 4000, with what a load carries; company 2 holds every third of the first
    // 270, company 1 the rest.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, COD_MOT, ITNCOD, SITUACAO,"
            " MDFE_SITUACAO, PEND_SINCRONIZACAO, SINCRONIZADO) SELECT CASE WHEN I <= 270 AND"
            " I % 3 = 0 THEN 2 ELSE 1 END, 1000 + I, ?, 1 + I % 40, 1 + I % 60, 3, '3', 0, 'N',"
            " 'A' FROM N"_s,
            {QDateTime(QDate(2026, 11, 3), QTime(9, 0))});
    const struct {
        const char *caso;
        int empresa;
        int maior;
    } casos[] = {
        {"the small company", 2, 1270},
        {"the big company", 1, 4000},
        {"a company with no loads", 3, 0},
    };
    std::vector<db::RecordedStatement> lidos;
    for (const auto &c : casos) {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_EQ(UltimoRomaneioEmpresa(db, c.empresa), c.maior) << c.caso;
        db.setStatementRecorder(nullptr);
        ASSERT_EQ(gravador.statements().size(), 1u) << c.caso;
        lidos.push_back(gravador.statements().front());
    }
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfMoreEntries(db, lidos, u"lg_romaneio"_s, 1),
                                "highest load, never analysed");
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, lidos, {u"LG_ROMANEIO"_s},
                                                         "highest load");
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfMoreEntries(db, lidos, u"lg_romaneio"_s, 1),
                                "highest load, analysed");
}

// A load's header read, its financial sheet's state and its removal, on a company of thousands
// of loads never analysed, in the first run's plan and in the reused one, and analysed: each
// goes by the load's number, never through an index led by the company with a free column.
TEST_F(PlanosComposicaoRomaneio, TheLoadsHeaderIsReadAndRemovedByItsNumber)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
            " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) SELECT 1, 100 + I, '0' FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const std::optional<Romaneio> lida = LeRomaneio(db, 1, 7);
    const FichaFinanceiraRomaneio ficha = ConsultaFichaFinanceira(db, 1, 7);
    const Recusa exclusao = ExcluiComposicao(db, 1, 8);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(lida.has_value());
    // Load 7 is open: its state read, the sheet is refused.
    EXPECT_FALSE(ficha.recusa.isEmpty());
    EXPECT_FALSE(exclusao) << exclusao.mensagem.toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE ROMID = 8"_s).toInt(), 0);
    std::vector<db::RecordedStatement> daCarga;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"LG_ROMANEIO WHERE"_s))
            daCarga.push_back(st);
    ASSERT_GE(daCarga.size(), 4u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, daCarga, {u"LG_ROMANEIO"_s},
                                                         "load by its number");
}

// A load weighed on a catalogue of thousands of products never analysed (typed in, restored or
// imported): PostgreSQL takes the table for a few dozen rows and reads it whole, through a
// sequential scan, for the load's few dozen codes, in the first run's plan and in the reused
// one. Weighing outside a transaction gathers the catalogue's statistics first; the products
// then go by their keys in both plans, on the database as the weighing left it.
TEST_F(PlanosComposicaoRomaneio, TheWeightsOfACatalogueNeverAnalysedReadTheProductsByTheirKeys)
{
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
            " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, PESO_BRUTO)"
            " SELECT 1, ? + I, 'PRODUTO', 1.5, 2 FROM N"_s,
            {20000, kProdutos});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    Romaneio r;
    r.set(u"COD_EMP"_s, 1);
    r.set(u"ROMID"_s, 7);
    CalcPesoLiqPesoBruto(db, r);
    db.setStatementRecorder(nullptr);
    // 20 orders and an invoice of two items: 42 of 1.5 kg net and 2 kg gross.
    EXPECT_DOUBLE_EQ(r.valor(u"PESLIQ"_s).toDouble(), 63.0);
    EXPECT_DOUBLE_EQ(r.valor(u"PESBRU"_s).toDouble(), 84.0);
    std::vector<db::RecordedStatement> doCatalogo;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM CE_PRODUTOS WHERE"_s))
            doCatalogo.push_back(st);
    ASSERT_FALSE(doCatalogo.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ReadsOfRecordedNotThroughIndexes(
            db, doCatalogo, u"ce_produtos"_s, {u"ce_produtos_pkey"_s, u"ce_produtos_cod_prod"_s}),
        "products by their keys");
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, doCatalogo, grandes),
                                "products by their keys, as planned at size");
}

// The guard's own check: the load's statements as they were, one join each, fail it. The
// itinerary's UPDATE through the load's orders and the weights' join of the load's documents,
// items and products read a company's rows for each row on a database never analysed
// (PostgreSQL); the lowest other load of a document, read through MIN of the key, walks every
// load of the company on SQLite, and the weights by the load's number alone read every load's
// documents on both.
TEST_F(PlanosComposicaoRomaneio, TheGuardFailsOnTheLoadsJoinsAsTheyWere)
{
    const bool pg = db.engine() == db::Engine::Postgres;
    struct Caso {
        QString sql;
        QVariantList valores;
        bool varreSqlite;
        bool varrePostgres;
    };
    const QString peso = u"SELECT COALESCE(SUM(I.QTD * COALESCE(P.PESO_BRUTO, 0)), 0)"
                         " FROM LG_ROMANEIO_ITENS R JOIN PV_PED_ITEM I ON I.COD_EMP = R.COD_EMP"
                         " AND I.COD_PED = R.COD_PED JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                         " AND P.COD_PROD = "_s +
                         db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s);
    const Caso casos[] = {
        {u"UPDATE TCLIENTES SET ITNCOD = ? WHERE COD_EMP = ? AND COD_CLI IN (SELECT P.COD_CLI"
         " FROM LG_ROMANEIO_ITENS I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND"
         " P.COD_PED = I.COD_PED AND P.COD_DIV = I.COD_FIL WHERE I.COD_EMP = ? AND I.ROMID = ?"
         " AND I.TIPO_DOCTO = 'PD')"_s,
         {3, 1, 1, 7},
         false,
         true},
        {peso + u" WHERE R.ROMID = ? AND R.TIPO_DOCTO = 'PD'"_s, {7}, true, true},
        {peso + u" WHERE R.COD_EMP = ? AND R.ROMID = ? AND R.TIPO_DOCTO = 'PD'"_s, {1, 7}, true,
         true},
        // The load's invoices joined as they were: SQLite walks the company's invoices.
        {u"SELECT N.COD_CLI FROM LG_ROMANEIO_ITENS I JOIN NF_LANC N ON N.COD_EMP = I.COD_EMP"
         " AND N.NF = I.COD_PED AND N.COD_DIV = I.COD_FIL AND N.SERIE = I.SERIE"
         " WHERE I.COD_EMP = ? AND I.ROMID = ? AND I.TIPO_DOCTO = 'NF'"_s,
         {1, 7},
         true,
         true},
        {u"SELECT MIN(I.ROMID) FROM LG_ROMANEIO_ITENS I LEFT JOIN LG_ROMANEIO R"
         " ON R.COD_EMP = I.COD_EMP AND R.ROMID = I.ROMID WHERE I.COD_EMP = ? AND I.COD_PED = ?"
         " AND I.TIPO_DOCTO = ? AND I.SERIE = ? AND I.COD_FIL = ? AND I.ROMID <> ?"
         " AND COALESCE(TRIM(R.SITUACAO), '') NOT IN ('2', '3')"_s,
         {1, 1999, u"PD"_s, u"0"_s, 1, 7},
         true,
         true},
    };
    for (const Caso &c : casos) {
        const db::RecordedStatement st{c.sql, c.valores, 1};
        std::vector<tarvo::testing::PlanScan> scans =
            tarvo::testing::ScansOfBigTables(db, {st}, grandes);
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansPerRowWhenFresh(db, {st},
                                                                                     grandes))
            scans.push_back(s);
        EXPECT_EQ(!scans.empty(), pg ? c.varrePostgres : c.varreSqlite)
            << tarvo::testing::OneLine(c.sql).toStdString();
    }
}

// The guard's own check on the load's reads by code: listed beside the company ("COD_EMP = ? AND
// COD_PED IN (…)") the orders, their items and the products pass as planned over
// a million rows and fail as planned on a database never analysed, which reads the company's
// rows through another index led by it (PostgreSQL; SQLite plans the list by the key); named by
// their whole keys (db::companyKeys) they pass both.
TEST_F(PlanosComposicaoRomaneio, TheGuardFailsOnTheCodesListedBesideTheCompany)
{
    const bool pg = db.engine() == db::Engine::Postgres;
    struct Caso {
        QString inicio;
        QString codigo;
        QString fim;
    };
    const Caso casos[] = {
        {u"SELECT COD_PED, COD_DIV, COD_CLI FROM PV_PEDIDO WHERE "_s, u"COD_PED"_s, QString()},
        {u"SELECT COD_PED, COD_PROD, QTD FROM PV_PED_ITEM WHERE "_s, u"COD_PED"_s,
         u" AND COALESCE(CANCELADO, 'N') <> 'S'"_s},
        {u"SELECT COD_PROD, COALESCE(PESO_BRUTO, 0) FROM CE_PRODUTOS WHERE "_s, u"COD_PROD"_s,
         QString()},
    };
    const QVariantList codigos{3, 17, 40, 77, 120, 160, 210, 260, 330, 410, 470, 499};
    for (const Caso &c : casos) {
        QVariantList valores{1};
        valores << codigos;
        const db::RecordedStatement lista{
            c.inicio + u"COD_EMP = ? AND "_s + c.codigo + u" IN ("_s +
                db::placeholderList(codigos.size()) + u")"_s + c.fim,
            valores, 1};
        EXPECT_TRUE(tarvo::testing::ScansOfBigTables(db, {lista}, grandes).empty())
            << lista.sql.toStdString();
        EXPECT_EQ(!tarvo::testing::ScansWhenFresh(db, {lista}, grandes).empty(), pg)
            << lista.sql.toStdString();
        const db::CompanyKeys k = db::companyKeys(db, u"COD_EMP"_s, 1, c.codigo, codigos);
        const db::RecordedStatement chaves{c.inicio + k.condition + c.fim, k.values, 1};
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, {chaves}, grandes));
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, {chaves}, grandes));
    }
}
