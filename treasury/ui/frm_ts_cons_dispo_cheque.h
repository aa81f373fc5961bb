#pragma once

// ":: Consulta Cheques ::": the company's received cheques by situation and document type, or its
// issued cheques by branch, account and periods, open or written off, with their total; a
// double click opens the cheque for reading and "I&mprimir" prints the list.

#include "treasury/consulta_cheques.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmTS_ConsDispoCheque : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTS_ConsDispoCheque(QWidget *parent = nullptr);
    explicit TfrmTS_ConsDispoCheque(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Consulta Cheques ::"

    void btnPesqClick();
    void btnImpClick();
    void cbbFilialChange();
    void grdDblClick();
    SituacaoConsulta situacao() const;
    void escolheSituacao(SituacaoConsulta s);

    QLineEdit *mskDatIni = nullptr;
    QLineEdit *mskDatFim = nullptr;
    QTabWidget *pgcConsulta = nullptr;
    QWidget *tbsTerceiros = nullptr;
    QWidget *tbsEmitidos = nullptr;
    QButtonGroup *rgtipo = nullptr;
    QComboBox *cbTipoDoc = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbContCorrente = nullptr;
    QLineEdit *mskDtEmsIni = nullptr;
    QLineEdit *mskDtEmsFnl = nullptr;
    QCheckBox *chkAberto = nullptr;
    QCheckBox *chkLiquid = nullptr;
    QGroupBox *grpBaixa = nullptr;
    QLineEdit *mskDtBaixaIni = nullptr;
    QLineEdit *mskDtBaixaFnl = nullptr;
    QTableWidget *grdCheques = nullptr;
    QLabel *sttVlrTotal = nullptr;
    QPushButton *btnPesq = nullptr;
    QPushButton *btnImp = nullptr;
    QPushButton *btnAjuda = nullptr;
    QPushButton *btnFechar = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;

private:
    QWidget *montaTerceiros();
    QWidget *montaEmitidos();
    bool ValidaData(QLineEdit *ini, QLineEdit *fim);
    void mostra();
    void fechaLista();

    db::Database &db_;
    QList<ChequeConsultado> lista_;
    bool aberta_ = false;
};

} // namespace tarvo::treasury
