/*
 * Runs the product save, its validation, the product copy and the deletion against a test database
 * built from the real schemas, and compares stored rows, dataset states and messages with exact
 * expectations. A shared fixture seeds the parameters and holds the datasets that a product window
 * would edit. Tests type into those datasets, hand them to the save together with a context, and
 * then read the tables back by SQL. The failing cases check both sides: nothing is left in the
 * tables, and what was typed is still pending, so a second save can succeed.
 */
#include "catalogue/product_save.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/product_barcodes.h"
#include "catalogue/product_copy.h"
#include "catalogue/product_deletion.h"
#include "catalogue/product_fiscal_lines.h"
#include "catalogue/product_nutrition.h"
#include "catalogue/tax_reference_tables.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/product_register.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The tables a product's save writes, each counted for the product.
const char *const kProductTables[] = {
    "CE_PRODUTOS",         "CE_PRODUTOS_TRIB", "CE_PRODUTOS_FILIAL", "CE_PRODUTOS_COD_BARRAS",
    "CE_PRODUTOS_IMAGENS", "CE_PRODUTOS_NUTR", "VD_LISTAPRECO_ITEM", "CE_MOVIMENTO_ESTOQUE"};

// Company 1 with branches 1, 2 and 3; fiscal data of a detailed product (text 1 "00", CFOP
// 5102, NCM 22021000); price lists L1 (from the sale value, +5 %, 10 % discount), L2 (from the
// cost, +5 %, no discount) and L3 (no automatic insertion); unit UN without container.
// Product 500 "FEIJAO" exists with EAN 7891000100103.
struct Fixture {
    // The areas whose tables the save reads, with their real schemas.
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    stock::registerStockSchema, registerCatalogueSchema,
                    pricing::registerPricingSchema, payables::registerPayablesSchema,
                    inventory::registerInventorySchema}};
    // Members are built in declaration order, so this reference must stay after t and before the
    // datasets, which all take db in their constructors. Likewise codigos must follow
    // linhasCodigos, because it is constructed on that dataset.
    db::Database &db = t.db();
    ScriptedMessages boxes;

    db::Dataset produto{db};
    db::Dataset linhas{db};
    db::Dataset filiais{db};
    db::Dataset linhasCodigos{db};
    CodigosBarrasProduto codigos{db, linhasCodigos};
    db::Dataset imagem{db};
    db::Dataset nutricao{db};
    ContextoGravacaoProduto ctx;
    QList<RecusaProduto> recusas;

    Fixture()
    {
        seedTabelasTributarias(db);
        // Company 1 has three branches, while typeNewProduct() types rows for just two of them.
        // The difference lets a test tell what is written per existing branch from what is written
        // per typed row.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, CRT, UF) VALUES (1, 1, 1, 'SP'),"
                " (1, 2, 1, 'SP'), (1, 3, 1, 'SP'), (2, 1, 1, 'SP')"_s);
        // With HAB_CUSTOPORFILIAL at 'N' the product's own prices count. The tests on prices per
        // branch switch it to 'S' themselves, before they type or save anything.
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_DIG_DESCR_PRODUTO, HAB_DIG_COD_PROD,"
                " HAB_CUSTOPORFILIAL, HAB_ESTOQPORFILIAL, HAB_CAD_DUP_EAN)"
                " VALUES ('S', 'S', 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, VALIDA_CONS_FISCAL,"
                " CONSIDERA_CODPROD_ALFANUMERICO) VALUES (1, 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_PESQ_PROD) VALUES (0)"_s);
        db.exec(
            u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA) VALUES (1, 'SP', '1', '22021000', 0, '0')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, FORA_ESTADO) VALUES"
                " (1, 1, '5102', 'S', 'N'), (1, 2, '5405', 'S', 'N')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL) VALUES"
                " (1, 1, '5102'), (1, 2, '5405')"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS)"
                " VALUES (1, 1, 'TRIBUTADO', '00')"_s);
        // GF exists for the one validation case in which the unit demands a container. Products
        // that are meant to save use UN.
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, EXIGE_VASILHAME) VALUES"
                " (1, 'UN', 'N'), (1, 'GF', 'S')"_s);
        // TIPO_ALTERACAO chooses the base of the list price: 0 takes the sale value, 1 takes the
        // cost. COD_FIL_PDR names the branch whose values are used when costs are kept per branch.
        // L1 points at branch 1 and L2 at branch 2, so a change in branch 2 alone shows up in L2.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, HAB_INC_AUTPROD,"
                " TIPO_ALTERACAO, PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, PERCCOMISSAO,"
                " COD_FIL_PDR) VALUES (1, 'L1', 'S', 0, 5, 10, 2, 1),"
                " (1, 'L2', 'S', 1, 5, NULL, NULL, 2), (1, 'L3', 'N', 0, 5, 0, 0, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR, CODBARRAS)"
                " VALUES (1, 500, 'FEIJAO', '7891000100103', '500')"_s);

        // Unlike filiais and imagem below, produto is not switched to cached updates here. The
        // fiscal lines and the nutrition rows are set up by their own catalogue routines, so the
        // tests use the same preparation as the code that calls those.
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s);
        produto.setUpdateTable(u"CE_PRODUTOS"_s);
        preparaLinhasFiscais(linhas, nullptr, {[] { return 1; }, [] { return 0; }});
        filiais.setSql(u"SELECT * FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND COD_PROD = ?"
                       " ORDER BY COD_FIL"_s);
        filiais.setUpdateTable(u"CE_PRODUTOS_FILIAL"_s);
        filiais.SetCachedUpdates(true);
        imagem.setSql(u"SELECT * FROM CE_PRODUTOS_IMAGENS WHERE COD_EMP = ? AND COD_PROD = ?"_s);
        imagem.setUpdateTable(u"CE_PRODUTOS_IMAGENS"_s);
        imagem.SetCachedUpdates(true);
        preparaTabelaNutricional(db, nutricao);

        ctx.empresa = 1;
        ctx.apelido = u"ANA"_s;
        // The callback keeps a pointer to this fixture, so a Fixture must not be copied or moved
        // once it is built. Each test therefore holds it as a plain local.
        ctx.aoRecusar = [this](const RecusaProduto &r) { recusas << r; };
    }

    // The result refers to the fixture's own datasets. A test can build it once, change the
    // datasets afterwards and save again with the same object, as the retry after a failed save
    // does.
    DadosProduto dados()
    {
        return {produto, linhas, &filiais, &codigos, &linhasCodigos, &imagem, &nutricao};
    }

    // QVariantMap iterates in key order, not in the order written at the call. Values typed
    // through here must not depend on one field being set before another.
    void set(db::Dataset &d, const QVariantMap &values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            d.FieldByName(it.key()).SetValue(it.value());
    }

    // Opens every dataset on product `code` (0: none yet).
    void open(int code)
    {
        // These three queries share the same two parameters, company 1 and the product code. The
        // fiscal lines, bar codes and nutrition rows are opened by their own routines further
        // down. Code 0 matches no product, so the datasets come up empty and ready for an insert.
        for (db::Dataset *d : {&produto, &filiais, &imagem}) {
            d->Close();
            d->setParams({1, code});
            d->Open();
        }
        abreLinhasFiscais(linhas, 1, code);
        // A failed ASSERT_ returns from this method only. The test is marked as failed, but its
        // body goes on, and the nutrition dataset is not opened.
        ASSERT_TRUE(codigos.CarregaCodigosBarras(1, code));
        abreTabelaNutricional(nutricao, code);
    }

    // A new product of the detailed model with two fiscal lines, rows for branches 1 and 2, an
    // auxiliary code, a picture and a nutrition row, typed but not saved.
    void typeNewProduct()
    {
        open(0);
        // The record stays in insert without a Post: the code is not known yet, and posting is
        // left to the save. LUCRO agrees with the prices, since 7.00 plus 42.86 % gives 10.00.
        produto.Append();
        set(produto, {{u"DESCRICAO"_s, u"ARROZ 5KG"_s},
                      {u"UNID"_s, u"UN"_s},
                      {u"GRUPO"_s, 1},
                      {u"FABRICANTE"_s, 1},
                      {u"CLASSE"_s, 1},
                      {u"MARCA"_s, 1},
                      {u"VR_COMPRA"_s, 7.0},
                      {u"LUCRO"_s, 42.86},
                      {u"VR_VENDA"_s, 10.0},
                      {u"COMISSAO"_s, 0},
                      {u"PESO_LIQ"_s, 5},
                      {u"PESO_BRUTO"_s, 5.1},
                      {u"INC_ICM"_s, u"S"_s},
                      {u"OBS"_s, u"  ARROZ TIPO 1 LONGO FINO  "_s},
                      {u"ORIG_MERC"_s, u"0"_s},
                      {u"TIPO_INF_FISC"_s, u"1"_s},
                      {u"NBM"_s, u"22021000"_s},
                      {u"CEST"_s, u"0300100"_s},
                      {u"TIPO_ITEM"_s, u"00"_s},
                      {u"COD_FISCAL"_s, 1},
                      {u"CST_PIS"_s, u"01"_s},
                      {u"ALIQ_PIS"_s, 1.65},
                      {u"CST_COFINS"_s, u"01"_s},
                      {u"ALIQ_COFINS"_s, 7.6},
                      {u"CST_IPI"_s, u"XX"_s}});
        // Both CFOPs are among those seeded in TCFO and NF_TRAT_FISC. Each line is posted into the
        // dataset and reaches CE_PRODUTOS_TRIB when the save applies the pending changes.
        for (const char *cfop : {"5102", "5405"}) {
            linhas.Append();
            set(linhas, {{u"CFOP"_s, QString::fromLatin1(cfop)},
                         {u"UF"_s, u"SP"_s},
                         {u"ALIQ_ICMS"_s, 18},
                         {u"RED_BC_ICMS"_s, 0},
                         {u"COD_FISCAL"_s, 1},
                         {u"MOD_BC_ICMS"_s, u"3"_s},
                         {u"MOD_BC_ICMS_ST"_s, u"4"_s},
                         {u"CST_PIS"_s, u"01"_s},
                         {u"ALIQ_PIS"_s, 1.65},
                         {u"CST_COFINS"_s, u"01"_s},
                         {u"ALIQ_COFINS"_s, 7.6},
                         {u"FATOR_QTD_TRIB"_s, 1},
                         {u"UNID_TRIB"_s, u"UN"_s}});
            linhas.Post();
        }
        for (int branch : {1, 2}) {
            filiais.Append();
            set(filiais, {{u"COD_FIL"_s, branch},
                          {u"VR_COMPRA"_s, 7.0},
                          {u"LUCRO"_s, 42.86},
                          {u"VR_VENDA"_s, 10.0},
                          {u"SITUACAO"_s, u"S"_s}});
            filiais.Post();
        }
        // The auxiliary code is posted through codigos instead of linhasCodigos.Post(), so the row
        // goes through the bar code object's own handling before it is counted as pending.
        linhasCodigos.Append();
        set(linhasCodigos,
            {{u"COD_BARRAS"_s, u"17891000000014"_s}, {u"FATOR"_s, 12}, {u"UNID"_s, u"CX"_s}});
        ASSERT_TRUE(codigos.PostaPendente());
        nutricao.Append();
        set(nutricao, {{u"DESCRICAO"_s, u"Calorias"_s}, {u"VALOR"_s, u"350 kcal"_s}});
        // No product code exists at this point, so the row is numbered under product 0. The save
        // has to move it to the real code; the first test reads it back as product 501 with
        // ID_NUTR 1.
        incluiLinhaNutricional(nutricao, 1, 0);
        imagem.Append();
        // The length is given explicitly: the byte 0x89 plus the 11 characters of "PNG-picture"
        // make 12. The row is left unposted, so a save must post it, and a failed save must bring
        // it back to insert.
        imagem.FieldByName(u"IMAGEM"_s).SetValue(QByteArray("\x89PNG-picture", 12));
    }

    // A table name cannot be bound as a parameter, so it is put into the text, while the code is
    // bound. It works for a table that has both COD_EMP and COD_PROD, and it counts company 1
    // alone.
    int count(const char *table, int code)
    {
        return db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COD_EMP = 1 AND COD_PROD = ?")
                        .arg(QLatin1String(table)),
                    {code})
            .toInt();
    }

    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        return db.scalar(sql, values);
    }

    // Takes what is typed now, so that each case of a table starts from it.
    void keep()
    {
        // The images are shared and constant, so one keep() serves any number of resets. Calling
        // it again replaces the earlier set.
        kept.clear();
        for (db::Dataset *d : {&produto, &linhas, &filiais, &linhasCodigos, &imagem, &nutricao})
            kept.append({d, d->TakeImage()});
    }
    // Back to what keep() took: the datasets as typed, no product written, no message.
    void reset()
    {
        // Without an earlier keep() this loop restores nothing. Parameters and ctx are not
        // restored either, so a test that changes them between cases must set them again or build
        // a new Fixture.
        for (auto &[d, image] : kept)
            d->RestoreImage(*image);
        // Product 500 survives, so the largest code is 500 again and a case that saves starts from
        // the same numbering as the first. Rows of other products go for every company.
        for (const char *table : kProductTables)
            db.exec(
                QStringLiteral("DELETE FROM %1 WHERE COD_PROD <> 500").arg(QLatin1String(table)));
        // CE_ESTOQUEFILIAL is not in kProductTables, so it is emptied separately.
        db.exec(u"DELETE FROM CE_ESTOQUEFILIAL"_s);
        boxes.clear();
        recusas.clear();
    }
    QList<QPair<db::Dataset *, std::shared_ptr<const db::Dataset::Image>>> kept;

    QStringList errors() const
    {
        // Only messages with the error icon are returned, in the order shown. Tests on failures
        // count them to prove that one failure is told once.
        QStringList r;
        for (const auto &m : boxes.shown())
            if (m.icon == MessageIcon::Error)
                r << m.text;
        return r;
    }
};

