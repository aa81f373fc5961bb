/*
 * Tests three report windows, for products per stock sector, receipts, and entries against
 * products without movement, on one small seeded database. A print reads the window's filters,
 * runs the query on the seeded rows and hands the finished document to a preview hook, which keeps
 * a text dump and the title. The arguments of the query are caught by a statement recorder for the
 * sector window and by a wrapped `consulta` for the other two. Refusals are read from scripted
 * message boxes. The fixture sets process-wide state, so it has to exist before a window is
 * created and outlive its use.
 */
#include "stock/ui/frmrptrel_prod_set_est.h"
#include "stock/ui/frmrptrel_recebimentos.h"
#include "stock/ui/rptrel_ent_prod_s_movto.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/entry_reports.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <optional>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::dumpTexts;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 7 seeing every branch; branches 1 and 2; sectors 5 MERCEARIA and 6 FRIOS;
// ARROZ (sector 5, maker 7, class 3) and FEIJÃO shown as "F-2" (sector 6, maker 8, class 4).
// Supplier 10 delivered 100 ARROZ to branch 1 on 2 March 2026 (entry 1, CFOP 1102, priced),
// paying 100,00 in 10 days and 200,00 in 30; branch 1 sold 20 ARROZ on 10 March.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    invoicing::registerInvoicingSchema, payables::registerPayablesSchema}};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    // Declared after the database, so it is destroyed first; the destructor therefore detaches it
    // from the database beforehand.
    db::StatementRecorder recorder; // what the sector report's query was asked
    // What the other two windows last asked their report's query.
    std::optional<SP_ERP_CONSRECEBIMENTOS_Args> recebimentos;
    // Empty until the query is asked, which lets a test tell a print refused beforehand from one
    // that reached the query.
    std::optional<SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args> entradas;

    Fixture()
    {
        // Attached before the inserts, so these are recorded as well; setor() has to pick its
        // query out by its SQL text.
        t.db().setStatementRecorder(&recorder);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
                " (1, 7, 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        // Sector 9 belongs to company 2 and must not appear in any list, as the windows work for
        // company 1.
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 5, 'MERCEARIA'), (1, 6, 'FRIOS'), (2, 9, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 7, 'FAB SETE'), (1, 8, 'FAB OITO')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'GRAOS'), (1, 4, 'FRIOS')"_s);
        // ARROZ has no display code and is entered as 1, its number. FEIJÃO has one and is entered
        // as F-2, which must resolve to product 2.
        db.exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
            " COD_SET, FABRICANTE, CLASSE, PESO_BRUTO) VALUES"
            " (1, 1, NULL, 'ARROZ', 'KG', 5, 7, 3, 1), (1, 2, 'F-2', 'FEIJÃO', 'UN', 6, 8, 4, 1)"_s);
        // The 80 of ARROZ in branch 1 agrees with the movements below: 100 delivered less 20 sold.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 80), (1, 2, 2, 5)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 10, 'ALFA ALIMENTOS S.A.', 'ALFA')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, HAB_PRECIFICACAO, TRANSFERENCIA)"
                " VALUES (1, 1, '1102', 'S', 'N')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA,"
                " DT_EMISSAO, DOC) VALUES (1, 1, 1, 10, 'F', '1102', ?, ?, 501)"_s,
                {QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QDateTime(QDate(2026, 3, 2), QTime())});
        // 100 units at 3 make 300, the same amount as the two instalments together.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO) VALUES (1, 1, 1, '1', 100, 3, 300, 1)"_s);
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG) VALUES"
                " (1, 10, 1, 'DUP', 'F')"_s);
        // The due dates are counted from the entry on 2 March: 12 March is 10 days later and 1
        // April is 30. The average term expected in the receipts report depends on them.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO) VALUES (1, 10, 1, 'DUP', 1, 100, ?),"
                " (1, 10, 1, 'DUP', 2, 200, ?)"_s,
                {QDate(2026, 3, 12), QDate(2026, 4, 1)});
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, CFOP, DT_EMISSAO) VALUES"
                " (1, 1, 1, 1, '5102', ?)"_s,
                {QDateTime(QDate(2026, 3, 10), QTime(15, 0))});
        // With 20 sold out of 100 received, ARROZ has a sold percentage of 20, below the limit of
        // 50 used in the filter test.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) VALUES (1, 1, 1, 1, '1', 20, 100)"_s);
        // The hook is global and captures this fixture, so the destructor has to clear it; a later
        // preview would otherwise call into a destroyed object.
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture()
    {
        t.db().setStatementRecorder(nullptr);
        report::setPreviewHook({});
    }

    // The values of the sector report's query last asked: company, sector, then the branch when
    // it filters.
    QVariantList setor() const
    {
        // Each match overwrites the one before, so the last query wins. The list stays empty when
        // no such query was recorded.
        QVariantList values;
        for (const db::RecordedStatement &st : recorder.statements())
            if (st.sql.contains(u"FROM CE_ESTOQUEFILIAL E"_s))
                values = st.firstValues;
        return values;
    }
    void watch(TfrmrptrelRecebimentos *w)
    {
        // The arguments are copied and the real query still runs, so a test can check both what
        // was passed and what was printed. The lambda keeps a pointer to the fixture, so the
        // window must not print after the fixture is gone.
        w->consulta = [this](db::Database &db, const SP_ERP_CONSRECEBIMENTOS_Args &args) {
            recebimentos = args;
            return SP_ERP_CONSRECEBIMENTOS(db, args);
        };
    }
    void watch(TrptrelEntProdSMovto *w)
    {
        w->consulta = [this](db::Database &db,
                             const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &args) {
            entradas = args;
            return SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO(db, args);
        };
    }
};

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// --- Products per stock sector.

