#pragma once

// The allowance closing ":: Fechamento ::": a salesperson's statement since his last closing,
// day by day with the running balance (a day opens into its entries), and the four shares of
// the balance by his return percentages; each share takes an occurrence (an event) in the
// ":: Ocorrência ::" dialog, and "Salvar" posts them through the closing rules.

#include "framework/ui/frm_temp_new_form.h"
#include "payables/verba_comercial.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class ExpandableRows;
}

namespace tarvo::payables {

// The occurrence of one share: the company's events, the clicked event's history, the share's
// value; "Salvar" keeps the event only when its type suits the share.
class TfrmVbFechtoOcorre : public QDialog {
    Q_OBJECT
public:
    TfrmVbFechtoOcorre(db::Database &db, ParcelaFechamento parcela, const QString &valor,
                       QWidget *parent = nullptr);
    static QString Caption(); // ":: Ocorrência ::"
    // Accepts the dialog with the chosen event, or shows why not and stays open.
    void actSalvarExecute();
    int evento() const;

    QComboBox *dblckExtrato = nullptr;
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtVlrOcorr = nullptr;
    QPushButton *spbSalvar = nullptr;

private:
    ParcelaFechamento parcela_;
};

class TfrmVbFechamento : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmVbFechamento(db::Database &db, QWidget *parent = nullptr);
    ~TfrmVbFechamento() override;
    static QString Caption(); // ":: Fechamento ::"

    void spbPesquisarClick();
    // The dialog of the share; a test may answer it through `escolheOcorrencia`.
    void InformaOcorrencia(ParcelaFechamento parcela);
    // What the dialog's "Salvar" keeps for the share: true when the event's type suits it.
    bool escolheOcorrencia(ParcelaFechamento parcela, int evento);
    void actSalvarExecute();
    void LimpaOcorrencias();
    const PesquisaFechamento &pesquisa() const { return pesquisa_; }

    QComboBox *dblckVendedor = nullptr;
    QToolButton *spbPesquisar = nullptr;
    QTableView *dbGridFechto = nullptr;
    std::array<QLineEdit *, kParcelasFechamento> edtPerc{};
    std::array<QLineEdit *, kParcelasFechamento> edtValor{};
    std::array<QPushButton *, kParcelasFechamento> spbParcela{};
    QLineEdit *edtSldAnt = nullptr;
    QLineEdit *edtSldAtual = nullptr;
    QPushButton *spbSalvar = nullptr;

private:
    void montaTela();
    void carregaDias();
    QWidget *detalheDia(int linha);

    db::Database &db_;
    PesquisaFechamento pesquisa_;
    int vendedor_ = 0; // the salesperson the search loaded
    std::array<OcorrenciaFechamento, kParcelasFechamento> ocorrencias_{};
    QStandardItemModel *dias_ = nullptr;
    ui::ExpandableRows *detalhe_ = nullptr;
};

} // namespace tarvo::payables
