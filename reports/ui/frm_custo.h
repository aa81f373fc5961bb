#pragma once

// The cost formations (":: Formação de Custos ::"): each appropriation of the company with the
// result accounts whose documents feed it and their adjusting percentage. The rows are kept
// here until Salvar hands the formation to its rules (one transaction with its audit).

#include "reports/formacao_custo.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmCusto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCusto(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCusto() override;

    void CarregaFormacoes();
    void actNovoExecute();
    // The formation of the list's row `linha` to be edited.
    void Edita(int linha);
    void btnAdicionarClick();
    void btnRemoverClick();
    // The row's check after its account was typed; false with the row's message shown.
    bool VerificaLinha(int linha);
    bool actSalvarExecute();
    void actExcluirExecute();
    FormacaoCusto formacao() const;

    QTableWidget *dbGridMain = nullptr;
    QComboBox *dblckApropriacao = nullptr;
    QTableWidget *dbgContas = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;

private:
    void mostraContas(const QList<ContaFormacaoCusto> &contas);
    void descreveConta(int linha);

    db::Database &db_;
    std::optional<int> codCusto_;
    bool preenchendo_ = false;
};

} // namespace tarvo::reports
