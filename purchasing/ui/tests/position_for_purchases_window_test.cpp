#include "purchasing/ui/frmrpt_rel_posicao_para_compras.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/purchasing_windows.h"
#include "stock/grouped_stock_reports.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>

#include <memory>
#include <optional>
#include <string>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using stock::AgrupamentoEstoque;
using tarvo::testing::dumpTexts;

namespace {

// Company 1 with branches 1 MATRIZ and 2 FILIAL SUL. Rice (class CEREAIS, sector SECOS, maker
// ALFA, enabled for purchases) has 6 in branch 1 and 4 in branch 2; soda (class BEBIDAS, sector
// FRIOS, maker BETA, not enabled) 12 in branch 1.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    inventory::registerInventorySchema,
                                    purchasing::registerPurchasingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    std::vector<QString> previews;
    std::optional<stock::FiltroEstoqueValorizado> valorizado;

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL)"
                " VALUES (1, 1, 'ANA', 'ANA', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, HAB_PARA_COMPRAS)"
                " VALUES (1, 1, 'ALFA', 'S'), (1, 2, 'BETA', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, COD_SET,"
                " FABRICANTE, INC_ICM, VR_COMPRA, ESTOQUE, DT_COMPRA) VALUES"
                " (1, 1, 'ARROZ', 'KG', 2, 1, 1, 'S', 5.5, 10, ?),"
                " (1, 3, 'REFRIGERANTE', 'UN', 1, 2, 2, 'S', 3.25, 12, NULL)"_s,
                {QDate(2024, 2, 5)});
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 6), (1, 2, 1, 4), (1, 1, 3, 12)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, QTD_CASAS_DECIM_CUST_REPOS)"
                " VALUES ('S', 3)"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews.push_back(report::dumpPages(doc));
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
};

// The window's query records what the window asks, then runs.
void watch(Fixture &f, TfrmrptRelPosicaoParaCompras &w)
{
    w.consulta = [&f](db::Database &db, const stock::FiltroEstoqueValorizado &filtro) {
        f.valorizado = filtro;
        return stock::ConsultaEstoqueValorizado(db, filtro);
    };
}

QStringList listTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QRadioButton *radio(QGroupBox *box, int index)
{
    return box->findChild<QRadioButton *>(box->objectName() + QString::number(index));
}

} // namespace

TEST(PositionForPurchasesWindow, OpensFromItsClassNameWithItsDefaultsAndFits)
{
    Fixture f;
    db::TRyApplicationContext::SetConnections(&f.t.db());
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmrptRelPosicaoParaCompras"_s));
    ASSERT_NE(form, nullptr);
    auto *w = qobject_cast<TfrmrptRelPosicaoParaCompras *>(form.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1280, 720);
    w->show();
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmrptRelPosicaoParaCompras"_s);
    EXPECT_EQ(w->windowTitle(), u":: Posição para Compras ::"_s);
    EXPECT_EQ(TfrmrptRelPosicaoParaCompras::instance(), w);
    ASSERT_EQ(w->cbbFilial->count(), 3);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_TRUE(w->rdbClasse->isChecked());
    EXPECT_TRUE(radio(w->wwrdgSit, 0)->isChecked()); // Ativos
    EXPECT_TRUE(w->rdbGeral->isChecked());
}