TEST(ProductSave, NewProductWritesEveryTableInOneTransaction)
{
    Fixture f;
    f.typeNewProduct();
    DadosProduto d = f.dados();
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(code, 501); // the next code after the table's largest

    // A successful save takes the record out of insert. Compare the failing tests, where the state
    // must still be Insert or Edit.
    EXPECT_EQ(f.produto.State(), db::DatasetState::Browse);
    EXPECT_EQ(f.value(u"SELECT CODBARRAS FROM CE_PRODUTOS WHERE COD_PROD = 501"_s).toString(),
              u"501"_s);
    // No bar code was typed, so the save fills PROCODBAR with the product's own code, as it does
    // for CODBARRAS.
    EXPECT_EQ(f.value(u"SELECT PROCODBAR FROM CE_PRODUTOS WHERE COD_PROD = 501"_s).toString(),
              u"501"_s);
    EXPECT_EQ(
        f.value(u"SELECT USUARIO_CADASTRO FROM CE_PRODUTOS WHERE COD_PROD = 501"_s).toString(),
        u"ANA"_s);
    EXPECT_EQ(f.count("CE_PRODUTOS_TRIB", 501), 2);
    EXPECT_EQ(f.count("CE_PRODUTOS_FILIAL", 501), 2);
    EXPECT_EQ(f.count("CE_PRODUTOS_COD_BARRAS", 501), 1);
    EXPECT_EQ(f.value(u"SELECT IMAGEM FROM CE_PRODUTOS_IMAGENS WHERE COD_PROD = 501 AND"
                      " COD_IMAGEM = 1"_s)
                  .toByteArray(),
              QByteArray("\x89PNG-picture", 12));
    EXPECT_EQ(f.value(u"SELECT VALOR FROM CE_PRODUTOS_NUTR WHERE COD_PROD = 501 AND ID_NUTR = 1"_s)
                  .toString(),
              u"350 kcal"_s);

    // One zero-quantity initial movement in each of the company's three branches.
    QSqlQuery m = f.db.exec(u"SELECT COD_FIL, QTD_MOVTO, TIPO_MOVTO, HISTORICO FROM"
                            " CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = 1 AND COD_PROD = 501"
                            " ORDER BY COD_FIL"_s);
    // Branch 3 has no typed row in filiais and still gets its movement, so the movements follow
    // the company's branches and not the grid.
    QList<int> branches;
    while (m.next()) {
        branches << m.value(0).toInt();
        EXPECT_EQ(m.value(1).toDouble(), 0);
        EXPECT_EQ(m.value(2).toString(), u"E"_s);
        EXPECT_EQ(m.value(3).toString(), historicoInicioEstoque());
    }
    EXPECT_EQ(branches, (QList<int>{1, 2, 3}));

    // Lists with automatic insertion only: L1 from the sale value, L2 from the cost.
    QSqlQuery l = f.db.exec(u"SELECT COD_LSTPRC, VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, VLR_MIN,"
                            " OBS, ATIVO, DESTAQUE, PER_COMISSAO FROM VD_LISTAPRECO_ITEM"
                            " WHERE COD_PROD = 501 ORDER BY COD_LSTPRC"_s);
    // L1 starts from the sale value: 10.00 plus 5 % is 10.50, and 10.50 less the 10 % maximum
    // discount is 9.45 as the minimum. VR_CUSTO_ATUAL holds the base that was used, here 10.00,
    // and not the purchase cost of 7.00.
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), u"L1"_s);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 10.50);
    EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 10.00);
    EXPECT_DOUBLE_EQ(l.value(3).toDouble(), 5);
    EXPECT_DOUBLE_EQ(l.value(4).toDouble(), 9.45);
    // The text is trimmed first and then cut to 15 characters. Cutting first would spend two of
    // them on the leading blanks and leave "ARROZ TIPO 1".
    EXPECT_EQ(l.value(5).toString(), u"ARROZ TIPO 1 LO"_s);
    EXPECT_EQ(l.value(6).toString(), u"S"_s);
    EXPECT_EQ(l.value(7).toString(), u"N"_s);
    // The commission comes from the list's PERCCOMISSAO of 2; the product itself was typed with 0.
    EXPECT_DOUBLE_EQ(l.value(8).toDouble(), 2);
    // L2 starts from the cost: 7.00 plus 5 % is 7.35.
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toString(), u"L2"_s);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 7.35);
    EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 7.00);
    EXPECT_DOUBLE_EQ(l.value(4).toDouble(), 0); // no maximum discount: no minimum price
    EXPECT_FALSE(l.next());
}

