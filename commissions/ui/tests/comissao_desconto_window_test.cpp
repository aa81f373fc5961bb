/*
 * Exercises the window that keeps a seller's commission rules by discount range, against a fresh
 * test database built by the fixture for each test. The fixture points the global application
 * context at that database as company 1, user 1, and message boxes are captured in boxes rather
 * than answered by a person. The first test drives one rule from refused saves to a good one and
 * reads it back. The second measures the column titles of the rules list.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_comissao_desc.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::commissions::ui;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    sales::registerSalesSchema,
                                    commissions::registerCommissionsSchema}};
    // Refers into t, so it has to stay declared after it: members are initialised in declaration
    // order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.nickname = u"ADMIN"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'Administrador', 'ADMIN', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 11, 3, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA VENDAS', 'S')"_s);
    }
    // Goes through the window's own add handler, so a range reaches the grid the way a click on
    // the button would bring it. Numbers are typed with a decimal comma, as in "5,01".
    void faixa(TfrmComissaoDesc &w, const QString &de, const QString &ate, const QString &c)
    {
        w.edtDe->setText(de);
        w.edtAte->setText(ate);
        w.edtComissao->setText(c);
        w.btnNovoClick();
    }
};

} // namespace

TEST_F(Fixture, ARuleIsSavedWithItsRangesAndATypedRangeNotAddedIsLeftOut)
{
    auto w = std::make_unique<TfrmComissaoDesc>(db, nullptr);
    // The unique_ptr owns the window. With delete-on-close left on, closing it would free it a
    // second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Comissão por Desconto ::"_s);
    w->actNovoExecute();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->dtpDe->setDate(QDate(2027, 1, 1));
    w->dtpAte->setDate(QDate(2027, 1, 31));
    w->edtDe->setText(u"0"_s); // typed, never added
    w->actSalvarExecute();
    // The 0 sitting in the edit box does not count as a range; only what the add button has put in
    // the grid is saved.
    EXPECT_EQ(boxes.texts(), QStringList{u"Não foi informada nenhuma faixa de desconto."_s});
    boxes.clear();
    faixa(*w, u"0"_s, u"5"_s, u"3"_s);
    // Both ranges hold the value 5. Adding them raises no message; the clash is found on saving,
    // as the single expected text shows.
    faixa(*w, u"5"_s, u"10"_s, u"2"_s);
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Existem valores concorrentes em relação aos valores de"
                                         " faixa de desconto informados."_s});
    boxes.clear();
    // Row 1 is the 5 to 10 range. Replacing it with 5,01 to 10 leaves 5 to the first range alone,
    // and the same save now passes.
    w->wwdbVendDesc->setCurrentCell(1, 0);
    w->btnDelClick();
    faixa(*w, u"5,01"_s, u"10"_s, u"2"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(w->dbGridMain->rowCount(), 1);
    // Exactly two items in the table also proves that neither refused save left rows behind.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_VENDDESC_ITEM"_s).toInt(), 2);
    // Reopening the rule for editing refills the ranges grid, and the second range must come back
    // with its decimals and comma intact.
    w->actAlterarExecute();
    EXPECT_EQ(w->wwdbVendDesc->rowCount(), 2);
    EXPECT_EQ(w->wwdbVendDesc->item(1, 0)->text(), u"5,01"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-desconto"_s);
}

// At the size it opens beside the main tree, the rules list shows each column's whole title.
TEST_F(Fixture, TheRulesListShowsItsWholeTitles)
{
    auto w = std::make_unique<TfrmComissaoDesc>(db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(580, 420);
    w->show();
    // Lets the pending show and resize events run first; the section widths read below are settled
    // only after that.
    QCoreApplication::processEvents();
    const QHeaderView *header = w->dbGridMain->horizontalHeader();
    for (int c = 0; c < w->dbGridMain->columnCount(); ++c) {
        const QString title = w->dbGridMain->horizontalHeaderItem(c)->text().trimmed();
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title))
            << title.toStdString();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

