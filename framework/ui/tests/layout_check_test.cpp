#include "framework/testing/layout_check.h"

#include <QApplication>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace tarvo::testing {
namespace {

using namespace Qt::StringLiterals;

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
