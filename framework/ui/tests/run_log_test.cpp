#include "framework/ui/frm_modelo_form_padrao.h"
#include "framework/ui/rich_text_log.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

QTextCharFormat formatoDaLinha(const QTextEdit &log, int linha)
{
    const QTextBlock bloco = log.document()->findBlockByNumber(linha);
    QTextCursor cursor(bloco);
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

TEST(RunLog, KindELineIsRedBoldUnderlinedAndTheNextOnePlain)
{
    QTextEdit log;
    ui::AdicionaLinhaLog(&log, QStringLiteral("  Hora Inicio  "), QStringLiteral("I"));
    ui::AdicionaLinhaLog(&log, QStringLiteral("Problemas"), QStringLiteral(" E "));
    ui::AdicionaLinhaLog(&log, QStringLiteral("Fim"), QStringLiteral("OK"));
    ASSERT_EQ(log.document()->blockCount(), 3);
    EXPECT_EQ(log.document()->findBlockByNumber(0).text(), QStringLiteral("Hora Inicio"));
    struct Caso {
        int linha;
        QColor cor;
        bool negrito;
    };
    for (const Caso &c : {Caso{0, Qt::black, false}, Caso{1, Qt::red, true},
                          Caso{2, Qt::black, false}}) {
        const QTextCharFormat f = formatoDaLinha(log, c.linha);
        EXPECT_EQ(f.foreground().color(), c.cor) << c.linha;
        EXPECT_EQ(f.fontWeight() == QFont::Bold, c.negrito) << c.linha;
        EXPECT_EQ(f.fontUnderline(), c.negrito) << c.linha;
    }
}

TEST(RunLog, FormTemplateHasItsStatusBarAndCloseButton)
{
    TfrmModeloFormPadrao form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(":: Formulário Padrão ::"));
    EXPECT_EQ(form.stbModeloFormPadrao->objectName(), QStringLiteral("stbModeloFormPadrao"));
    EXPECT_EQ(form.stbPainel0->width(), 350);
    EXPECT_EQ(form.btnFechar->text(), QStringLiteral("Fecha&r"));
    form.show();
    form.btnFechar->click();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace tarvo