TEST(TfrmrptrelProdSetEst, SectorsAreListedOnceHoweverOftenTheWindowActivates)
{
    Fixture f;
    QPointer<TfrmrptrelProdSetEst> w = new TfrmrptrelProdSetEst(f.t.db());
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Produtos por Setor de Estoque ::"_s);
    EXPECT_EQ(TfrmrptrelProdSetEst::instance(), w.data());
    EXPECT_EQ(items(w->cbbFilial),
              (QStringList{u"000-TODAS"_s, u"001-MATRIZ"_s, u"002-FILIAL SUL"_s}));
    // Repeated activation must not append the sectors again: the list below still has two entries
    // and not four or six.
    w->FormActivate();
    w->FormActivate();
    // There is no entry for all sectors here, so index 0 is already a real sector and the window
    // can print without a choice being made.
    EXPECT_EQ(items(w->cbbSetEst), (QStringList{u"005-MERCEARIA"_s, u"006-FRIOS"_s}));
    EXPECT_EQ(w->cbbSetEst->currentIndex(), 0);
    EXPECT_EQ(w->stbPainel1->text(), u"UR_frmrptrelProdSetEst"_s);
    w->close();
    // Delivers the posted deletion of the closed window, since no event loop is running to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(TfrmrptrelProdSetEst::instance(), nullptr);
}

TEST(TfrmrptrelProdSetEst, PrintsTheChosenSectorAndRefusesNone)
{
    Fixture f;
    QPointer<TfrmrptrelProdSetEst> w = new TfrmrptrelProdSetEst(f.t.db());
    w->show();
    ASSERT_TRUE(w->actImprimirExecute());
    // Company 1, sector 5; branch 0 filters nothing.
    EXPECT_EQ(f.setor(), (QVariantList{1, 5}));
    ASSERT_EQ(f.previews.size(), 1u);
    const QStringList t = dumpTexts(f.previews[0].first);
    EXPECT_TRUE(t.contains(u"Setor de Estoque: 005-MERCEARIA"_s));
    EXPECT_TRUE(t.contains(u"1-MATRIZ"_s));
    EXPECT_TRUE(t.contains(u"80,000"_s));
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());

    // Index 2 is branch 002, because index 0 is the entry for all branches; index 1 is sector 006,
    // because the sector list has no such entry.
    w->cbbFilial->setCurrentIndex(2);
    w->cbbSetEst->setCurrentIndex(1);
    // Without this, a second print that asked nothing would still find the values of the first.
    f.recorder.clear();
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(f.setor(), (QVariantList{1, 6, 2}));

    // An empty list leaves no current sector. The print must stop with the message, and the
    // preview count stays at the two earlier prints.
    w->cbbSetEst->clear();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Escolha o Setor de Estoque"_s});
    EXPECT_EQ(f.previews.size(), 2u);
    delete w;
}

