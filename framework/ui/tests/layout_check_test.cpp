#include "framework/testing/layout_check.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/window_opener.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvo::testing {
namespace {

using namespace Qt::StringLiterals;

QTableView *grade(QWidget *parent, const QStringList &titles, const QList<QStringList> &rows,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *model = new QStandardItemModel(int(rows.size()), int(titles.size()), parent);
    model->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < titles.size(); ++c) {
            auto *item = new QStandardItem(rows[r].value(c));
            item->setTextAlignment(alignment);
            model->setItem(r, c, item);
        }
    auto *view = new QTableView(parent);
    view->setObjectName(u"grdTeste"_s);
    view->setModel(model);
    return view;
}

// Windows placed by hand, as older windows are, each with the one fault the check must name.
TEST(LayoutCheck, NamesEachFault)
{
    const struct {
        const char *caso;
        std::function<void(QWidget *)> monta;
        QString falta;
    } casos[] = {
        {"rótulo estreito",
         [](QWidget *w) {
             auto *l = new QLabel(u"Vendedor responsável:"_s, w);
             l->setObjectName(u"lblVendedor"_s);
             l->setGeometry(10, 10, 40, 20);
         },
         u"lblVendedor: texto 'Vendedor responsável:' não cabe"_s},
        {"botão fora da janela",
         [](QWidget *w) {
             auto *b = new QPushButton(u"Fim"_s, w);
             b->setObjectName(u"btnFim"_s);
             b->setGeometry(360, 10, 80, 26);
         },
         u"btnFim: fora da janela"_s},
        {"campo sob outro",
         [](QWidget *w) {
             auto *a = new QLineEdit(w);
             a->setObjectName(u"edtA"_s);
             a->setGeometry(10, 10, 100, 24);
             auto *b = new QLineEdit(w);
             b->setObjectName(u"edtB"_s);
             b->setGeometry(60, 12, 100, 24);
         },
         u"edtA: sob edtB"_s},
        {"data cortada",
         [](QWidget *w) {
             auto *e = new QLineEdit(u"28/12/2026"_s, w);
             e->setObjectName(u"edtData"_s);
             e->setGeometry(10, 10, 40, 24);
         },
         u"edtData: '28/12/2026' não cabe"_s},
        {"título cru",
         [](QWidget *w) { grade(w, {u"COD_PROD"_s}, {})->setGeometry(0, 0, 300, 200); },
         u"grdTeste: coluna com o nome cru 'COD_PROD'"_s},
        {"título com sublinhado",
         [](QWidget *w) {
             grade(w, {u"Filial"_s, u"Tipo_Docto"_s}, {})->setGeometry(0, 0, 300, 200);
         },
         u"grdTeste: coluna com o nome cru 'Tipo_Docto'"_s},
        {"título mais largo que a coluna",
         [](QWidget *w) {
             QTableView *g = grade(w, {u"NF"_s, u"Valor ICMS ST."_s}, {});
             g->setGeometry(0, 0, 300, 200);
             // Sized by the window, not by the grid defaults.
             g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
             g->horizontalHeader()->resizeSection(1, 32);
         },
         u"grdTeste: título 'Valor ICMS ST.' não cabe na coluna de 32 px"_s},
        {"dica cortada",
         [](QWidget *w) {
             auto *e = new QLineEdit(w);
             e->setObjectName(u"edtSaida"_s);
             e->setPlaceholderText(u"dd/mm/aaaa hh:mm"_s);
             e->setGeometry(10, 10, 60, 24);
         },
         u"edtSaida: dica 'dd/mm/aaaa hh:mm' não cabe"_s},
        {"título repetido",
         [](QWidget *w) {
             grade(w, {u"Código"_s, u"Código"_s}, {})->setGeometry(0, 0, 300, 200);
         },
         u"grdTeste: coluna 'Código' aparece duas vezes"_s},
        {"janela maior que a área",
         [](QWidget *w) { w->setMinimumSize(1200, 300); },
         u"janela de 1200x"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        auto w = std::make_unique<QWidget>();
        w->setObjectName(u"frmTeste"_s);
        w->resize(400, 300);
        c.monta(w.get());
        const QStringList faltas = problemasNaTela(w.get(), kTela1280);
        EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(),
                                [&c](const QString &f) { return f.startsWith(c.falta); }))
            << faltas.join(u"\n"_s).toStdString();
    }
}

// A window laid out by its layout, money and quantities as the program shows them: nothing
// to say on either screen.
TEST(LayoutCheck, AWindowLaidOutByItsLayoutPasses)
{
    QWidget w;
    w.setObjectName(u"frmBom"_s);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(u"Vendedor responsável:"_s, &w));
    layout->addWidget(new QLineEdit(u"28/12/2026"_s, &w));
    auto *saida = new QLineEdit(&w);
    saida->setPlaceholderText(u"dd/mm/aaaa hh:mm"_s);
    layout->addWidget(saida);
    layout->addWidget(grade(&w, {u"Código"_s, u"Descrição"_s, u"Qtde"_s, u"Vlr. Total"_s},
                            {{u"1"_s, u"ARROZ"_s, u"2,500"_s, u"1.234,90"_s},
                             {u"13"_s, u"FEIJÃO"_s, u"10,000"_s, u"-8,90"_s}}));
    layout->addWidget(new QPushButton(u"Finalizar"_s, &w));
    w.show();
    for (QSize tela : {kTela1280, kTela1366})
        EXPECT_EQ(problemasNaTela(&w, tela), QStringList()) << tela.width();
}

