#pragma once

// Type-ahead by code on a look-up box whose items carry their codes as data: entering the box
// clears the digits; each digit typed is added and Backspace takes the last one off, and the box
// then goes to the first item whose code begins with the digits (with none: the first item
// after the empty one). Other keys keep the box's own behaviour.

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;

namespace tarvo::receipt {

class BuscaPorDigitos : public QObject {
    Q_OBJECT

public:
    // `limpaSemAchar`: digits that match no code are dropped (else they are kept and the box
    // stays where it was). `escolheu` runs after each move the digits made.
    BuscaPorDigitos(QComboBox *caixa, bool limpaSemAchar, std::function<void()> escolheu = {});

    const QString &digitos() const { return digitos_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void localiza();

    QComboBox *caixa_;
    bool limpaSemAchar_;
    std::function<void()> escolheu_;
    QString digitos_;
};

} // namespace tarvo::receipt
