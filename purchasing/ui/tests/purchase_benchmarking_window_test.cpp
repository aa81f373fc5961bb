#include "framework/testing/golden_file.h"
#include "purchasing/ui/frm_balizamento_compra.h"

#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "purchasing/balizamento_compras.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/purchasing_windows.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>

#include <memory>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using stock::AgrupamentoEstoque;
using tarvo::testing::dumpTexts;

namespace {

// Company 1, branches 1 MATRIZ and 2 FILIAL SUL; the stock and bands of branch 1:
// - ARROZ (CEREAIS, SECOS, ALFA): band 10..20 of the product, stock 25: above; branch cost 6.25.
// - FEIJAO (CEREAIS, SECOS, ALFA): branch band 8..30 over the product's 50..100, stock 12:
//   inside the branch's band, so never listed.
// - REFRIGERANTE (BEBIDAS, FRIOS, BETA): band 10..40, stock 4: below.
// - SUCO (BEBIDAS, FRIOS, BETA), inactive: minimum 5, no stock row: below.
// - OLEO (CEREAIS, SECOS, ALFA): no band, stock 7: never listed.
// Branch 2 holds 50 of REFRIGERANTE: above there.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    inventory::registerInventorySchema,
                                    purchasing::registerPurchasingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    std::vector<QString> previews;

    explicit Fixture(const QString &custoPorFilial = u"S"_s)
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
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
                " CLASSE, COD_SET, FABRICANTE, INC_ICM, VR_COMPRA, EST_MIN, EST_MAX) VALUES"
                " (1, 1, 'A-1', 'ARROZ', 'KG', 2, 1, 1, 'S', 5.5, 10, 20),"
                " (1, 2, NULL, 'FEIJAO', 'KG', 2, 1, 1, 'S', 7, 50, 100),"
                " (1, 3, NULL, 'REFRIGERANTE', 'UN', 1, 2, 2, 'S', 3.25, 10, 40),"
                " (1, 4, NULL, 'SUCO', 'UN', 1, 2, 2, 'N', 2, 5, 0),"
                " (1, 5, NULL, 'OLEO', 'UN', 2, 1, 1, 'S', 8, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, EST_MIN, EST_MAX,"
                " VR_COMPRA) VALUES (1, 1, 1, NULL, NULL, 6.25), (1, 1, 2, 8, 30, NULL)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 25), (1, 1, 2, 12), (1, 1, 3, 4), (1, 1, 5, 7), (1, 2, 3, 50)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES (?)"_s, {custoPorFilial});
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

QRadioButton *radio(QGroupBox *box, int index)
{
    return box->findChild<QRadioButton *>(box->objectName() + QString::number(index));
}

QStringList listTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList descricoes(const db::RowSet &rows)
{
    QStringList out;
    const int col = rows.columns.indexOf(u"DESCRICAO"_s);
    for (const QVariantList &row : rows.rows)
        out << row.value(col).toString();
    return out;
}

} // namespace

