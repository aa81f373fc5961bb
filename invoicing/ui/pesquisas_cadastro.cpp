/*
 * Runs the product, supplier and customer searches modally and returns the code found. The product
 * code comes from the current row of a stock module's tbProd, either the program's shared module
 * or a temporary one. The supplier code comes from the row on which the dialog leaves its dataset.
 */
#include "invoicing/ui/pesquisas_cadastro.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/ui/form_registry.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

int produtoDoModulo(stock::Tdm_est &est)
{
    // A closed or empty dataset, or a null code, gives 0.
    if (!est.tbProd.Active() || est.tbProd.IsEmpty())
        return 0;
    const db::Field &codigo = est.tbProd.FieldByName(u"COD_PROD"_s);
    return codigo.IsNull() ? 0 : int(codigo.AsLargeInt());
}

} // namespace

int PesquisaProdutoCadastro(db::Database &db, int filial, QWidget *pai)
{
    stock::Tdm_est *est = stock::programStockModule();
    QWidget *janela = est ? CriaFormPorNome(u"TF_tabProd"_s) : nullptr;
    if (!janela) {
        // This module lives only for the fallback dialog, so the code is read before it goes out
        // of scope.
        stock::Tdm_est local(db);
        return stock::TF_consProd::SelecionaProduto(local, pai) ? produtoDoModulo(local) : 0;
    }
    // The price-table lookup is a window of its own: wait for it to close.
    QPointer<QWidget> pesquisa = janela;
    pesquisa->setParent(nullptr);
    pesquisa->setProperty("Filial", filial);
    // The wait below ends on destroyed. Without this attribute closing would only hide the window,
    // and espera.exec() would not return.
    pesquisa->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    QObject::connect(pesquisa.data(), &QObject::destroyed, &espera, &QEventLoop::quit);
    pesquisa->show();
    espera.exec();
    return produtoDoModulo(*est);
}

int PesquisaFornecedorCadastro(db::Database &db, int empresa, QWidget *pai)
{
    db::Dataset fornecedores(&db, db::Dataset::Kind::Client);
    fornecedores.setSql(u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM TFORNECEDOR"
                        " WHERE COD_EMP = ? ORDER BY FANTASIA"_s);
    fornecedores.setParams({empresa});
    fornecedores.Open();
    stock::TF_consForn consulta(fornecedores, pai);
    // Accepting on an empty list has no row to read, so it counts as no choice.
    if (consulta.exec() != QDialog::Accepted || fornecedores.IsEmpty())
        return 0;
    return fornecedores.FieldByName(u"COD_FORN"_s).AsInteger();
}

int PesquisaClienteCadastro(db::Database &db, QWidget *pai)
{
    sales::TF_conCliente consulta(db, pai);
    consulta.exec();
    return consulta.CodCli();
}

} // namespace tarvo::invoicing
