#pragma once

// Lists of the check combo boxes (several ticked choices). With code, an item is the code, a
// hyphen and the description and the "all" item is its zero form ("000-TODOS"); without code,
// the item is the description alone and the "all" item the plain word ("TODOS").
//
// `order`: "C" orders by code, "A" by description, any other letter leaves the order to the
// database. Rows are those of the scope's company unless a list says otherwise.

#include "framework/app/lookup_lists.h"

namespace tarvo::app {

// Branches by code, cut down to the user's branches when his HABVISFIL (blanks removed) is "S".
LookupItems CheckComboFiliais(db::Database &db, const LookupScope &scope, bool addAll,
                              bool withCode);
// Sellers; `active` "S" or "N" filters ATIVO, any other value does not. The user's
// HABVISSUPER is read as stored: "S" cuts the list down to his supervisors' sellers, any other
// value shows them all.
LookupItems CheckComboVendedores(db::Database &db, const LookupScope &scope, const QString &active,
                                 const QString &order, bool addAll, bool withCode);
LookupItems CheckComboSupervisores(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode);
// Makers and classes that the company's products use.
LookupItems CheckComboFabricantes(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll, bool withCode);
LookupItems CheckComboClasses(db::Database &db, const LookupScope &scope, const QString &order,
                              bool addAll, bool withCode);
LookupItems CheckComboGrupos(db::Database &db, const LookupScope &scope, const QString &order,
                             bool addAll, bool withCode, bool onlyWithProducts);
LookupItems CheckComboCidades(db::Database &db, const LookupScope &scope, const QString &order,
                              bool addAll, bool withCode);
LookupItems CheckComboCentrosCusto(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode);
// Products of one maker, shown by their display code (server function FN_CODIGO_PRODUTO).
LookupItems CheckComboProdutosFabricante(db::Database &db, const LookupScope &scope, int maker,
                                         const QString &order, bool addAll, bool withCode);
LookupItems CheckComboClassesCliente(db::Database &db, const LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode);
LookupItems CheckComboSetoresEstoque(db::Database &db, const LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode);
LookupItems CheckComboLocaisEstoque(db::Database &db, const LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode);
LookupItems CheckComboCompradores(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll, bool withCode);
LookupItems CheckComboMotivosNaoVenda(db::Database &db, const LookupScope &scope,
                                      const QString &order, bool addAll, bool withCode);
LookupItems CheckComboItinerarios(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll, bool withCode);
// "C" orders by code, any other letter by corporate and trade name.
LookupItems CheckComboFornecedores(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode);
// Descriptions without commas and hyphens, so that the filter builders can split the text.
LookupItems CheckComboContasDespesa(db::Database &db, const LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode);
LookupItems CheckComboCondicoesPagamento(db::Database &db, const LookupScope &scope,
                                         const QString &order, bool addAll, bool withCode);
// Active price lists, always with their code; the "all" item is "TODAS".
LookupItems CheckComboListasPreco(db::Database &db, const LookupScope &scope, const QString &order,
                                  bool addAll);
// The cheque statuses in use by the company.
LookupItems CheckComboStatusCheque(db::Database &db, const LookupScope &scope, const QString &order,
                                   bool addAll, bool withCode);
// Cheque return reasons (a national table, no company).
LookupItems CheckComboAlineas(db::Database &db, const QString &order, bool addAll, bool withCode);
// Series of the company's payable titles, without commas and hyphens ("1-A,B" → "1AB").
LookupItems CheckComboSeriesPagar(db::Database &db, const LookupScope &scope, bool addAll);
// `active` (blanks removed) and `orderRequest` "S" or "N" filter ATIVO and FlagPedVenda.
LookupItems CheckComboOcorrenciasRomaneio(db::Database &db, const LookupScope &scope,
                                          const QString &active, const QString &orderRequest,
                                          bool addAll, bool withCode);

// Fixed lists.
LookupItems CheckComboTiposDocumentoPagar();
LookupItems CheckComboStatusPedidoCompra(bool todos, bool aberto, bool aprovado, bool cancelado,
                                         bool finalizado, bool finalizadoRecebido, bool emProcesso);
// The order statuses of the order-status filter (CarregaStatusPedidos).
LookupItems StatusPedidos(bool todos, bool abertos, bool separacao, bool processoSeparacao,
                          bool finalizados, bool cancelados);

} // namespace tarvo::app