// A new product saved into a catalogue of thousands (and another company's rows in every big
// table) takes its code and writes its rows without reading the catalogue or the stock whole.
TEST(ProductSave, ANewProductInALargeCatalogueReadsNoBigTableWhole)
{
    Fixture f;
    // The recursive query yields 1 to 3000, which gives company 1 the products 1001 to 4000 in a
    // single statement.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
              " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) SELECT 1, 1000 + X,"
              " 'PRODUTO', 'UN' FROM N"_s);
    tarvo::testing::FillAnotherCompany(f.db);
    f.typeNewProduct();
    DadosProduto d = f.dados();
    // The recorder is attached after the typing and detached before the plans are examined, so the
    // list holds the save's statements without those of the setup or of the plan checks.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(code, tarvo::testing::kAnotherCompanysFirstKey + 2000);
    // The same statements are judged by both plan helpers. ADD_FAILURE does not stop the loop, so
    // one run reports every table that is read whole, with its plan line and SQL.
    for (const auto &scans : {tarvo::testing::ScansOfBigTables(f.db, gravador.statements()),
                              tarvo::testing::ScansWhenFresh(f.db, gravador.statements())})
        for (const tarvo::testing::PlanScan &scan : scans)
            ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                          << scan.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(scan.sql).toStdString();
}

