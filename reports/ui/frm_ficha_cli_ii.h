#pragma once

// ":: Ficha do Cliente II ::": every product a customer bought in a period with its latest
// purchase, printed on the text printer (22 products a page) or previewed.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmFichaCliII : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFichaCliII(QWidget *parent = nullptr);
    explicit TfrmFichaCliII(db::Database &db, QWidget *parent = nullptr);
    ~TfrmFichaCliII() override;
    static QString Caption();

    // Shows the corporate name of the company's customer typed; false after "Cliente não
    // cadastrado!".
    bool edtCodCliExit();
    void btnPesquisarClick();
    // "Imprimir": true once printed or previewed.
    bool btnImprimirClick();

    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QCheckBox *chkCancelados = nullptr;
    QCheckBox *ckbVisualizaRel = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *stbPainel0 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool imprime();
    db::Database &db_;
};

extern QPointer<TfrmFichaCliII> frmFichaCliII;

} // namespace tarvo::reports