// --- Receipts.

TEST(TfrmrptrelRecebimentos, ActivationResetsEveryFilter)
{
    Fixture f;
    QPointer<TfrmrptrelRecebimentos> w = new TfrmrptrelRecebimentos(f.t.db());
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Relatório de Recebimentos ::"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    // Each filter is moved off its default first, so that the reset can be seen. The end date is
    // left as it was.
    w->cbbFilial->setCurrentIndex(1);
    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    w->wwrdgOrdem->button(1)->setChecked(true);
    w->wwrdgTipoNome->button(1)->setChecked(true);
    w->wwrdgTipoData->button(1)->setChecked(true);
    w->FormActivate();
    // Still three entries: the branch list is not filled a second time on top of the first.
    EXPECT_EQ(w->cbbFilial->count(), 3);
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    EXPECT_EQ(w->wwdtpFim->date(), QDate::currentDate());
    for (QButtonGroup *g : {w->wwrdgOrdem, w->wwrdgTipoNome, w->wwrdgTipoData})
        EXPECT_EQ(g->checkedId(), 0);
    delete w;
}

TEST(TfrmrptrelRecebimentos, ActivatingItsSubWindowAgainResetsTheFilters)
{
    Fixture f;
    QMdiArea area;
    area.show();
    QPointer<TfrmrptrelRecebimentos> w = new TfrmrptrelRecebimentos(f.t.db());
    // The area takes ownership of the sub-window and the form in it, so this test does not delete
    // the form itself.
    QMdiSubWindow *own = area.addSubWindow(w);
    own->show();
    auto *other = area.addSubWindow(new QWidget);
    other->show();
    // The window is made active before the filters are changed, so the later return to it is a
    // real change of active window and not a repeat.
    area.setActiveSubWindow(own);
    w->wwrdgOrdem->button(1)->setChecked(true);
    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    area.setActiveSubWindow(other);
    EXPECT_EQ(w->wwrdgOrdem->checkedId(), 1); // leaving keeps the filters
    area.setActiveSubWindow(own);
    EXPECT_EQ(w->wwrdgOrdem->checkedId(), 0);
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    area.closeAllSubWindows();
}

