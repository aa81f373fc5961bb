/*
 * Builds the common widgets of the stock report windows and reads codes back out of their list
 * items.
 */
#include "purchasing/ui/stock_report_widgets.h"

#include "framework/ui/ry_check_combo.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolBar>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

// Creates the bar and hands its two actions back through the reference parameters. The bar owns
// them, and the caller still has to connect them and place the bar in a layout.
QToolBar *barraRelatorio(QWidget *parent, QAction *&imprimir, QAction *&fechar)
{
    auto *barra = new QToolBar(parent);
    barra->setObjectName(u"tlbPrincipal"_s);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    imprimir = barra->addAction(u"Imprimir"_s);
    imprimir->setObjectName(u"actImprimir"_s);
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    fechar = barra->addAction(u"Fechar"_s);
    fechar->setObjectName(u"actFechar"_s);
    fechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    return barra;
}

QDateEdit *editorDataRelatorio(QWidget *parent, const char *nome)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    return edit;
}

// The button group belongs to the box, so `grupo` must not be used after the box is gone.
QGroupBox *grupoOpcoes(QWidget *parent, const char *nome, const QString &titulo,
                       const QStringList &opcoes, QButtonGroup *&grupo)
{
    auto *box = new QGroupBox(titulo, parent);
    box->setObjectName(QLatin1String(nome));
    auto *layout = new QHBoxLayout(box);
    grupo = new QButtonGroup(box);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes.at(i), box);
        b->setObjectName(QLatin1String(nome) + u"_"_s + QString::number(i));
        // The explicit id makes checkedId() return the position in `opcoes`, so reordering the
        // texts changes the values that callers read.
        grupo->addButton(b, i);
        layout->addWidget(b);
        if (i == 0)
            b->setChecked(true);
    }
    return box;
}

// "12 - Matriz" gives 12. A text without a dash is read whole, and one that does not start with a
// number gives 0.
int codigoItem(const QString &item)
{
    return item.section(u'-', 0, 0).trimmed().toInt();
}

QString listaCodigosMarcados(const TRyCheckCombo *combo)
{
    QStringList codigos;
    for (const QString &item : combo->checkedTexts())
        codigos << QString::number(codigoItem(item));
    return u"("_s + codigos.join(u","_s) + u")"_s;
}

} // namespace tarvo::purchasing
