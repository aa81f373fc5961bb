/*
 * Runs the price list update window and its II variant on a seeded database and checks both what
 * the grids show and what reaches the tables. Janela seeds the rows, sets the global context and
 * opens the chosen window; its accessors then pick the module datasets belonging to that variant.
 * A test usually searches first, places the cursor with Locate and types through the grid's model,
 * which works on the current row, so that order matters. Some deletes and branch changes are made
 * to fail, to check that nothing stays half written.
 */
#include "pricing/ui/frm_vd_lst_prc_atualizacao.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/window_opener.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2. ARROZ (cost 8.00, ST 1.00, price 10.00) is in list "L1" (on the
// standard price, branch 1, +10 %) and in "L2" (on the cost, commission ranges, branch 1);
// FEIJAO is in no list. Branch 1 keeps its own ARROZ prices.
struct Janela {
    // Declared before the window pointer, and destroyed after the destructor body has deleted the
    // window, so the window never outlives its database.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    purchasing::registerPurchasingSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    QPointer<TfrmVDLstPrcAtualizacao> w;
    // Fixed so that time stamps can be compared exactly; it lies inside the validity dates given
    // to the three lists.
    const QDateTime relogio{QDate(2026, 12, 18), QTime(9, 30)};

    // segunda opens the II window, tipoCalculo goes into TIPO_CALC_VR_VENDA, where 1 selects the
    // markup calculation, and porFilial switches on costs per branch.
    explicit Janela(bool segunda = false, int tipoCalculo = 0, bool porFilial = false)
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(relogio);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL,"
                " EXIBE_COD_PROD_ALFANUMERICO) VALUES (?, ?, 'N')"_s,
                {tipoCalculo, porFilial ? u"S"_s : u"N"_s});
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME,"
                " HAB_CONTROLE_RECALCULO_LSTPRC) VALUES (1, 1, 'MARIA', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL CENTRO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA, LUCRO,"
                " VR_VENDA, VR_ST_CUSTO, ESTOQUE, INC_ICM) VALUES"
                " (1, 1, 'ARROZ TIPO 1 5KG', 'FD', 8, 25, 10, 1, 40, 'S'),"
                " (1, 2, 'FEIJAO CARIOCA 1KG', 'KG', 5, 20, 6, 0, 12, 'S')"_s);
        // In markup mode the profit figure divides the cost: 90 / 0.80 = 112.50. Both branches
        // start equal, so a change that leaks from branch 1 into branch 2 shows up. FEIJAO has no
        // branch row at all.
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, LUCRO,"
                " VR_VENDA) VALUES (1, 1, 1, 90, 80, 112.5), (1, 2, 1, 90, 80, 112.5)"_s);
        const QDateTime jan(QDate(2026, 1, 1), QTime());
        const QDateTime fim(QDate(2030, 12, 31), QTime());
        // TIPO_ALTERACAO decides which window shows a list: 0 for L1 and L3, 1 for L2.
        // TIPO_COMISSAO decides which commission columns may be changed: 0 for a fixed commission,
        // 1 for one by value band.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " PERCREAJUSTEPADRAO, TIPO_ALTERACAO, TIPO_COMISSAO, COD_FIL_PDR,"
                " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES"
                " (1, 'L1', 'LISTA VAREJO', 'S', 10, 0, 0, 1, ?, ?),"
                " (1, 'L2', 'LISTA CUSTO', 'S', 20, 1, 1, 1, ?, ?),"
                " (1, 'L3', 'LISTA NOVA', 'S', 0, 0, 0, 1, ?, ?)"_s,
                {jan, fim, jan, fim, jan, fim});
        // The L1 row is consistent with its base price of 10: 10 x 1.10 = 11.00, and 5 % off that
        // gives the minimum of 10.45.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
                " PERC_LUCRO, VR_VENDA, VLR_MIN, DESCONTO_MAXIMO, PER_COMISSAO, ATIVO, DESTAQUE)"
                " VALUES (1, 'L1', 1, 10, 10, 11, 10.45, 5, 2, 'S', 'N'),"
                " (1, 'L2', 1, 8, 20, 11.6, 11, 5, 0, 'S', 'N')"_s);
        // One range per list, so a delete in L1 that also took the range of L2 would be noticed.
        // The L1 range is 5 % over the product price, 10 x 1.05 = 10.50, and not over the list
        // price of 11.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (7, 1, 'L1', 1, 10, 50, 5, 10.5, 2), (8, 1, 'L2', 1, 10, 50, 5, 9.45, 2)"_s);
        // Created after the rows are in. Tests that change parameters or the division afterwards
        // delete this window and build a new one, so that it opens on the changed rows.
        if (segunda)
            w = new TfrmVDLstPrcAtualizacaoII();
        else
            w = new TfrmVDLstPrcAtualizacao();
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela()
    {
        // The window goes first, while the context still holds the connection it works with. The
        // pointer is null if the window was already freed, and the delete then does nothing.
        delete w.data();
        db::TRyApplicationContext::ResetForTesting();
    }

    // Reads a single value straight from the database, so a check made with it sees what was
    // written and not what a grid still holds in memory.
    QVariant valor(const QString &sql, const QVariantList &p = {}) { return t.db().scalar(sql, p); }
    // The module keeps separate datasets for the two windows, so the test has to read the set of
    // the window it opened; listas() and faixas() choose in the same way.
    db::Dataset &produtos() const
    {
        return w->segunda() ? w->modulo().adodtsLstPrcAtualizacaoProd2
                            : w->modulo().adodtsLstPrcAtualizacaoProd;
    }
    db::Dataset &listas() const
    {
        return w->segunda() ? w->modulo().adodtsLstPrcAtualizacao2
                            : w->modulo().adodtsLstPrcAtualizacao;
    }
    db::Dataset &faixas() const
    {
        return w->segunda() ? w->modulo().adodtsLstPrcAtualizacaoPromCrit2
                            : w->modulo().adodtsLstPrcAtualizacaoPromCrit;
    }
    void localiza(int produto = 1)
    {
        w->actLocalizarExecute();
        // An ASSERT inside a helper leaves just the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(produtos().Locate(u"COD_PROD"_s, produto));
    }
    // Types a value into a cell of a grid, as its editor does.
    bool digita(QTableView *grade, const QString &campo, const QVariant &v)
    {
        // The cast is unchecked, so these helpers fit just the grids whose model is a
        // DatasetModel.
        auto *m = static_cast<db::DatasetModel *>(grade->model());
        const int coluna = m->columnOf(campo);
        EXPECT_GE(coluna, 0) << campo.toStdString();
        // Writes to the dataset's current row, so the caller places the cursor first. False means
        // that the window refused the value.
        return m->setData(m->index(m->currentRow(), coluna), v, Qt::EditRole);
    }
    QString celula(QTableView *grade, const QString &campo)
    {
        auto *m = static_cast<db::DatasetModel *>(grade->model());
        // Gives the formatted text, such as "11,20", which also covers the number of decimals and
        // the rounding shown to the user.
        return m->index(m->currentRow(), m->columnOf(campo)).data().toString();
    }
    void foto(const QString &nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, nome);
    }
};

