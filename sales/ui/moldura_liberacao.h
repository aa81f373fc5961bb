#pragma once

// What every supervisor release dialog shows around its own fields: the reason in bold, the
// warning image, "&Cancelar" and "C&onfirmar" (Enter never presses them: it moves to the next
// control) and the status bar with the dialog's fixed text.

#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QStatusBar;

namespace tarvo::sales {

struct MolduraLiberacao {
    QLabel *lblMotivo = nullptr;
    QLabel *imgBloqueio = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QStatusBar *stbStatus = nullptr;
};

MolduraLiberacao CriaMolduraLiberacao(QDialog &dialogo, const QString &motivo,
                                      const QString &status);

// The fields (whose column 0 the image takes, over `linhas` rows) above the buttons and the
// status bar, at this width.
void MontaDialogoLiberacao(QDialog &dialogo, const MolduraLiberacao &moldura, QGridLayout *campos,
                           int linhas, int largura);

} // namespace tarvo::sales
