#pragma once

// ":: Boletos Cancelados ::": the cancelled boletos of a period, by issue or cancellation date,
// printed with a preview. Opened from the receivables menu row "Boletos Cancelados".

#include "receivables/ui/relatorio_boletos_janelas.h"

#include <QWidget>

class QRadioButton;
class QPushButton;

namespace tarvo::receivables {

class TfrmRelBolCan : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelBolCan(QWidget *parent = nullptr);
    TfrmRelBolCan(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Boletos Cancelados ::"

    void btnImprimirClick();

    FiltrosBoletos filtros;
    QRadioButton *rbDataEmissao = nullptr, *rbDataCancelamento = nullptr; // wwrgTipo
    QPushButton *btnImprimir = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    int empresa_ = 0;
};

} // namespace tarvo::receivables