QStringList titulos(QTableView *grade)
{
    QStringList out;
    QHeaderView *h = grade->horizontalHeader();
    // Walks the columns in visual order and maps each to its logical index, so the titles come out
    // in the order on screen even if columns were moved. Hidden columns are included.
    for (int v = 0; v < h->count(); ++v)
        out << grade->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    return out;
}

} // namespace

TEST(TfrmVDLstPrcAtualizacao, PercentModeReadjustmentAndDiscountOnAListRow)
{
    Janela j;
    j.localiza();
    ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, u"L1"_s));
    EXPECT_EQ(j.celula(j.w->grdListas, u"TIPO_REAJUSTE"_s), u"Vlr Venda Padrão"_s);
    ASSERT_TRUE(j.digita(j.w->grdListas, u"PERC_LUCRO"_s, u"12"_s));
    // The percentage applies to the product's standard price of 10: 10 x 1.12 = 11.20.
    EXPECT_EQ(j.celula(j.w->grdListas, u"VR_VENDA"_s), u"11,20"_s);
    ASSERT_TRUE(j.digita(j.w->grdListas, u"DESCONTO_MAXIMO"_s, u"5"_s));
    // The minimum follows the new list price and is rounded to the cent: 11.20 less 5 % is 10.64.
    EXPECT_EQ(j.celula(j.w->grdListas, u"VLR_MIN"_s), u"10,64"_s);
    // Enter writes the row.
    QTest::keyClick(j.w->grdListas, Qt::Key_Return);
    // Queried from the table, because the cells above would show the new values even if Enter had
    // written nothing.
    QSqlQuery q = j.t.db().exec(u"SELECT VR_VENDA, VLR_MIN, PERC_LUCRO, DESCONTO_MAXIMO FROM"
                                " VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND COD_LSTPRC = 'L1'"
                                " AND COD_PROD = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 11.20);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10.64);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 5.0);
    // Only the window's own type of list is shown.
    EXPECT_FALSE(j.listas().Locate(u"COD_LSTPRC"_s, u"L2"_s));
    EXPECT_TRUE(j.boxes.empty());
}

