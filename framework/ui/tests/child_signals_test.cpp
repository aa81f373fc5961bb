#include "framework/ui/child_signals.h"

#include "framework/ui/frm_modelo_form_padrao.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/frm_temp_new_form.h"
#include "framework/ui/frm_temp_pesq.h"
#include "framework/ui/frm_temp_rel.h"
#include "framework/ui/wizard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A window of its own on Qt's widget: it cuts its fields' signals itself.
class JanelaSimples : public QWidget {
public:
    using QWidget::QWidget;
    ~JanelaSimples() override { ui::cutChildSignals(this); }
};

// A window built on a template, with a field whose leaving reads the window's own part (a
// string that is gone once this class's destructor has run).
template <class Base>
class Janela final : public Base {
public:
    explicit Janela(QStringList &saidas) : campo(new QLineEdit(this))
    {
        QObject::connect(campo, &QLineEdit::editingFinished, this,
                         [this, &saidas] { saidas << nome_ + u':' + campo->text(); });
    }

    QLineEdit *campo;

private:
    QString nome_ = u"janela"_s;
};

struct Caso {
    const char *base;
    std::function<std::unique_ptr<QWidget>(QStringList &, QLineEdit *&)> cria;
};

template <class Base>
Caso caso(const char *base)
{
    return {base, [](QStringList &saidas, QLineEdit *&campo) {
                auto janela = std::make_unique<Janela<Base>>(saidas);
                campo = janela->campo;
                return std::unique_ptr<QWidget>(std::move(janela));
            }};
}

// Shown, active and with text typed in its field, as the clerk leaves it.
void abreComTexto(QWidget &janela, QLineEdit *campo, const QString &texto)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();
    QTest::keyClicks(campo, texto);
    ASSERT_EQ(QApplication::focusWidget(), campo);
}

const QList<Caso> &casos()
{
    static const QList<Caso> lista{
        caso<JanelaSimples>("QWidget"),
        caso<TfrmTempRel>("TfrmTempRel"),
        caso<ui::TfrmTempManut>("TfrmTempManut"),
        caso<TfrmTempNewForm>("TfrmTempNewForm"),
        caso<ui::Wizard>("Wizard"),
        caso<TfrmTempPesq>("TfrmTempPesq"),
        caso<TfrmTempGridToGrid>("TfrmTempGridToGrid"),
        caso<TfrmModeloFormPadrao>("TfrmModeloFormPadrao"),
    };
    return lista;
}

} // namespace

// Destroyed while shown with the focus in a typed field, a window hears nothing of the field:
// the QWidget destructor takes the focus away only after the window's own part has gone.
TEST(ChildSignals, AWindowDestroyedWithTheFocusInAFieldRunsNoHandlerOfItsOwn)
{
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.base);
        QStringList saidas;
        QLineEdit *campo = nullptr;
        std::unique_ptr<QWidget> janela = c.cria(saidas, campo);
        abreComTexto(*janela, campo, u"12"_s);
        janela.reset();
        EXPECT_TRUE(saidas.isEmpty()) << saidas.join(u' ').toStdString();
    }
}

// Alive, the same window hears its field leave: only the destructor cuts the signals.
TEST(ChildSignals, ALiveWindowStillHearsItsFieldLeave)
{
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.base);
        QStringList saidas;
        QLineEdit *campo = nullptr;
        std::unique_ptr<QWidget> janela = c.cria(saidas, campo);
        abreComTexto(*janela, campo, u"12"_s);
        janela->hide();
        EXPECT_EQ(saidas, QStringList{u"janela:12"_s});
    }
}

// Only the owner's own connections go: its fields still talk to each other.
TEST(ChildSignals, ConnectionsBetweenTheDescendantsStay)
{
    QWidget janela;
    auto *origem = new QLineEdit(&janela);
    auto *copia = new QLineEdit(&janela);
    int daJanela = 0;
    QObject::connect(origem, &QLineEdit::textChanged, copia, &QLineEdit::setText);
    QObject::connect(origem, &QLineEdit::textChanged, &janela, [&daJanela] { ++daJanela; });
    ui::cutChildSignals(&janela);
    origem->setText(u"A"_s);
    EXPECT_EQ(copia->text(), u"A"_s);
    EXPECT_EQ(daJanela, 0);
    ui::cutChildSignals(nullptr);
}
