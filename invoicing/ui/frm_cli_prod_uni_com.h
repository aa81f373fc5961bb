#pragma once

// ":: Unidade Comercial NFe - Cliente X Produtos ::" (invoice menu row "Destaque comercial de
// produtos"): the customers whose NF-e states their own commercial unit per product. Its checks
// and writes are invoicing/unidade_comercial_cliente.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "invoicing/unidade_comercial_cliente.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::invoicing {

class TfrmCliProdUniCom : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCliProdUniCom(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCliProdUniCom() override;
    static QString Caption();

    void FormShow() override;
    void PesquisaClientesUniCom(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void dbedtCodCliExit();
    // Leaving the product code (BuscaProdutoUniCom): the company's product's description and
    // unit, or "Produto não cadastrado".
    void edtCodProdExit();
    // The search buttons, only while a customer is keyed: the customer lookup fills its code
    // and name, the product lookup the product's code, description and unit.
    void btnPesqCliClick();
    void btnPesqProdClick();
    // The lookups the search buttons open, answering the chosen code (0 none); tests replace
    // them.
    std::function<int()> consultaCliente;
    std::function<int()> consultaProduto;
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnSalvarClick();

    QLineEdit *dbedtCodCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    QLineEdit *edtUnid = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnSalvar = nullptr;
    QTableWidget *wwdbgrdProdutos = nullptr;

    db::Dataset adodtsClientes;
    ClienteUnidadeComercial atual;

protected:
    void Pesquisar() override { PesquisaClientesUniCom(false); }

private:
    void montaDetalhe();
    void mostraProdutos();
    // The grid's factor, unit and type back into the product rows.
    void leProdutos();
    bool editando() const;
    void voltaLista(int id);
    void mostraCliente();

    QStringList unidades_;
};

} // namespace tarvo::invoicing
