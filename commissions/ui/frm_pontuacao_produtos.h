/*
 * Declares a window that prepares itself: the first showEvent calls FormShow, which reads the
 * rights and runs the first search, so the opener only has to create and show it. From then on the
 * act methods move it between browsing and editing, with lista_ and editando_ as the state they
 * share.
 */
#pragma once

// ":: Pontuação de Produtos ::": the points a product earns per sale unit, per conversion
// factor and per standard box (commissions/pontuacao_produtos.h).

#include "commissions/pontuacao_produtos.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions::ui {

class TfrmPontuacaoProdutos : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPontuacaoProdutos(QWidget *parent = nullptr);
    // The connection is kept as a reference and must outlive the window.
    TfrmPontuacaoProdutos(db::Database &db, QWidget *parent);
    ~TfrmPontuacaoProdutos() override;

    static QString Caption();

    void FormShow();
    void Pesquisa();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void edtCodProdExit();
    bool editando() const { return editando_; }

    // These controls are Qt children of the window and are destroyed with it; callers must not
    // delete them.
    QTabWidget *pgcPrincipal = nullptr;
    QButtonGroup *rgOpcoes = nullptr;
    QCheckBox *ckbSemelhanca = nullptr;
    QCheckBox *ckbTodos = nullptr;
    QLineEdit *edtTxtPesquisa = nullptr;
    QTableWidget *dbGridMain = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnid = nullptr, *edtFator = nullptr, *edtFatorUn = nullptr;
    QLineEdit *edtPeQtd = nullptr, *edtPeUnid = nullptr;
    QLineEdit *edtPontosUnid = nullptr, *edtPontosFator = nullptr, *edtPontosPe = nullptr;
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
    void defineEdicao(bool editando);
    void mostraLinha();
    void mostraProduto(int produto);

    db::Database &db_;
    // Rows of the last search, index for index those of dbGridMain.
    db::RowSet lista_;
    // Has meaning only while editando_ is true: new record or change.
    bool novo_ = false;
    bool editando_ = false;
    bool mostrada_ = false;
    // Initial values only: FormShow overwrites them before defineEdicao first reads them.
    bool podeIncluir_ = true, podeAlterar_ = true, podeExcluir_ = true;
};

} // namespace tarvo::commissions::ui
