// The inventory window: a count opened through the inventory rules, a second open one refused,
// its products listed against the stock, the chosen ones processed, and its report.

#include "barcode/ui/frm_codebar_inventario.h"
#include "barcode/recebimento/inventario_codebar.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/enderecos_wms.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Gives each test its own database with four schemas, one user, one branch, one product and two
// labels, plus message boxes that are recorded and answered by script. The window takes no
// arguments, so it reaches this data through the static application context that the constructor
// fills and the destructor resets. Each test declares the fixture before its window, so the window
// is destroyed first, while the database and the context still exist.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema}};
    tarvo::testing::ScriptedMessages caixas;
    // Bound to the database inside t, so it has to stay declared after t: members are initialised
    // in declaration order.
    db::Database &db = t.db();

    Fixture()
    {
        // Fixes "today" at 20 June 2014. The first test expects that day in DATA_INV without
        // typing it, and the date search expects its start field to show it.
        db.setFixedClock(QDateTime(QDate(2014, 6, 20), QTime(9, 30)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA RECEBEDORA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ', 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
                " EXCLUIR) VALUES (1, 5, 'ZodeZev', 7, 1, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG')"_s);
        // The stock starts at 50, a figure that matches neither label quantity, so a later 10 can
        // only come from the count.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL) VALUES (1, 1, 1306, 50, 50)"_s);
        // Q1 holds 10 and Q2 holds 12 of the same product. The quantity also serves as SEQ, which
        // keeps the two rows apart and leaves SEQ 1 free for the storage unit of the second test.
        for (const auto &[codigo, qtd] : {std::pair{u"Q1"_s, 10.0}, std::pair{u"Q2"_s, 12.0}})
            db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA,"
                    " QTD, TIPO_ETIQUETA, SITUACAO, IMPRESSA) VALUES (1, 1, '140611001', 1, ?, 1306, 'KG', ?, ?, 'UF',"
                    " 'A', 'S')"_s,
                    {int(qtd), codigo, qtd});
    }
    // The context is static and holds a pointer to this database, so it is reset here, before the
    // members are destroyed, and nothing leaks into the next test.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

void fotoRelatorio(const report::Document &d, const QString &nome)
{
    if (d.pages.empty())
        return;
    // Five pixels per millimetre, the same factor that paintPage gets below: a page 210 mm wide
    // becomes 1050 pixels. Change both together, or the drawing no longer fills the image.
    QImage img(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    report::paintPage(p, d.pages[0], 5.0);
    // The painter is ended before the image is handed on, because a QPainter must not still be
    // active on an image that others read.
    p.end();
    tarvo::testing::salvaFoto(img, nome);
}

} // namespace

TEST(TfrmCodeBarInventario, ACountIsOpenedProcessedAndPrinted)
{
    Fixture f;
    auto w = std::make_unique<TfrmCodeBarInventario>();
    // The unique_ptr owns the window. With WA_DeleteOnClose set, closing it would delete it a
    // second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: ZodeZev - Inventário ::"_s);
    w->actNovo->trigger();
    EXPECT_EQ(w->dbcSituacao->currentText(), u"Aberto"_s);
    QTest::keyClicks(w->dbeNome, u"GERAL JUNHO"_s);
    // The name is typed but the responsible person is not, so the save is refused. The record
    // stays open for input, which lets the next keystrokes complete it.
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o responsável."_s});
    // Messages accumulate, and the checks compare the whole list, so it is emptied after each
    // expected message.
    f.caixas.clear();
    QTest::keyClicks(w->dbeResponsavel, u"JOSE"_s);
    w->actSalvar->trigger();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_INVENTARIO WHERE SITUACAO = 'A' AND DATA_INV = '2014-06-20'"_s)
                  .toInt(),
              1);
    EXPECT_EQ(w->dbeUsuarioCad->text(), u"ANA RECEBEDORA"_s); // on "...Mais Dados..."
    // A second open count of the branch.
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeResponsavel, u"MARIA"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Já existe inventário aberto para filial."_s});
    f.caixas.clear();
    // Drops the refused second count, so that the steps below work on the first one, COD_INV 1.
    w->actCancelar->trigger();

    // Only Q1 is counted. Q2 is a valid label of the same product that the count did not find,
    // which is the case the processing has to settle.
    f.db.exec(u"INSERT INTO LG_CODEBAR_INVENTARIO_ETIQUETA (COD_EMP, COD_INV, COD_ETIQUETA) VALUES (1, 1, 'Q1')"_s);
    w->actAlterar->trigger();
    ASSERT_EQ(w->grdProdutos->rowCount(), 1);
    EXPECT_EQ(w->grdProdutos->item(0, 5)->text(), u"10,000"_s);
    w->btnMarcaTodos->click();
    EXPECT_EQ(w->btnMarcaTodos->text(), u"Desmarcar Todos"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_inventario"_s);
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    f.caixas.answerYes();
    w->btnProcessarInventario->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Deseja processar Inventário dos itens selecionados ?"_s});
    // The counted quantity replaces the stock: 50 becomes 10. Subtracting the missing Q2 instead
    // would have left 38.
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL"_s).toDouble(), 10);
    // Q2 was not in the count, so processing takes it from situation 'A' to 'C'.
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'Q2'"_s).toString(), u"C"_s);
    f.caixas.clear();

    report::Document impresso;
    // The hook receives the finished report in place of a viewer, and the copy kept here is what
    // the text checks and the picture use.
    w->mostraRelatorio = [&](const report::Document &d) { impresso = d; };
    w->btnImprimir->click();
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    EXPECT_TRUE(textos.contains(u"1 - GERAL JUNHO"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"Quantidade de Registros...: 1"_s));
    fotoRelatorio(impresso, u"rel_inventario_codebar"_s);

    // A finalised count is neither altered nor deleted.
    w->dbcSituacao->setCurrentIndex(1);
    // Saving the finalised situation raises no message. The refusals come afterwards, one for the
    // alteration and one for the deletion, in the order they are triggered.
    w->actSalvar->trigger();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    w->actAlterar->trigger();
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Inventário FINALIZADO, alteração não permitida."_s,
                                             u"Inventário FINALIZADO, exclusão não permitida."_s}));
}

