#pragma once

// The cost table's mail (":: Envia Tabela de Custos ::"): the recipients, subject and message
// typed here, the table it was opened from written again as Custo.slk and sent in the user's
// name. Opened without a table (from the main tree), Enviar is refused.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmGeraTabCustos;

class TfrmEnviaTabCusto : public QWidget {
    Q_OBJECT
public:
    TfrmEnviaTabCusto(db::Database &db, TfrmGeraTabCustos *tabela, QWidget *parent = nullptr);

    // The status shown after the last Enviar.
    QString status() const;
    void actEnviarExecute();

    QLineEdit *edtDestinatario = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *mmMensagem = nullptr;
    QPushButton *btnEnviar = nullptr;

private:
    db::Database &db_;
    QPointer<TfrmGeraTabCustos> tabela_;
    QLabel *lblStatus_ = nullptr;
};

} // namespace tarvo::reports