TEST(TfrmVDLstPrcAtualizacao, NewListRowAndCommissionKinds)
{
    Janela j;
    j.localiza();
    j.w->InsereLista();
    // L2 is missing because it belongs to the other window. L1 is still offered although the
    // product is already in it.
    EXPECT_EQ(j.w->listasDisponiveis(), (QStringList{u"L1"_s, u"L3"_s}));
    // Choosing the list fills in the rest of the row. L3 has a standard readjustment of 0 %, so
    // the price is the product's own 10.00, and the maximum discount starts at 0.01.
    ASSERT_TRUE(j.digita(j.w->grdListas, u"COD_LSTPRC"_s, u"L3"_s));
    EXPECT_EQ(j.celula(j.w->grdListas, u"VR_VENDA"_s), u"10,00"_s);
    EXPECT_EQ(j.celula(j.w->grdListas, u"DESCONTO_MAXIMO"_s), u"0,01"_s);
    j.listas().Post();
    // Neither flag was typed: a new row is stored as active and not highlighted.
    EXPECT_EQ(j.valor(u"SELECT ATIVO || DESTAQUE FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = 1 AND"
                      " COD_LSTPRC = 'L3' AND COD_PROD = 1"_s)
                  .toString(),
              u"SN"_s);
    // A fixed-commission list refuses the band columns.
    EXPECT_EQ(j.w->recusaComissao(u"COMISSAO_MIN"_s),
              u"Lista de Preço está configurada para COMISSÃO FIXA!\nImpossível alterar os"
              " campos de COMISSÃO MÍNIMA e COMISSÃO MÁXIMA!"_s);
    // An empty text means that the column may be edited; otherwise the result is the message for
    // the user.
    EXPECT_TRUE(j.w->recusaComissao(u"PER_COMISSAO"_s).isEmpty());
}

TEST(TfrmVDLstPrcAtualizacao, DeletingAListRowTakesItsRangesInOneTransaction)
{
    Janela j;
    j.localiza();
    ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, u"L1"_s));
    // The answer is queued before the call because ExcluiLista asks for confirmation while it
    // runs.
    j.boxes.answerYes();
    j.w->ExcluiLista();
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L1'"_s).toInt(),
              0);
    EXPECT_EQ(
        j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE COD_LSTPRC = 'L1'"_s).toInt(),
        0);
    // The range left over is the one of L2, and the three list headers stay too: the delete covers
    // this product's row in L1 and its ranges, not the list itself.
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD"_s).toInt(), 1);
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO"_s).toInt(), 3);
    EXPECT_FALSE(j.t.db().inTransaction());
}

TEST(TfrmVDLstPrcAtualizacao, AFailingDeleteKeepsTheRowAndItsRanges)
{
    Janela j;
    j.localiza();
    ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, u"L1"_s));
    // The ranges go first; the row's own delete then fails.
    const db::Dataset::Handler modulo = j.listas().BeforeDelete;
    // The module's own handler runs first and removes the ranges, and the exception then stops the
    // delete of the row. This is the point where the work is half done, so the range can be
    // present afterwards just if the transaction was rolled back.
    j.listas().BeforeDelete = [modulo](db::Dataset &d) {
        modulo(d);
        throw Error(u"falha ao excluir"_s);
    };
    j.boxes.answerYes();
    j.w->ExcluiLista();
    // Puts the module's handler back, so that the dataset no longer uses the one that throws.
    j.listas().BeforeDelete = modulo;
    EXPECT_EQ(j.boxes.texts().last(), u"falha ao excluir"_s);
    // One range and one row are still there, which shows that the range delete was undone together
    // with the failed row delete.
    EXPECT_EQ(
        j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD WHERE COD_LSTPRC = 'L1'"_s).toInt(),
        1);
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L1'"_s).toInt(),
              1);
    EXPECT_FALSE(j.t.db().inTransaction());
}

