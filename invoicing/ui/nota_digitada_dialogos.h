#pragma once

// The small dialogs of the manual invoice window: the body remarks, the invoice search and the
// list of unprinted entries.

#include "invoicing/nota_digitada.h"
#include "invoicing/pesquisa_nf.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// ":: Observação do Corpo da NF ::": OBS_CORPONF of the header, up to 255 characters.
class TfrmNFObsCorpoNF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNFObsCorpoNF(RegistroNf &cabecalho, QWidget *parent = nullptr);
    QPlainTextEdit *memObs = nullptr;

private:
    RegistroNf &cabecalho_;
};

// ":: Pesquisa NF ::": a branch with a number and a series, or an access key.
class TfrmPesqNf : public QDialog {
    Q_OBJECT
public:
    TfrmPesqNf(db::Database &db, int empresa, QWidget *parent = nullptr);
    void btnPesquisarClick();
    // Empty (tipo "") when closed without a search.
    const PesquisaNf &resultado() const { return resultado_; }

    QTabWidget *pgcPesquisa = nullptr;
    QComboBox *dbLckFilial = nullptr;
    QLineEdit *edtNF = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtChave = nullptr;

private:
    PesquisaNf resultado_;
};

// "Lançamentos não impressos": picks one, or none.
class TF_cons_lanc : public QDialog {
    Q_OBJECT
public:
    TF_cons_lanc(db::Database &db, int empresa, QWidget *parent = nullptr);
    void Escolhe();
    int CodLancSelecionado = 0;
    int CodDivSelecionada = 0;
    QTableWidget *grdLanc = nullptr;

private:
    std::vector<LancamentoNaoImpresso> linhas_;
};

} // namespace tarvo::invoicing