TEST(TfrmrptrelRecebimentos, PassesTheChoicesAndPrintsTheFirstRowsTotals)
{
    Fixture f;
    QPointer<TfrmrptrelRecebimentos> w = new TfrmrptrelRecebimentos(f.t.db());
    f.watch(w.data());
    w->show();
    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    w->wwdtpFim->setDate(QDate(2026, 3, 31));
    w->wwrdgOrdem->button(1)->setChecked(true);
    w->wwrdgTipoNome->button(1)->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_TRUE(f.recebimentos.has_value());
    // A reference into the fixture: the print for April further down replaces the values behind
    // it, so they are checked before that.
    const SP_ERP_CONSRECEBIMENTOS_Args &p = *f.recebimentos;
    EXPECT_EQ(p.PCOD_EMP, 1);
    EXPECT_EQ(p.PCOD_DIV, 0);
    EXPECT_EQ(p.PDT_INICIAL, QDate(2026, 3, 1));
    EXPECT_EQ(p.PDT_FINAL, QDate(2026, 3, 31));
    // The option groups are passed as the id of the checked button, so second choices arrive as 1
    // and the untouched group as 0.
    EXPECT_EQ(p.PORDEM, 1);
    EXPECT_EQ(p.PTIPONOME, 1);
    EXPECT_EQ(p.PTIPODATA, 0);
    ASSERT_EQ(f.previews.size(), 1u);
    // The accumulated total equals 300,00 times the average already rounded to 23,33, which is
    // 6.999,00. The unrounded sum 100 x 10 + 200 x 30 would be 7.000,00, so changing where the
    // rounding happens changes this figure.
    const QStringList t = dumpTexts(f.previews[0].first);
    // 300,00 at (100 x 10 + 200 x 30) / 300 = 23,33 days.
    for (const QString &expected :
         {u"Dt. Entrada"_s, u"ALFA ALIMENTOS S.A."_s, u"Total Geral: 300,00"_s,
          u"Prazo Médio de Compras: 23,33"_s, u"Total Acumulado: 6.999,00"_s,
          u"Período : 01/03/2026 à 31/03/2026"_s, u"Filial  : 000-TODAS"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();

    // Nothing in April: the report still prints, with zero totals.
    w->wwdtpIni->setDate(QDate(2026, 4, 2));
    w->wwdtpFim->setDate(QDate(2026, 4, 30));
    // The choice of date type also changes the column caption, from "Dt. Entrada" in the first
    // print to "Dt. Emissão" here.
    w->wwrdgTipoData->button(1)->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    const QStringList empty = dumpTexts(f.previews.at(1).first);
    EXPECT_TRUE(empty.contains(u"Dt. Emissão"_s));
    EXPECT_TRUE(empty.contains(u"Total Geral: 0,00"_s));

    // The start is still 2 April, so the period is reversed by one day. It is refused with a
    // message and adds no preview, unlike the merely empty period above.
    w->wwdtpFim->setDate(QDate(2026, 4, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_EQ(f.previews.size(), 2u);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;
}

// --- Entries x products without movement.

namespace {

// Returns a shown window with March 2026 as its period and its query watched. The percentage is
// left blank, so a print is refused until the test fills it in. `tbProd` is the dataset the
// product lookup shares with the window, needed only where a choice is simulated. The caller
// deletes the window.
QPointer<TrptrelEntProdSMovto> slowSelling(Fixture &f, db::Dataset *tbProd = nullptr)
{
    QPointer<TrptrelEntProdSMovto> w = new TrptrelEntProdSMovto(f.t.db(), tbProd);
    f.watch(w.data());
    w->show();
    w->wwdtpIni->setDate(QDate(2026, 3, 1));
    w->wwdtpFim->setDate(QDate(2026, 3, 31));
    return w;
}

} // namespace

TEST(TrptrelEntProdSMovto, FillsTheFourListsWithTheirAllItems)
{
    Fixture f;
    QPointer<TrptrelEntProdSMovto> w = new TrptrelEntProdSMovto(f.t.db());
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Entradas X Produtos sem Movto ::"_s);
    EXPECT_EQ(items(w->cbbFilial).first(), u"000-TODAS"_s);
    EXPECT_EQ(items(w->cbbFabricante).first(), u"000-TODOS"_s);
    // Two makers and the entry for all of them.
    EXPECT_EQ(w->cbbFabricante->count(), 3);
    EXPECT_EQ(items(w->cbbClasses).first(), u"000-TODAS"_s);
    // Unlike the sector window, this one offers all sectors at index 0, so sector 5 is found at
    // index 1.
    EXPECT_EQ(items(w->cbbSetEst),
              (QStringList{u"000-TODOS"_s, u"005-MERCEARIA"_s, u"006-FRIOS"_s}));
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    EXPECT_EQ(w->wwrdgOrdem->checkedId(), 0);
    delete w;
}

TEST(TrptrelEntProdSMovto, PercentageIsRequiredAndPassedWithTwoDecimals)
{
    Fixture f;
    QPointer<TrptrelEntProdSMovto> w = slowSelling(f);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o percentual de limite de venda realizado"_s});

    // The comma is the decimal separator, and a third decimal does not reach the query: 33,333 is
    // passed as 33.33.
    const struct {
        QString typed;
        double passed;
    } cases[] = {{u"50"_s, 50.0}, {u"12,5"_s, 12.5}, {u"33,333"_s, 33.33}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->edtPercVenda->setText(c.typed);
        ASSERT_TRUE(w->actImprimirExecute());
        ASSERT_TRUE(f.entradas.has_value());
        EXPECT_DOUBLE_EQ(f.entradas->PERC_VDA, c.passed);
    }
    // Only digits and the comma can be typed.
    EXPECT_NE(w->edtPercVenda->validator(), nullptr);
    // validate takes both arguments by non-const reference, so they have to be variables. Invalid,
    // as opposed to Intermediate, is what makes a line edit reject the keystroke.
    QString text = u"1a"_s;
    int pos = 0;
    EXPECT_EQ(w->edtPercVenda->validator()->validate(text, pos), QValidator::Invalid);
    delete w;
}

// An unknown product code would pass no product and print every one: it is refused.
TEST(TrptrelEntProdSMovto, AnUnknownProductCodeIsNotPrinted)
{
    Fixture f;
    QPointer<TrptrelEntProdSMovto> w = slowSelling(f);
    // A valid percentage is filled in, so the product code is the only thing left to stop the
    // print.
    w->edtPercVenda->setText(u"50"_s);
    w->edtCodProd->setText(u"987654"_s);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não cadastrado"_s});
    // Still empty, so the refusal came before the query was asked.
    EXPECT_FALSE(f.entradas.has_value());
    delete w;
}

TEST(TrptrelEntProdSMovto, PassesTheFiltersAndPrintsTheLabels)
{
    Fixture f;
    QPointer<TrptrelEntProdSMovto> w = slowSelling(f);
    w->cbbFilial->setCurrentIndex(1);
    // Chosen by its text and not by position, so the test does not depend on how the makers are
    // sorted.
    w->cbbFabricante->setCurrentText(u"007-FAB SETE"_s);
    w->cbbSetEst->setCurrentIndex(1);
    w->edtCodProd->setText(u"1"_s);
    w->edtPercVenda->setText(u"50"_s);
    w->wwrdgOrdem->button(3)->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_TRUE(f.entradas.has_value());
    const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &p = *f.entradas;
    EXPECT_EQ(p.PCOD_DIV, 1);
    EXPECT_EQ(p.PDATA_INI, QDate(2026, 3, 1));
    EXPECT_EQ(p.PDATA_FIM, QDate(2026, 3, 31));
    // The first three characters of the entry are the code: "007-FAB SETE" gives 7.
    EXPECT_EQ(p.PFABRIC, w->cbbFabricante->currentText().left(3).toInt());
    // The class was not touched, and its entry for all classes is passed as 0.
    EXPECT_EQ(p.PCLASSE, 0);
    EXPECT_EQ(p.PSETOR, 5);
    EXPECT_EQ(p.PCOD_PROD, 1);
    EXPECT_EQ(p.PORDEM, 3);
    ASSERT_EQ(f.previews.size(), 1u);
    const QStringList t = dumpTexts(f.previews[0].first);
    // The label shows the limit typed, 50,00, while the 20,00 is the share of ARROZ actually sold.
    for (const QString &expected : {u"Ordem           :Alfabética"_s, u"Perc Venda até  :50,00 %"_s,
                                    u"Setor      :005-MERCEARIA"_s, u"Filial     :001-MATRIZ"_s,
                                    u"ARROZ"_s, u"20,00"_s /* 20 of 100 sold */})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    delete w;
}

// The column captions are painted clear of each other ("Vr.Unit.Médio Ent(R$)" once ran into
// "Peso Bruto").
TEST(TrptrelEntProdSMovto, TheColumnCaptionsArePaintedClearOfEachOther)
{
    // An empty row set and default labels are enough to get a page with its captions, so this test
    // needs neither a database nor a window.
    const report::Document d = ImprimeEntProdSMovto(db::RowSet{}, EntProdSMovtoLabels{});
    ASSERT_FALSE(d.pages.empty());
    const std::vector<tarvo::testing::PaintedText> textos =
        tarvo::testing::paintedTexts(d.pages[0]);
    EXPECT_TRUE(tarvo::testing::textsStandClear(textos));
    // The caption that ran over, measured on a line of its own with others.
    const auto legenda = std::find_if(textos.begin(), textos.end(), [](const auto &t) {
        return t.text == u"Vr.Unit.Médio Ent(R$)"_s;
    });
    ASSERT_NE(legenda, textos.end());
    // The count includes the caption itself, so 2 means at least one other text on the same line,
    // within 0.1 mm. Were it alone on its line, standing clear of the others would prove little.
    EXPECT_GE(std::count_if(
                  textos.begin(), textos.end(),
                  [&legenda](const auto &t) { return std::abs(t.topMm - legenda->topMm) <= 0.1; }),
              2);
}

TEST(TrptrelEntProdSMovto, ProductCodeByDisplayCodeAndLookupChoice)
{
    Fixture f;
    db::Dataset tbProd{&f.t.db(), db::Dataset::Kind::Client};
    // The ordering matters: it makes FEIJÃO, product 2, the last row, which Last() relies on
    // below.
    tbProd.setSql(
        u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY COD_PROD"_s);
    tbProd.Open();
    QPointer<TrptrelEntProdSMovto> w = slowSelling(f, &tbProd);
    w->edtCodProd->setText(u"F-2"_s);
    w->edtCodProdExit();
    EXPECT_EQ(w->edtProd->text(), u"FEIJÃO"_s);

    // An unknown code clears the description left by FEIJÃO but keeps what was typed, so the user
    // can correct it.
    w->edtCodProd->setText(u"99"_s);
    w->edtCodProdExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não cadastrado"_s});
    EXPECT_TRUE(w->edtProd->text().isEmpty());
    EXPECT_EQ(w->edtCodProd->text(), u"99"_s);

    // The lookup's choice arrives as the record's current row.
    bool opened = false;
    // Replaces the opening of the search window, so the test only notes that it was asked for.
    w->abrePesquisaProduto = [&opened] { opened = true; };
    w->actPesquisarExecute();
    EXPECT_TRUE(opened);
    w->FormActivate(); // nothing chosen yet: nothing changes
    EXPECT_EQ(w->edtCodProd->text(), u"99"_s);
    // The dataset is moved to the chosen row first and the choice is announced afterwards, because
    // the window takes the product from the current row.
    tbProd.Last();
    w->produtoEscolhidoNaPesquisa(2);
    EXPECT_EQ(w->edtCodProd->text(), u"F-2"_s);
    EXPECT_EQ(w->edtProd->text(), u"FEIJÃO"_s);
    // The mark is cleared once the choice has been taken over, so a later activation does not
    // apply it again.
    EXPECT_FALSE(w->produtoEscolhido);

    w->edtPercVenda->setText(u"100"_s);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_TRUE(f.entradas.has_value());
    // The field shows the display code F-2, but the query receives the product's number.
    EXPECT_EQ(f.entradas->PCOD_PROD, 2);
    // Leaving the field blank must also empty the description, so no name stays beside a missing
    // code.
    w->edtCodProd->clear();
    w->edtCodProdExit();
    EXPECT_TRUE(w->edtProd->text().isEmpty());
    delete w;
}

TEST(TrptrelEntProdSMovto, ExplainsItselfAndShowsAFailureAsErro)
{
    Fixture f;
    QPointer<TrptrelEntProdSMovto> w = slowSelling(f);
    w->bttFuncClick();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_EQ(f.boxes.last().text, FuncionalidadeEntProdSMovto());
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);

    // Replaces the watching query set by slowSelling. The return type is written out because a
    // body that only throws would otherwise be deduced as void and not fit `consulta`.
    w->consulta = [](db::Database &, const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &)
        -> SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Result { throw Error(u"tabela indisponível"_s); };
    w->edtPercVenda->setText(u"10"_s);
    // The exception must not escape the window: it becomes a message with "Erro: " in front, and
    // the print reports false.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Erro: tabela indisponível"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::None);
    EXPECT_TRUE(f.previews.empty());
    // The status text is empty after a failure too, not only after a successful print.
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;
}
