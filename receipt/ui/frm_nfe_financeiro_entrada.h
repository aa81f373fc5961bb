#pragma once

// "::Financeiro NFe::": the instalments of the entry being saved, reviewed before the save
// writes them. TfrmNfeFinanceiroEntrada for a receivable (instalments only);
// TfrmNfeFinanceiroEntradaCP for a payable, with the title's standard history, observation,
// result account and cost centre. Neither has a close box: "Fechar" closes when the checks
// pass.

#include "payables/tdm_pagar.h"
#include "receipt/entrada/financeiro_entrada.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::receipt {

class TfrmNfeFinanceiroEntrada : public QDialog {
    Q_OBJECT

public:
    TfrmNfeFinanceiroEntrada(NFeEntrada &recebimento, FinanceiroNProc &financeiro,
                             QWidget *parent = nullptr);

    QLineEdit *edtTitulo = nullptr, *edtData = nullptr, *edtVlr = nullptr, *edtObs = nullptr;
    QDateEdit *edtVencto = nullptr;
    QTableWidget *grdParcelasERP = nullptr, *grdParcelasNFE = nullptr;
    QPushButton *btnNovo = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr,
                *btnSalvar = nullptr, *btnFechar = nullptr;
    // The server's date the due dates are checked against.
    QDate hoje = QDate::currentDate();
    bool editando() const { return editando_; }

    void novaParcela();
    void alteraParcela();
    void excluiParcela();
    // SalvaParcela: false (told) when the value or the due date is missing.
    bool salvaParcela();
    // "Fechar": true when the window closed.
    bool fecha();

protected:
    void reject() override {}
    // The checks of "Fechar" beyond the edit in progress.
    virtual bool podeFechar();
    virtual void acrescentaParcela();
    virtual void aposExcluir() {}
    QWidget *montaParcelas();
    void mostra();

    NFeEntrada &r_;
    FinanceiroNProc &f_;
    payables::Tdm_pagar pagar_;

private:
    bool editando_ = false;
    bool nova_ = false;
    int linha_ = -1;
};

class TfrmNfeFinanceiroEntradaCP : public TfrmNfeFinanceiroEntrada {
    Q_OBJECT

public:
    TfrmNfeFinanceiroEntradaCP(NFeEntrada &recebimento, FinanceiroNProc &financeiro,
                               QWidget *parent = nullptr);

    QComboBox *dblckHistPadrao = nullptr, *dblckContaResultado = nullptr,
              *dblckCentroCusto = nullptr;
    // The result account shown also by its account number and by its reduced code, each box
    // following the others.
    QComboBox *dblckContaResultadoConta = nullptr, *dblckContaResultadoRed = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;

protected:
    bool podeFechar() override;
    void acrescentaParcela() override;
    void aposExcluir() override;

private:
    void historicoEscolhido();
    void gravaTitulo();
};

// The window for the title's kind, modal; returns when it closed.
void MostraFinanceiroEntrada(NFeEntrada &recebimento, FinanceiroNProc &financeiro,
                             QWidget *parent);

} // namespace tarvo::receipt
