#pragma once

// ":: Ficha do cliente ::": the items of a customer's orders in a period, with their net
// totals, the grand total and the print.

#include "commercial/ficha_cliente.h"

#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class QToolButton;

namespace tarvo::commercial {

class TF_fichacli : public QWidget {
    Q_OBJECT
public:
    explicit TF_fichacli(QWidget *parent = nullptr);
    TF_fichacli(db::Database &db, QWidget *parent);
    ~TF_fichacli() override;

    static QString Caption();

    void FormShow();
    // Leaving the code: the company's customer of that code, or the code and name cleared.
    void edtCodCliExit();
    // The customer search.
    void btnPesquisarClick();
    void actPesquisarExecute();
    void actImprimirExecute();

    QLineEdit *edtCodCli = nullptr;
    QToolButton *btnPesquisar = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QComboBox *cmbTipoMovto = nullptr;
    QRadioButton *rdbData = nullptr;
    QRadioButton *rdbDataEntrega = nullptr;
    QTableView *wwDBGridFichaCli = nullptr;
    QLabel *lblTotal = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;
    QAction *actPesquisar = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAjuda = nullptr;
    QStandardItemModel *itens = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool buscaCliente();
    FiltroFichaCliente filtro() const;
    void mostra(const db::RowSet &rows);

    db::Database &db_;
    db::RowSet linhas_;
    double total_ = 0.0;
    bool mostrada_ = false;
};

} // namespace tarvo::commercial
