#pragma once

// ":: Contas a Pagar ::": the payable title a stock entry's save has just committed. The clerk
// completes the title (result account, cost centre, standard history, observation), regenerates
// the instalments by count and interval ("&Recalcular") or corrects one ("Salvar"); "Fechar"
// stores the title and runs the checks the payables parameters switch on.

#include "receipt/entrada/titulos_movimento.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::payables {
class Tdm_pagar;
}

namespace tarvo::stock {

// What the entry window hands to its financial windows.
struct MovimentoJanelaTitulo {
    int lanc = 0;
    QDate emissao;
    double vrProdutos = 0;
    QString est;     // the CFOP's EST
    QString estorno; // the CFOP's ESTORNO
};

class TfrmMovimEstCP : public QDialog {
    Q_OBJECT

public:
    TfrmMovimEstCP(db::Database &db, payables::Tdm_pagar &pagar,
                   const receipt::ChaveTituloPagar &titulo, const MovimentoJanelaTitulo &movimento,
                   QWidget *parent = nullptr);
    ~TfrmMovimEstCP() override;

    QLabel *lblLancamento = nullptr;
    QLineEdit *edtTitulo = nullptr, *edtData = nullptr;
    QTableView *grdParcelas = nullptr;
    QPushButton *btnRecalcular = nullptr, *btnOk = nullptr, *btnSalvar = nullptr,
                *btnFechar = nullptr;
    QWidget *pnlRecalcular = nullptr, *pnlEdicao = nullptr;
    QLineEdit *edtNumParc = nullptr, *edtIntDias = nullptr;
    QLineEdit *edtVlr = nullptr, *edtObs = nullptr;
    QDateEdit *edtVencto = nullptr;
    QComboBox *dblckContaRed = nullptr, *dblckConta = nullptr, *dblckContaDescricao = nullptr;
    QComboBox *dblckCentroCusto = nullptr, *dblckCentroCustoDescricao = nullptr;
    QComboBox *dblckHistPadrao = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;

    // The server's date the due dates are checked against.
    QDate hoje;

    // "&Recalcular", "&Ok", Enter on the title, "Salvar", Escape in the edit and "Fechar".
    void Recalcular();
    bool ConfirmaRecalculo();
    void EditaParcela();
    bool SalvaParcela();
    void CancelaEdicao();
    // True when the window closed.
    bool Fechar();
    bool editando() const { return editando_; }
    // The shared code search text of the three code look-ups.
    const QString &textoBusca() const { return busca_; }

protected:
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTitulo(QWidget *caixa);
    void preencheListas();
    void sincroniza(QComboBox *origem);
    void pesquisa(QComboBox *codigo);
    void historicoTalvezMudou();
    void reabreParcelas();
    int parcelaAtual() const;
    bool gravaTitulo();
    bool validaFechamento(bool total);

    db::Database &db_;
    payables::Tdm_pagar &pagar_;
    receipt::ChaveTituloPagar titulo_;
    MovimentoJanelaTitulo mov_;
    db::DatasetModel *modelo_ = nullptr;
    bool editando_ = false;
    bool validaTotal_ = false;
    QString busca_;
    std::optional<int> historicoAoEntrar_;
};

} // namespace tarvo::stock
