/*
 * Checks the label search: its filter rules, the mode read from the company's settings, and the
 * lists of products, storage units (UA) and unit labels (UF). Each database test starts from the
 * same small set of labels in companies 1 and 12, reads the mode with LeModoConsultaEtiquetas and
 * passes it to the searches along with a filter. Much of the expected data rests on the links
 * between units and labels: a unit is found by the status of the labels linked to it. The last
 * test adds 20,000 products and labels and looks at how many statements run and how they read the
 * tables.
 */
#include "barcode/recebimento/consulta_etiquetas.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Company 1: two storage units of product 1306 in lot 140611001 (UA-1 with an invoiced and an
// open unit label, UA-2 with an invoiced one), the invoiced one taken by order 77. Company 12:
// one plain label of its own product 55 in lot 141001001.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                                    commercial::registerCommercialSchema}};
    // Refers to the database inside t, so t has to be declared first: members are initialised in
    // the order they are declared.
    db::Database &db = t.db();

    // Derives some columns from the arguments: the weight is the quantity plus 1, and seq is also
    // the September day of the expiry date, so it must stay between 1 and 30. An address left out
    // is stored as NULL, not as an empty text.
    void etiqueta(int emp, const QString &codigo, const QString &tipo, int item, int seq, int prod, double qtd,
                  const QString &situacao, const QString &endereco = {})
    {
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA, QTD,"
                " QTD_ORIGINAL, PESO, TIPO_ETIQUETA, SITUACAO, DT_FABRIC, DT_VALIDADE, ENDERECO, LOTE_FORN)"
                " VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2014-06-01 00:00:00', ?, ?, 'LF')"_s,
                {emp, lote(emp), item, seq, prod, codigo, qtd, qtd, qtd + 1, tipo, situacao,
                 QDateTime(QDate(2014, 9, seq), QTime()), endereco.isEmpty() ? QVariant() : QVariant(endereco)});
    }
    // Lot codes are unique over the companies.
    static QString lote(int emp) { return emp == 12 ? u"141001001"_s : u"140611001"_s; }
    // Links a unit label to its storage unit, always in company 1. Searches reach a label's unit
    // through this table, since the label row itself does not name it.
    void liga(const QString &ua, const QString &uf)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, ?, ?)"_s, {ua, uf});
    }

    Fixture()
    {
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, CTRL_SLD_ETQCODEBAR) VALUES (1, 'N'), (12, 'N')"_s);
        // In company 1 only branch 2 has the two flags on, while all its labels are in branch 1.
        // The mode therefore has to come from the company's branches together, not from the branch
        // of a label.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, GERA_UA, OBG_VINC_IMP_UA_UF) VALUES"
                " (1, 1, 'N', 'N'), (1, 2, 'S', 'S'), (12, 1, 'N', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, PESO_LIQ) VALUES"
                " (1, 1306, 'QUEIJO MUSSARELA', 'KG', 1.1, 1), (12, 55, 'MANTEIGA', 'CX', 2, 1.8)"_s);
        for (int emp : {1, 12})
            db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
                    " (?, 1, ?, '2014-06-11', 1, 'A')"_s,
                    {emp, lote(emp)});
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, COD_FORN) VALUES"
                " (1, 1, '140611001', 1, 1306, 9), (12, 1, '141001001', 3, 55, 9)"_s);
        // Both units are open ('A') themselves; it is their labels that differ. UA-1 has 20, split
        // into 12 invoiced and 8 open, and UA-2 has 5, all invoiced. The unit labels get no
        // address of their own.
        etiqueta(1, u"UA-1"_s, u"UA"_s, 1, 1, 1306, 20, u"A"_s, u"A-01"_s);
        etiqueta(1, u"UF-1"_s, u"UF"_s, 1, 2, 1306, 12, u"F"_s);
        etiqueta(1, u"UF-2"_s, u"UF"_s, 1, 3, 1306, 8, u"A"_s);
        etiqueta(1, u"UA-2"_s, u"UA"_s, 1, 4, 1306, 5, u"A"_s);
        etiqueta(1, u"UF-3"_s, u"UF"_s, 1, 5, 1306, 5, u"F"_s);
        liga(u"UA-1"_s, u"UF-1"_s);
        liga(u"UA-1"_s, u"UF-2"_s);
        liga(u"UA-2"_s, u"UF-3"_s);
        // Has no label type and no link to a unit. Its item 3 and sequence 1 differ on purpose, so
        // that a swap of the two shows in the results.
        etiqueta(12, u"12141001001003000100005500100001409010"_s, QString(), 3, 1, 55, 10, u"A"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 40, 'MERCADO BOM')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, DT_ENTREGA) VALUES"
                " (1, 77, 40, '2014-06-12 00:00:00', '2014-06-13 00:00:00')"_s);
        // Ties UF-1 to order 77 by the label code. UF-3 is invoiced as well but appears in no
        // order.
        db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD, PESO_CX, COD_ETIQUETA)"
                " VALUES (1, 77, 1, 1, 1306, 12, 'UF-1')"_s);
        db.exec(u"INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO, OCUPADO) VALUES (1, 1, 'A-01', 'S'),"
                " (12, 2, 'Z-99', 'N')"_s);
    }
};

