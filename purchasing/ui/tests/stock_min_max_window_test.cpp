/*
 * Checks the window that recalculates minimum and maximum stock: the day counts it refuses, the
 * question it asks before updating all branches, and the figure it writes. The fixture prepares
 * one branch, one product and one outgoing movement under a fixed clock. Tests set the widgets,
 * run the print action or click, and read the outcome from the parameters, the scripted message
 * boxes or the database. The application context is shared static state, so the fixture resets it
 * on the way in and on the way out.
 */
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/frm_atualizacao_estoq_min.h"
#include "stock/stock_schema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

struct MinMaxWindow {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema}};
    // Refers to the database owned by t, so it must stay declared after t.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    MinMaxWindow()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 1, 31), QTime(10, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'A')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 5, 'P')"_s);
        // Thirty units leave branch 1 on 10 January, inside the period used below. No other
        // movement is seeded, so the computed average rests on this row alone.
        db.exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO, "
                "DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO, "
                "QTD_FISCAL) VALUES (1, 5, 1, 1, ?, ?, 'S', '1', 30, -30, -30)"_s,
                {QDateTime(QDate(2026, 1, 10), QTime(9, 0)),
                 QDateTime(QDate(2026, 1, 10), QTime(9, 0))});
    }
    ~MinMaxWindow() { db::TRyApplicationContext::ResetForTesting(); }
};

TEST(StockMinMaxWindow, RefusesMinimumDaysAboveMaximumAndFits)
{
    MinMaxWindow f;
    TfrmAtualizacaoEstoqMin w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmAtualizacaoEstoqMin"_s);
    EXPECT_EQ(w.windowTitle(), u":: Atualização de Estoques Mínimo/Máximo ::"_s);
    EXPECT_EQ(w.cbbFilial->itemText(0).left(3), u"000"_s);
    w.chkEstMin->setChecked(true);
    w.chkEstMax->setChecked(true);
    // Both boxes are checked, so the two day counts are compared: 30 for the minimum exceeds 15
    // for the maximum, and the action returns false.
    w.edtDiasEstMin->setText(u"30"_s);
    w.edtDiasEstMax->setText(u"15"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"A quantidade de dias para estoque mínimo não pode ser maior "
                                   "que a quantidade de dias para o estoque máximo!"_s);
}

TEST(StockMinMaxWindow, AllBranchesAsksAndPassesBranchZero)
{
    MinMaxWindow f;
    TfrmAtualizacaoEstoqMin w(f.db);
    w.chkEstMax->setChecked(true);
    w.edtDiasEstMax->setText(u"10"_s);
    w.dtpIni->setDate(QDate(2026, 1, 1));
    w.dtpFim->setDate(QDate(2026, 1, 31));
    // Nothing was chosen in the branch combo, whose first item begins with 000, and that is passed
    // on as branch 0, meaning all branches.
    EXPECT_EQ(w.parametros().filial, 0);
    // The answer is queued before the call because the question is raised, and has to be answered,
    // inside it.
    f.boxes.answerNo();
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Esta operação atualizará o estoque máximo de todos\r"
                                   "os produtos em todas as filiais. Deseja continuar?"_s);
    f.boxes.answerYes();
    EXPECT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Estoque(s) processado(s) com sucesso!"_s);
    // The period counts as the difference of its dates, 31 minus 1, or 30 days. So 30 units make 1
    // a day, and 10 days of stock make 10. Counting both end days would give about 9.68 and fail.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT EST_MAX FROM CE_PRODUTOS_FILIAL WHERE COD_FIL = 1 AND "
                                 "COD_PROD = 5"_s)
                         .toDouble(),
                     10); // 30 over 30 days, 10 days
}

// The product query button fills the code edit with the chosen product's display code (the one
// the edit is validated by) and its description; nothing chosen leaves both; it works only in
// the product mode.
TEST(StockMinMaxWindow, ProductQueryButtonFillsTheCodeAndName)
{
    MinMaxWindow f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = 'P-005' WHERE COD_PROD = 5"_s);
    TfrmAtualizacaoEstoqMin w(f.db);
    std::optional<ProdutoEscolhido> escolha;
    // Replaces the product query with a lambda that holds escolha by reference, so assigning
    // escolha later changes what the next click returns. The empty optional plays the part of a
    // query closed without a choice.
    w.escolheProduto = [&] { return escolha; };
    EXPECT_TRUE(w.btnPesqProd->isEnabled());
    w.btnPesqProd->click();
    EXPECT_TRUE(w.edtCodProd->text().isEmpty());
    escolha = ProdutoEscolhido{5, u"P"_s};
    w.btnPesqProd->click();
    EXPECT_EQ(w.edtCodProd->text(), u"P-005"_s);
    EXPECT_EQ(w.edtProd->text(), u"P"_s);
    EXPECT_TRUE(w.ValidaProdutoDigitado());
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(w.parametros().produto, u"P-005"_s);
    // Leaving the product mode also empties the code, so a product picked earlier does not linger
    // in the edit.
    w.rdgSelecao->button(2)->click(); // "Classe"
    EXPECT_FALSE(w.btnPesqProd->isEnabled());
    EXPECT_TRUE(w.edtCodProd->text().isEmpty());
}

} // namespace
