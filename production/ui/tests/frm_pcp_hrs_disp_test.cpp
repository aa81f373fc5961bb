// The hours and labour registers of a work post: "Novo" needs a current parameter, a branch
// change empties the parameter and offers that branch's, the labour is typed in upper case, the
// saves go through the rules and each list prints.

#include "production/ui/frm_pcp_hrs_disp.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTest>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : CadastrosFixture {
    // Each document sent to the preview is kept here, so the tests can count the prints and look
    // into them.
    std::vector<report::Document> previas;
    Fixture()
    {
        // The hook is global and holds a pointer to this fixture; with it set, a print lands in
        // the list above.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        // Two menu items, since the tests open two windows, each with its own rights row.
        for (int item : {3, 4})
            t.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                        " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 1, ?, 'S', 'S', 'S')"_s,
                        {item});
        t.db().exec(u"INSERT INTO PCP_POSTO_TRAB (COD_EMP, COD_DIV, COD_POSTO, DESCRICAO,"
                    " EQUIPE_QTD, ESTOQUE_INTER) VALUES (1, 1, 1, 'FORNO', 1, 'N')"_s);
    }
    // Clears the hook, which would otherwise keep pointing to a destroyed fixture during the next
    // test.
    ~Fixture() { report::setPreviewHook({}); }
    // Each parameter starts on 1 March 2026; the branch and the end date are what the test varies
    // to make it offered or not.
    void parametro(int cod, int div, const QDate &fim)
    {
        t.db().exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                    " DT_PLANO_FIM) VALUES (1, ?, ?, ?, ?, ?)"_s,
                    {div, cod, u"PARAM %1"_s.arg(cod), QDateTime(QDate(2026, 3, 1), QTime()),
                     QDateTime(fim, QTime())});
    }
};