// Sets the statuses and leaves the other criteria at their defaults, so a test adds just the one
// it is about.
FiltroConsultaEtiquetas filtro(QStringList situacoes)
{
    FiltroConsultaEtiquetas f;
    f.situacoes = std::move(situacoes);
    return f;
}

} // namespace

TEST(ConsultaEtiquetas, TheFiltersChecks)
{
    FiltroConsultaEtiquetas f = filtro({});
    EXPECT_EQ(ValidaFiltrosConsulta(f), u"Informe ao menos uma situação de etiqueta!"_s);
    f.situacoes = {u"A"_s};
    EXPECT_TRUE(ValidaFiltrosConsulta(f).isEmpty());
    f.fabricacaoIni = QDate(2014, 6, 2), f.fabricacaoFim = QDate(2014, 6, 1);
    EXPECT_EQ(ValidaFiltrosConsulta(f), u"A data inicial de fabricação não pode ser maior que a data final!"_s);
    // A range that starts and ends on the same day is valid: the manufacturing message gives way
    // to the expiry one, which is caused by the next line.
    f.fabricacaoFim = QDate(2014, 6, 2);
    f.validadeIni = QDate(2014, 9, 2), f.validadeFim = QDate(2014, 9, 1);
    EXPECT_EQ(ValidaFiltrosConsulta(f), u"A data inicial de validade não pode ser maior que a data final!"_s);
}

TEST(ConsultaEtiquetas, OneBranchByStorageUnitPutsTheCompanyInUnitMode)
{
    Fixture f;
    // Branch 1 has the flags off and branch 2 has them on, and one branch is enough for the whole
    // company. Company 12 has no such branch and stays out of unit mode.
    const ModoConsultaEtiquetas m = LeModoConsultaEtiquetas(f.db, 1);
    EXPECT_TRUE(m.porUA);
    EXPECT_TRUE(m.vinculoUF);
    EXPECT_FALSE(m.saldoPorVolume);
    EXPECT_FALSE(LeModoConsultaEtiquetas(f.db, 12).porUA);
    // The address list is the company's own.
    const db::RowSet enderecos = EnderecosConsultaEtiquetas(f.db, 1);
    ASSERT_EQ(enderecos.size(), 1);
    EXPECT_EQ(enderecos.value(0, u"ENDERECO"_s).toString(), u"A-01"_s);
}

