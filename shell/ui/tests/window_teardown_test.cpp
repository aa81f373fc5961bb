#include "demo_program_fixture.h"
#include "framework/ui/window_opener.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

// Windows on the demo, each with a field whose leaving runs a handler of the window.
struct Caso {
    const char *janela;
    const char *campo;
};

const Caso kCasos[] = {
    {"TF_fichacli", "edtCodCli"},                // commercial
    {"TfrmSugNecCompra", "edtCodForn"},          // purchasing
    {"TF_cancelaNF", "edtSerie"},                // invoices
    {"TfrmSeparaProdRoma", "edtNum"},            // logistics
};

// Looks at the field as it loses the focus while its window is being destroyed: by then the
// window's own part is gone, and a connection still reaching the window would run its handler
// on it. The connection is taken away here, so a fault fails the test without running it.
class Vigia : public QObject {
public:
    Vigia(QLineEdit *campo, QWidget *janela) : campo_(campo), janela_(janela)
    {
        campo->installEventFilter(this);
    }
    bool destruindo = false;
    bool ouviuNaDestruicao = false;
    bool saiu = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (destruindo && watched == campo_ && event->type() == QEvent::FocusOut) {
            saiu = true;
            ouviuNaDestruicao = QObject::disconnect(campo_, nullptr, janela_, nullptr);
        }
        return false;
    }

private:
    QLineEdit *campo_;
    QWidget *janela_;
};

class ChildSignals : public DemoProgramTest {
protected:
    void SetUp() override { ASSERT_TRUE(login()) << boxes.texts().join(u"\n"_s).toStdString(); }

    // The window opened as its menu row opens it, shown with the clerk's text in the field.
    QWidget *abre(const Caso &c, QLineEdit *&campo, const QString &texto)
    {
        QWidget *janela = ui::windowOpener().open(QString::fromLatin1(c.janela), {});
        if (!janela)
            return nullptr;
        QCoreApplication::processEvents();
        campo = janela->findChild<QLineEdit *>(QString::fromLatin1(c.campo));
        if (!campo)
            return janela;
        QApplication::setActiveWindow(janela->window());
        campo->setFocus();
        campo->clear();
        QTest::keyClicks(campo, texto);
        return janela;
    }
};

// The field is heard while its window lives (its editingFinished reaches the window), and not
// once the window is being destroyed shown with the focus in it.
TEST_F(ChildSignals, AMendedWindowDestroyedWithTheFocusInAFieldHearsNothingOfIt)
{
    for (const Caso &c : kCasos) {
        SCOPED_TRACE(c.janela);
        QLineEdit *campo = nullptr;
        QWidget *viva = abre(c, campo, u"1"_s);
        ASSERT_NE(viva, nullptr);
        ASSERT_NE(campo, nullptr) << c.campo;
        EXPECT_TRUE(QObject::disconnect(campo, &QLineEdit::editingFinished, viva, nullptr))
            << c.campo << " leaves without a handler of the window";
        delete viva;
        boxes.clear();

        QWidget *janela = abre(c, campo, u"1"_s);
        ASSERT_NE(janela, nullptr);
        ASSERT_NE(campo, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), campo);
        ASSERT_EQ(campo->text(), u"1"_s) << c.campo << " takes no typing";
        Vigia vigia(campo, janela);
        QPointer<QWidget> ainda(janela);
        vigia.destruindo = true;
        delete janela;
        EXPECT_TRUE(ainda.isNull());
        EXPECT_TRUE(vigia.saiu) << "the field never lost the focus";
        EXPECT_FALSE(vigia.ouviuNaDestruicao);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        boxes.clear();
    }
}

} // namespace
} // namespace tarvo::shell::testing
