#pragma once

// ":: Devolução :: ": the customer's sales orders (or invoices) found by number and period, the
// quantities returned typed on their lines, and the validation that links each received item
// of the incoming NF-e to the order item it returns (vinculo_devolucao.h).

#include "receipt/entrada/vinculo_devolucao.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class TfrmVinculaDevolucao : public QDialog {
    Q_OBJECT
public:
    // `itens` are the received items the validation links.
    TfrmVinculaDevolucao(db::Database &db, QList<ItemXMLEntrada> &itens, QWidget *parent = nullptr);
    ~TfrmVinculaDevolucao() override;

    // Set by the caller before the window is shown.
    QString FilialTexto; // "001-…"
    int CodCliente = 0;
    QString RazaoSocial;

    int FilialDevolucao = 0;
    bool QtdValidada = false;
    // After "Salvar ": the state of "Gera Financeiro"; empty when the window did not save.
    std::optional<bool> geraFinanceiro;

    void Pesquisa();
    void Valida();
    void Salva();
    const QList<DocumentoDevolucao> &documentos() const { return linhas_; }

    QLineEdit *dbeFilial = nullptr;
    QLineEdit *dbeCliente = nullptr;
    QLineEdit *edtNumDoc = nullptr;
    QRadioButton *rdbPedido = nullptr;
    QRadioButton *rdbNota = nullptr;
    QDateEdit *dbedtDataInicial = nullptr;
    QDateEdit *dbedtDataFinal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btbtnValidarDev = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnSalvar2 = nullptr;
    QCheckBox *chkSelecionaTodos = nullptr;
    QCheckBox *chkGeraFinanceiro = nullptr;
    QTableWidget *wwdbgridDocumentos = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostra();
    void celulaEditada(int linha, int coluna);

    db::Database &db_;
    QList<ItemXMLEntrada> &itens_;
    QList<DocumentoDevolucao> linhas_;
    bool pesquisouLinhas_ = false;
    bool mostrando_ = false;
};

} // namespace tarvo::receipt
