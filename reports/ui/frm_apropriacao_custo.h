#pragma once

// The cost appropriations (":: Apropriação do custo ::"): the company's kinds of cost, the
// system's codes 1 to 5 kept as they are, the others saved and deleted by their rules.

#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TfrmApropriacaoCusto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmApropriacaoCusto(db::Database &db, QWidget *parent = nullptr);

    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    bool actSalvarExecute();
    void actExcluirExecute();

    QTableWidget *dbGridMain = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnExcluir = nullptr;

private:
    int codigoAtual() const;

    db::Database &db_;
    std::optional<int> editando_; // the code being altered; none while a new one is typed
    bool editandoAlgo_ = false;
};

} // namespace tarvo::reports
