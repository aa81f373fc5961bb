// The label report windows: their options, the period check, the branch "all", the printed
// difference of weights and the validity pivot window exported to a workbook.

#include "barcode/ui/rpt_etiquetas_codebar.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Seeds one closed lot of supplier 9 with a single received item and two labels, whose figures
// give the totals the tests look for. Each test opens one of the three report windows, sets its
// options and prints; the hooks on the window hand the document, grid or lookup to the test
// instead of leaving it on screen. The customer test adds its own customer, since no orders or
// customers are seeded here.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                                    commercial::registerCommercialSchema, logistics::registerLogisticsSchema}};
    // Serves both to record the texts shown and to supply answers to questions, so no real box
    // waits for a click.
    tarvo::testing::ScriptedMessages caixas;
    // Refers into the test database above, so it must stay declared after it.
    db::Database &db = t.db();

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2014, 6, 20), QTime(9, 30)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ', 'MATRIZ'),"
                " (1, 2, 'FILIAL SUL', 'SUL')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL, HABVISSUPER, COD_VEND)"
                " VALUES (1, 5, 'ANA', 'ANA', 'N', 'N', 0)"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS) VALUES (1, 'N')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES (1, 9, 'LATICINIOS SERRA LTDA', 'SERRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO, COD_FORN_LOTE) VALUES"
                " (1, 1, '140611001', '2014-06-11', 1, 'F', 9)"_s);
        // The received weight of 100 is kept apart from the quantity of 98.5, so a report that
        // used the wrong column would not give the expected difference.
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM, PESO_ACUM)"
                " VALUES (1, 1, '140611001', 1, 1306, 'KG', 98.5, 100)"_s);
        // The labels add up to 50 + 48.5 = 98.5 and share the validity 10/07/2014, so they fall
        // under one date total.
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA, QTD,"
                " PESO, DT_FABRIC, DT_VALIDADE, TIPO_ETIQUETA, SITUACAO, IMPRESSA, DT_HR_CAD) VALUES"
                " (1, 1, '140611001', 1, 1, 1306, 'KG', 'A1', 50, 50, '2014-06-10 00:00:00', '2014-07-10 00:00:00', 'UF',"
                " 'A', 'S', '2014-06-11 10:00:00'),"
                " (1, 1, '140611001', 1, 2, 1306, 'KG', 'A2', 48.5, 48.5, '2014-06-10 00:00:00', '2014-07-10 00:00:00',"
                " 'UF', 'A', 'S', '2014-06-11 10:05:00')"_s);
    }
    // Drops the context's pointer to this database, so the next test cannot reach a destroyed one.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Renders only the first page, at 5 pixels per millimetre, and saves it as a picture. With no
// pages it returns early, since the first page could not be read.
void fotoRelatorio(const report::Document &d, const QString &nome)
{
    if (d.pages.empty())
        return;
    QImage img(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    report::paintPage(p, d.pages[0], 5.0);
    p.end();
    tarvo::testing::salvaFoto(img, nome);
}

} // namespace

// Runs the window through its two views in turn, first the printed report and then the grid with
// its export. The order matters, because both reuse the period set midway and the message list is
// cleared only once.
TEST(TrptrelCodeBarEtiqVal, TheOptionsFollowTheViewAndTheGridExportsToAWorkbook)
{
    Fixture f;
    auto w = std::make_unique<TrptrelCodeBarEtiqVal>(f.db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Etiquetas por Validade ::"_s);
    EXPECT_EQ(w->Filial(), 0); // "all" first
    EXPECT_TRUE(w->rbVisualizacao[0]->isChecked());
    // The first view takes neither grouping nor type, so both sets of options start disabled.
    EXPECT_FALSE(w->rbAgrupamento[0]->isEnabled());
    EXPECT_FALSE(w->rbTipo[0]->isEnabled());
    w->rbVisualizacao[1]->setChecked(true);
    EXPECT_TRUE(w->rbTipo[0]->isEnabled());
    // The third grouping switches the type options off again while the groupings themselves stay
    // available.
    w->rbAgrupamento[2]->setChecked(true);
    EXPECT_FALSE(w->rbTipo[0]->isEnabled());
    EXPECT_TRUE(w->rbAgrupamento[0]->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rpt_etiquetas_validade"_s);

    w->mskDtIni->setText(u"12/06/14"_s);
    w->mskDtFim->setText(u"11/06/14"_s);
    // A start one day after the end is refused with a single message.
    EXPECT_FALSE(w->actImprimirExecute());
    ASSERT_EQ(f.caixas.texts().size(), 1);
    f.caixas.clear();
    // Start and end are now both 11/06/14, so a period of one day is valid and includes that day.
    w->mskDtIni->setText(u"11/06/14"_s);
    report::Document impresso;
    w->mostraRelatorio = [&](const report::Document &d) { impresso = d; };
    EXPECT_TRUE(w->actImprimirExecute());
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    // On failure all the texts of the page are shown, which tells a wrong format from a missing
    // row.
    EXPECT_TRUE(textos.contains(u"Total - 10/07/2014"_s)) << textos.join(u" | "_s).toStdString();
    fotoRelatorio(impresso, u"rel_etiquetas_validade"_s);

    // Back in the first view, the same print action delivers a grid window and not a document.
    w->rbVisualizacao[0]->setChecked(true);
    std::unique_ptr<GradeEtiquetasCodeBar> grade;
    w->mostraGrade = [&](GradeEtiquetasCodeBar *g) {
        // The hook receives a bare pointer and the test takes ownership, so deletion on close is
        // turned off to avoid freeing the grid twice.
        grade.reset(g);
        g->setAttribute(Qt::WA_DeleteOnClose, false);
        g->show();
    };
    EXPECT_TRUE(w->actImprimirExecute());
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->windowTitle(), u":: Análise de Validade ::"_s);
    tarvo::testing::expectFitsClerkScreens(grade.get(), u"rpt_etiquetas_validade_grid"_s);
    QTemporaryDir pasta;
    // The name is given without an extension; the file is read back below as validade.xlsx, so the
    // export adds it.
    grade->escolheArquivo = [&] { return pasta.filePath(u"validade"_s); };
    // The answer must be in place before the click, because the question comes up during the
    // export.
    f.caixas.answerYes();
    grade->btnExportar->click();
    // The success text is the second message, after the question. Reading with value gives an
    // empty text, not a crash, if it never came.
    EXPECT_EQ(f.caixas.texts().value(1), u"Dados exportados com sucesso!"_s);
    const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(pasta.filePath(u"validade.xlsx"_s));
    const QString tudo = lida.celulas.join(u"\n"_s);
    EXPECT_TRUE(tudo.contains(u"QUEIJO MUSSARELA"_s)) << tudo.toStdString();
    // Either decimal sign is accepted, so the check does not depend on how the cell's number is
    // written.
    EXPECT_TRUE(tudo.contains(u"98.5"_s) || tudo.contains(u"98,5"_s)) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(u"Total Geral"_s)) << tudo.toStdString();
}

