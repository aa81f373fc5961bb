#pragma once

// ":: Positivação Cliente X Produtos ::": which base-year products one customer bought in each
// purchase of a period, the purchases with their product counts (grid and bar chart), and the
// customer's sheet printed in one of two layouts. The grids and the chart hold copies of the
// rows, so a later print leaves them as they were.

#include "framework/db/row_set.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTableView;

QT_BEGIN_NAMESPACE
class QBarSeries;
class QChartView;
QT_END_NAMESPACE

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmPosCliPro : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPosCliPro(QWidget *parent = nullptr);
    explicit TfrmPosCliPro(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPosCliPro() override;
    static QString Caption();

    // Loads the customer of the code typed (none for a blank or unknown code).
    void edtCodCliExit();
    // "Pesquisar": false after a refusal's message.
    bool btnPesqClick();
    // "Imprimir": false after "Efetue a pesquisa para impressão !".
    bool BitBtn1Click();
    void btnPesqClienteClick();

    // The loaded customer (0: none).
    int CodCli() const { return codCli_; }
    const db::RowSet &Positivacao() const { return positivacao_; }
    const db::RowSet &Periodos() const { return periodos_; }

    QSpinBox *edtAnoBase = nullptr;
    QLineEdit *edtDatIni = nullptr;
    QLineEdit *edtDatFim = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnPesqCliente = nullptr;
    QLineEdit *dbeNome_Fantasia = nullptr;
    QTableView *dtgConsulta = nullptr;
    QTableView *dtgPeriodos = nullptr;
    QChartView *DBChart1 = nullptr;
    QBarSeries *Series1 = nullptr;
    QRadioButton *rdbPadrao = nullptr;
    QRadioButton *rdbColunado = nullptr;
    QPushButton *btnPesq = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *stbPainel0 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaFiltros();
    void montaResultados();
    bool leData(QLineEdit *edit, QDate &data);
    void carregaCliente(int codigo);
    void desenhaGrafico();

    db::Database &db_;
    int codCli_ = 0;
    db::RowSet positivacao_;
    db::RowSet periodos_;
};

// The open window, cleared when it closes.
extern QPointer<TfrmPosCliPro> frmPosCliPro;

} // namespace tarvo::reports
