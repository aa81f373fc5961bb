#include "pricing/ui/frm_copia_lista.h"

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

TfrmCopiaLista::TfrmCopiaLista(sales::Tdm_venda *venda, QWidget *parent)
    : TfrmDuasListas(venda, parent)
{
    setObjectName(QStringLiteral("frmCopiaLista"));
    setWindowTitle(S(":: Copia Lista de Preços ::"));
    lblOrigem->setText(S("Lista de Preços de Origem"));
    lblDestino->setText(S("Lista de Preços de Destino"));
    actCopiar = new QAction(QStringLiteral("Copiar"), this);
    actCopiar->setObjectName(QStringLiteral("tlbCopiaLista"));
    connect(actCopiar, &QAction::triggered, this,
            [this] { ui::guarded([this] { tlbCopiaListaClick(); }); });
    adicionaAcao(actCopiar);
    if (!ui::instanciaUnica(QStringLiteral("TfrmCopiaLista")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmCopiaLista"), this);
}

TfrmCopiaLista::~TfrmCopiaLista()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCopiaLista"), this);
}

void TfrmCopiaLista::tlbCopiaListaClick()
{
    const QString origem = this->origem();
    const QString destino = this->destino();
    const QString igual = VerificaListasCopia(origem, destino);
    if (!igual.isEmpty()) {
        MensagemSistema(igual, QStringLiteral("I"));
        return;
    }
    if (!ConfirmacaoSistema(S("Deseja realmente efetuar a cópia das listas?"),
                            QStringLiteral("S"))) {
        setStatus(S("Copia abortada!"));
        return;
    }
    try {
        CursorEspera espera;
        setStatus(S("Aguarde, copiando..."));
        SP_ERP_COPIALISTAPRECO(modulo().Connection(), empresa(), destino, origem);
    } catch (const std::exception &e) {
        MensagemSistema(S("Problemas na cópia : ") + errorMessage(e), QStringLiteral("E"));
        setStatus(S("Problemas ao copiar!"));
        return;
    }
    MensagemSistema(S("Processo de cópia executado com sucesso!"), QStringLiteral("I"));
    setStatus(S("Cópia concluída com sucesso!"));
}

} // namespace tarvo::pricing
