#pragma once

// ":: Gerenc.Ocorrencias de Logística ::": how often each delivery occurrence happened in a
// period and the value of its orders, by seller, driver, vehicle or itinerary.

#include "logistics/regras/ocorrencias_logisticas.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRelGerOcoLog : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelGerOcoLog(QWidget *parent = nullptr);
    TfrmRelGerOcoLog(db::Database &db, QWidget *parent);

    void btnImprimirClick();
    QuebraOcorrencia quebra() const;

    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;
    QRadioButton *rbVendedor = nullptr, *rbMotorista = nullptr, *rbVeiculo = nullptr,
                 *rbItinerario = nullptr;
    QRadioButton *rbDataComposicao = nullptr, *rbDataRecebimento = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QLabel *lblStatus = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::logistics
