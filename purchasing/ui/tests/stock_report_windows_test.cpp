// The stock report windows: their checks before any query, the options that depend on one
// another, the prints they preview, and each window at the clerk's screens.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/frm_param_rel_mov_produtos.h"
#include "purchasing/ui/rpt_rel_produtos_ii.h"
#include "purchasing/ui/rptrel_controle_saldo_sif.h"
#include "purchasing/ui/rptrel_giro_estoque.h"
#include "purchasing/ui/rptrel_mov_produtos.h"
#include "purchasing/ui/rptrel_transacao_avulsa.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with two branches, two classes and makers, a product of each with stock moved on
// 2026-12-02, and user 1 of company 1.
struct Janelas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, inventory::registerInventorySchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QPointer<QWidget> w;
    // Holds the page dump of each preview as text, so the tests can search it for product names
    // and titles.
    std::vector<QString> previews;

    Janelas()
    {
        // The context is static and may still carry values of an earlier test in the same process,
        // so it is cleared before company and user are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContext::SetConnections(&db);
        // Fixes the current date and time, so dates taken from the database clock do not depend on
        // the day the tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews.push_back(report::dumpPages(doc));
        });
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES (1, 'EMPRESA',"
                " 'EMP')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 1, 'ANA SOUZA', 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA CENTRO')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1,"
                " 'BEBIDAS'), (1, 2, 'LIMPEZA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, 5,"
                " 'FABRICA A')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES (1, 1,"
                " 'DEPOSITO')"_s);
        // The two products share maker 5 and differ in class, 1 for REFRIGERANTE and 2 for
        // DETERGENTE. A class filter therefore separates them, which the grouping test relies on.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE,"
                " FABRICANTE, COD_SET, PESO_LIQ, INC_ICM, VR_COMPRA) VALUES"
                " (1, 10, 'REFRIGERANTE', 'UN', 1, 5, 1, 2, 'S', 3),"
                " (1, 20, 'DETERGENTE', 'UN', 2, 5, 1, 1, 'S', 1)"_s);
        const QDateTime dia(QDate(2026, 12, 2), QTime(9, 0));
        // Ten units of product 10 enter branch 1. Product 20 gets no movement here, so reports
        // based on movements have one product to show.
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                " QTD_FISCAL) VALUES (1, 10, 1, 1, ?, ?, 'E', '2', 10, 10, 10)"_s,
                {dia, dia});
    }
    // The window and its pending deletions go first, while the connection is still set. The hook
    // is removed next because it captures this fixture, and the context is cleared last for the
    // test that follows.
    ~Janelas()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    // Works with forms whose constructor takes the database and a parent. The null parent leaves
    // ownership to the fixture, and w remembers the latest form, so a fixture should open one
    // window.
    template <typename Form> Form *open()
    {
        auto *form = new Form(db, nullptr);
        w = form;
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
};

// Each block has its own fixture, so one window is destroyed and the static context reset before
// the next is built.
TEST(StockReportWindows, EachFitsTheClerkScreens)
{
    {
        Janelas f;
        tarvo::testing::expectFitsClerkScreens(f.open<TrptrelGiroEstoque>(),
                                               u"TrptrelGiroEstoque"_s);
    }
    {
        Janelas f;
        tarvo::testing::expectFitsClerkScreens(f.open<TrptrelControleSaldoSIF>(),
                                               u"TrptrelControleSaldoSIF"_s);
    }
    {
        Janelas f;
        tarvo::testing::expectFitsClerkScreens(f.open<TrptRelProdutosII>(),
                                               u"TrptRelProdutosII"_s);
    }
    {
        Janelas f;
        tarvo::testing::expectFitsClerkScreens(f.open<TrptrelTransacaoAvulsa>(),
                                               u"TrptrelTransacaoAvulsa"_s);
    }
    {
        Janelas f;
        tarvo::testing::expectFitsClerkScreens(f.open<TrptrelMovProdutos>(),
                                               u"TrptrelMovProdutos"_s);
    }
    {
        Janelas f;
        tarvo::testing::expectFitsClerkScreens(f.open<TfrmParamRelMovProdutos>(),
                                               u"TfrmParamRelMovProdutos"_s);
    }
}