TEST(ConsultaEtiquetas, AUnitWhoseLabelsAreInvoicedIsListedUnderInvoiced)
{
    Fixture f;
    const ModoConsultaEtiquetas m = LeModoConsultaEtiquetas(f.db, 1);
    const db::RowSet produtos = PesquisaProdutosEtiquetas(f.db, 1, m, filtro({u"F"_s}));
    ASSERT_EQ(produtos.size(), 1);
    // Sums the invoiced unit labels, UF-1 and UF-3: 12 + 5 = 17. Adding the units' own 20 and 5
    // would count the same goods twice. The standard gross weight comes from the product's 1.1 per
    // unit, not from the weights on the labels.
    EXPECT_DOUBLE_EQ(produtos.value(0, u"QTD"_s).toDouble(), 17);
    EXPECT_DOUBLE_EQ(produtos.value(0, u"PESO_BRUTO_PADRAO"_s).toDouble(), 17 * 1.1);
    EXPECT_EQ(produtos.value(0, u"QTD_UAS"_s).toInt(), 2);
    const db::RowSet uas = PesquisaEtiquetasUA(f.db, 1, m, filtro({u"F"_s}));
    ASSERT_EQ(uas.size(), 2); // both open units hold an invoiced label
    EXPECT_EQ(uas.value(0, u"COD_ETIQUETA"_s).toString(), u"UA-1"_s);
    // The count follows the labels and not the units' own status: both units are open, but UF-2 in
    // UA-1 is the only open label, so UA-2 drops out.
    EXPECT_EQ(PesquisaProdutosEtiquetas(f.db, 1, m, filtro({u"A"_s})).value(0, u"QTD_UAS"_s).toInt(), 1);
    // At an address: the units there and their labels.
    FiltroConsultaEtiquetas noEndereco = filtro({u"A"_s, u"F"_s});
    noEndereco.endereco = u"A-01"_s;
    EXPECT_EQ(PesquisaEtiquetasUA(f.db, 1, m, noEndereco).size(), 1);
    // UF-1 and UF-2 have no address themselves; they are found because their unit UA-1 is at A-01.
    const db::RowSet ufs = PesquisaEtiquetasUF(f.db, 1, m, noEndereco);
    ASSERT_EQ(ufs.size(), 2);
    EXPECT_EQ(ufs.value(0, u"COD_ETIQUETA_UA"_s).toString(), u"UA-1"_s);
    EXPECT_EQ(PesquisaProdutosEtiquetas(f.db, 1, m, noEndereco).value(0, u"QTD_UAS"_s).toInt(), 1);
}

TEST(ConsultaEtiquetas, TheOrderColumnsFillOnlyWhenInvoicedIsTicked)
{
    Fixture f;
    const ModoConsultaEtiquetas m = LeModoConsultaEtiquetas(f.db, 1);
    db::RowSet ufs = PesquisaEtiquetasUF(f.db, 1, m, filtro({u"A"_s, u"F"_s}));
    ASSERT_EQ(ufs.size(), 3);
    EXPECT_EQ(ufs.value(0, u"COD_ETIQUETA"_s).toString(), u"UF-1"_s);
    EXPECT_EQ(ufs.value(0, u"SITUACAO"_s).toString(), u"FATURADA"_s);
    EXPECT_EQ(ufs.value(0, u"COD_PED"_s).toString(), u"77"_s);
    // The order's own date, 12 June, written day first. The delivery date is a day later, so
    // mixing up the two would show.
    EXPECT_EQ(ufs.value(0, u"DATA"_s).toString(), u"12/06/2014"_s);
    EXPECT_EQ(ufs.value(0, u"CLIENTE"_s).toString(), u"40 - MERCADO BOM"_s);
    EXPECT_TRUE(ufs.value(1, u"COD_PED"_s).toString().isEmpty()); // an open label
    // Without the invoiced status only UF-2 is left. The customer column is still part of the
    // result, but empty.
    ufs = PesquisaEtiquetasUF(f.db, 1, m, filtro({u"A"_s}));
    ASSERT_EQ(ufs.size(), 1);
    EXPECT_TRUE(ufs.value(0, u"CLIENTE"_s).toString().isEmpty());
    const db::RowSet pedidos = PedidosDaEtiqueta(f.db, 1, u"UF-1"_s);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_DOUBLE_EQ(pedidos.value(0, u"QTD"_s).toDouble(), 12);
}

