#pragma once

// "Adicionar análse logística", TfrmAdicionarAnaliseLogistica: the name of a new logistics
// analysis and the users it is granted to (the current user selected at first). It is left only
// through "Adicionar" (confirmed) or "Cancelar"; the centre reads the answer afterwards.

#include "logistics/regras/analises_logistica.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmAdicionarAnaliseLogistica : public QDialog {
    Q_OBJECT
public:
    TfrmAdicionarAnaliseLogistica(db::Database &db, int company, int user, const QString &userName,
                                  QWidget *parent = nullptr);

    void FormShow();
    void actAdicionarExecute();
    void actCancelarExecute();

    QString Descricao() const;
    QList<int> Usuarios() const;
    bool Confirmado = false;

    QLineEdit *edtDescricao = nullptr;
    QTableWidget *dbgDisponiveis = nullptr;
    QTableWidget *dbgSelecionados = nullptr;
    QToolButton *spbBaixo = nullptr;    // "Atribuir acesso"
    QToolButton *spbCima = nullptr;     // "Retirar acesso"
    QToolButton *spbTdsBaixo = nullptr; // "Atribuir acesso a todos"
    QToolButton *spbTdsCima = nullptr;  // "Retirar acesso de todos"
    QAction *actAdicionar = nullptr;
    QAction *actCancelar = nullptr;

private:
    db::Database &db_;
    int company_, user_;
    QString userName_;
};

} // namespace tarvo::logistics
