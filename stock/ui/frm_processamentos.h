#pragma once

// The processing window (":: Processamento de Produtos ::"): the current company's processings
// on the maintenance template, the detail page with the exit product and the entry items held
// in the window until the save, and "Processar Movto". What each action does to the database
// lives in stock/product_processing.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "stock/product_processing.h"

#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace tarvo::stock {

class TfrmProcessamentos : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmProcessamentos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmProcessamentos() override;

    // The product lookup of PesquisaProdutoModal: the chosen code, 0 when none was chosen.
    // By default the stock module's product lookup.
    void setEscolheProduto(std::function<int()> chooser) { escolheProduto_ = std::move(chooser); }

    db::Dataset &lista() { return lista_; }
    const Processamento &atual() const { return atual_; }
    bool editando() const { return editando_; }
    bool itemEditando() const { return itemEditando_; }

    // --- Handlers.
    void FormShow() override;
    void FormClose() override;
    void AbreProcessamentos();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actProcessarMovtoExecute();
    void edtCodProdSaiExit();
    void btnPesqProdSaiClick();
    void edtQtdSaiExit();
    void actNovoItemExecute();
    void actAlterarItemExecute();
    void actSalvarItemExecute();
    void actCancelarItemExecute();
    void actExcluirItemExecute();
    // false: refused (its message shown, focus back on the entry code).
    bool edtCodProdEntExit();
    void RecalculaQuebra();

    // --- Detail controls.
    QLineEdit *edtCodLanc = nullptr;
    QComboBox *cbbFilial = nullptr;
    QDateEdit *edtData = nullptr;
    QLineEdit *edtSituacao = nullptr;
    QLineEdit *edtCodProdSai = nullptr;
    QPushButton *btnPesqProdSai = nullptr;
    QLineEdit *edtDescProdSai = nullptr;
    QLineEdit *edtUnidSai = nullptr;
    QLineEdit *edtQtdSai = nullptr;
    QLineEdit *edtCustoUnit = nullptr;
    QLineEdit *edtCustoTotal = nullptr;
    QGroupBox *grbItens = nullptr;
    QLineEdit *edtCodProdEnt = nullptr;
    QPushButton *btnPesqProdEnt = nullptr;
    QLineEdit *edtDescProdEnt = nullptr;
    QComboBox *cbbUnidEnt = nullptr;
    QLineEdit *edtQtdEnt = nullptr;
    QLineEdit *edtVrUnitEnt = nullptr;
    QLineEdit *edtVrTotalEnt = nullptr;
    QTableWidget *grdItens = nullptr;
    QToolBar *tlbItens = nullptr;
    QAction *actNovoItem = nullptr;
    QAction *actAlterarItem = nullptr;
    QAction *actSalvarItem = nullptr;
    QAction *actCancelarItem = nullptr;
    QAction *actExcluirItem = nullptr;
    QLineEdit *edtQuebra = nullptr;
    QLineEdit *edtPorcQuebra = nullptr;
    QAction *actProcessarMovto = nullptr;

protected:
    void Pesquisar() override;

private:
    void buildDetail();
    void rebindActions();
    int empresa() const;
    QString apelido() const;
    void carregaBranches();
    void mostraProcessamento();
    void mostraItens();
    void habilitaItens(bool editandoItem);
    void limpaItem();
    bool PesquisaProdutoModal(bool saida);
    void sairDaEdicao(const QString &status);
    int codLancAtual() const;

    db::Database &db_;
    db::Dataset lista_;
    Processamento atual_;
    bool editando_ = false;
    bool itemEditando_ = false;
    int itemIndice_ = -1; // the item being altered; -1 for a new one
    std::function<int()> escolheProduto_;
};

} // namespace tarvo::stock