TEST(TfrmCodeBarInventario, CountedStorageUnitsMoveOnlyToRegisteredAddresses)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
              " EXCLUIR) VALUES (1, 5, 'ZodeZev', 6, 1, 'S', 'S', 'S')"_s);
    // A-01 is the one address registered here, and the grid accepts it later for that reason. An
    // empty mensagem means the rules took it.
    ASSERT_TRUE(catalogue::GravaEnderecoWms(f.db, {.empresa = 1, .codInt = std::nullopt, .endereco = u"A-01"_s,
                                                   .obs = {}, .usuario = 5, .apelidoUsuario = u"ANA"_s})
                    .mensagem.isEmpty());
    // U1 is a label of type 'UA' with quantity 0. Its contents are given by the LG_CODEBAR_UA rows
    // that tie it to Q1 and Q2.
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA,"
              " QTD, TIPO_ETIQUETA, SITUACAO, IMPRESSA) VALUES (1, 1, '140611001', 1, 1, 1306, 'KG', 'U1', 0, 'UA',"
              " 'A', 'S')"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, 'U1', 'Q1'),"
              " (1, 'U1', 'Q2')"_s);
    InventarioCodeBar inv{1, 1, 0, u"GERAL"_s, {}, u"JOSE"_s, u"A"_s, 5, u"ANA"_s};
    // The count goes in with 0 as its third field and must come back as number 1, since the
    // counted label below is inserted under COD_INV 1.
    ASSERT_EQ(GravaInventarioCodeBar(f.db, inv).codigo, 1);
    f.db.exec(u"INSERT INTO LG_CODEBAR_INVENTARIO_ETIQUETA (COD_EMP, COD_INV, COD_ETIQUETA) VALUES (1, 1, 'U1')"_s);
    auto w = std::make_unique<TfrmCodeBarInventario>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->actAlterar->trigger();
    w->btnEnderecar->click();
    ASSERT_EQ(w->grdUas->rowCount(), 1);
    EXPECT_EQ(w->grdUas->item(0, 4)->text(), u"ENDEREÇAR"_s);
    // Two is the number of labels linked to U1, not a quantity of product, which would be 22.
    EXPECT_EQ(w->grdUas->item(0, 3)->text(), u"2"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_inventario_enderecar"_s);
    // Setting the cell's text is enough to run the address check: the message is there when
    // setText returns, and the unknown address has been wiped from the cell.
    w->grdUas->item(0, 5)->setText(u"Z-99"_s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Endereço não cadastrado"_s});
    EXPECT_EQ(w->grdUas->item(0, 5)->text(), QString());
    f.caixas.clear();
    w->grdUas->item(0, 5)->setText(u"A-01"_s);
    w->btnProcessarEndereco->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Endereçamento concluído."_s});
    EXPECT_EQ(f.db.scalar(u"SELECT ENDERECO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'U1'"_s).toString(), u"A-01"_s);
    // Column 4 showed ENDEREÇAR while the unit had no address. It now shows the stored one, so the
    // grid was refreshed after the write.
    EXPECT_EQ(w->grdUas->item(0, 4)->text(), u"A-01"_s);
}

TEST(TfrmCodeBarInventario, TheDateSearchTakesAPeriodWithBothEnds)
{
    Fixture f;
    // One count per branch, because a branch can't have two open counts and all three are saved
    // with situation 'A'.
    for (const auto &[filial, dia] : {std::pair{1, QDate(2014, 6, 10)}, std::pair{2, QDate(2014, 6, 12)},
                                      std::pair{3, QDate(2014, 6, 14)}}) {
        InventarioCodeBar inv{1, filial, 0, u"INV"_s, dia, u"JOSE"_s, u"A"_s, 5, u"ANA"_s};
        ASSERT_TRUE(GravaInventarioCodeBar(f.db, inv).recusa.isEmpty());
    }
    auto w = std::make_unique<TfrmCodeBarInventario>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->dataset()->RecordCount(), 3);
    w->rdbOpc3->setChecked(true);
    // isHidden tells whether the field itself was hidden, whereas isVisible would also depend on
    // its parent widgets being shown.
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->dtPesqDe->isHidden());
    EXPECT_EQ(w->dtPesqDe->date(), QDate(2014, 6, 20)); // today
    w->dtPesqDe->setDate(QDate(2014, 6, 10));
    w->dtPesqAte->setDate(QDate(2014, 6, 12));
    w->btnPesqData->click();
    // Both ends belong to the period: 10 and 12 June are found and 14 June is left out. An
    // exclusive end would give 1.
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_inventario_pesquisa"_s);
    w->rdbOpc1->setChecked(true);
    EXPECT_FALSE(w->edtTxtPesquisa->isHidden());
}
