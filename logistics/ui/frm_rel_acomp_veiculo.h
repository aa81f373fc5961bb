#pragma once

// ":: Relatório de Acompanhamento de Veículo ::": one vehicle's loads and events of a period,
// previewed as a landscape report.

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRelAcompVeiculo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelAcompVeiculo(QWidget *parent = nullptr);
    TfrmRelAcompVeiculo(db::Database &db, QWidget *parent);

    void FormShow();
    void btnImprimirClick();

    QComboBox *cbxVeiculo = nullptr;
    QDateEdit *dtpDe = nullptr;
    QDateEdit *dtpAte = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