// The opener's fit: a sub-window opened off the area's left edge, or larger than the area,
// comes back inside it; one placed past the right edge moves in; a small one grows to what its
// layout asks and keeps its place.
TEST(LayoutCheck, TheOpenerFitsWindowsToTheArea)
{
    QMdiArea area;
    area.resize(1016, 660);
    area.show();
    const QRect sala(QPoint(0, 0), area.viewport()->size());
    const auto abre = [&area](QSize size, QPoint pos, QSize hint = QSize()) {
        auto *form = new QWidget;
        if (hint.isValid()) {
            auto *layout = new QVBoxLayout(form);
            auto *dentro = new QWidget(form);
            dentro->setMinimumSize(hint);
            layout->addWidget(dentro);
        }
        QMdiSubWindow *sub = area.addSubWindow(form);
        sub->resize(size);
        sub->move(pos);
        sub->show();
        ui::fitsTheArea(sub, QRect(QPoint(0, 0), area.viewport()->size()));
        return sub;
    };
    QMdiSubWindow *grande = abre({1200, 700}, {-145, 10});
    EXPECT_TRUE(sala.contains(grande->geometry())) << grande->x() << "," << grande->width();
    QMdiSubWindow *aDireita = abre({300, 200}, {900, 600});
    EXPECT_TRUE(sala.contains(aDireita->geometry()));
    EXPECT_EQ(aDireita->size(), QSize(300, 200));
    QMdiSubWindow *pequena = abre({200, 100}, {30, 40}, {500, 300});
    EXPECT_GE(pequena->widget()->width(), 500);
    EXPECT_GE(pequena->widget()->height(), 300);
    EXPECT_EQ(pequena->pos(), QPoint(30, 40));
}

