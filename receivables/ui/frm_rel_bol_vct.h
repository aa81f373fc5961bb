#pragma once

// ":: Boletos ::": the boletos of a period by one of four dates, settled, open or both, with
// seller and return-occurrence filters, grouped by due date and printed with a preview. Opened
// from the receivables menu row "Boletos Emitidos".

#include "receivables/relatorio_boletos.h"
#include "receivables/ui/relatorio_boletos_janelas.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QRadioButton;
class QPushButton;

namespace tarvo::receivables {

class TfrmRelBolVct : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelBolVct(QWidget *parent = nullptr);
    TfrmRelBolVct(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Boletos ::"

    void btnImprimirClick();
    // The procedure's parameters as the filters stand.
    SP_ERP_CONSBOLPORVENCTO_Args Parametros() const;

    FiltrosBoletos filtros;
    QComboBox *cbbVendedor = nullptr, *cbbOcoRetorno = nullptr;
    QRadioButton *rbEmissao[4] = {}; // wwrdgEmissao
    QRadioButton *rbTipo[3] = {};    // wwrdgTipo: Liquidado, Aberto, Ambos
    QPushButton *btnImprimir = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int tipoData() const;
    db::Database &db_;
    int empresa_ = 0;
};

} // namespace tarvo::receivables