TEST(StockReportWindows, TurnoverRefusesUncheckedListsAndPrintsWithTheAllItem)
{
    Janelas f;
    auto *r = f.open<TrptrelGiroEstoque>();
    // The first item stands for all makers and is checked from the start, so an untouched window
    // can print.
    EXPECT_EQ(r->cxckhbxFabricante->itemText(0), u"000-TODOS"_s);
    EXPECT_TRUE(r->cxckhbxFabricante->isChecked(0));
    EXPECT_FALSE(r->cbbSecao->isEnabled());
    r->cxckhbxFabricante->unselectAll();
    // A refused print returns a document without pages, which is how the tests tell it from a
    // successful one.
    EXPECT_TRUE(r->actImprimirExecute().pages.empty());
    // The maker is put back before the classes are cleared, so the second refusal can come from
    // the class check alone.
    r->cxckhbxFabricante->setChecked(0, true);
    r->cxckhbxClasse->unselectAll();
    EXPECT_TRUE(r->actImprimirExecute().pages.empty());
    r->cxckhbxClasse->setChecked(0, true);
    r->wwdtpIni->setDate(QDate(2026, 12, 1));
    // The period ends a day before the seeded movement of 2 December, yet the product is still
    // expected in the print.
    r->wwdtpFim->setDate(QDate(2026, 12, 1)); // equal dates are accepted
    ASSERT_FALSE(r->actImprimirExecute().pages.empty());
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Selecione pelo menos um Fabricante!"_s,
                                            u"Selecione pelo menos uma Classe!"_s}));
    // One preview after three calls: the two refusals stopped before reaching it.
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_TRUE(tarvo::testing::dumpTexts(f.previews.back()).contains(u"REFRIGERANTE"_s));
}

// The column titles and the figures under them are painted clear of each other and inside the
// page: no text runs out of its box into the next one (the turnover's title once ran over
// "Est.Final").
TEST(StockReportWindows, TurnoverColumnsArePaintedClearOfEachOther)
{
    Janelas f;
    auto *r = f.open<TrptrelGiroEstoque>();
    r->wwdtpIni->setDate(QDate(2026, 12, 1));
    r->wwdtpFim->setDate(QDate(2026, 12, 31));
    const report::Document d = r->actImprimirExecute();
    ASSERT_FALSE(d.pages.empty());
    // The painted run of each text on the lines at or below the column titles.
    const tarvo::testing::PaintedTextOptions colunas{.fromYMm = 39};
    const std::vector<tarvo::testing::PaintedText> textos =
        tarvo::testing::paintedTexts(d.pages[0], colunas);
    // Applies the same lower limit as the collection above, so the page heading takes no part in
    // the comparison.
    EXPECT_TRUE(tarvo::testing::textsStandClear(textos, colunas));
    std::map<long, int> porLinha;
    for (const tarvo::testing::PaintedText &t : textos) {
        // Groups the texts of a line by their top edge in tenths of a millimetre. Tops of 41.98
        // and 42.02 both round to 420, so tiny differences do not split a line.
        ++porLinha[std::lround(t.topMm * 10)];
        // The right limit is the page width less its right margin; the extra 0.01 mm absorbs
        // floating point error.
        EXPECT_LE(t.endMm, d.setup.widthMm - d.setup.rightMm + 0.01) << t.text.toStdString();
    }
    int comColunas = 0;
    for (const auto &[y, quantos] : porLinha)
        comColunas += quantos >= 9 ? 1 : 0;
    // The titles and a product at least.
    EXPECT_GE(comColunas, 2);
}

TEST(StockReportWindows, SifBalanceOfADateWithoutStock)
{
    Janelas f;
    auto *r = f.open<TrptrelControleSaldoSIF>();
    EXPECT_FALSE(r->grbAgrup->isEnabled());
    // The grouping box follows the display type: button 1 enables it and button 0 disables it
    // again. The test goes back to 0 before printing.
    r->wwrdgTipoExibicao->button(1)->click();
    EXPECT_TRUE(r->grbAgrup->isEnabled());
    r->wwrdgTipoExibicao->button(0)->click();
    EXPECT_FALSE(r->grbAgrup->isEnabled());
    // The seeded movement gives this report nothing to print, so the outcome is an empty document
    // and a single message.
    EXPECT_TRUE(r->actImprimirExecute().pages.empty());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há dados a serem impressos!"_s});
}

TEST(StockReportWindows, TransactionsCountForcesTheProductDisplay)
{
    Janelas f;
    auto *r = f.open<TrptrelTransacaoAvulsa>();
    // The second display type leaves the grouping option and the product code without use, so both
    // are disabled.
    r->wwrdgTipoExib->button(1)->click();
    EXPECT_FALSE(r->ckbAgrupar->isEnabled());
    EXPECT_FALSE(r->edtCodProd->isEnabled());
    // Movement option 3 moves the display back to option 0 and locks option 1, so the two cannot
    // be combined. It also reveals the hide checkbox. Option 2 just below undoes the lock and
    // hides the checkbox again, but does not have to restore the earlier display.
    r->wwrdgTipoMov->button(3)->click();
    EXPECT_EQ(r->wwrdgTipoExib->checkedId(), 0);
    EXPECT_FALSE(r->wwrdgTipoExib->button(1)->isEnabled());
    EXPECT_FALSE(r->ckbOcultar->isHidden());
    r->wwrdgTipoMov->button(2)->click();
    EXPECT_TRUE(r->wwrdgTipoExib->button(1)->isEnabled());
    EXPECT_TRUE(r->ckbOcultar->isHidden());
    // The seeded products are 10 and 20, so 99 is not found and the description stays blank. By
    // the end of the print the code is empty too, and the search brings no data.
    r->edtCodProd->setText(u"99"_s);
    r->actLocalizarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não encontrado!"_s});
    EXPECT_TRUE(r->actImprimirExecute().pages.empty()); // the blank description sends 0
    EXPECT_TRUE(r->edtCodProd->text().isEmpty());
    EXPECT_EQ(f.boxes.texts().last(), u"A pesquisa não retornou dados!"_s);
}

