/*
 * Opens the product and customer lookups, blocks until the window closes and returns the chosen
 * code. Callers reach both searches through function-local statics returned by reference, so
 * assigning to one replaces that search for the whole process. The product search also shares a
 * global mark, set before its window shows and cleared after it has gone.
 */
#include "salesforce/ui/pesquisas_afv.h"

#include "pricing/ui/f_tab_prod.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/stock_windows.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace tarvo::salesforce {

namespace {

void centraliza(QWidget &janela)
{
    janela.adjustSize();
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela.move(tela->availableGeometry().center() - janela.rect().center());
}

int abreTabProd(QWidget *, const QString &marca)
{
    QPointer<pricing::TF_tabProd> janela = new pricing::TF_tabProd(stock::programStockModule());
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::ApplicationModal);
    int escolhido = 0;
    QObject::connect(janela.data(), &pricing::TF_tabProd::ProdutoSelecionado,
                     [&escolhido](int codigo) { escolhido = codigo; });
    pricing::RotinaChamadoraTabProd = marca;
    centraliza(*janela);
    QEventLoop espera;
    // destroyed comes from the window's destructor, which WA_DeleteOnClose triggers on closing, so
    // the wait covers the window's whole life. The code stays 0 if no product was signalled.
    QObject::connect(janela.data(), &QObject::destroyed, &espera, &QEventLoop::quit);
    janela->show();
    espera.exec();
    // The mark holds only while the lookup is open.
    pricing::RotinaChamadoraTabProd.clear();
    return escolhido;
}

int abreConCliente(QWidget *pai)
{
    sales::TF_conCliente pesquisa(pai);
    centraliza(pesquisa);
    pesquisa.exec();
    return pesquisa.CodCli();
}

} // namespace

PesquisaProdutoAfv &pesquisaProdutoAfv()
{
    static PesquisaProdutoAfv pesquisa = abreTabProd;
    return pesquisa;
}

PesquisaClienteAfv &pesquisaClienteAfv()
{
    static PesquisaClienteAfv pesquisa = abreConCliente;
    return pesquisa;
}

} // namespace tarvo::salesforce