TEST(ProductSave, BothProductWindowsSavingAtOnceGetTwoCodes)
{
    // The stock register's window saves on another workstation and is still inside its
    // transaction when this window saves: the second save waits for the code the first took.
    Fixture f;
    f.typeNewProduct();
    // The promise makes the order certain: this thread starts its save after the other has
    // received its code but while that transaction is still open. Without the signal either save
    // could come first, and the codes 501 and 502 could swap.
    std::promise<void> reserved;
    std::future<void> reservedSignal = reserved.get_future();
    int otherCode = 0;
    std::exception_ptr otherFailure;
    std::thread other([&] {
        try {
            // The other window needs a connection of its own. On a shared one both saves would
            // belong to the same transaction and there would be nothing to wait for.
            auto db = f.t.openAnother(u"stock product window"_s);
            stock::GravacaoProduto g;
            g.novo = true;
            g.produto = {{u"COD_EMP"_s, 1},
                         {u"DESCRICAO"_s, u"MILHO 1KG"_s},
                         {u"VR_VENDA"_s, 4.0},
                         {u"INC_ICM"_s, u"S"_s}};
            db::Transaction tx(*db);
            const stock::ResultadoGravacao r =
                stock::GravarProduto(*db, stock::ParametrosCadastroProduto{}, g);
            otherCode = r.codigo;
            reserved.set_value();
            // The pause keeps the transaction open long enough for the second save to run into it.
            // A save that read the largest code without waiting would still see 500 and choose 501
            // as well.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        } catch (...) {
            // An exception that leaves a thread's function ends the whole process, so it is stored
            // for the test's thread. The promise is fulfilled here too, or the main thread would
            // wait forever when the save fails before giving a code.
            otherFailure = std::current_exception();
            reserved.set_value();
        }
    });
    reservedSignal.wait();
    DadosProduto d = f.dados();
    int code = 0;
    const ResultadoGravacao result = GravaProduto(f.db, d, f.ctx, &code);
    // The join comes before any ASSERT_, because returning from the test with a thread still
    // joinable would terminate the program. It also makes otherCode and otherFailure readable
    // here, since the other thread has finished writing them.
    other.join();
    // The other thread's error is raised before the comparisons, so the real cause is reported and
    // not just a wrong code.
    if (otherFailure)
        std::rethrow_exception(otherFailure);
    ASSERT_EQ(result, ResultadoGravacao::Gravado) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(otherCode, 501);
    EXPECT_EQ(code, 502);
    EXPECT_EQ(f.value(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 501"_s)
                  .toString(),
              u"MILHO 1KG"_s);
    EXPECT_EQ(f.value(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 502"_s)
                  .toString(),
              u"ARROZ 5KG"_s);
}

TEST(ProductSave, FailedBranchWriteLeavesNothingAndKeepsWhatWasTyped)
{
    Fixture f;
    f.typeNewProduct();
    // A second row for branch 2 collides with the first at the database.
    f.filiais.Append();
    // The cached dataset accepts the second row for branch 2 without complaint. The collision
    // appears when the save applies the cache, after the product itself has been written.
    f.set(f.filiais, {{u"COD_FIL"_s, 2}, {u"VR_VENDA"_s, 11.0}});
    f.filiais.Post();
    DadosProduto d = f.dados();
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx), ResultadoGravacao::Falhou);

    ASSERT_EQ(f.errors().size(), 1);
    // The prefix alone is compared, since the rest is the database's own text. The (I) marks a
    // failed insert; the alteration test expects (E).
    EXPECT_TRUE(
        f.errors().first().startsWith(u"Erro ao salvar dados por filial(I)! Msg.Original: "_s))
        << f.errors().first().toStdString();
    for (const char *table : kProductTables)
        EXPECT_EQ(f.count(table, 501), 0) << table;
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM"_s).toInt(), 0);

    // The record is back in insert with the user's values, every cache still pending.
    EXPECT_EQ(f.produto.State(), db::DatasetState::Insert);
    EXPECT_EQ(f.produto.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    // A save fills an empty PROCODBAR with the new code, so the null shows that this value was
    // taken back too. Left in place, it would look on the next attempt like a bar code the user
    // had typed.
    EXPECT_TRUE(f.produto.FieldByName(u"PROCODBAR"_s).IsNull());
    EXPECT_EQ(f.linhas.RecordCount(), 2);
    // The counts matter more than the rows. Had the caches been marked as applied although the
    // transaction rolled back, the retry would write a product without its lines, branches or
    // codes.
    EXPECT_EQ(f.linhas.ChangeCount(), 2);
    EXPECT_EQ(f.filiais.RecordCount(), 3);
    EXPECT_EQ(f.filiais.ChangeCount(), 3);
    EXPECT_EQ(f.linhasCodigos.ChangeCount(), 1);
    EXPECT_EQ(f.nutricao.ChangeCount(), 1);
    EXPECT_EQ(f.imagem.State(), db::DatasetState::Insert);

    // Once the duplicate row is removed, "Salvar" acts again and writes everything.
    f.filiais.Last();
    // The duplicate was appended last, so Last() lands on it. The two valid branch rows remain
    // pending.
    f.filiais.Delete();
    f.boxes.clear();
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();
    for (const char *table : kProductTables)
        EXPECT_GT(f.count(table, code), 0) << table;
    EXPECT_EQ(f.count("CE_PRODUTOS_FILIAL", code), 2);
    // Three movements and not six: the failed attempt left none behind.
    EXPECT_EQ(f.count("CE_MOVIMENTO_ESTOQUE", code), 3);
}

TEST(ProductSave, AFailureAfterTheStockMovementsUndoesThemToo)
{
    Fixture f;
    f.typeNewProduct();
    // ID_NUTR is read-only for normal typing. The lock is lifted so that the test can give a
    // second row the number 1, which the first row already has under the same product.
    f.nutricao.FieldByName(u"ID_NUTR"_s).SetReadOnly(false);
    f.nutricao.Append(); // a second row numbered 1 collides at the database
    f.set(f.nutricao, {{u"COD_EMP"_s, 1}, {u"COD_PROD"_s, 0}, {u"ID_NUTR"_s, 1}});
    f.nutricao.Post();
    DadosProduto d = f.dados();
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx), ResultadoGravacao::Falhou);
    ASSERT_EQ(f.errors().size(), 1);
    EXPECT_TRUE(f.errors().first().startsWith(
        u"Problemas ao inserir os dados da tabela nutricional. Erro Original: "_s));
    // The nutrition rows are written late in the save, so by now the product, its branches and the
    // stock movements had been written inside the transaction. Finding zero rows shows that they
    // share one rollback.
    for (const char *table : kProductTables)
        EXPECT_EQ(f.count(table, 501), 0) << table;
    // The branch stock table is checked on its own because kProductTables does not contain it. The
    // fixture puts no rows there, so the whole table must be empty.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM CE_ESTOQUEFILIAL"_s).toInt(), 0);
    EXPECT_EQ(f.nutricao.ChangeCount(), 2);
    EXPECT_EQ(f.imagem.State(), db::DatasetState::Insert);
}

