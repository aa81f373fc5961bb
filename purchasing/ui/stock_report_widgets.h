#pragma once

// Pieces the stock report windows share: the toolbar with "Imprimir" and "Fechar", date edits,
// radio groups and the code list of a check combo as the report routines read it.

#include <QString>
#include <QStringList>

class QAction;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QToolBar;
class QWidget;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::purchasing {

QToolBar *barraRelatorio(QWidget *parent, QAction *&imprimir, QAction *&fechar);
QDateEdit *editorDataRelatorio(QWidget *parent, const char *nome);
// A group box of radio buttons, the first checked; their ids are their indexes.
QGroupBox *grupoOpcoes(QWidget *parent, const char *nome, const QString &titulo,
                       const QStringList &opcoes, QButtonGroup *&grupo);
// "(0,3)" of the codes before the first "-" of the checked items; "()" when none.
QString listaCodigosMarcados(const TRyCheckCombo *combo);
// The code before the first "-" of a combo item; 0 for none.
int codigoItem(const QString &item);

} // namespace tarvo::purchasing