TEST(PurchaseBenchmarkingWindow, OpensFromItsClassNameWithItsDefaultsAndFits)
{
    Fixture f;
    db::TRyApplicationContext::SetConnections(&f.t.db());
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmBalizamentoCompra"_s));
    ASSERT_NE(form, nullptr);
    auto *w = qobject_cast<TfrmBalizamentoCompra *>(form.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1280, 720);
    w->show();
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmBalizamentoCompra"_s);
    EXPECT_EQ(w->windowTitle(), u":: Balizamento de Compras ::"_s);
    EXPECT_EQ(TfrmBalizamentoCompra::instance(), w);
    // No "all" item: one branch at a time.
    ASSERT_EQ(w->cbbFilial->count(), 2);
    EXPECT_EQ(w->cbbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_TRUE(w->rdbClasse->isChecked());
    EXPECT_TRUE(w->rdbGeral->isChecked());
    EXPECT_EQ(w->wwrdgEstoque->title(), u"Tipo Balizamento do Estoque"_s);
    EXPECT_TRUE(radio(w->wwrdgSit, 0)->isChecked()); // Ativo
}

// The routine of each "Ordem", the letters it is sent and the rows it prints: the group names
// show the grouping read, the rows the branch, the band and the situation sent, and the branch
// cost the flag.
TEST(PurchaseBenchmarkingWindow, PicksTheRoutineAndSendsTheBandAndSituationLetters)
{
    struct Case {
        int branchIndex, ordem, tipo, sit;
        QString routine, header;
        QStringList printed, absent;
    };
    const QList<Case> cases{
        {0, 0, 2, 0, u"POR_CLASSE"_s, u"Balizamento : Ambos"_s,
         {u"ARROZ"_s, u"REFRIGERANTE"_s, u"A-1"_s, u"25,000"_s, u"6,25"_s, u"CEREAIS"_s,
          u"Situação : Ativos"_s},
         {u"FEIJAO"_s, u"OLEO"_s, u"SUCO"_s}},
        {0, 1, 0, 2, u"POR_SETOR"_s, u"Balizamento : Acima"_s,
         {u"ARROZ"_s, u"SECOS"_s, u"Situação : Ambos"_s},
         {u"REFRIGERANTE"_s, u"SUCO"_s, u"FRIOS"_s}},
        {0, 2, 1, 1, u"POR_FABRICANTE"_s, u"Balizamento : Abaixo"_s,
         {u"SUCO"_s, u"BETA"_s, u"5,000"_s, u"2,00"_s, u"Situação : Inativos"_s},
         {u"ARROZ"_s, u"FEIJAO"_s, u"REFRIGERANTE"_s}},
        {1, 0, 0, 0, u"POR_CLASSE"_s, u"Filial   : 002-FILIAL SUL"_s,
         {u"REFRIGERANTE"_s, u"50,000"_s, u"3,25"_s},
         {u"ARROZ"_s, u"SUCO"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine.toStdString() + " " + c.header.toStdString());
        Fixture f;
        TfrmBalizamentoCompra w(f.t.db());
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.cbbFilial->setCurrentIndex(c.branchIndex);
        radio(w.wwrdgOrdem, c.ordem)->click();
        radio(w.wwrdgEstoque, c.tipo)->click();
        radio(w.wwrdgSit, c.sit)->click();
        ASSERT_TRUE(w.actImprimirExecute()) << f.boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
        ASSERT_EQ(f.previews.size(), 1u);
        const QStringList t = dumpTexts(f.previews[0]);
        EXPECT_TRUE(t.contains(c.header));
        for (const QString &expected :
             {u":: ERP - Tarvo ::"_s, u"Balizamento de Compras"_s, u"Código"_s, u"Descrição"_s,
              u"Est.Min."_s, u"Est.Max."_s, u"Qtd.Est."_s, u"Unid"_s, u"Vr.Compra"_s,
              u"Total Registros :"_s})
            EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
        for (const QString &expected : c.printed)
            EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
        for (const QString &missing : c.absent)
            EXPECT_FALSE(t.contains(missing)) << missing.toStdString();
    }
}

TEST(PurchaseBenchmarkingWindow, SectorItemsSendTheirCodesAndNothingCheckedSendsAll)
{
    Fixture f;
    TfrmBalizamentoCompra w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    radio(w.wwrdgEstoque, 2)->click();
    w.rdbItem->click();
    EXPECT_EQ(listTexts(w.clbItens), (QStringList{u"BEBIDAS"_s, u"CEREAIS"_s}));
    w.rdbSetor->click(); // the list follows the grouping
    ASSERT_EQ(listTexts(w.clbItens), (QStringList{u"FRIOS"_s, u"SECOS"_s}));

    ASSERT_TRUE(w.actImprimirExecute()); // every sector
    EXPECT_TRUE(dumpTexts(f.previews.back()).contains(u"ARROZ"_s));
    EXPECT_TRUE(dumpTexts(f.previews.back()).contains(u"REFRIGERANTE"_s));

    w.clbItens->item(0)->setCheckState(Qt::Checked); // FRIOS, code 2
    ASSERT_TRUE(w.actImprimirExecute());
    const QStringList t = dumpTexts(f.previews.back());
    EXPECT_TRUE(t.contains(u"REFRIGERANTE"_s));
    EXPECT_FALSE(t.contains(u"ARROZ"_s));

    f.t.db().exec(u"DELETE FROM CE_SETORESTOQUE"_s);
    w.rdbGeral->click();
    w.rdbItem->click();
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione um ítem das Classes a serem impressos"_s});
    EXPECT_EQ(f.previews.size(), 2u);
}

// The routine straight: the list forms it takes and refuses, and the cost it reports.
TEST(PurchaseBenchmarkingRoutines, ReadListsThroughTheParserAndTheBranchCostByTheFlag)
{
    Fixture f;
    FiltroBalizamento filtro;
    filtro.empresa = 1;
    filtro.filial = 1;
    filtro.tipoBal = u"T"_s;
    filtro.sit = u"A"_s;
    struct Case {
        QString grupos;
        QStringList rows;
    };
    const QList<Case> cases{
        {u"0"_s, {u"REFRIGERANTE"_s, u"SUCO"_s, u"ARROZ"_s}},
        {u"(000)"_s, {u"REFRIGERANTE"_s, u"SUCO"_s, u"ARROZ"_s}},
        {u"2"_s, {u"ARROZ"_s}},
        {u"1, 5, 7"_s, {u"REFRIGERANTE"_s, u"SUCO"_s}},
        {u"(001,002)"_s, {u"REFRIGERANTE"_s, u"SUCO"_s, u"ARROZ"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grupos.toStdString());
        filtro.grupos = c.grupos;
        EXPECT_EQ(descricoes(ConsultaBalizamento(f.t.db(), filtro)), c.rows);
    }
    for (const QString &bad : {u"(1;2)"_s, u"(1) OR 1=1"_s, u"'1'"_s}) {
        SCOPED_TRACE(bad.toStdString());
        filtro.grupos = bad;
        EXPECT_THROW(ConsultaBalizamento(f.t.db(), filtro), Error);
    }

    filtro.grupos = u"2"_s;
    for (bool custoFilial : {true, false}) {
        filtro.custoFilial = custoFilial;
        const db::RowSet rows = ConsultaBalizamento(f.t.db(), filtro);
        ASSERT_EQ(rows.size(), 1);
        const QVariantList &row = rows.rows.first();
        EXPECT_DOUBLE_EQ(row.value(rows.columns.indexOf(u"VR_COMPRA"_s)).toDouble(),
                         custoFilial ? 6.25 : 5.5);
        EXPECT_EQ(row.value(rows.columns.indexOf(u"COD_PROD"_s)).toString(), u"A-1"_s);
        EXPECT_EQ(row.value(rows.columns.indexOf(u"BALIZAMENTO"_s)).toString(),
                  u"Acima do Máximo"_s);
        EXPECT_EQ(row.value(rows.columns.indexOf(u"SITUACAO"_s)).toString(), u"Ativo"_s);
        EXPECT_DOUBLE_EQ(row.value(rows.columns.indexOf(u"EST_MAX"_s)).toDouble(), 20);
    }
}

// The print as a clerk sees it: one A4 portrait page, the groups in order with their counts
// (the picture is kept when TARVO_PICTURES names a folder).
TEST(PurchaseBenchmarkingRoutines, PrintsOnePortraitPageWithTheGroupCounts)
{
    Fixture f(u"N"_s);
    FiltroBalizamento filtro;
    filtro.empresa = 1;
    filtro.filial = 1;
    filtro.sit = u"A"_s;
    CabecalhoBalizamento cabecalho;
    cabecalho.filial = u"001-MATRIZ"_s;
    cabecalho.situacao = u"Ambos"_s;
    cabecalho.balizamento = u"Ambos"_s;
    cabecalho.emissao = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    const report::Document doc = ImprimeBalizamento(ConsultaBalizamento(f.t.db(), filtro), cabecalho);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_LT(doc.setup.widthMm, doc.setup.heightMm);
    EXPECT_DOUBLE_EQ(doc.setup.leftMm, 6.35);
    tarvo::testing::salvaPaginaPng(doc, u"balizamento_compras"_s);
    const QStringList t = dumpTexts(report::dumpPages(doc));
    // BEBIDAS with two products, CEREAIS with one, three in all; the company cost without the
    // branch cost flag.
    EXPECT_LT(t.indexOf(u"BEBIDAS"_s), t.indexOf(u"CEREAIS"_s));
    EXPECT_EQ(t.count(u"Total Registros :"_s), 3);
    EXPECT_TRUE(t.contains(u"2"_s));
    EXPECT_TRUE(t.contains(u"3"_s));
    EXPECT_TRUE(t.contains(u"5,50"_s));
    EXPECT_TRUE(t.contains(u"Emissão : 05/03/2024 09:30"_s));
}