TEST(ConsultaEtiquetas, ALabelOfCompanyTwelveWithItsOwnProductAndNumbers)
{
    Fixture f;
    // This company is not in unit mode, so its label is listed though it has neither a type nor a
    // unit.
    const ModoConsultaEtiquetas m = LeModoConsultaEtiquetas(f.db, 12);
    const db::RowSet produtos = PesquisaProdutosEtiquetas(f.db, 12, m, filtro({u"A"_s}));
    ASSERT_EQ(produtos.size(), 1);
    EXPECT_EQ(produtos.value(0, u"DESCRICAO"_s).toString(), u"MANTEIGA"_s);
    const db::RowSet ufs = PesquisaEtiquetasUF(f.db, 12, m, filtro({u"A"_s}));
    ASSERT_EQ(ufs.size(), 1);
    EXPECT_EQ(ufs.value(0, u"COD_PROD"_s).toInt(), 55);
    // The names run crosswise to the table: SEQ_ETIQUETA shows the record's ITEM, 3, and
    // ITEM_ETIQUETA its SEQ, 1.
    EXPECT_EQ(ufs.value(0, u"SEQ_ETIQUETA"_s).toInt(), 3); // the record's item, not the code's characters
    EXPECT_EQ(ufs.value(0, u"ITEM_ETIQUETA"_s).toInt(), 1);
    // Product 55 belongs to company 12, so asking for it in company 1 must return nothing.
    EXPECT_TRUE(PesquisaEtiquetasUF(f.db, 1, LeModoConsultaEtiquetas(f.db, 1), [] {
                    FiltroConsultaEtiquetas x = filtro({u"A"_s});
                    x.codProd = 55;
                    return x;
                }()).isEmpty());
}

TEST(ConsultaEtiquetas, TheUnitCountIsOneStatementAndAProductReadsByItsKey)
{
    Fixture f;
    // Adds 20,000 products, numbered 2000 to 21999, and then one label for each, so that reading a
    // table whole stands out from reading by key.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) WITH RECURSIVE N(I) AS"
              " (SELECT 2000 UNION ALL SELECT I + 1 FROM N WHERE I < 21999) SELECT 1, I, 'PRODUTO', 'UN' FROM N"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA,"
              " TIPO_ETIQUETA, SITUACAO) WITH RECURSIVE N(I) AS (SELECT 2000 UNION ALL SELECT I + 1 FROM N"
              " WHERE I < 21999) SELECT 1, 1, '140611002', 1, I, I, 'X' || I, 'UF', 'A' FROM N"_s);
    const ModoConsultaEtiquetas m = LeModoConsultaEtiquetas(f.db, 1);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    FiltroConsultaEtiquetas x = filtro({u"A"_s, u"F"_s});
    // The added labels have no lot record and no unit, and none of them reaches the result: 1306
    // is still the one product listed.
    EXPECT_EQ(PesquisaProdutosEtiquetas(f.db, 1, m, x).size(), 1);
    x.codProd = 1306;
    EXPECT_EQ(PesquisaProdutosEtiquetas(f.db, 1, m, x).value(0, u"QTD_UAS"_s).toInt(), 2);
    EXPECT_EQ(PesquisaEtiquetasUA(f.db, 1, m, x).size(), 2);
    EXPECT_EQ(PesquisaEtiquetasUF(f.db, 1, m, x).size(), 3);
    f.db.setStatementRecorder(nullptr);
    // A statement repeated for each product or unit would show up here; the unit counts have to
    // come from one query for the whole list.
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 3).empty());
    // Statements are kept in the order they ran. The first two are left out because the search
    // without a product has no product key to read by; the later ones all filter on 1306.
    std::vector<db::RecordedStatement> porProduto(gravador.statements().begin() + 2, gravador.statements().end());
    // Adds the label table to the usual list of large tables, since this test has filled it.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             f.db, porProduto,
             tarvo::testing::LargeTables() + QStringList{u"LG_CODEBAR_ETIQUETA"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString() << ")";
}
