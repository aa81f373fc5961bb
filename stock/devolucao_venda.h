#pragma once

// Sales returns picked from the customer's finalised orders: the stock module's in-memory
// cdsPedido (orders found), cdsItens (their items not yet chosen, a detail of cdsPedido by
// Cod_Emp and Cod_Ped) and cdsItensDevol (the return list). The two return windows fill them
// here and hand the chosen rows back to the movement window as a ResultadoDevolucao.

#include <QDate>
#include <QString>

#include <vector>

namespace tarvo::stock {

class Tdm_est;

struct ItemDevolvido {
    int codEmp = 0;
    int codFil = 0; // the branch chosen in the return window
    int codPed = 0;
    int item = 0;
    int codProd = 0;
    QString descricao;
    double qtd = 0; // returned: the typed quantity, or the whole sold one by document
    double vrUnit = 0;
    double vrTotal = 0;
    double vrVendaOrig = 0;
};

struct ResultadoDevolucao {
    enum class Origem { Nenhuma, Periodo, PorCodigo };
    Origem origem = Origem::Nenhuma;
    std::vector<ItemDevolvido> itens;
    bool confirmada() const { return origem != Origem::Nenhuma && !itens.empty(); }
};

// Gives the three datasets their fields (once) and leaves them open and empty.
void PreparaDatasetsDevolucao(Tdm_est &est);

struct FiltroPedidosDevolucao {
    int empresa = 0;
    int filial = 0;
    QDate inicial;
    QDate final;
    int cliente = 0; // the movement's partner
};

// The finalised orders of the customer at the branch in the period, by number, into cdsPedido,
// and all their items into cdsItens (two statements); the return list is emptied. Returns the
// number of orders.
int ConsultaPedidosDevolucao(Tdm_est &est, const FiltroPedidosDevolucao &filtro);

struct FiltroDocumentoDevolucao {
    int empresa = 0;
    int filial = 0;
    bool porNF = false; // the typed number is the invoice's, else the order's
    int numero = 0;
    QString produto; // the movement item's product, blank for every product
};

// The items of the finalised order (or orders, by invoice) into the return list, emptied
// first. Returns the number of rows.
int ConsultaItensDocumento(Tdm_est &est, const FiltroDocumentoDevolucao &filtro);

// Move down: the current item of cdsItens (`soItemAtual`) or every item of the current order,
// in item order, into the return list with the chosen branch, removed from cdsItens. Nothing
// happens when there is nothing to move.
void MoveParaDevolucao(Tdm_est &est, int filial, bool soItemAtual);

// Move up: the current return row back to cdsItens (its total again Qtd × Vr_Unit).
void RetornaItemPedido(Tdm_est &est);

// The rows of the return list whose returned quantity was typed, in list order, with that
// quantity; empty when none was.
ResultadoDevolucao DevolucaoPorPeriodo(Tdm_est &est);

// The current row of the return list with its whole sold quantity; empty when the list is.
ResultadoDevolucao DevolucaoPorDocumento(Tdm_est &est);

} // namespace tarvo::stock
