#pragma once

// A box of exclusive options read by position, as the option groups of the filter windows.

#include <QGroupBox>
#include <QList>

class QMouseEvent;
class QRadioButton;

namespace tarvo::reports {

class TOpcoesRelatorio : public QGroupBox {
    Q_OBJECT
public:
    TOpcoesRelatorio(const QString &nome, const QString &titulo, const QStringList &opcoes,
                     int colunas, QWidget *parent);
    int ItemIndex() const;
    void setItemIndex(int indice);
    QRadioButton *opcao(int indice) const { return opcoes_.value(indice); }

Q_SIGNALS:
    void escolhida(int indice);
    // The box itself clicked, outside its options.
    void clicada();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<QRadioButton *> opcoes_;
};

} // namespace tarvo::reports
