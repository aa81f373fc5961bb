#pragma once

// What the delivery-load windows share on screen: plain fields and buttons, the window
// actions, the wait cursor, the modal run that tests replace, and the date-time text the
// header fields show and read.

#include <QDateTime>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWidget;

namespace tarvo::logistics {

QLineEdit *caixaCompo(const QString &nome, QWidget *parent, bool somenteLeitura = false,
                      int tamanho = 0);
// Digits only (and backspace).
QLineEdit *caixaNumeroCompo(const QString &nome, QWidget *parent, int tamanho = 0);
QPushButton *botaoCompo(const QString &nome, const QString &texto, QWidget *parent);
QAction *acaoCompo(QToolBar *barra, const QString &nome, const QString &texto, const QString &tecla,
                   QWidget *janela);

// "dd/mm/yyyy hh:mm"; the time may be left out. An empty or impossible text is no date.
QDateTime dataHoraCompo(const QString &texto);
QString textoDataHoraCompo(const QDateTime &d);

struct CursorEsperaCompo {
    CursorEsperaCompo();
    ~CursorEsperaCompo();
    CursorEsperaCompo(const CursorEsperaCompo &) = delete;
    CursorEsperaCompo &operator=(const CursorEsperaCompo &) = delete;
};

// Shows a dialog of the load windows modally; tests replace how (null: exec()).
int executaModalCompo(QDialog &dialogo);
void defineExecucaoModalCompo(std::function<int(QDialog &)> executa);

// The logged-in user's code.
int usuarioCompo();

} // namespace tarvo::logistics
