#pragma once

// "::Justificativa Cancelamento Baixa (CR)::": asks why a settlement is cancelled. The caller
// shows it modally and reads the justification, empty unless "Salvar" accepted one of 15 to 80
// characters (blanks around it do not count).

#include <QDialog>
#include <QString>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::receivables {

class TfrmMotCancBxCR : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMotCancBxCR(QWidget *parent = nullptr);
    static QString Caption(); // "::Justificativa Cancelamento Baixa (CR)::"

    void actSalvarExecute();

    // What the settlement cancellation reads after the dialog closed: the user's name and the
    // justification, both empty when it was closed without Salvar.
    const QString &UsuarioCancBaixa() const { return usuario_; }
    const QString &JustificativaCancBaixa() const { return justificativa_; }

    QPlainTextEdit *mmoJustificativa = nullptr;
    QPushButton *btnSalvar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actFechar = nullptr;

private:
    QString usuario_;
    QString justificativa_;
};

} // namespace tarvo::receivables
