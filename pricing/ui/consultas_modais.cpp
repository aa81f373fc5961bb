/*
 * Opens the customer and product lookups centred on the primary screen, blocks the caller until
 * they close, and returns the chosen code or 0.
 */
#include "pricing/ui/consultas_modais.h"

#include "pricing/ui/f_tab_prod.h"
#include "sales/ui/f_con_cliente.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tarvo::pricing {

namespace {

void centraliza(QWidget *janela)
{
    // There may be no screen at all; the window then stays where it is.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        janela->move(screen->availableGeometry().center() - janela->rect().center());
}

} // namespace

int ConsultaClienteModal(QWidget *parent)
{
    sales::TF_conCliente consulta(parent);
    centraliza(&consulta);
    return consulta.exec() == QDialog::Accepted ? consulta.CodCli() : 0;
}

int ConsultaProdutoModal(int filial, const QString &similar)
{
    // The lookup frees itself on close; the loop waits for that.
    QPointer<TF_tabProd> lookup = new TF_tabProd();
    lookup->Filial = filial;
    lookup->TextoSimilaridade = similar;
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    int escolhido = 0;
    // The lambda writes to a local variable by reference, which holds because the function does
    // not return before the lookup is destroyed.
    QObject::connect(lookup.data(), &TF_tabProd::ProdutoSelecionado,
                     [&escolhido](int codProd) { escolhido = codProd; });
    lookup->setWindowModality(Qt::ApplicationModal);
    centraliza(lookup.data());
    QEventLoop loop;
    QObject::connect(lookup.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    lookup->show();
    loop.exec();
    // A selection signal alone is not enough: the code counts only when ProdutoEscolhidoTabProd is
    // set too.
    return ProdutoEscolhidoTabProd ? escolhido : 0;
}

} // namespace tarvo::pricing
