#pragma once

// ":: Ajuste de Registros ::": the saved commands of AP_SPED run read-only by their friendly
// name, with a navigator that writes a row back when the result reads one table with its key
// (page "Ajusta_Registros"), and the ICMS-ST recalculation of a branch's fiscal entries of a
// period, run as a job (page "Recalculo_ST"). The rules live in taxbooks/ajuste_registros_efd.h.

#include "taxbooks/ajuste_registros_efd.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmAjusteRegistrosEFDPISCOFINS : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAjusteRegistrosEFDPISCOFINS(QWidget *parent = nullptr);
    explicit TfrmAjusteRegistrosEFDPISCOFINS(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Ajuste de Registros ::"

    void FormActivate();
    void btnPesquisaClick();
    void btnExecutarClick();
    // The navigator's writes on the current row.
    void actInserirExecute();
    void actGravarExecute();
    void actCancelarExecute();
    void actDeletarExecute();

    const ComandoAjuste &comando() const { return comando_; }

    QComboBox *cbbFilial = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QWidget *Ajusta_Registros = nullptr;
    QWidget *Recalculo_ST = nullptr;
    QComboBox *cbbComandoSQL = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QTableWidget *dbgResultPesq = nullptr;
    QToolBar *dbnavNavegador = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QPlainTextEdit *mmClausulas = nullptr;
    QPushButton *btnExecutar = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *lblStatus = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildAjustaRegistros();
    QWidget *buildRecalculoST();
    void buildNavigator();
    void fillResult();
    void pageChanged(int index);
    int filialAtual() const;
    OperadorAjuste operador() const;
    QVariantList valoresDaLinha(int row) const;
    void mostraLinha(int row, const QVariantList &valores);
    void updateNavigator();

    db::Database &db_;
    ComandoAjuste comando_;
    // The row as read (empty for a row being inserted), per grid row.
    QList<QVariantList> originais_;
    QList<QAction *> edicao_;
    bool mostrada_ = false;
};

} // namespace tarvo::taxbooks
