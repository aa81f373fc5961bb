#include "framework/ui/form_registry.h"
#include "framework/ui/qt_message_presenter.h"
#include "framework/ui/screen_helpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

class TfrmExemplo : public QWidget {
public:
    explicit TfrmExemplo(QWidget *parent) : QWidget(parent) { setObjectName(s("frmExemplo")); }
};
} // namespace

TEST(ScreenHelpers, EnableAndDisableLists)
{
    QWidget a, b;
    b.setEnabled(false);
    HabilitaComponentes({&b}, {&a});
    EXPECT_TRUE(b.isEnabled());
    EXPECT_FALSE(a.isEnabled());
    QAction x(nullptr), y(nullptr);
    HabilitaAcoes({&x}, {&y, &x}); // disabling comes last
    EXPECT_FALSE(x.isEnabled());
    EXPECT_FALSE(y.isEnabled());
}

TEST(ScreenHelpers, SelecionaItemComboSearchesEveryItemFromTheSecond)
{
    QComboBox combo;
    combo.addItem(s("000-TODOS"));
    for (int i = 1; i <= 400; ++i)
        combo.addItem(QStringLiteral("%1-CIDADE").arg(i, 3, 10, QLatin1Char('0')));
    SelecionaItemCombo(&combo, s("350-"));
    EXPECT_EQ(combo.currentIndex(), 350); // past the first 255 items
    SelecionaItemCombo(&combo, s("000-"));
    EXPECT_EQ(combo.currentIndex(), 0);  // item 0 only by the fallback
    SelecionaItemCombo(&combo, s("cidade"));
    EXPECT_EQ(combo.currentIndex(), 0);  // case-sensitive
    SelecionaItemCombo(&combo, s("CIDADE"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(ScreenHelpers, DestacaLabelsProduto)
{
    QWidget form;
    auto *preco = new QLabel(s("Preço de venda"), &form);
    auto *custo = new QLabel(s("Custo"), &form);
    DestacaLabelsProduto(&form, s("Preço"), true);
    EXPECT_EQ(preco->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(custo->palette().color(QPalette::WindowText), QColor(Qt::red));
    DestacaLabelsProduto(&form, s("Preço"), false);
    EXPECT_EQ(preco->palette().color(QPalette::WindowText),
              form.palette().color(QPalette::WindowText));
}

TEST(ScreenHelpers, ImprimeTextoRaveDrawsAtThePosition)
{
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ImprimeTextoRave(painter, s("TOTAL"), true, 50, 20, 12, s("DejaVu Sans"), QColor(Qt::black));
    EXPECT_TRUE(painter.font().bold());
    painter.end();
    bool inkNear = false, inkFar = false;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (page.pixelColor(x, y) != QColor(Qt::white))
                (x >= 20 && y <= 50 && y > 30 ? inkNear : inkFar) = true;
    EXPECT_TRUE(inkNear);
    EXPECT_FALSE(inkFar);
}

TEST(FormRegistry, CreatesRegisteredClassesOnly)
{
    registerFormClass<TfrmExemplo>(s("TfrmExemplo"));
    std::unique_ptr<QWidget> form(CriaFormPorNome(s("TfrmExemplo")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), s("frmExemplo"));
    EXPECT_EQ(form->parent(), nullptr);
    EXPECT_EQ(CriaFormPorNome(s("TfrmNaoExiste")), nullptr);
    EXPECT_TRUE(registeredFormClasses().contains(s("TfrmExemplo")));
}

TEST(QtMessagePresenter, DrawsTheBoxAsRequested)
{
    QtMessagePresenter presenter;
    installMessagePresenter(&presenter);
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    int buttonCount = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = int(box->buttons().size());
        defaultButton = box->standardButton(box->defaultButton());
        box->button(QMessageBox::No)->click();
    });
    const bool yes = ConfirmacaoSistema(s("Excluir o registro?"), s("N"));
    installMessagePresenter(nullptr);
    EXPECT_FALSE(yes);
    EXPECT_EQ(caption, s("Confirmação do Sistema"));
    EXPECT_EQ(text, s("Excluir o registro?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 2);
    EXPECT_EQ(defaultButton, QMessageBox::No);
}

TEST(QtMessagePresenter, DrawsTheInputBoxAsRequested)
{
    QtMessagePresenter presenter;
    installMessagePresenter(&presenter);
    QString caption, label, initial;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        label = box->labelText();
        initial = box->textValue();
        box->setTextValue(s("NF 77"));
        box->accept();
    });
    const std::optional<QString> typed =
        PerguntaTexto(s("Documento"), s("Informe o documento relacionado ao pedido"), s("NF 1"));
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->reject();
    });
    const std::optional<QString> cancelled = PerguntaTexto(s("Documento"), s("Informe"));
    installMessagePresenter(nullptr);
    EXPECT_EQ(typed, std::optional<QString>(s("NF 77")));
    EXPECT_EQ(cancelled, std::nullopt);
    EXPECT_EQ(caption, s("Documento"));
    EXPECT_EQ(label, s("Informe o documento relacionado ao pedido"));
    EXPECT_EQ(initial, s("NF 1"));
}
