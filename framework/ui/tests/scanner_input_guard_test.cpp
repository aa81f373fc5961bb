// The scanner-only reading box: a slow reading erased on the fake timer's ticks, a burst kept,
// paste refused and the clipboard emptied by a right click.

#include "framework/ui/scanner_input_guard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::ui;
using namespace Qt::StringLiterals;

namespace {

class TemporizadorFalso final : public Temporizador {
public:
    int iniciado = 0;
    int intervalo = 0;
    bool ligado = false;
    void inicia(int ms) override
    {
        ++iniciado;
        intervalo = ms;
        ligado = true;
    }
    void para() override { ligado = false; }
    bool ativo() const override { return ligado; }
    void tiques(int n)
    {
        for (int i = 0; i < n && ligado; ++i)
            aoTique();
    }
};

} // namespace

TEST(GuardaLeitorCodigoBarras, ASlowReadingIsErasedAndEnterStopsTheTimer)
{
    QLineEdit caixa;
    auto falso = std::make_unique<TemporizadorFalso>();
    TemporizadorFalso *t = falso.get();
    GuardaLeitorCodigoBarras guarda(&caixa, 150, std::move(falso));
    caixa.show();
    QTest::keyClicks(&caixa, u"789"_s);
    EXPECT_EQ(t->iniciado, 3);
    EXPECT_EQ(t->intervalo, 150);
    // Two ticks after the last key the reading stands; the third erases it.
    t->tiques(2);
    EXPECT_EQ(caixa.text(), u"789"_s);
    t->tiques(1);
    EXPECT_EQ(caixa.text(), QString());
    EXPECT_FALSE(t->ativo());

    // A burst ended by Enter keeps its reading.
    QTest::keyClicks(&caixa, u"7891234567895"_s);
    t->tiques(1);
    QTest::keyClick(&caixa, Qt::Key_Return);
    EXPECT_FALSE(t->ativo());
    t->tiques(5);
    EXPECT_EQ(caixa.text(), u"7891234567895"_s);
}

TEST(GuardaLeitorCodigoBarras, PasteIsRefusedAndARightClickEmptiesTheClipboard)
{
    QLineEdit caixa;
    GuardaLeitorCodigoBarras guarda(&caixa, 150, std::make_unique<TemporizadorFalso>());
    caixa.show();
    QGuiApplication::clipboard()->setText(u"7891234567895"_s);
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&caixa, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(caixa.text(), QString());
    EXPECT_EQ(caixa.contextMenuPolicy(), Qt::NoContextMenu);
    QTest::mouseClick(&caixa, Qt::RightButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    // Switched off, the box is a plain one again.
    guarda.setAtivo(false);
    QGuiApplication::clipboard()->setText(u"123"_s);
    QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caixa.text(), u"123"_s);
}
