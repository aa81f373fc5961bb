// The CFO register window: the toolbar's states, the checks of "Salvar", numbering and deletion.

#include "invoicing/ui/tf_cfo.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

// User 1 of company 1 with every right of the "CFO" routine; company 2 holds code 57.
struct CfoWindow : ::testing::Test {
    FiscalDatabase f;
    ScriptedMessages boxes;

    CfoWindow()
    {
        f.db().exec(u"DELETE FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 1 AND ITEM = 3"_s);
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES ('Principal', 1,"
                    " 3, 'CFO')"_s);
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Principal', 1, 3, 'S', 'S',"
                    " 'S')"_s);
        f.db().exec(u"DELETE FROM TCFO"_s);
        f.db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, DESCRICAO, COD_FISCAL) VALUES"
                    " (2, 57, 'OUTRA', '5102')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&f.db());
    }
    ~CfoWindow() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
};

TEST_F(CfoWindow, NewRowTakesTheNextCodeOfTheWholeTable)
{
    auto w = std::make_unique<invoicing::TF_cfo>(f.db());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: CFO ::"_s);
    EXPECT_EQ(w->dbgCFO->rowCount(), 0); // company 2's row is not listed
    EXPECT_TRUE(w->actNovo->isEnabled());
    EXPECT_FALSE(w->actSalvar->isEnabled());

    w->actNovo->trigger();
    EXPECT_FALSE(w->dbgCFO->isEnabled());
    w->edtDescricao->setText(u"   "_s);
    w->edtCodFiscal->setText(u"1352"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a descrição!"_s});
    boxes.clear();
    w->edtDescricao->setText(u"frete"_s);
    w->chkContas->setChecked(true);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT DESCRICAO || '/' || CONTAS || '/' || EST FROM TCFO WHERE"
                          " COD_EMP = 1 AND COD_CFO = 58"_s)
                  .toString(),
              u"FRETE/S/E"_s);
    EXPECT_EQ(w->dbgCFO->rowCount(), 1);
    EXPECT_EQ(w->edtCodigo->text(), u"58"_s);
    EXPECT_TRUE(w->dbgCFO->isEnabled());

    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM TCFO"_s).toInt(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TF_cfo"_s);
}

} // namespace