// The routine of each grouping and branch choice, what it is sent, and the heading it prints.
TEST(PositionForPurchasesWindow, PicksTheRoutineAndPrintsTheBranchAndQuantityItReturns)
{
    struct Case {
        int branchIndex;
        int ordem;
        int codFil;
        QString title;
        QString filial;
        QString quantity; // rice's quantity as printed
    };
    const QList<Case> cases{
        {0, 1, 0, u"Posição Para Compras"_s, u"Filial   : Todas"_s, u"10,000"_s},
        {2, 0, 2, u"Posição Para Compras"_s, u"Filial   : 002-FILIAL SUL"_s, u"4,000"_s},
        {0, 0, 0, u"Posição Para Compra"_s, u"Filial   : Todas"_s, u"10,000"_s},
        {1, 2, 1, u"Posição Para Compras"_s, u"Filial   : 001-MATRIZ"_s, u"6,000"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " " + std::to_string(c.ordem));
        Fixture f;
        TfrmrptRelPosicaoParaCompras w(f.t.db());
        watch(f, w);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.cbbFilial->setCurrentIndex(c.branchIndex);
        radio(w.wwrdgOrdem, c.ordem)->click();
        ASSERT_TRUE(w.actImprimirExecute()) << f.boxes.texts().join(u'|').toStdString();
        ASSERT_TRUE(f.valorizado.has_value());
        EXPECT_EQ(f.valorizado->ordem, static_cast<AgrupamentoEstoque>(c.ordem));
        EXPECT_EQ(f.valorizado->empresa, 1);
        EXPECT_EQ(f.valorizado->filial, c.codFil);
        EXPECT_EQ(f.valorizado->sit, u"S"_s);
        // The buyers' position: makers for purchases only, and the branch cost flag never sent,
        // even with HAB_CUSTOPORFILIAL on.
        EXPECT_TRUE(f.valorizado->paraCompras);
        EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
        ASSERT_EQ(f.previews.size(), 1u);
        const QStringList t = dumpTexts(f.previews[0]);
        EXPECT_TRUE(t.contains(c.title));
        EXPECT_TRUE(t.contains(c.filial));
        EXPECT_TRUE(t.contains(c.quantity));
        for (const QString &expected :
             {u"Código"_s, u"Descrição"_s, u"Qtde"_s, u"Unid"_s, u"Vr.Unit"_s, u"Vr.Total"_s,
              u"Ult.Mov."_s, u"Situação : Ativos"_s, u"ARROZ"_s, u"5,500"_s, u"05/02/24"_s,
              u"Sub Total :"_s, u"Valor Total :"_s, u"Total Registros :"_s})
            EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    }
}

TEST(PositionForPurchasesWindow, MakersOnlyThoseEnabledForPurchases)
{
    Fixture f;
    TfrmrptRelPosicaoParaCompras w(f.t.db());
    watch(f, w);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.rdbItem->click();
    EXPECT_EQ(listTexts(w.clbItens), (QStringList{u"BEBIDAS"_s, u"CEREAIS"_s}));
    w.rdbFabricante->click(); // the list follows the grouping
    EXPECT_EQ(listTexts(w.clbItens), QStringList{u"ALFA"_s});

    // Nothing checked: every maker, and the soda of the maker not enabled stays out.
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_TRUE(f.valorizado.has_value());
    EXPECT_EQ(f.valorizado->ordem, AgrupamentoEstoque::Fabricante);
    EXPECT_EQ(f.valorizado->filial, 0);
    EXPECT_EQ(f.valorizado->grupos, u"0"_s);
    const QStringList t = dumpTexts(f.previews.back());
    EXPECT_TRUE(t.contains(u"ARROZ"_s));
    EXPECT_FALSE(t.contains(u"REFRIGERANTE"_s));

    w.clbItens->item(0)->setCheckState(Qt::Checked);
    radio(w.wwrdgSit, 2)->click(); // the list is filled again, unchecked
    EXPECT_EQ(w.clbItens->item(0)->checkState(), Qt::Unchecked);
    w.clbItens->item(0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.valorizado->grupos, u"1"_s);
    EXPECT_EQ(f.valorizado->sit, u"A"_s);
    EXPECT_TRUE(dumpTexts(f.previews.back()).contains(u"Situação : Ambos"_s));
}

TEST(PositionForPurchasesWindow, SelectItemWithAnEmptyListStopsWithTheMessage)
{
    Fixture f;
    f.t.db().exec(u"DELETE FROM CE_SETORESTOQUE"_s);
    TfrmrptRelPosicaoParaCompras w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.rdbSetor->click();
    w.rdbItem->click();
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione um ítem das Classes a serem impressos"_s});
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
}
