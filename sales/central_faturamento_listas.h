#pragma once

// The working lists of the billing centre and what its checks need from the window: the order
// list cdsPedidos (index on ORDEM), its item list cdsItens (detail of the order list on
// COD_EMP;COD_PED), the manual validity-batch links cdsLoteValidade (detail of the items on
// COD_EMP;COD_PED;ITEM), and the stock and reservation lists cdsItensEstoque / cdsItensEmpenho.
// All are in-memory client datasets.
//
// CentralFaturamento holds the lists with the connection and the user. Its virtual operations
// work without a window (a test may build one on its own database); the window overrides the
// screen ones (wait line, progress, the message and jump of VerificaPedidosRestantes).

#include "sales/trava_pedido.h"
#include "sales/validacao_credito.h"

#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// Creates the list with its fields when it has none, then opens it empty (or empties it).
void CriaListaPedidosCentral(db::Dataset &cdsPedidos);
void CriaListaItensCentral(db::Dataset &cdsItens);
void CriaListaLoteValidadeCentral(db::Dataset &cdsLoteValidade);
void CriaListaItensEstoqueCentral(db::Dataset &cdsItensEstoque);
void CriaListaItensEmpenhoCentral(db::Dataset &cdsItensEmpenho);

// The pages that show the order list.
enum class PaginaCentralFaturamento {
    Selecao,
    DataEntrega,
    Financeiro,
    RegrasComerciais,
    Estoque,
    PedidoComplementar,
    Finalizar,
};

// The radio groups of the validation pages ("Exibir pedidos ").
constexpr int kFiltroCentralTodos = 0;
constexpr int kFiltroCentralBloqueados = 1;
constexpr int kFiltroCentralValidados = 2;

// The order list's filter of a page's view; empty for the selection page (filter off).
QString FiltroPaginaCentral(PaginaCentralFaturamento pagina, int indice);

// One condition of a view: the field equals (or differs from) the text; a null value reads as
// an empty text, so "VALIDACAO_SALDO_ESTOQUE = ''" holds for an order not yet validated.
struct CondicaoFiltroCentral {
    QString campo;
    bool igual = true;
    QString valor;
};
QList<CondicaoFiltroCentral> CondicoesPaginaCentral(PaginaCentralFaturamento pagina, int indice);
// The orders that drop out of the run when the page is entered (given back then): delivery
// date, the unselected ones; commercial, those the financial check blocked; stock, those the
// commercial rules blocked; finalisation, those the stock check blocked. Empty for the others.
QList<CondicaoFiltroCentral> CondicoesLiberacaoPaginaCentral(PaginaCentralFaturamento pagina);
// Filters the list by the conditions (all of them; none: filter off), current row first.
void AplicaFiltroCentral(db::Dataset &lista, const QList<CondicaoFiltroCentral> &condicoes);

// "Total de 1 pedido", "Total de 3 pedidos".
QString TextoTotalPedidosCentral(int total);

class CentralFaturamento {
public:
    // `dono`: who holds the listed orders ('H'); by default this user on this workstation.
    CentralFaturamento(db::Database &db, int empresa,
                       db::TRyApplicationContextUserData usuario = {},
                       DonoTrava dono = DonoTrava::atual());
    virtual ~CentralFaturamento();
    CentralFaturamento(const CentralFaturamento &) = delete;
    CentralFaturamento &operator=(const CentralFaturamento &) = delete;

    db::Database &db() const { return db_; }
    int empresa() const { return empresa_; }
    const db::TRyApplicationContextUserData &usuario() const { return usuario_; }
    const DonoTrava &dono() const { return dono_; }

    db::Dataset cdsPedidos;
    db::Dataset cdsItens;
    db::Dataset cdsLoteValidade;
    db::Dataset cdsItensEstoque;
    db::Dataset cdsItensEmpenho;

    // The credit routine the financial check runs; tests give their own.
    RotinaValidacaoCredito validacaoCredito = SP_ERP_VALIDARCREDITO;

    // Creates or empties the five lists.
    void CriaListas();

    // The wait line: shows the text, or hides the line. Default: nothing.
    virtual void ExibeAguarde(bool exibe, const QString &texto = QString());
    // A run's progress on its page (position of maximum, 0 at the start). False when the user
    // asked to stop: the run ends after the order in hand. Default: goes on.
    virtual bool Progresso(PaginaCentralFaturamento pagina, int posicao, int maximo);
    // The page's view: the order list filtered for the page and index, current row first (the
    // window also sets the page's total label).
    virtual void FiltraPedidosPagina(PaginaCentralFaturamento pagina, int indice);
    // Appends the items of one order to cdsItens; false with the error text.
    virtual bool CarregaItensPedido(int empresa, int pedido, QString &erro);
    // Gives back ('D') every order of the current view (todos), or only the current order, by
    // one update; only orders this centre still holds are touched. True when no list is open.
    // False after "ERRO ao atualizar status do pedido ...".
    virtual bool LiberaPedidos(bool todos);
    // ORDEM of every row of the current view := its row number, first to last.
    virtual void RenumeraOrdem();
    // True when the current view still has orders; otherwise false (the window says so and
    // shows its end page).
    virtual bool VerificaPedidosRestantes();

protected:
    // The order numbers of the current view (current order only when !todos), in view order.
    QList<int> pedidosDaVisao(bool todos);

private:
    db::Database &db_;
    int empresa_;
    db::TRyApplicationContextUserData usuario_;
    DonoTrava dono_;
};

} // namespace tarvo::sales