TEST(StockReportWindows, ProductsIIGroupingsEmptyTheOtherFilters)
{
    Janelas f;
    auto *r = f.open<TrptRelProdutosII>();
    EXPECT_FALSE(r->edtCodForn->isEnabled());
    // Choosing a grouping enables its own filter, and the class combo has to be filled by then,
    // because findText gives -1 for a missing text and no class would be selected.
    r->rbclasse->click();
    ASSERT_TRUE(r->cbbClasse->isEnabled());
    r->cbbClasse->setCurrentIndex(r->cbbClasse->findText(u"LIMPEZA"_s));
    ASSERT_FALSE(r->btnImprimirClick().pages.empty());
    EXPECT_TRUE(tarvo::testing::dumpTexts(f.previews.back()).contains(u"DETERGENTE"_s));
    EXPECT_FALSE(tarvo::testing::dumpTexts(f.previews.back()).contains(u"REFRIGERANTE"_s));
    r->rbmarca->click();
    // Changing the grouping empties the class combo, so LIMPEZA no longer filters and REFRIGERANTE
    // is back in the next print.
    EXPECT_EQ(r->cbbClasse->count(), 0);
    ASSERT_FALSE(r->btnImprimirClick().pages.empty());
    EXPECT_TRUE(tarvo::testing::dumpTexts(f.previews.back()).contains(u"REFRIGERANTE"_s));
    r->rbFornecedor->click();
    r->edtCodForn->setText(u"77"_s);
    r->edtCodFornExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Fornecedor não encontrado!."_s});
    // The unknown code stays in the edit for correction, unlike in the transactions window, where
    // it ends up empty.
    EXPECT_EQ(r->edtCodForn->text(), u"77"_s);
}

TEST(StockReportWindows, MovementParametersButtonNeedsTheRoutineRight)
{
    {
        // A scope of its own, so this fixture is gone before the next one sets up the same static
        // context.
        Janelas f;
        EXPECT_TRUE(f.open<TrptrelMovProdutos>()->cxbtnParametros->isHidden());
    }
    Janelas f;
    // Inserted before the window opens, as the button is checked right after. A row without
    // insert, alter or delete flags is enough to show it.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
              " (1, 1, 'Estoques', 4, 21)"_s);
    auto *r = f.open<TrptrelMovProdutos>();
    EXPECT_FALSE(r->cxbtnParametros->isHidden());
    r->cxckhbxClasse->unselectAll();
    EXPECT_TRUE(r->actImprimirExecute().pages.empty());
    r->cxckhbxClasse->setChecked(0, true);
    r->wwdtpIni->setDate(QDate(2026, 12, 1));
    r->wwdtpFim->setDate(QDate(2026, 12, 31));
    ASSERT_FALSE(r->actImprimirExecute().pages.empty());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Escolha ao menos uma Classe!"_s});
    const QStringList textos = tarvo::testing::dumpTexts(f.previews.back());
    // The profit line must appear once in the print; a second one, for instance from a summary
    // repeated per group, would fail here.
    EXPECT_EQ(textos.count(u"LUCRO:"_s), 1);
    EXPECT_TRUE(textos.contains(u"Resumo Financeiro do Movimento"_s));
}

TEST(StockReportWindows, MovementParametersOneRowPerBranch)
{
    Janelas f;
    auto *p = f.open<TfrmParamRelMovProdutos>();
    // The window opens with no branch chosen, so saving at once is refused with the first message.
    EXPECT_FALSE(p->actSalvarExecute());
    // Index 0 is a real branch here and not an item for all of them: the grid shows MATRIZ after
    // the save.
    p->cbbFilial->setCurrentIndex(0);
    ASSERT_TRUE(p->actSalvarExecute()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(p->grdParametros->rowCount(), 1);
    EXPECT_EQ(p->grdParametros->horizontalHeaderItem(1)->text(), u"Filial"_s);
    EXPECT_EQ(p->grdParametros->item(0, 1)->text(), u"MATRIZ"_s);
    // Starts a second record for the same branch. The save is refused because a branch can have
    // one row of parameters.
    p->actNovoExecute();
    p->cbbFilial->setCurrentIndex(0);
    EXPECT_FALSE(p->actSalvarExecute());
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Informe a filial!"_s,
                                            u"Já existem parâmetros cadastrados para esta filial!"_s}));
    // The registering user's name comes from the application context filled in by the fixture, not
    // from a field on the window.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CAD FROM CE_PARAM_REL_MOV_PRODUTOS"_s).toString(),
              u"ANA SOUZA"_s);
}

} // namespace
