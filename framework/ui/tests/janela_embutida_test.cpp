// A window hosted in a page: frameless, filling the page, the parts named hidden, the rest
// working as on its own; a name that is no child is refused before anything moves.

#include "framework/ui/janela_embutida.h"

#include "framework/core/errors.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace tarvo::ui {
namespace {

struct Janela : QWidget {
    QStatusBar *barra = nullptr;
    QPushButton *fechar = nullptr;
    QPushButton *acao = nullptr;
    int acionada = 0;

    Janela()
    {
        setObjectName(QStringLiteral("frmJanela"));
        setWindowFlags(Qt::Dialog);
        setAttribute(Qt::WA_DeleteOnClose);
        auto *l = new QVBoxLayout(this);
        acao = new QPushButton(QStringLiteral("Distribuir"), this);
        connect(acao, &QPushButton::clicked, this, [this] { ++acionada; });
        fechar = new QPushButton(QStringLiteral("Fecha&r"), this);
        fechar->setObjectName(QStringLiteral("btnFechar"));
        barra = new QStatusBar(this);
        barra->setObjectName(QStringLiteral("stb"));
        l->addWidget(acao);
        l->addWidget(fechar);
        l->addWidget(barra);
    }
};

TEST(JanelaEmbutida, FillsThePageWithoutFrameAndHidesTheNamedParts)
{
    QWidget pagina;
    pagina.resize(600, 400);
    auto *titulo = new QLabel(QStringLiteral("Passo 3"), &pagina);
    auto *layout = new QVBoxLayout(&pagina);
    layout->addWidget(titulo);
    auto *janela = new Janela;
    EmbutaJanelaNaPagina(*janela, pagina, {QStringLiteral("stb"), QStringLiteral("btnFechar")});
    pagina.show();
    EXPECT_EQ(janela->parentWidget(), &pagina);
    EXPECT_FALSE(janela->isWindow());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(janela->barra->isVisible());
    EXPECT_FALSE(janela->fechar->isVisible());
    EXPECT_EQ(layout->indexOf(janela), 1);
    EXPECT_EQ(janela->width(), pagina.contentsRect().width() - layout->contentsMargins().left() -
                                   layout->contentsMargins().right());
    janela->acao->click();
    EXPECT_EQ(janela->acionada, 1);
    // Closed inside the page it stays the page's.
    janela->close();
    EXPECT_TRUE(pagina.children().contains(janela));
}

TEST(JanelaEmbutida, APageWithoutLayoutGetsOneWithoutMargins)
{
    QWidget pagina;
    auto *janela = new Janela;
    EmbutaJanelaNaPagina(*janela, pagina);
    ASSERT_NE(pagina.layout(), nullptr);
    EXPECT_EQ(pagina.layout()->contentsMargins(), QMargins());
    EXPECT_TRUE(janela->barra->isVisibleTo(&pagina));
}

TEST(JanelaEmbutida, ANameThatIsNoChildIsRefusedAndNothingMoves)
{
    QWidget pagina;
    Janela janela;
    EXPECT_THROW(EmbutaJanelaNaPagina(janela, pagina, {QStringLiteral("btnSair")}), Error);
    EXPECT_EQ(janela.parentWidget(), nullptr);
    EXPECT_TRUE(janela.isWindow());
}

} // namespace
} // namespace tarvo::ui