TEST(TfrmVDLstPrcAtualizacao, SearchFieldsNarrowTheProductsAndTheLists)
{
    Janela j;
    j.w->edtProduto->setText(u"99"_s);
    // Called directly in place of moving the focus away. An unknown code gives a message and
    // empties the field, so the next search is not narrowed by it.
    j.w->edtProdutoExit();
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Produto não encontrado!"_s});
    EXPECT_TRUE(j.w->edtProduto->text().isEmpty());
    j.w->edtProduto->setText(u"2"_s);
    j.w->edtProdutoExit();
    EXPECT_EQ(j.w->edtDescProduto->text(), u"FEIJAO CARIOCA 1KG"_s);
    j.w->actLocalizarExecute();
    EXPECT_EQ(j.produtos().RecordCount(), 1);
    // "0" is no product; a chosen list keeps only its products.
    j.w->edtProduto->setText(u"0"_s);
    // The combo entries carry the list code as their data, so the entry is found by code and does
    // not depend on the text shown. L1 holds ARROZ alone, hence one product below.
    j.w->cbbLista->setCurrentIndex(j.w->cbbLista->findData(u"L1"_s));
    j.localiza();
    EXPECT_EQ(j.produtos().RecordCount(), 1);
    // Only the chosen list, and with none chosen no list at all.
    j.w->ckbSomenteLista->setChecked(true);
    j.w->BuscaLista();
    EXPECT_EQ(j.listas().RecordCount(), 1);
    // Entry 0 is the blank one. With the box still ticked this means "only the chosen list" with
    // no list chosen, which gives an empty grid and not all lists.
    j.w->cbbLista->setCurrentIndex(0);
    j.w->BuscaLista();
    EXPECT_EQ(j.listas().RecordCount(), 0);
    // The search combo holds the window's own lists only.
    EXPECT_EQ(j.w->cbbLista->count(), 3); // blank, L1, L3
}

// With alphanumeric codes on, the product field takes the code the product shows: its own
// alphanumeric code, or the internal one when it has none; the search finds what the field
// accepted.
TEST(TfrmVDLstPrcAtualizacao, SearchByAlphanumericCodeFindsWhatTheProductFieldAccepted)
{
    Janela j;
    j.t.db().exec(u"UPDATE CE_PARAMETRO SET EXIBE_COD_PROD_ALFANUMERICO = 'S'"_s);
    j.t.db().exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = 'ARZ-1' WHERE COD_PROD = 1"_s);
    // The setting was changed after the fixture had opened its window, so a new window is built to
    // start with alphanumeric codes on. Assigning to j.w leaves the cleanup to Janela.
    delete j.w.data();
    j.w = new TfrmVDLstPrcAtualizacao();
    j.w->resize(1280, 720);
    j.w->show();
    QCoreApplication::processEvents();
    struct Caso {
        const char16_t *digitado;
        int produto; // 0: none found
    };
    // The three cases are a product's own code, an internal code for FEIJAO, which has no other,
    // and a code that matches nothing.
    for (const Caso &c : {Caso{u"ARZ-1", 1}, Caso{u"2", 2}, Caso{u"ARZ-9", 0}}) {
        const QString digitado = QString::fromUtf16(c.digitado);
        j.w->edtProduto->setText(digitado);
        // The search runs without leaving the field first, so it has to resolve the typed code
        // itself. An unknown code gives an empty result and no message, as the check after the
        // loop confirms.
        j.w->actLocalizarExecute();
        if (c.produto == 0) {
            EXPECT_EQ(j.produtos().RecordCount(), 0) << digitado.toStdString();
            continue;
        }
        ASSERT_EQ(j.produtos().RecordCount(), 1) << digitado.toStdString();
        EXPECT_EQ(j.produtos().FieldByName(u"COD_PROD"_s).AsInteger(), c.produto);
    }
    EXPECT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u" | "_s).toStdString();

    // Over a catalogue of its size, the search by code reads the product by the display-code
    // index, not the company's products one by one.
    j.t.db().exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE"
                  " I < 3000) INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID)"
                  " SELECT 1, 100 + I, 'PRODUTO', 'UN' FROM N"_s);
    // Adds rows of another company to the large tables, so that the query plans are judged on data
    // that is not all from company 1.
    tarvo::testing::FillAnotherCompany(j.t.db());
    db::StatementRecorder gravador;
    // The recorder is attached for this one search, which keeps the inserts above and the queries
    // below out of the statements examined.
    j.t.db().setStatementRecorder(&gravador);
    j.w->edtProduto->setText(u"ARZ-1"_s);
    j.w->actLocalizarExecute();
    j.t.db().setStatementRecorder(nullptr);
    EXPECT_EQ(j.produtos().RecordCount(), 1);
    std::vector<db::RecordedStatement> busca;
    for (const db::RecordedStatement &r : gravador.statements())
        if (r.sql.contains(u"COD_PROD_STRING"_s))
            busca.push_back(r);
    // Without this check an empty selection would let the loop below pass without having looked at
    // any plan.
    ASSERT_FALSE(busca.empty());
    for (const tarvo::testing::PlanScan &v : tarvo::testing::ScansOfBigTables(j.t.db(), busca))
        ADD_FAILURE() << "reads " << v.table.toStdString() << " whole ("
                      << v.planLine.toStdString() << ")\n  " << v.sql.toStdString();
}

