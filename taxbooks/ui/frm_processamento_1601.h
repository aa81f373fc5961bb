#pragma once

// ":: Processamento Registro 1601 - SPED FISCAL ::": the period's settled card parcels, the
// month's totals per payment institution and intermediary edited in the grid, and their store
// in NF_1601 with the parcels as audit trail. Opened modally from the EFD processing window;
// the rules live in taxbooks/registro_1601.h.

#include "taxbooks/registro_1601.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmProcessamento1601 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProcessamento1601(QWidget *parent = nullptr);
    explicit TfrmProcessamento1601(db::Database &db, QWidget *parent = nullptr);
    ~TfrmProcessamento1601() override;

    static QString Caption(); // ":: Processamento Registro 1601 - SPED FISCAL ::"

    void FormShow();
    void btnBuscarClick();
    void btnAdicionarClick();
    void btnExcluirClick();
    void btnProcessarClick();

    const QList<Linha1601> &linhas() const { return linhas_; }
    const db::RowSet &parcelas() const { return parcelas_; }

    QComboBox *cbbfilial = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QPushButton *btnBuscar = nullptr;
    QTableWidget *wdbgrdR1601DET = nullptr;
    QLabel *lbltot = nullptr;
    QLabel *lbltotParcelas = nullptr;
    QComboBox *cbbFilialSped = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QTableWidget *wdbgrdRegistro1601 = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildGrids();
    void showParcelas();
    void showLinha(int row);
    void showLinhas();
    void cellChanged(QTableWidgetItem *item);
    Operador1601 operador() const;
    static int filialDoCombo(const QComboBox *combo);

    db::Database &db_;
    db::RowSet parcelas_;
    QList<Linha1601> linhas_;
    bool mostrada_ = false;
    bool preenchendo_ = false;
};

} // namespace tarvo::taxbooks
