/*
 * Declares a maintenance window that plugs into TfrmCadastroComercial by overriding its show,
 * search and field-to-control hooks. The list comes from lista_, while the products being edited
 * sit in produtos_, apart from that dataset. The control pointers are public and start out null,
 * so they can be used only once the window has built its controls.
 */
#pragma once

// ":: Servicos Agregados ::": the current company's services sold with products and the
// products each may be added to, kept in the window until the save writes them with the
// service.

#include "salesforce/servicos_agregados.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::salesforce {

class TfrmServicosAgregados : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmServicosAgregados(QWidget *parent = nullptr);
    ~TfrmServicosAgregados() override;
    static QString Caption(); // ":: Servicos Agregados ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void btnPesquisaProdutoClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    // Hands out a reference to the window's own list, not a copy: it follows later changes and is
    // valid only while the window exists. Copy it to keep a snapshot.
    const QList<ProdutoServico> &produtos() const { return produtos_; }

    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtReajuste = nullptr;
    QRadioButton *rdbValor = nullptr;
    QRadioButton *rdbPercentual = nullptr;
    QLineEdit *edtCodProduto = nullptr;
    QPushButton *btnPesquisaProduto = nullptr;
    QLineEdit *edtDescProduto = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QLineEdit *edtCadastro = nullptr;
    QLineEdit *edtAlteracao = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void mostra(const ServicoAgregado &s);
    void mostraProdutos();
    void editavel(bool sim);
    void limpaProduto();
    int codigoAtual() const;

    // As a member of the derived class, it is destroyed before the base class part, so the base
    // must have let go of it by then.
    db::Dataset lista_;
    QButtonGroup *tipo_ = nullptr;
    int codigo_ = 0;
    QList<ProdutoServico> produtos_;
};

} // namespace tarvo::salesforce