// Paints the first page at 5 pixels per millimetre, so a page of 210 x 297 mm becomes 1050 x 1485
// pixels. The document needs at least one page.
void foto(const report::Document &d, const QString &nome)
{
    QImage imagem(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    report::paintPage(p, d.pages.front(), 5);
    // The painter is ended before the image is handed on, so that nothing is still drawing on it.
    p.end();
    tarvo::testing::salvaFoto(imagem, nome);
}

// The texts of the combo in list order; comparing the whole list also shows that nothing else is
// offered.
QStringList itens(QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

TEST(TfrmPCPHrsDisp, NovoNeedsACurrentParameterAndTheBranchOffersItsOwn)
{
    Fixture f;
    auto w = f.janela<TfrmPCPHrsDisp>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Horas Disponíveis X Posto Trabalho ::"_s);
    // The branch has no parameter yet, so "Novo" stops at the message that names where to create
    // one.
    w->actNovo->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Necessário cadastrar um parâmetro de produção para o período atual"
                          " antes de continuar! Caminho: PCP - Tabelas - Parâmetros"_s});
    f.caixas.clear();
    f.parametro(3, 1, QDate(2026, 3, 31));
    f.parametro(4, 2, QDate(2026, 3, 31));
    f.parametro(5, 1, QDate(2026, 3, 10)); // ended
    w->actNovo->trigger();
    EXPECT_EQ(w->dbeQtdHrs->text(), u"1,000"_s);
    // Of the three parameters only number 3 fits: 4 belongs to branch 2 and 5 ended on 10 March.
    EXPECT_EQ(itens(w->dblcbParam), QStringList{u"3 - PARAM 3"_s});
    w->dblcbParam->setCurrentIndex(0);
    // The start date is not typed; it comes from the chosen parameter.
    EXPECT_EQ(w->dbeDtIni->text(), u"01/03/2026"_s);
    // The branch is found by the code in the item's data, not by its text or position; making it
    // current sets off the window's branch change.
    for (int i = 0; i < w->dblcbFilial->count(); ++i)
        if (w->dblcbFilial->itemData(i).toInt() == 2)
            w->dblcbFilial->setCurrentIndex(i);
    ASSERT_EQ(w->dblcbFilial->currentData().toInt(), 2) << itens(w->dblcbFilial).join(u'|').toStdString();
    EXPECT_EQ(itens(w->dblcbParam), QStringList{u"4 - PARAM 4"_s});
    // The earlier choice, parameter 3, belongs to the other branch and is dropped. Nothing is
    // chosen in its place, which is why the save just below is refused.
    EXPECT_EQ(w->dblcbParam->currentIndex(), -1);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Parâmetro da Produção."_s});
    f.caixas.clear();
    w->dblcbParam->setCurrentIndex(0);
    w->UsaPosto(1, u"FORNO"_s);
    w->dbeQtdHrs->setFocus();
    w->dbeQtdHrs->clear();
    QTest::keyClicks(w->dbeQtdHrs, u"12,5"_s);
    // The focus is still in the field, so the end of typing is signalled by hand for the window to
    // take the value.
    Q_EMIT w->dbeQtdHrs->editingFinished();
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'\n').toStdString();
    // The row carries the new branch with its own parameter, 2 and 4, and the typed 12,5 as the
    // number 12.5.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_HRS_DISP_POSTO_TRAB WHERE COD_DIV = 2 AND"
                      " COD_PARAM = 4 AND COD_POSTO = 1 AND QTD_HRS = 12.5"_s),
              1);
    // One log row for the two save attempts: the refused one left no trace.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA ="
                      " 'PCP_HRS_DISP_POSTO_TRAB'"_s),
              1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_hrs_disp"_s);
    w->pgcPrincipal->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_hrs_disp_registro"_s);
    // The list page is brought back to the front before the list is printed.
    w->pgcPrincipal->setCurrentIndex(0);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    QStringList textos;
    // Only text elements are gathered, from the first page; lines and other shapes have no words
    // to compare.
    for (const report::Element &e : f.previas.back().pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    for (const QString &t : {u":: PCP - Horas Disponíveis ::"_s, u"Total de Horas Disponíveis :"_s,
                             u"4 - PARAM 4"_s, u"12,500"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    foto(f.previas.back(), u"frm_pcp_hrs_disp_impressao"_s);
}

TEST(TfrmPCPMOPostoTrab, TheLabourIsTypedInUpperCaseAndSavedWithItsPost)
{
    Fixture f;
    auto w = f.janela<TfrmPCPMOPostoTrab>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Mão de Obra Direta ::"_s);
    w->actNovo->trigger();
    w->dbedtDescMO->setFocus();
    // Each letter is sent as a key event carrying its own text, so that "ç" and "ã" reach the
    // field as typed and pass through its change to upper case.
    for (const QChar c : u"operação"_s) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w->dbedtDescMO, &tecla);
    }
    EXPECT_EQ(w->dbedtDescMO->text(), u"OPERAÇÃO"_s);
    {
        // No post yet: the message, then the post search (closed here with nothing).
        QTimer fecha;
        fecha.setInterval(20);
        // The save opens a modal post search and would wait in it for good; this closes any modal
        // dialog without a choice. The timer lives only in this block, so no later dialog is
        // affected.
        QObject::connect(&fecha, &QTimer::timeout, [] {
            if (auto *b = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                b->reject();
        });
        fecha.start();
        w->actSalvar->trigger();
    }
    // Only the first text is compared; value(0) gives an empty string, not a crash, if no box
    // appeared.
    EXPECT_EQ(f.caixas.texts().value(0), u"Informe o Posto de Trabalho."_s);
    f.caixas.clear();
    // With the post given directly, the same record, still open after the refusal, can be saved.
    w->UsaPosto(1, u"FORNO"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'\n').toStdString();
    // The upper case is in the stored value too, not just in the field's display.
    EXPECT_EQ(f.t.db().scalar(u"SELECT DESCRICAO FROM PCP_MAO_OBRA_DIRETA WHERE COD_POSTO = 1"_s)
                  .toString(),
              u"OPERAÇÃO"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_mo_posto_trab"_s);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previas.size(), 1u);
    foto(f.previas.back(), u"frm_pcp_mo_posto_trab_impressao"_s);
}

} // namespace
