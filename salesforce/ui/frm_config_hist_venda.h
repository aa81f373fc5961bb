#pragma once

// "Configuração de Histórico de Vendas": the current company's one rule of sales-history
// colours, its day ranges edited in a grid ("De  X dias", "Até  X dias", "Cor de Visualização")
// and saved with the rule.

#include "salesforce/config_hist_venda.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::salesforce {

class TfrmConfigHistVenda : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmConfigHistVenda(QWidget *parent = nullptr);
    ~TfrmConfigHistVenda() override;
    static QString Caption(); // "Configuração de Histórico de Vendas"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void spbIncluirClick();
    void spbExcluirClick();
    // The ranges as the grid holds them.
    QList<FaixaHistVenda> faixas() const;

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *spbIncluir = nullptr;
    QPushButton *spbExcluir = nullptr;
    QTableWidget *grdFaixas = nullptr;
    QLineEdit *edtCadastro = nullptr;
    QLineEdit *edtAlteracao = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void mostra(const RegraHistVenda &r);
    void adicionaLinha(const FaixaHistVenda &f);
    void editavel(bool sim);
    int codigoAtual() const;

    db::Dataset lista_;
    QList<FaixaHistVenda> lidas_;
};

} // namespace tarvo::salesforce
