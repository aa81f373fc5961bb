/*
 * Puts up a placeholder window that counts as the open instance of another class, and opens
 * registered windows modally by class name. The constructor enters the instance and the destructor
 * withdraws it.
 */
#include "sales/ui/janelas_presenca_pedidos.h"

#include "framework/core/messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "sales/ui/f_orcamentos.h"


#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmPresencaPedidos::TfrmPresencaPedidos(const QString &className, const QString &caption,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    // Closing has to destroy the window, since a merely hidden one would keep its single-instance
    // entry.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"Rotina ainda não disponível"_s, this);
    label->setObjectName(u"lblMensagem"_s);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(400, 150);
    ui::registraInstanciaUnica(className, this);
    // Only these two classes pause the order list, and only if one is open.
    if (className == TF_orcamentos::ClasseBroker() ||
        className == TF_orcamentos::ClasseEnvioEmail())
        if (auto *lista = ui::instanciaUnica<TF_orcamentos>(TF_orcamentos::ClassName()))
            lista->PausaAtualizacao(this);
}

TfrmPresencaPedidos::~TfrmPresencaPedidos()
{
    // The object name is the key used at registration, so it must not be changed while the window
    // lives.
    ui::retiraInstanciaUnica(objectName(), this);
}

QWidget *AbreJanelaModalPorClasse(const QString &classe, bool unica)
{
    if (!isFormClassRegistered(classe)) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return nullptr;
    }
    ui::ModoAbertura modo;
    if (unica)
        modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.modal = true;
    modo.centralizada = true;
    return ui::windowOpener().open(classe, modo);
}

} // namespace tarvo::sales