TEST(ProductSave, FailedAlterationKeepsTheRecordInEdit)
{
    Fixture f;
    f.typeNewProduct();
    DadosProduto d = f.dados();
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado);
    // Reopening on the saved code loads the stored rows into every dataset, so the changes below
    // are edits of existing data and not leftovers of the insert.
    f.open(code);
    f.produto.Edit();
    f.set(f.produto, {{u"DESCRICAO"_s, u"ARROZ 1KG"_s}});
    f.linhas.First();
    f.linhas.Delete();
    f.filiais.Append();
    f.set(f.filiais, {{u"COD_FIL"_s, 1}}); // branch 1 already has its row
    f.filiais.Post();
    // For an alteration the typed code must be the record's own; the default in ctx belongs to a
    // new product.
    f.ctx.codigoDigitado = QString::number(code);
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx), ResultadoGravacao::Falhou);
    ASSERT_EQ(f.errors().size(), 1);
    EXPECT_TRUE(
        f.errors().first().startsWith(u"Erro ao salvar dados por filial(E)! Msg.Original: "_s));

    EXPECT_EQ(f.value(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_PROD = ?"_s, {code}).toString(),
              u"ARROZ 5KG"_s);
    // The stored table still has both fiscal lines while the dataset shows one. The user's
    // deletion is neither lost nor half applied, and the next save can carry it out.
    EXPECT_EQ(f.count("CE_PRODUTOS_TRIB", code), 2);
    EXPECT_EQ(f.produto.State(), db::DatasetState::Edit);
    EXPECT_EQ(f.produto.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 1KG"_s);
    EXPECT_EQ(f.linhas.RecordCount(), 1);
    EXPECT_EQ(f.linhas.ChangeCount(), 1); // the deletion is still pending
    EXPECT_EQ(f.filiais.ChangeCount(), 1);
}

// A code refused inside the save's transaction (a typed code that is not a number, an
// alphanumeric code already taken) is told once the transaction has rolled back: nothing is
// written, the record stays as typed and the code's edit is pointed at.
TEST(ProductSave, ACodeRefusedInTheTransactionIsToldAfterTheRollback)
{
    // preparo is an optional statement run before the typing, and a null pointer means none. An
    // empty digitado stands for a code edit left blank, which lets the second case get as far as
    // the alphanumeric check.
    struct Caso {
        const char *nome;
        const char *preparo;
        const char *digitado;
        const char *alfanumerico;
        QString mensagem;
    };
    const Caso casos[] = {
        {"typed code not a number", nullptr, "12A", "", u"Código do produto deve ser numérico !"_s},
        {"alphanumeric code taken",
         "UPDATE NF_PARAMETROS SET CONSIDERA_CODPROD_ALFANUMERICO = 'S'", "", "FEI-1",
         u"Código do produto alfanumérico já informado no cadastro de produto:500"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets a new fixture, because preparo changes a parameter that reset() would not
        // put back.
        Fixture f;
        f.db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = 'FEI-1' WHERE COD_PROD = 500"_s);
        if (c.preparo)
            f.db.exec(QString::fromLatin1(c.preparo));
        f.typeNewProduct();
        f.set(f.produto, {{u"COD_PROD_STRING"_s, QString::fromLatin1(c.alfanumerico)}});
        f.ctx.codigoDigitado = QString::fromLatin1(c.digitado);
        DadosProduto d = f.dados();
        // The result is Falhou, not the Recusado that the bar code checks give before the
        // transaction starts. Callers can see a refusal with either result, and the field to point
        // at arrives through aoRecusar.
        EXPECT_EQ(GravaProduto(f.db, d, f.ctx), ResultadoGravacao::Falhou);
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
        ASSERT_EQ(f.recusas.size(), 1);
        EXPECT_EQ(f.recusas.last().campo, CampoProduto::CodigoProduto);
        // Only the seeded product 500 may remain.
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 1);
        EXPECT_EQ(f.produto.State(), db::DatasetState::Insert);
        EXPECT_EQ(f.produto.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    }
}

TEST(ProductSave, BarCodeChecksBeforeTheTransaction)
{
    struct Case {
        const char *code;
        const char *origin;
        const char *importedFlag;
        ResultadoGravacao result;
        QString message;
    };
    // The check digit of 789100010010 is 3: the digits weighted 1 and 3 in turn sum to 47, and 50
    // is the next multiple of ten. So 7891000100104 is wrong. It is refused for origin 0, accepted
    // for origin 1 with the flag at 'N', and refused for origin 6 with 'S'. Letters pass in the
    // seven-character code but not in the thirteen-character one. The last code has a correct
    // digit and fails because product 500 holds it.
    const Case cases[] = {
        {"ABC1234", "0", "N", ResultadoGravacao::Gravado, {}},
        {"78910001001X9", "0", "N", ResultadoGravacao::Recusado, msgCodigoBarrasSomenteNumeros()},
        {"7891000100104", "0", "N", ResultadoGravacao::Recusado, msgCodigoBarrasInvalido()},
        {"7891000100104", "1", "N", ResultadoGravacao::Gravado, {}},
        {"7891000100104", "6", "S", ResultadoGravacao::Recusado, msgCodigoBarrasInvalido()},
        {"7891000100103", "0", "N", ResultadoGravacao::Recusado,
         u"Código de Barras já cadastrado no produto: 500-FEIJAO."_s},
    };
    Fixture f;
    f.typeNewProduct();
    f.keep();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The first case really saves, which leaves the datasets applied and a product in the
        // table. Without the reset the next case would no longer be an insert.
        f.reset();
        f.db.exec(u"UPDATE CE_PARAMETRO SET VALIDA_EAN_PROD_IMPORTADO = ?"_s,
                  {QString::fromLatin1(c.importedFlag)});
        f.set(f.produto, {{u"PROCODBAR"_s, QString::fromLatin1(c.code)},
                          {u"ORIG_MERC"_s, QString::fromLatin1(c.origin)}});
        DadosProduto d = f.dados();
        int code = 0;
        EXPECT_EQ(GravaProduto(f.db, d, f.ctx, &code), c.result);
        // An empty message marks the cases that must save. For those the code has to be stored
        // exactly as typed, letters or wrong check digit included.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(f.value(u"SELECT PROCODBAR FROM CE_PRODUTOS WHERE COD_PROD = ?"_s, {code})
                          .toString(),
                      QString::fromLatin1(c.code));
        } else {
            EXPECT_EQ(f.boxes.texts(), QStringList{c.message});
            EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 1);
            EXPECT_EQ(f.produto.State(), db::DatasetState::Insert);
            ASSERT_EQ(f.recusas.size(), 1);
        }
    }
}

