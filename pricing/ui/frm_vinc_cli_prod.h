#pragma once

// " :: Vinculo Cliente x Produto ::": which product trees (kits) each customer may buy, on the
// maintenance template. The list shows the customers with links; the detail page chooses a
// customer (the list row is never written) and adds or removes its links one by one, each
// written at once. The sales data module's hooks VincCliProdPesquisaItens and
// VincCliProdHabilitaProdInferior point at this window while it is open. Rules:
// pricing/vinculo_cliente_produto.h. One window at a time is kept in the single-instance registry.

#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/window_opener.h"
#include "pricing/vinculo_cliente_produto.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class DatasetModel;
}

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::pricing {

class TfrmVincCliProd : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the program's sales module; with none the window keeps one of its own on the
    // application's main connection.
    explicit TfrmVincCliProd(sales::Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TfrmVincCliProd() override;

    sales::Tdm_venda &modulo() const { return *venda_; }

    // The lookups: the chosen customer or product code, 0 when none was chosen. Modal; tests
    // replace them.
    static std::function<int(QWidget *parent)> escolheCliente;
    static std::function<int(QWidget *parent)> escolheProduto;

    // What the sales module calls.
    void PesquisaItens(bool abre);
    void HabilitaProdInferior(bool habilita);
    void HabilitaProdSuperior(bool habilita);
    void SituacaoBotao(bool navegando);

    void FormShow() override;
    void FormClose() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void pgcPrincipalMudou();
    void edtCodCliExit();
    void btnPesqCliClick();
    void btnMaisClick();
    void btnMenosClick();
    void edtCodProdExit();
    void btnPesqProdClick();

    // Detail page.
    QLineEdit *edtCodCli = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnMais = nullptr;
    QPushButton *btnMenos = nullptr;
    QTableView *dbgItens = nullptr;
    QTableView *dbgDetalhes = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail();
    void ligaGrade(QTableView *grid, db::DatasetModel *model);
    void reabreLista(int cliente);
    void mostraCliente();
    void mostraComponentes();
    void limpaProduto();
    void exigeDireitoEdicao();
    bool clienteEmEdicao() const;
    bool vinculoEmEdicao() const;
    int clienteAtual() const;
    int empresaAtual() const;

    // The last search of the list, run again whenever the list is reopened.
    struct UltimaPesquisa {
        CampoVincCliProd campo = CampoVincCliProd::Nome;
        QString texto;
        bool semelhanca = true;
        bool todos = true;
    };
    UltimaPesquisa ultima_;
    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_;
    db::DatasetModel *itensModel_ = nullptr;
    db::DatasetModel *detalhesModel_ = nullptr;
};

} // namespace tarvo::pricing