// Checks the sign and size of the printed difference, then the two ways of filling the supplier: a
// typed code and the lookup.
TEST(TrptrelCodeBarEtiqPesoConf, TheWeightAnalysisPrintsTheLabelsLessTheConferredWeight)
{
    Fixture f;
    TrptrelCodeBarEtiqPesoConf w(f.db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_etiquetas_peso_conf"_s);
    w.mskDtIni->setText(u"01/06/14"_s);
    w.mskDtFim->setText(u"30/06/14"_s);
    w.rbAnalise[2]->setChecked(true);
    report::Document impresso;
    w.mostraRelatorio = [&](const report::Document &d) { impresso = d; };
    ASSERT_TRUE(w.actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    const qsizetype titulo = textos.indexOf(u"PESO Etiqueta - PESO Conferida..."_s);
    // A missing title gives -1, and the next check would then read the first text of the page as
    // if it were the value.
    ASSERT_GE(titulo, 0) << textos.join(u" | "_s).toStdString();
    // 98.5 on the labels less 100 conferred gives -1.5, printed with three decimals. The check
    // relies on the value following its title in the dump.
    EXPECT_EQ(textos.value(titulo + 1), u"-1,500"_s);
    fotoRelatorio(impresso, u"rel_etiquetas_peso_conf"_s);
    w.edtParceiro->setText(u"77"_s);
    Q_EMIT w.edtParceiro->editingFinished();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Fornecedor não cadastrado"_s});
    // The supplier lookup: the one current when it closes is taken.
    w.executaPesquisa = [](QDialog &d) { static_cast<stock::TF_consForn &>(d).Pesquisa(u"SERRA"_s); };
    // The hook above casts the dialog without a check, so it holds only while this button opens
    // the supplier lookup.
    w.btnPesqParceiro->click();
    EXPECT_EQ(w.edtParceiro->text(), u"9"_s);
    EXPECT_EQ(w.edtNomeParceiro->text(), u"SERRA"_s);
}

// Covers the empty report and then the customer lookup, which stays open beside the window and so
// cannot return its choice when the click ends.
TEST(TrptrelCodeBarEtiqCli, APeriodWithoutOrdersSaysSo)
{
    Fixture f;
    TrptrelCodeBarEtiqCli w(f.db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_etiquetas_clientes"_s);
    EXPECT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não existem informações no período especificado."_s});
    f.caixas.clear();
    // The customer lookup, shown without waiting: the customer it loads fills the filter.
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 10, 'MACEIO', 'AL')"_s);
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE, VENDEDOR) VALUES"
              " (1, 70, 'MERCADO BOM LTDA', 'BOM', 10, 7)"_s);
    w.btnPesqParceiro->click();
    // The cast gives null if no lookup was opened or it is of another type, and the assertion
    // stops the test before it is used.
    auto *lookup = qobject_cast<sales::TF_conCliente *>(w.consultaCliente);
    ASSERT_NE(lookup, nullptr);
    EXPECT_TRUE(lookup->isVisible());
    EXPECT_FALSE(lookup->isModal());
    // Real key events are sent one by one, so the search runs through the field's own handling,
    // ended by Return.
    for (QChar c : u"BOM"_s)
        QTest::keyClick(lookup->edtPesquisa, c.toLatin1());
    QTest::keyClick(lookup->edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(lookup->CodCli(), 70);
    EXPECT_EQ(w.edtParceiro->text(), QString()); // taken at the next activation
    // Activation is what copies the chosen customer over. The event is sent directly, so the test
    // does not depend on a window system giving focus, and it is handled before the call returns.
    QEvent ativa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &ativa);
    EXPECT_EQ(w.edtParceiro->text(), u"70"_s) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.edtNomeParceiro->text(), u"BOM"_s);
}