// A window of its own (a modal one), as the opener shows it on a 1280×720 screen: one whose
// grid has more columns than the room beside the tree takes the whole screen and is named, as
// is one whose controls must have more than that room and one taller than the screen that is
// not modal; a grid told to scroll keeps it beside the tree, as a plain small window is, and a
// tall modal window takes the screen's height only. The check gives the window its size back.
TEST(LayoutCheck, AWindowOfItsOwnLeavesTheTreeInView)
{
    QStringList colunas;
    for (int i = 0; i < 20; ++i)
        colunas << u"Coluna %1"_s.arg(i + 1);
    // Lists whose heights add up to more than the screen's.
    const auto listas = [&](QWidget *w, QVBoxLayout *l) {
        for (int i = 0; i < 5; ++i)
            l->addWidget(grade(w, colunas.mid(0, 3), {}));
    };
    const struct {
        const char *name;
        std::function<void(QWidget *, QVBoxLayout *)> build;
        bool cobre;
        bool modal = false;
    } cases[] = {
        {"a grid wider than the room",
         [&](QWidget *w, QVBoxLayout *l) { l->addWidget(grade(w, colunas, {})); }, true},
        {"the same grid told to scroll",
         [&](QWidget *w, QVBoxLayout *l) {
             QTableView *g = grade(w, colunas, {});
             ui::scrollsInsteadOfGrowing(g);
             l->addWidget(g);
         },
         false},
        {"controls wider than the room",
         [](QWidget *w, QVBoxLayout *l) {
             auto *largo = new QWidget(w);
             largo->setMinimumWidth(1100);
             l->addWidget(largo);
         },
         true},
        {"a small window", [](QWidget *w, QVBoxLayout *l) { l->addWidget(new QLineEdit(w)); },
         false},
        // Taller than the screen: a modal window takes its height, not its whole width too.
        {"a tall window", listas, true},
        {"a tall modal window", listas, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget janela;
        janela.setObjectName(u"frmTeste"_s);
        auto *layout = new QVBoxLayout(&janela);
        c.build(&janela, layout);
        if (c.modal)
            janela.setWindowModality(Qt::ApplicationModal);
        janela.show();
        ui::showsItsControls(&janela);
        QCoreApplication::processEvents();
        const QSize antes = janela.size();
        const QStringList faltas = problemasJanelaPropria(&janela, kTela1280);
        EXPECT_EQ(faltas.size(), c.cobre ? 1 : 0) << faltas.join(u"\n"_s).toStdString();
        if (c.cobre && !faltas.isEmpty()) {
            EXPECT_TRUE(faltas.first().contains(u"cobre a árvore"_s))
                << faltas.first().toStdString();
        }
        EXPECT_EQ(janela.size(), antes);
    }
}

// A sub-window opened narrower than its title grows to show it; one held narrower by its
// maximum width is named by the check.
TEST(LayoutCheck, ASubWindowShowsItsWholeTitle)
{
    QMdiArea area;
    area.resize(1016, 660);
    area.show();
    const QString titulo = u":: Implante Lactos Fiscais Inicial ::"_s;
    const auto abre = [&area, &titulo](int maximo) {
        auto *form = new QWidget;
        form->setObjectName(u"frmImplante"_s);
        form->setWindowTitle(titulo);
        form->resize(180, 150);
        QMdiSubWindow *sub = area.addSubWindow(form);
        sub->setMaximumWidth(maximo);
        sub->resize(190, 180);
        sub->show();
        return form;
    };
    QWidget *livre = abre(QWIDGETSIZE_MAX);
    EXPECT_EQ(problemasNaTela(livre, kTela1280), QStringList());
    // The check gives the window back its size; the opener's fit keeps it.
    ui::fitsTheArea(livre->parentWidget(), QRect(QPoint(0, 0), area.viewport()->size()));
    EXPECT_GT(livre->parentWidget()->width(), livre->fontMetrics().horizontalAdvance(titulo));
    const QStringList faltas = problemasNaTela(abre(190), kTela1280);
    EXPECT_TRUE(std::any_of(faltas.begin(), faltas.end(), [&titulo](const QString &f) {
        return f.startsWith(u"título '%1' não cabe"_s.arg(titulo));
    })) << faltas.join(u"\n"_s).toStdString();
}

// A window with one grid of one column titled `titulo`, its cell showing `texto`.
QStringList faltasDaColuna(const QString &titulo, const QString &texto, Qt::Alignment alinhamento)
{
    QWidget janela;
    auto *grade = new QTableWidget(1, 1, &janela);
    grade->setObjectName(u"grdValores"_s);
    grade->setHorizontalHeaderLabels({titulo});
    auto *celula = new QTableWidgetItem(texto);
    celula->setTextAlignment(alinhamento);
    grade->setItem(0, 0, celula);
    (new QVBoxLayout(&janela))->addWidget(grade);
    janela.resize(400, 200);
    janela.show();
    QApplication::processEvents();
    return problemasLayout(&janela);
}

TEST(LayoutCheck, MoneyShowsTwoDecimalsAndQuantitiesThreeOnTheRight)
{
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    const struct {
        const char16_t *titulo;
        const char16_t *texto;
        Qt::Alignment alinhamento;
        bool falta;
    } casos[] = {
        {u"Vlr. Pedido", u"184,18", direita, false},
        {u"Vlr. Pedido", u"1.234,50", direita, false},
        {u"Vlr. Pedido", u"24,9", direita, true},
        {u"Vlr. Pedido", u"184,18", esquerda, true},
        {u"Qtde", u"2,500", direita, false},
        {u"Qtde", u"2,5", direita, true},
        {u"Cliente", u"24,9", esquerda, false},
    };
    for (const auto &c : casos) {
        const QStringList faltas = faltasDaColuna(QString::fromUtf16(c.titulo),
                                                  QString::fromUtf16(c.texto), c.alinhamento);
        EXPECT_EQ(!faltas.isEmpty(), c.falta)
            << QString::fromUtf16(c.titulo).toStdString() << " "
            << QString::fromUtf16(c.texto).toStdString() << ": "
            << faltas.join(u"; "_s).toStdString();
    }
}

// The rows' own code shows on every row; an optional code may be empty.
TEST(LayoutCheck, TheRowsCodeShowsOnEveryRow)
{
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    const struct {
        const char16_t *titulo;
        const char16_t *texto;
        bool falta;
    } casos[] = {
        {u"Código", u"", true},
        {u"Cód", u"", false},
        {u"Código", u"7", false},
        {u"Cód. Integração", u"", false},
    };
    for (const auto &c : casos) {
        const QStringList faltas =
            faltasDaColuna(QString::fromUtf16(c.titulo), QString::fromUtf16(c.texto), esquerda);
        EXPECT_EQ(!faltas.isEmpty(), c.falta)
            << QString::fromUtf16(c.titulo).toStdString() << ": "
            << faltas.join(u"; "_s).toStdString();
    }
}

TEST(LayoutCheck, AToolButtonShowingItsTextOnlyNeedsNoRoomForItsIcon)
{
    QWidget janela;
    auto *botao = new QToolButton(&janela);
    botao->setObjectName(u"spbAtualizar"_s);
    botao->setText(u"Atualizar"_s);
    botao->setIcon(janela.style()->standardIcon(QStyle::SP_BrowserReload));
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    (new QVBoxLayout(&janela))->addWidget(botao);
    janela.show();
    QApplication::processEvents();
    EXPECT_EQ(problemasLayout(&janela), QStringList());
}

} // namespace
} // namespace tarvo::testing