TEST(TfrmVDLstPrcAtualizacao, TitleClickSortsTheProducts)
{
    Janela j;
    j.localiza();
    auto *ordem = j.w->findChild<TRyGridTitleOrderController *>();
    ASSERT_NE(ordem, nullptr);
    // The first click on a title sorts ascending, the second on the same title descending. ARROZ
    // at 10.00 and FEIJAO at 6.00 therefore swap places.
    ordem->titleClick(u"VR_VENDA"_s);
    j.produtos().First();
    EXPECT_EQ(j.produtos().FieldByName(u"COD_PROD"_s).AsInteger(), 2); // 6.00 before 10.00
    ordem->titleClick(u"VR_VENDA"_s);
    j.produtos().First();
    EXPECT_EQ(j.produtos().FieldByName(u"COD_PROD"_s).AsInteger(), 1);
}

TEST(TfrmVDLstPrcAtualizacao, RecalculationSwitchDecidesTheMasterValues)
{
    Janela j;
    EXPECT_TRUE(j.w->ckbRecalcula->isVisibleTo(j.w));
    j.localiza();
    ASSERT_TRUE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"20"_s)); // 25 % over 20.00
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 1"_s).toDouble(),
                     25.0);
    j.w->ckbRecalcula->setChecked(false);
    // digita writes to the current row, so the cursor is put back on ARROZ after the previous
    // change.
    ASSERT_TRUE(j.produtos().Locate(u"COD_PROD"_s, 1));
    // With the switch off just the cost is stored. At 25 % over 30.00 the price would have become
    // 37.50, but it stays at 25.00.
    ASSERT_TRUE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"30"_s));
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_PROD = 1"_s).toDouble(),
                     25.0);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 1"_s).toDouble(),
                     30.0);
    // A zero cost is refused and undone.
    ASSERT_TRUE(j.produtos().Locate(u"COD_PROD"_s, 1));
    EXPECT_FALSE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"0"_s));
    EXPECT_EQ(j.boxes.texts(),
              QStringList{u"Preço de compra, venda e lucro devem ser maiores que zero."_s});
    // The refused edit is cancelled as well: the dataset is not left in edit mode and the table
    // still holds 30.00.
    EXPECT_EQ(j.produtos().State(), db::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 1"_s).toDouble(),
                     30.0);
}

TEST(TfrmVDLstPrcAtualizacao, FranchiseLocksTheGridsOfAProductWithoutPriceChanges)
{
    Janela j;
    // The lock needs both halves: a head office marked as a franchise, and a product flagged as
    // not open to price changes. FEIJAO keeps the flag unset and stays editable.
    j.t.db().exec(u"UPDATE TDIVISAO SET MATRIZ = 'S', FRANQUIA = 'S' WHERE COD_DIV = 1"_s);
    j.t.db().exec(u"UPDATE CE_PRODUTOS SET FRANQUIA_ALTERA_PRECO = 'N' WHERE COD_PROD = 1"_s);
    delete j.w.data();
    j.w = new TfrmVDLstPrcAtualizacao();
    j.w->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(j.w->franquia());
    j.localiza(1);
    EXPECT_FALSE(j.digita(j.w->grdListas, u"PERC_LUCRO"_s, u"12"_s));
    EXPECT_FALSE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"9"_s));
    j.localiza(2);
    EXPECT_TRUE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"6"_s));
}