TEST(ProductSave, ValidaProdutoRefusesInOrder)
{
    // Each case spoils an otherwise valid product through the fields in values, so the message can
    // come from that one rule. campo is the field the window should point at.
    struct Case {
        const char *name;
        QVariantMap values;
        QString message;
        CampoProduto campo;
    };
    // Some limits are easy to miss. A description of one blank counts as empty. A null commission
    // is refused, although the 0 that typeNewProduct() types is accepted. The box code " 1234"
    // equals "1234", so blanks are ignored in the comparison. A conversion factor is demanded once
    // its unit is filled, and a box unit once its quantity is.
    const Case cases[] = {
        {"description",
         {{u"DESCRICAO"_s, u" "_s}},
         u"Informe a descrição do produto!"_s,
         CampoProduto::Descricao},
        {"unit",
         {{u"UNID"_s, QVariant()}},
         u"Unidade de Venda deve ser selecionada!"_s,
         CampoProduto::Unidade},
        {"brand", {{u"MARCA"_s, 0}}, u"Marca deve ser selecionada !"_s, CampoProduto::Marca},
        {"sale value",
         {{u"VR_VENDA"_s, 0}},
         u"Valor de Venda deve ser preenchido!"_s,
         CampoProduto::ValorVenda},
        {"commission",
         {{u"COMISSAO"_s, QVariant()}},
         u"% Comissão deve ser preenchido!"_s,
         CampoProduto::Comissao},
        {"gross weight",
         {{u"PESO_BRUTO"_s, 0}},
         u"Peso Bruto deve ser preenchido !"_s,
         CampoProduto::PesoBruto},
        {"factor",
         {{u"FATORUN"_s, u"CX"_s}, {u"FATOR"_s, 0}},
         u"Quantidade do fator de conversão deve ser maior que zero!"_s,
         CampoProduto::FatorConversao},
        {"box unit",
         {{u"PE_QTD"_s, 6}},
         u"Unidade do padrão de encaixotamento deve ser preenchida!"_s,
         CampoProduto::UnidadeEncaixotamento},
        {"same box code",
         {{u"PROCODBAR"_s, u"1234"_s}, {u"PROCODBARPE"_s, u" 1234"_s}},
         u"Código de Barras do P.E já informado no produto."_s,
         CampoProduto::CodigoBarrasPE},
        {"master branch",
         {{u"PROD_MESTRE"_s, 500}},
         u"Necessário informar a filial do Produto Mestre!"_s,
         CampoProduto::FilialProdutoMestre},
        {"FCI",
         {{u"FCI"_s, u"ABC"_s}},
         u"A Ficha de Conteúdo de Importação deve possuir 36 caracteres!"_s,
         CampoProduto::FCI},
        {"container",
         {{u"UNID"_s, u"GF"_s}},
         u"Produto com unidade que exige vínculo de vasilhame.\rVasilhame não informado."_s,
         CampoProduto::Vasilhame},
    };
    Fixture f;
    f.typeNewProduct();
    f.keep();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.reset();
        f.set(f.produto, c.values);
        DadosProduto d = f.dados();
        // ValidaProduto is called directly, without a save. One message and one refusal show that
        // it stops at the first rule that fails.
        EXPECT_FALSE(ValidaProduto(f.db, d, f.ctx));
        EXPECT_EQ(f.boxes.texts(), QStringList{c.message});
        ASSERT_EQ(f.recusas.size(), 1);
        EXPECT_EQ(f.recusas.first().campo, c.campo);
    }
}

