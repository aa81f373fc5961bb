/*
 * Turns a top-level window into a plain child widget of a page, adds it to the page's layout and
 * shows it there with the unwanted parts hidden.
 */
#include "framework/ui/janela_embutida.h"

#include "framework/core/errors.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvo::ui {

void EmbutaJanelaNaPagina(QWidget &janela, QWidget &pagina, const QStringList &ocultos)
{
    // All names are looked up first, so an unknown one throws before the window is moved or any
    // part hidden.
    QList<QWidget *> esconder;
    for (const QString &nome : ocultos) {
        auto *parte = janela.findChild<QWidget *>(nome);
        if (!parte)
            throw Error(QStringLiteral("A janela %1 não tem o controle %2.")
                            .arg(janela.objectName(), nome));
        esconder << parte;
    }
    // A page owns what it shows: the window must not free itself when "closed" inside it.
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    janela.setParent(&pagina, Qt::Widget);
    janela.setWindowFlags(Qt::Widget);
    QLayout *layout = pagina.layout();
    if (!layout) {
        layout = new QVBoxLayout(&pagina);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(&janela);
    for (QWidget *parte : esconder)
        parte->hide();
    janela.show();
}

} // namespace tarvo::ui
