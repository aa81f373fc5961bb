#include "pricing/ui/frm_altera_lista_preco_clientes.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/copia_lista.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QLabel>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TfrmAlteraListaPreco_Clientes::TfrmAlteraListaPreco_Clientes(sales::Tdm_venda *venda,
                                                             QWidget *parent)
    : TfrmDuasListas(venda, parent)
{
    setObjectName(QStringLiteral("frmAlteraListaPreco_Clientes"));
    setWindowTitle(S(":: Altera Lista de Preços dos Clientes  ::"));
    lblOrigem->setText(S("Clientes da vinculados à lista de preços"));
    lblDestino->setText(S("serão vinculados à lista de preços"));
    actAlterarListaClientes = new QAction(QStringLiteral("Alterar"), this);
    actAlterarListaClientes->setObjectName(QStringLiteral("actAlterarListaClientes"));
    actAlterarListaClientes->setToolTip(S("Alterar Clientes da Lista de Preços "));
    actAlterarListaClientes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actAlterarListaClientes->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actAlterarListaClientes, &QAction::triggered, this,
            [this] { ui::guarded([this] { actAlterarListaClientesExecute(); }); });
    adicionaAcao(actAlterarListaClientes);
    if (!ui::instanciaUnica(QStringLiteral("TfrmAlteraListaPreco_Clientes")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmAlteraListaPreco_Clientes"), this);
}

TfrmAlteraListaPreco_Clientes::~TfrmAlteraListaPreco_Clientes()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmAlteraListaPreco_Clientes"), this);
}

void TfrmAlteraListaPreco_Clientes::actAlterarListaClientesExecute()
{
    const QString origem = this->origem();
    const QString destino = this->destino();
    if (!ConfirmacaoSistema(S("Deseja realmente efetuar a alteração dos clientes da lista de "
                              "preços ") +
                                origem + S(" para ") + destino + S("?"),
                            QStringLiteral("S"))) {
        setStatus(S("Alteração abortada!"));
        return;
    }
    try {
        CursorEspera espera;
        setStatus(S("Aguarde, alterando..."));
        SP_ERP_ALTERA_LISTAPRECO_CLIENTE(modulo().Connection(), empresa(), origem, destino);
    } catch (const std::exception &e) {
        MensagemSistema(S("Problemas na alteração : ") + errorMessage(e), QStringLiteral("E"));
        setStatus(S("Problemas ao alterar!"));
        return;
    }
    MensagemSistema(S("Processo de alteração executado com sucesso!"), QStringLiteral("I"));
    setStatus(S("Alteração concluída!"));
}

} // namespace tarvo::pricing
