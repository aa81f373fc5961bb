#pragma once

// ":: Captura Liquidações ::" of collection without registration: the bank, portfolio and
// return file chosen, "Capturar" settles the boletos of the file through the program's own
// CNAB 400 reader (collection/captura_liquidacao.h), one line each in the result memo, and
// "&Imprimir" previews the conference report. Opened from the receivables menu row
// "Captura Liquidações s/ Registro".

#include "collection/captura_liquidacao.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmCapLiqBol : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCapLiqBol(QWidget *parent = nullptr);
    explicit TfrmCapLiqBol(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Captura Liquidações ::"

    void FormShow();
    void edtBanCobExit();
    void cbbCarCobExit();
    void btnCapturarClick();
    void btnImprimirClick();

    const ResultadoCapturaLiquidacao &Resultado() const { return resultado_; }

    QLineEdit *edtBanCob = nullptr;
    QComboBox *cbbCarCob = nullptr, *cbbNomArq = nullptr, *cbbFormaPagto = nullptr;
    QPlainTextEdit *mmResultado = nullptr;
    QPushButton *btnCapturar = nullptr, *btnImprimir = nullptr, *btnFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    ResultadoCapturaLiquidacao resultado_;
    bool mostrada_ = false;
};

} // namespace tarvo::receivables
