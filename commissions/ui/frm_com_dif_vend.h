#pragma once

// ":: Comissão Diferenciada ::" (seller and product, a value per unit) and ":: Comissão Dif.
// de Produto por Classe ::" (seller and product class, a percentage): one window over either
// table of commissions/comissao_diferenciada.h, which checks the key on insert and on edit.

#include "commissions/comissao_diferenciada.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TfrmComDifVend : public QWidget {
    Q_OBJECT
public:
    TfrmComDifVend(ComissaoDiferenciadaPor por, QWidget *parent = nullptr);
    TfrmComDifVend(db::Database &db, ComissaoDiferenciadaPor por, QWidget *parent);
    ~TfrmComDifVend() override;

    static QString Classe(ComissaoDiferenciadaPor por);
    static QString Caption(ComissaoDiferenciadaPor por);

    void FormShow();
    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void edtCodProdExit();
    bool editando() const { return editando_; }

    QTabWidget *pgcPrincipal = nullptr;
    QButtonGroup *rgOpcoes = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtCodProd = nullptr;  // the product window
    QLineEdit *edtDescricao = nullptr;
    QComboBox *cbbClasse = nullptr;   // the class window
    QLineEdit *edtValor = nullptr;
    QCheckBox *ckbAtivo = nullptr;    // the product window
    QComboBox *cbbAtivo = nullptr;    // the class window: "Sim", "Não"
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    void defineEdicao(bool editando, bool novo);
    void mostraLinha();
    ContextoComissao contexto() const;

    db::Database &db_;
    const ComissaoDiferenciadaPor por_;
    db::RowSet lista_;
    std::optional<std::pair<int, int>> chaveAntes_;
    bool editando_ = false;
    bool mostrada_ = false;
    bool podeIncluir_ = true, podeAlterar_ = true, podeExcluir_ = true;
};

} // namespace tarvo::commissions::ui
