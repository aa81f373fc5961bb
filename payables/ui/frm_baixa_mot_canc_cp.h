#pragma once

// "::Justificativa Cancelamento Baixa(CP)::": asks why a payables settlement is reversed. The
// caller shows it modally and reads the justification, empty unless "Salvar" accepted one of 15
// to 80 characters (blanks around it do not count).

#include <QDialog>
#include <QString>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::payables {

class TfrmMotCancBxCP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMotCancBxCP(QWidget *parent = nullptr);
    static QString Caption(); // "::Justificativa Cancelamento Baixa(CP)::"

    void BitBtn2Click();

    // The user's name and the justification, both empty when closed without Salvar.
    const QString &UsuarioCancBaixaCP() const { return usuario_; }
    const QString &JustificativaCancBaixaCP() const { return justificativa_; }

    QPlainTextEdit *mmoJustificativa = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *btnFechar = nullptr;
    QAction *actFechar = nullptr;

private:
    QString usuario_;
    QString justificativa_;
};

} // namespace tarvo::payables
