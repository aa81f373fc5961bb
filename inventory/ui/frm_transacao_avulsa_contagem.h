#pragma once

// The manual count transaction window, least form: the search of the company's count
// transactions by number or branch (page 0) and the chosen count with its items, read only
// (page 1). Other windows open it on one count: search option "Código", the number in the
// search text, PesquisaTransacoes(true), page 1, pgcPrincipalChange, tool bar disabled.

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolBar;

namespace tarvo::db {
class Database;
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::inventory {

class TfrmTransacaoAvulsaContagem : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTransacaoAvulsaContagem(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTransacaoAvulsaContagem() override;

    static QString Caption(); // ":: Transações Estoque - Contagem ::"

    // With the condition: by the search option and text; without: every count. An error is
    // shown as "ERRO ao pesquisar registros!" with the original message.
    Q_INVOKABLE void PesquisaTransacoes(bool comCondicao);
    // Loads the data of the page shown (page 1: the current count and its items).
    Q_INVOKABLE void pgcPrincipalChange();

    db::Dataset &transacoes() const { return *header_; }
    db::Dataset &itens() const { return *items_; }

    QToolBar *tlbPrincipal = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QRadioButton *rdbOpc1 = nullptr; // "Código"
    QRadioButton *rdbOpc2 = nullptr; // "Filial"
    QCheckBox *chkSemelhanca = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QTableView *grdPesquisa = nullptr;
    QLineEdit *edtCodLanc = nullptr;
    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtObservacao = nullptr;
    QTableView *grdItens = nullptr;

private:
    db::Database &db_;
    std::unique_ptr<db::Dataset> header_;
    std::unique_ptr<db::Dataset> items_;
    db::DatasetModel *headerModel_ = nullptr;
    db::DatasetModel *itemsModel_ = nullptr;
};

} // namespace tarvo::inventory
