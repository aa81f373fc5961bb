/*
 * Drives the profit margin commission window through one long scenario: building a set of ranges,
 * having it refused for an overlap and then for a gap, saving it, and copying it. The fixture
 * opens the window as company 1, user 1, with two sellers and one client class, under a fixed
 * clock. The steps build on each other, as the grid's rows and the window's state carry over from
 * one to the next.
 */
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_comissao_vdr_marg_lucro.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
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
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"Administrador"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 1, 'Administrador', 'ADMIN', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 1, 'Vendas', 11, 4, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA VENDAS', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO VD_CLASSCLI (COD_EMP, COD_CLASS, DESCRICAO) VALUES (1, 'A', 'A')"_s);
    }
    std::unique_ptr<TfrmComissaoVdrMargLucro> abre()
    {
        auto w = std::make_unique<TfrmComissaoVdrMargLucro>(db, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Adds through the window's own handler, so its checks run on each range. A refused range
    // stays out of the grid, and the next call overwrites the fields.
    void faixa(TfrmComissaoVdrMargLucro &w, const QString &classe, const QString &de,
               const QString &ate, const QString &comissao)
    {
        w.cbbClassificacao->setCurrentText(classe);
        w.edtPercInicial->setText(de);
        w.edtPercFinal->setText(ate);
        w.edtPercComissao->setText(comissao);
        w.btnAddFaixaMargemClick();
    }
};

} // namespace

TEST_F(Fixture, ANewSetIsSavedWithItsRangesAndCopiedWithoutItsSeller)
{
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Comissão por Margem de Lucro ::"_s);
    w->actNovoExecute();
    w->cbbVendedor->setCurrentIndex(w->cbbVendedor->findData(1));
    w->dtpFimVig->setDate(QDate(2027, 12, 31));
    faixa(*w, u"TODAS"_s, u"0"_s, u"50"_s, u"1"_s);
    // The first range already includes 50, so starting at 50 is refused as soon as it is added,
    // not on saving.
    faixa(*w, u"TODAS"_s, u"50"_s, u"60"_s, u"1"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"Valor informado para % Margem Lucro Inicial, já"
                                         " previsto!\rRevisar valores ou cancelar operação."_s});
    boxes.clear();
    // Starting at 50,01 overlaps nothing and is accepted, but leaves values such as 50,005 outside
    // both ranges.
    faixa(*w, u"TODAS"_s, u"50,01"_s, u"100"_s, u"2"_s);
    w->actSalvarExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(u"não possui todos os intervalos possíveis."_s));
    // The refused save leaves the window inserting with its ranges in place, so they can be
    // corrected without starting over.
    EXPECT_EQ(w->estado(), TfrmComissaoVdrMargLucro::Estado::Inserindo);
    boxes.clear();
    // Row 1 is the 50,01 range, because the overlapping one never entered the grid.
    w->wwdbgrdComFaixasMargem->setCurrentCell(1, 0);
    // Removal asks for confirmation, so the answer has to be queued first.
    boxes.answerYes();
    w->btnRemoveFaixaMargemClick();
    // Percentages count to four decimals: 50,0001 is the next value after 50, so 0 to 50 and
    // 50,0001 to 100 leave no gap.
    faixa(*w, u"TODAS"_s, u"50,0001"_s, u"100"_s, u"2"_s);
    w->actSalvarExecute();
    EXPECT_EQ(w->estado(), TfrmComissaoVdrMargLucro::Estado::Navegando)
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->dbGridMain->rowCount(), 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_MARGEMLUCRO_FAIXAS"_s).toInt(), 2);

    w->dbGridMain->selectRow(0);
    boxes.answerYes();
    w->actCopiarExecute();
    // The copy keeps both ranges but has no seller selected; one has to be chosen for the new set.
    EXPECT_EQ(w->cbbVendedor->currentIndex(), -1);
    EXPECT_EQ(w->wwdbgrdComFaixasMargem->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"comissao-margem"_s);
}
