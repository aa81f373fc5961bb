#pragma once

// ":: Inventário ::": a branch's fiscal stock at a date in three views (the whole inventory at
// average cost, the ST goods with their margin, the ST goods of chosen classes for São Paulo's
// stock survey), the survey's tax owed and its file.

#include "framework/ui/frm_temp_rel.h"
#include "invoicing/inventario_fiscal.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmRptRelInventNF : public TfrmTempRel {
    Q_OBJECT
public:
    TfrmRptRelInventNF(db::Database &db, int company, QWidget *parent = nullptr);

    void btnPesquisarClick();
    bool actImprimirExecute() override;
    void btnCalcularClick();
    void btnGerarArqClick();
    void exporta(int entrada); // 0 Excel, 1 HTML, 2 text columns, 3 CSV

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTableWidget *grdTotal = nullptr;
    QTableWidget *grdMva = nullptr;
    QTableWidget *grdIva = nullptr;
    QListWidget *chkClasses = nullptr;
    QLineEdit *edtCnpj = nullptr;
    QLineEdit *edtIe = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtFinalidade = nullptr;
    QDateEdit *wwmedDataGeracao = nullptr;
    QLineEdit *edtSldCredor = nullptr;
    QLineEdit *edtTotDev = nullptr;
    QLineEdit *edtARecolher = nullptr;
    QLineEdit *edtNumParc = nullptr;
    QPushButton *btnCalcular = nullptr;
    QPushButton *btnGerarArq = nullptr;

    // The survey rows as corrected in the grid.
    QList<LinhaInventarioST> linhasIva() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *montaAbaIva();
    int filialEscolhida() const;
    void mostra(QTableWidget *grid, const db::RowSet &rows, const QStringList &colunas);
    void corrigeLinhaIva(int row);

    db::Database &db_;
    int company_;
    db::RowSet total_;
    bool ivaAberta_ = false;
    bool carregando_ = false;
};

} // namespace tarvo::invoicing