TEST(ProductSave, PricesPerBranchAreCheckedRowByRow)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    f.typeNewProduct();
    f.filiais.Last();
    f.filiais.Edit();
    // The product's own LUCRO stays at 42.86, so the refusal can only come from the row of branch
    // 2.
    f.set(f.filiais, {{u"LUCRO"_s, 0}});
    f.filiais.Post();
    DadosProduto d = f.dados();
    EXPECT_FALSE(ValidaProduto(f.db, d, f.ctx));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"% Lucro deve ser preenchido !"_s});
    EXPECT_EQ(f.recusas.first().campo, CampoProduto::GradeFiliais);
    // RecNo counts from zero, so 1 is the second row. The dataset must be left on the row that was
    // refused, so that the user sees which branch to correct.
    EXPECT_EQ(f.filiais.RecNo(), 1);
}

TEST(ProductSave, AlterationWritesTheSituationAndUpdatesListsPerBranch)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    f.typeNewProduct();
    DadosProduto d = f.dados();
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();
    // Per branch: L1 has branch 1 as default, L2 branch 2.
    EXPECT_DOUBLE_EQ(
        f.value(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L2'"_s).toDouble(),
        7.35);

    f.open(code);
    f.produto.Edit();
    f.set(f.produto, {{u"INC_ICM"_s, u"N"_s}});
    f.filiais.Last();
    f.filiais.Edit();
    // Only the branch row changes; the product keeps its cost of 7.00. L2 can therefore reach its
    // new price solely through branch 2: 8.00 plus 5 % is 8.40, while the product's cost would
    // give 7.35 again.
    f.set(f.filiais, {{u"VR_COMPRA"_s, 8.0}, {u"VR_VENDA"_s, 12.0}});
    f.filiais.Post();
    // INC_ICM alone does not say that the situation was changed by the user, so the context
    // carries that as a flag.
    f.ctx.situacaoAlterada = true;
    f.ctx.codigoDigitado = QString::number(code);
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();

    QSqlQuery p = f.db.exec(u"SELECT INC_ICM, DT_DESATIVACAO, USUARIO_INATIVACAO, USUARIO"
                            " FROM CE_PRODUTOS WHERE COD_PROD = ?"_s,
                            {code});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), u"N"_s);
    // The deactivation is stored as a date, with the time at midnight.
    EXPECT_EQ(db::toDateTime(p.value(1)).time(), QTime(0, 0));
    EXPECT_EQ(p.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(p.value(3).toString().trimmed(), u"ANA"_s);
    // Both branch rows must be inactive, although the test changed the situation on the product
    // alone and never touched SITUACAO in the grid.
    EXPECT_EQ(f.value(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE COD_PROD = ? AND"
                      " SITUACAO = 'N' AND USUARIO_INATIVACAO = 'ANA'"_s,
                      {code})
                  .toInt(),
              2);
    // Branch 2's list follows the branch's new cost; no new movements for an alteration.
    EXPECT_DOUBLE_EQ(
        f.value(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L2'"_s).toDouble(),
        8.40);
    EXPECT_EQ(f.count("CE_MOVIMENTO_ESTOQUE", code), 3);
}

TEST(ProductCopy, NewCodeEmptyEanAndTheCopiedColumns)
{
    Fixture f;
    // The source gets a recognisable value in columns that must be copied and in columns that must
    // not, including an EAN, a stock of 40 and a deactivation. A column on the wrong side then
    // shows at once.
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, IPI, COMISSAO,"
              " COD_FORN, COD_CLASSE_SIF, PROCODBAR, COD_PROD_STRING, ESTOQUE, INC_ICM,"
              " DT_DESATIVACAO, USUARIO_INATIVACAO, COD_TIPO, OBS, VR_COMPRA_ANTERIOR)"
              " VALUES (1, 600, 'CAFE', 'UN', 7.5, 2.25, 33, 4, '7891000000017', 'CF-1', 40,"
              " 'N', ?, 'BIA', 0, '  ', 3.3)"_s,
              {QDateTime(QDate(2025, 1, 2), QTime(0, 0))});
    const CopiaProduto copia = LeProdutoParaCopia(f.db, 1, 600);
    f.open(0);
    f.produto.Append();
    const int code = DespejaCopiaProduto(f.db, f.produto, copia, 1);
    EXPECT_EQ(code, 601);
    // The explicit return type matters: plain auto would drop the reference and try to return a
    // Field by value.
    auto field = [&](const char *name) -> db::Field & {
        return f.produto.FieldByName(QLatin1String(name));
    };
    EXPECT_EQ(f.produto.State(), db::DatasetState::Insert);
    EXPECT_EQ(field("COD_PROD").Value().toInt(), 601);
    EXPECT_EQ(field("CODBARRAS").AsString(), u"601"_s);
    EXPECT_TRUE(field("PROCODBAR").IsNull());
    EXPECT_TRUE(field("COD_PROD_STRING").IsNull());
    EXPECT_TRUE(field("DT_DESATIVACAO").IsNull());
    EXPECT_TRUE(field("USUARIO_INATIVACAO").IsNull());
    EXPECT_TRUE(field("VR_COMPRA_ANTERIOR").IsNull());
    // Stock belongs to the source product, so the copy starts at 0 and not at 40.
    EXPECT_EQ(field("ESTOQUE").AsFloat(), 0);
    EXPECT_EQ(field("DESCRICAO").AsString(), u"CAFE"_s);
    EXPECT_DOUBLE_EQ(field("IPI").AsFloat(), 7.5);
    EXPECT_DOUBLE_EQ(field("COMISSAO").AsFloat(), 2.25);
    EXPECT_EQ(field("COD_FORN").AsInteger(), 33);
    EXPECT_EQ(field("COD_CLASSE_SIF").AsInteger(), 4);
    // The situation is copied even though the deactivation date and user are not, so copying an
    // inactive product gives an inactive one.
    EXPECT_EQ(field("INC_ICM").AsString(), u"N"_s);
    EXPECT_TRUE(field("COD_TIPO").IsNull()); // 0 is not copied
    EXPECT_TRUE(field("OBS").IsNull());      // blank text is not copied
    EXPECT_EQ(db::toDate(field("DT_CADASTRO").Value()), QDate::currentDate());
}