TEST(TfrmVDLstPrcAtualizacao, RangeReadjustmentFromATypedPriceToTheCent)
{
    Janela j;
    j.localiza();
    ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, u"L1"_s));
    // Opens the quantity ranges of the current list row, which is why L1 is located first.
    j.w->AbreFaixas();
    ASSERT_TRUE(j.faixas().Active());
    ASSERT_EQ(j.faixas().RecordCount(), 1);
    EXPECT_EQ(j.celula(j.w->grdFaixas, u"UNID"_s), u"FD"_s);
    ASSERT_TRUE(j.digita(j.w->grdFaixas, u"VLR_VENDA"_s, u"11,55"_s));
    // Measured against the product price of 10: 11.55 / 10 is 15.50 % more. Against the list price
    // of 11 it would have been 5 %.
    EXPECT_EQ(j.celula(j.w->grdFaixas, u"PERC_REAJUSTE"_s), u"15,50"_s);
    ASSERT_TRUE(j.digita(j.w->grdFaixas, u"Vlr_Desc"_s, u"10,395"_s));
    // The discount is taken from the range's own price: 10.395 is 90 % of 11.55, so 10.00 %.
    EXPECT_EQ(j.celula(j.w->grdFaixas, u"PERC_DESCONTO"_s), u"10,00"_s);
    j.faixas().Post();
    EXPECT_DOUBLE_EQ(
        j.valor(u"SELECT PERC_REAJUSTE FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = 7"_s).toDouble(),
        15.5);
}

TEST(TfrmVDLstPrcAtualizacao, ZeroProductPriceLeavesTheReadjustmentUnchanged)
{
    Janela j;
    // The product price is the divisor when a percentage is worked out from a typed price. At zero
    // there is no result, so the old percentage has to stay.
    j.t.db().exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = 0 WHERE COD_PROD = 1"_s);
    j.localiza();
    ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, u"L1"_s));
    ASSERT_TRUE(j.digita(j.w->grdListas, u"VR_VENDA"_s, u"12"_s));
    // Still the seeded 10 %, although the list price went from 11 to 12.
    EXPECT_EQ(j.celula(j.w->grdListas, u"PERC_LUCRO"_s), u"10,00"_s);
    // Now the list price is zero, the divisor for the discount. A typed minimum of 3 therefore
    // leaves the maximum discount at its 5 %.
    ASSERT_TRUE(j.digita(j.w->grdListas, u"VR_VENDA"_s, u"0"_s));
    ASSERT_TRUE(j.digita(j.w->grdListas, u"VLR_MIN"_s, u"3"_s));
    EXPECT_EQ(j.celula(j.w->grdListas, u"DESCONTO_MAXIMO"_s), u"5,00"_s);
    j.w->AbreFaixas(); // the row is posted first
    ASSERT_TRUE(j.digita(j.w->grdFaixas, u"VLR_VENDA"_s, u"11,55"_s));
    // The same rule holds for ranges: the product price is zero, so the seeded 5 % stays.
    EXPECT_EQ(j.celula(j.w->grdFaixas, u"PERC_REAJUSTE"_s), u"5,00"_s);
}

TEST(TfrmVDLstPrcAtualizacao, PerBranchMarkupWritesTheBranchRowAndRunsTheRoutine)
{
    // Markup calculation with costs per branch: the product grid then works on the rows of the
    // chosen branch instead of the company's product rows.
    Janela j(false, 1, true);
    ASSERT_TRUE(j.w->cbbFilial->isVisibleTo(j.w));
    j.w->cbbFilial->setCurrentIndex(j.w->cbbFilial->findText(u"001"_s, Qt::MatchStartsWith));
    ASSERT_EQ(j.w->filial(), 1);
    j.localiza();
    EXPECT_EQ(j.produtos().RecordCount(), 1); // the branch's products
    ASSERT_TRUE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"100"_s));
    QSqlQuery q = j.t.db().exec(u"SELECT VR_COMPRA, VR_VENDA, LUCRO, USUARIO_ALT, DATA_HORA_ALT"
                                " FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND COD_FIL = ? AND"
                                " COD_PROD = 1"_s,
                                {1});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 100.0);
    // The markup divides: 100 / 0.80 = 125.00. Adding 80 % would have given 180.00, and the profit
    // figure itself stays at 80.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 125.0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 80.0);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"MARIA"_s);
    EXPECT_EQ(q.value(4).toDateTime(), j.relogio);
    // The routine moved branch 1's lists; branch 2 and the company row stay.
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_LSTPRC = 'L1'"
                             " AND COD_PROD = 1"_s)
                         .toDouble(),
                     137.5);
    // Branch 2 keeps its 112.50, and below the company's product row keeps its cost of 8.00: the
    // change is confined to the chosen branch.
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_VENDA FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 2 AND"
                             " COD_PROD = 1"_s)
                         .toDouble(),
                     112.5);
    EXPECT_DOUBLE_EQ(j.valor(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 1"_s).toDouble(),
                     8.0);
    // The window searched again and shows the branch's new values.
    ASSERT_TRUE(j.produtos().Active());
    // Compared as a number in the dataset the window shows, so it covers the new search and not
    // just the stored row.
    EXPECT_DOUBLE_EQ(j.produtos().FieldByName(u"VR_VENDA"_s).AsFloat(), 125.0);
    EXPECT_TRUE(j.boxes.empty());
}

