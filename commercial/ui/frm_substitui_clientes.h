#pragma once

// ":: Substituição de Clientes ::": the open handheld orders of a standard customer that carry
// the buyer's CNPJ between two "#" in the remarks move to the registered customer of that CNPJ
// and his seller, with a printed list of what was moved.

#include "commercial/substituicao_cliente_palm.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QDate>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct CabecalhoRelacaoSubstituicao {
    QDate emissao;
    QString vendedor;      // the chosen seller item
    QString usuario;       // the user's nickname
    QString clientePadrao; // code " - " trade name
};

// The printed list of the substitution: every row of the list as shown before the run.
report::Document RelacaoSubstituicao(const CabecalhoRelacaoSubstituicao &cabecalho,
                                     const QList<PedidoSubstituicao> &pedidos, int substituidos,
                                     int naoEncontrados);

class TfrmSubstituiClientes : public TfrmTempNewForm {
    Q_OBJECT
public:
    enum Coluna { ColPedido, ColVendPed, ColDocumento, ColCliCad, ColVendCad };

    struct ClienteEscolhido {
        int codigo = 0;
        QString nomeFantasia;
    };

    explicit TfrmSubstituiClientes(QWidget *parent = nullptr);
    TfrmSubstituiClientes(db::Database &db, QWidget *parent);
    ~TfrmSubstituiClientes() override;

    static QString Caption();

    void FormShow();
    void edtCodCliClick();
    void edtCodCliExit();
    void btnPesquisarClick();
    void btnPedidosClick();
    void btnSubstituirClick();

    const QList<PedidoSubstituicao> &pedidos() const { return pedidos_; }

    // The customer lookup; unset: TF_conCliente shown modally and centred. None: nothing chosen.
    std::function<std::optional<ClienteEscolhido>()> pesquisaCliente;

    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtCodCli = nullptr;
    QToolButton *btnPesquisar = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QPushButton *btnPedidos = nullptr;
    QPushButton *btnSubstituir = nullptr;
    QTableWidget *grdPedidos = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CarregaPedidos();
    void ImprimeRelacao(const QList<PedidoSubstituicao> &linhas, int substituidos,
                        int naoEncontrados);
    void limpaPedidos();

    db::Database &db_;
    QList<PedidoSubstituicao> pedidos_;
    int clientePadrao_ = 0;
};

} // namespace tarvo::commercial