TEST(ProductCopy, TheCopySavesAsANewProductWithItsFiscalLines)
{
    Fixture f;
    f.typeNewProduct();
    DadosProduto d = f.dados();
    int source = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &source), ResultadoGravacao::Gravado);

    // The order counts. The product and its fiscal lines are taken into copia and modelo first,
    // because open(0) empties the datasets. Then the record is filled and the second call, with
    // false, puts the lines into the new product.
    const CopiaProduto copia = LeProdutoParaCopia(f.db, 1, source);
    db::Dataset modelo{f.db};
    CopiaLinhasFiscaisModelo(true, modelo, f.linhas, f.db, 1, source);
    f.open(0);
    f.produto.Append();
    const int proposed = DespejaCopiaProduto(f.db, f.produto, copia, 1);
    CopiaLinhasFiscaisModelo(false, modelo, f.linhas, f.db, 1, source);
    // The proposed code counts as typed from here on. The save must keep it, which is why code is
    // compared with proposed and not with a fixed number.
    f.ctx.codigoDigitado = QString::number(proposed); // as the code edit shows it
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(code, proposed);
    EXPECT_EQ(f.count("CE_PRODUTOS_TRIB", code), 2);
    // The copy leaves PROCODBAR empty, so the save fills it with the new code and the source's
    // value is not repeated.
    EXPECT_EQ(f.value(u"SELECT PROCODBAR FROM CE_PRODUTOS WHERE COD_PROD = ?"_s, {code}).toString(),
              QString::number(code));
    EXPECT_EQ(f.value(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_PROD = ?"_s, {code}).toString(),
              u"ARROZ 5KG"_s);
}

TEST(ProductDeletion, RefusedForAProductInAPriceList)
{
    Fixture f;
    // ATIVO is 'N' on purpose: even an inactive list item blocks the deletion.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, ATIVO)"
              " VALUES (1, 'L1', 500, 'N')"_s);
    EXPECT_EQ(ExcluiProduto(f.db, 1, 500), ResultadoExclusao::Recusada);
    // A single message means that the refusal came without the question whether to delete.
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Produto vinculado à uma ou mais listas de preços. Exclusão não"
                          " permitida!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.count("CE_PRODUTOS", 500), 1);
}

TEST(ProductDeletion, ChecksInOrder)
{
    struct Case {
        const char *insert;
        QString message;
    };
    // The rows contain the least that counts as a link. A branch stock row with ESTOQUE 0 blocks
    // as well, so the existence of the row decides and not its quantity. In CE_MOVIM_ITEM the
    // product is held as text, hence '500' in quotes.
    const Case cases[] = {
        {"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO, PRODUTO)"
         " VALUES (1, 1, 1, 1, '500')",
         u"Produto possui uma ou mais movimentações. Exclusão não permitida!"_s},
        {"INSERT INTO CE_MOVIM_FISCAL (COD_EMP, COD_FIL, COD_PROD, SEQ) VALUES (1, 1, 500, 1)",
         u"Produto possui uma ou mais movimentações fiscais. Exclusão não permitida!"_s},
        {"INSERT INTO CE_MOVIM_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, SEQ) VALUES (1, 1, 500, 1)",
         u"Produto possui uma ou mais movimentações no estoque. Exclusão não permitida!"_s},
        {"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS, ORIGEM,"
         " VLR_MOVTO, COD_PROD) VALUES (1, 1, 1, 1, 'C', '2025-01-02', 'A', 'M', 10, 500)",
         u"Produto possui vínculo com extrato da verba comercial. Exclusão não permitida!"_s},
        {"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES (1, 2, 500, 0)",
         u"Produto possui estoque em uma ou mais filiais. Exclusão não permitida!"_s},
        {"INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL, COD_PROD) VALUES (1, 2, 500)",
         u"Produto possui estoque fiscal em uma ou mais filiais. Exclusão não permitida!"_s},
    };
    Fixture f;
    // An empty reason means that the product may be deleted. This first check proves that the
    // seeded product has no link of its own, so each reason below comes from the case's row.
    EXPECT_TRUE(MotivoImpedeExclusao(f.db, 1, 500).isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        db::Transaction tx(f.db); // each case alone
        f.db.exec(QString::fromUtf8(c.insert));
        EXPECT_EQ(MotivoImpedeExclusao(f.db, 1, 500), c.message);
        EXPECT_TRUE(MotivoImpedeExclusao(f.db, 2, 500).isEmpty()); // another company's product
        // The rollback removes the row again, so one case cannot hide the message of the next.
        tx.rollback();
    }
    // The first that holds wins.
    f.db.exec(QString::fromUtf8(cases[5].insert));
    // The later check's row is inserted first and the earlier one's second, so the result cannot
    // come from the order of insertion.
    f.db.exec(QString::fromUtf8(cases[1].insert));
    EXPECT_EQ(MotivoImpedeExclusao(f.db, 1, 500), cases[1].message);
}

TEST(ProductDeletion, RemovesTheProductWithEveryDependentRowOnYes)
{
    Fixture f;
    // Branch stock rows and price list items each block a deletion. Both settings are turned off
    // before the save, so that the save itself does not create what would refuse the deletion
    // below.
    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_ESTOQPORFILIAL = 'N'"_s);
    f.db.exec(u"UPDATE VD_LISTAPRECO SET HAB_INC_AUTPROD = 'N'"_s);
    f.typeNewProduct();
    DadosProduto d = f.dados();
    int code = 0;
    ASSERT_EQ(GravaProduto(f.db, d, f.ctx, &code), ResultadoGravacao::Gravado)
        << f.boxes.texts().join(u'|').toStdString();

    // The answer is queued before the call, because ExcluiProduto asks its question while it runs.
    // A "no" must leave the product in place.
    f.boxes.answerNo();
    EXPECT_EQ(ExcluiProduto(f.db, 1, code), ResultadoExclusao::Cancelada);
    EXPECT_EQ(f.boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(f.count("CE_PRODUTOS", code), 1);

    f.boxes.answerYes();
    EXPECT_EQ(ExcluiProduto(f.db, 1, code), ResultadoExclusao::Excluida);
    // The same table list that the save is checked against is used here, so a table added to it is
    // also required to be emptied by the deletion.
    for (const char *table : kProductTables)
        EXPECT_EQ(f.count(table, code), 0) << table;
    // The deletion must stay within its own code; the seeded product is still there.
    EXPECT_EQ(f.count("CE_PRODUTOS", 500), 1);
}

} // namespace