TEST(TfrmVDLstPrcAtualizacao, FailingRoutineLeavesTheBranchRowUnchanged)
{
    Janela j(false, 1, true);
    j.w->cbbFilial->setCurrentIndex(j.w->cbbFilial->findText(u"001"_s, Qt::MatchStartsWith));
    j.localiza();
    // The branch's lists refuse the new prices.
    tarvo::testing::FalhaAoGravar falha(j.t.db(), u"VD_LISTAPRECO_ITEM"_s, u"falha na lista"_s,
                                        tarvo::testing::FalhaAoGravar::Altera);
    // The branch row and the list prices are written as one unit, so a failure in the lists makes
    // the whole edit fail and returns false.
    EXPECT_FALSE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"100"_s));
    ASSERT_EQ(j.boxes.texts().size(), 1);
    EXPECT_TRUE(j.boxes.texts().first().contains(u"falha na lista"_s))
        << j.boxes.texts().first().toStdString();
    QSqlQuery q = j.t.db().exec(u"SELECT VR_COMPRA, VR_VENDA, USUARIO_ALT FROM"
                                " CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND COD_FIL = 1 AND"
                                " COD_PROD = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 112.5);
    // The seed leaves this column empty, so null shows that not even the user stamp of the failed
    // change was kept.
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_FALSE(j.t.db().inTransaction());
}

TEST(TfrmVDLstPrcAtualizacaoII, CostChangedToZeroKeepsTheSmallestCostAndThePreviousOne)
{
    Janela j(true);
    j.t.db().exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 5 WHERE COD_PROD = 1"_s);
    j.localiza();
    ASSERT_TRUE(j.digita(j.w->grdProdutos, u"VR_COMPRA"_s, u"0"_s));
    QSqlQuery q = j.t.db().exec(u"SELECT VR_COMPRA, VR_COMPRA_ANTERIOR FROM CE_PRODUTOS WHERE"
                                " COD_EMP = 1 AND COD_PROD = 1"_s);
    ASSERT_TRUE(q.next());
    // Unlike the other window, this one does not refuse a zero: it stores 0.01 instead and keeps
    // the replaced cost of 5 in VR_COMPRA_ANTERIOR.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5.0);
    // Only the cost lists; the product with ranges in force is painted bold.
    ASSERT_EQ(j.listas().RecordCount(), 1);
    EXPECT_EQ(j.listas().FieldByName(u"COD_LSTPRC"_s).AsString(), u"L2"_s);
    // ARROZ has a range in L2, whose validity dates include the fixed clock; FEIJAO is in no list
    // and has none.
    EXPECT_TRUE(j.w->negrito(1));
    EXPECT_FALSE(j.w->negrito(2));
}

TEST(TfrmVDLstPrcAtualizacaoII, SuggestedPriceAndCurrentMargin)
{
    Janela j(true);
    j.localiza();
    ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, u"L2"_s));
    ASSERT_TRUE(j.digita(j.w->grdListas, u"PERC_LUCRO"_s, u"25"_s));
    // The percentage applies to the cost alone and the ST is added afterwards: 8 x 1.25 + 1 =
    // 11.00.
    EXPECT_EQ(j.celula(j.w->grdListas, u"VR_SUGERIDO"_s), u"11,00"_s);
    ASSERT_TRUE(j.digita(j.w->grdListas, u"VR_VENDA"_s, u"13,50"_s));
    // The current margin is measured over cost plus ST: 13.50 against 8 + 1 = 9.00 is 50 % more.
    // The minimum is 13.50 x 0.95 = 12.825, shown as 12.83.
    EXPECT_EQ(j.celula(j.w->grdListas, u"LUCRO"_s), u"50,00"_s);
    EXPECT_EQ(j.celula(j.w->grdListas, u"VLR_MIN"_s), u"12,83"_s); // 5 % off
    // A band-commission list refuses the plain commission.
    EXPECT_EQ(j.w->recusaComissao(u"PER_COMISSAO"_s),
              u"Lista de Preço está configurada para COMISSÃO POR FAIXA DE VALOR!\nImpossível"
              " alterar o campo de COMISSÃO!"_s);
}

