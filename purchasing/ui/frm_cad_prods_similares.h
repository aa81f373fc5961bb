#pragma once

// ":: Produtos Similares ::": the company's similarity groups (pricing groups only) and their
// products. The group list is the template's; the products are kept in the window while a group
// is being inserted or altered ("Incluir", "Excluir") and reach the database only with the
// group's save, header and products in one transaction (purchasing/similaridade_produtos.h).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "purchasing/similaridade_produtos.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::purchasing {

class TfrmCadProdsSimilares : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCadProdsSimilares(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadProdsSimilares() override;

    db::Dataset &grupos() { return grupos_; }
    const QList<ItemSimilaridade> &itens() const { return itens_; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void actPesquisarExecute();
    void ckbTodosRegistrosClick();
    // The typed product: its description shown, or "Produto não cadastrado!".
    bool ValidaProduto();
    void actItemIncluirExecute();
    void actItemExcluirExecute();
    // The product the lookup chose.
    void produtoEscolhido(int codProd);

    QGroupBox *grbProduto = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesquisarProduto = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnExcluir = nullptr;
    QTableWidget *grdItens = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QRadioButton *rdbPrecificacao = nullptr;

protected:
    void Pesquisar() override;

private:
    void buildDetail();
    void PesquisaSimilaridades(bool todos);
    void CarregaItensSimilaridade();
    void mostraItens();
    void mostraGrupo();
    bool editandoGrupo() const;
    Similaridade grupoDaJanela() const;
    void limpaProduto();

    db::Database &db_;
    db::Dataset grupos_;
    QList<ItemSimilaridade> itens_;
};

} // namespace tarvo::purchasing
