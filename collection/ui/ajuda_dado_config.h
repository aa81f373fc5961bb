#pragma once

// The catalogue of a collection wallet's options: for each key the engines and the bank-file
// centre look for, its bank and wallet, what it does, the text to type, where it may be typed
// ("Dados 2", "Dados 3", "Dados Adic.") and the boleto engine that reads it. The wallet register
// shows it on its help button.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tarvo::collection {

// Sets every cell of the grid: the heading row and the 47 option rows, 8 columns; the widths of
// the first four columns. Filling it again leaves the same 48 rows.
void AjudaDadoConfig(QTableWidget &grid);

// The catalogue in a dialog of its own.
class TfrmAjudaDadoConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAjudaDadoConfig(QWidget *parent = nullptr);

    QTableWidget *grdDadoConfig;
    QPushButton *btnFechar;
};

} // namespace tarvo::collection