TEST(TfrmVDLstPrcAtualizacao, OpenedFromTheMenuByClassAndHooksClearedOnClose)
{
    // Built without Janela because the windows are created by class name here, and because one
    // module has to live longer than its window.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContext::SetConnections(&t.db());
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    registerPricingWindows();
    // Declared after the database and the context it needs, and still alive when the last window
    // of the test is closed.
    sales::Tdm_venda venda(t.db());
    for (const bool segunda : {false, true}) {
        const QString classe =
            segunda ? u"TfrmVDLstPrcAtualizacaoII"_s : u"TfrmVDLstPrcAtualizacao"_s;
        ASSERT_TRUE(isFormClassRegistered(classe));
        QPointer<QWidget> w = CriaFormPorNome(classe);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), segunda ? u" :: Atualização II ::"_s : u" :: Atualização ::"_s);
        // One instance: the registry gives the open window again.
        EXPECT_EQ(CriaFormPorNome(classe), w.data());
        auto *janela = static_cast<TfrmVDLstPrcAtualizacao *>(w.data());
        w->show();
        QCoreApplication::processEvents();
        sales::Tdm_venda &m = janela->modulo();
        // Each variant connects its own hook on the module, so the one checked depends on the
        // class that was opened.
        EXPECT_TRUE(segunda ? bool(m.LstPrcAtualizacaoIIBuscaLista)
                            : bool(m.LstPrcAtualizacaoBuscaLista));
        w->close();
        QCoreApplication::processEvents();
        // processEvents() does not carry out a delete posted outside a running event loop, so it
        // is sent explicitly; the null checks below depend on it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w);
        // The two calls return different pointer types, and the conditional operator is given a
        // common one through the casts. A null result means that the class can be opened anew.
        EXPECT_EQ(segunda ? static_cast<QWidget *>(ui::instanciaUnica<TfrmVDLstPrcAtualizacaoII>(
                                u"TfrmVDLstPrcAtualizacaoII"_s))
                          : static_cast<QWidget *>(ui::instanciaUnica<TfrmVDLstPrcAtualizacao>(
                                u"TfrmVDLstPrcAtualizacao"_s)),
                  nullptr);
    }
    // A window on the program's module leaves its hooks unset once closed.
    auto *w = new TfrmVDLstPrcAtualizacao(&venda);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bool(venda.LstPrcAtualizacaoFilial));
    // venda stays alive after this window, so a hook left set could still call into a window that
    // no longer exists.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bool(venda.LstPrcAtualizacaoBuscaLista));
    EXPECT_FALSE(bool(venda.LstPrcAtualizacaoActLocalizar));
    EXPECT_FALSE(bool(venda.LstPrcAtualizacaoColunaProdutos));
    EXPECT_FALSE(bool(venda.LstPrcAtualizacaoFilial));
    EXPECT_FALSE(bool(venda.LstPrcAtualizacaoUnidade));
    db::TRyApplicationContext::ResetForTesting();
}

TEST(TfrmVDLstPrcAtualizacao, Picture)
{
    for (const bool segunda : {false, true}) {
        // Lives for one turn of the loop, so the first window and its context are gone before the
        // second is set up.
        Janela j(segunda);
        j.localiza();
        ASSERT_TRUE(j.listas().Locate(u"COD_LSTPRC"_s, segunda ? u"L2"_s : u"L1"_s));
        j.w->AbreFaixas();
        // A raw field name among the titles would mean that a column was left without its caption.
        EXPECT_FALSE(titulos(j.w->grdListas).contains(u"VR_VENDA"_s));
        j.foto(segunda ? u"frm_vd_lst_prc_atualizacao_ii"_s
                       : u"frm_vd_lst_prc_atualizacao"_s);
    }
    // Per branch, in markup mode.
    Janela j(false, 1, true);
    j.localiza();
    // The markup column title is looked for in the one set-up of this test that uses the markup
    // calculation.
    EXPECT_TRUE(titulos(j.w->grdProdutos).contains(u"MarkUp"_s));
    j.foto(u"frm_vd_lst_prc_atualizacao_filial"_s);
}
