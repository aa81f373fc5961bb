#pragma once

// ":: Produtos Excluídos ::": the products the company keeps out of the ICMS-ST refund. Its
// checks, save and delete are taxbooks/ressarcimento_st_exclusoes.h's, per company.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tarvo::taxbooks {

class TfrmProdutosExcRessarc : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmProdutosExcRessarc(QWidget *parent = nullptr);
    explicit TfrmProdutosExcRessarc(db::Database &db, QWidget *parent = nullptr);
    ~TfrmProdutosExcRessarc() override;
    static QString Caption(); // ":: Produtos Excluídos ::"

    void FormShow() override;
    void Pesquisar(bool filtrado);
    // false: no such product of the company (its message shown, the focus on the code).
    bool CarregaProduto(int codProd);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actPesquisarProdutoExecute();

    // The product search (TF_tabProd): the code chosen, 0 for none. Tests replace it.
    std::function<int(QWidget *parent)> pesquisaProduto;

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnPesquisaProduto = nullptr;

    db::Dataset adodtsExcluidos;

protected:
    void Pesquisar() override { Pesquisar(true); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    bool editando() const;
    void voltaLista();
    int codigoAtual() const;

    std::optional<int> codOriginal_;
};

} // namespace tarvo::taxbooks
