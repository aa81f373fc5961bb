/*
 * Declares the free functions that load lookup lists into a QComboBox or a TRyCheckCombo. Whatever
 * narrows a list, such as branch, department or order, is passed by argument, so a box shows the
 * state at the time of the call and the window has to call the filler again when one of those
 * values changes. They return void: where a query error is left to the caller it arrives as an
 * exception, and since Qt does not support exceptions passing through its event handling, a slot
 * that calls such a filler needs its own handler.
 */
#pragma once

// The windows' list fillers: each reads its list (framework/app/lookup_lists*.h) and puts it
// into a combo box, replacing what the box held (PreencheComboItinerarios and
// PreencheComboContabilistas add to it). Each item keeps its row's code as its data. A few
// select their first item; the others leave none selected. A query error reaches the caller
// and leaves the box as it was, except in PreencheComboCaixas, PreencheComboUsuariosPDV and
// PreencheComboRedes, which show it.
//
// Arguments: the connection and the user's scope, then the filler's own arguments.

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"

// Declared outside the namespace on purpose: inside it, this would name a different type,
// tarvo::QComboBox. Only pointers to it are used here, so a source file that touches the box must
// include the Qt header itself.
class QComboBox;

namespace tarvo {

// Also only declared. Where nothing more than this line is in sight the compiler knows no base
// class for it, so a TRyCheckCombo pointer does not convert to a QComboBox pointer and the two
// families of fillers cannot be mixed up.
class TRyCheckCombo;

// --- Plain combo boxes.
void PreencheComboFiliais(db::Database &db, const app::LookupScope &scope, bool addAll,
                          QComboBox *combo);
// Where a filler leaves nothing selected, currentIndex() is -1 and currentData() is an invalid
// QVariant, whose toInt() gives 0. Test the index before using the code, or "nothing chosen" reads
// as code 0.
void PreencheComboVendedores(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo);
void PreencheComboVendedoresAtivos(db::Database &db, const app::LookupScope &scope, bool addAll,
                                   QComboBox *combo);
// The supervisor comes before addAll, and int and bool convert to each other silently. A call with
// (true, 7) in place of (7, true) still compiles and arrives as supervisor 1 with addAll true.
void PreencheComboVendedoresAtivosSupervisor(db::Database &db, const app::LookupScope &scope,
                                             int supervisor, bool addAll, QComboBox *combo);
void PreencheComboSupervisores(db::Database &db, const app::LookupScope &scope, bool addAll,
                               QComboBox *combo);
// The bank is a text here, not an int. Both print types follow the combo and default to a null
// QString, so a call can leave out the second alone, but to give only the second it must pass
// something for the first.
void PreencheComboCarteiras(db::Database &db, const app::LookupScope &scope, const QString &bank,
                            bool addAll, QComboBox *combo, const QString &printType1 = QString(),
                            const QString &printType2 = QString());
// The branch stands last, after the combo, while the other branch-dependent fillers take it right
// after the scope. A call written in their order does not compile, because a bool cannot become
// the combo pointer.
void PreencheComboContasCorrentes(db::Database &db, const app::LookupScope &scope, bool addAll,
                                  QComboBox *combo, int branch);
void PreencheComboCFOP(db::Database &db, const app::LookupScope &scope, bool addAll,
                       QComboBox *combo);
void PreencheComboCidades(db::Database &db, const app::LookupScope &scope, bool addAll,
                          QComboBox *combo);
void PreencheComboTiposDocumento(db::Database &db, const app::LookupScope &scope, bool addAll,
                                 QComboBox *combo);
void PreencheComboFabricantes(db::Database &db, const app::LookupScope &scope, bool addAll,
                              QComboBox *combo);
void PreencheComboClasses(db::Database &db, const app::LookupScope &scope, bool addAll,
                          QComboBox *combo);
void PreencheComboGrupos(db::Database &db, const app::LookupScope &scope, bool addAll,
                         QComboBox *combo);
void PreencheComboSetoresEstoque(db::Database &db, const app::LookupScope &scope, bool addAll,
                                 QComboBox *combo);
void PreencheComboCondicoesPagamento(db::Database &db, const app::LookupScope &scope, bool addAll,
                                     QComboBox *combo);
// There is no addAll here: the argument after the scope is the branch. A bool passed there out of
// habit compiles and is taken as branch 0 or 1.
void PreencheComboPortadores(db::Database &db, const app::LookupScope &scope, int branch,
                             QComboBox *combo);
void PreencheComboContasCaixa(db::Database &db, const app::LookupScope &scope, int branch,
                              QComboBox *combo);
// The period is two neighbouring texts, so the compiler notices neither swapped ends nor a wrongly
// formatted value; the caller has to get both right.
void PreencheComboUsuariosCancelamento(db::Database &db, const app::LookupScope &scope, int branch,
                                       bool addAll, const QString &start, const QString &end,
                                       QComboBox *combo);
// Has exactly the same parameter list as PreencheComboUsuariosCancelamento, so calling one in
// place of the other compiles without a warning and shows only in the users listed.
void PreencheComboUsuariosPedidos(db::Database &db, const app::LookupScope &scope, int branch,
                                  bool addAll, const QString &start, const QString &end,
                                  QComboBox *combo);
// Because this one shows a query error itself, a try block around the call does not learn of it,
// and the window carries on after the message.
void PreencheComboUsuariosPDV(db::Database &db, const app::LookupScope &scope, bool addAll,
                              const QString &situations, QComboBox *combo);
// The filter has the same type as in PreencheCheckComboTiposMovimento, so one filter object can
// serve both kinds of box. Mind the two neighbouring flags: addAll first, then withCode.
void PreencheComboTiposMovimento(db::Database &db, const app::LookupScope &scope,
                                 const app::TiposMovimentoFiltro &filter, bool addAll,
                                 bool withCode, QComboBox *combo);
// As it adds to the box, a refresh has to clear the combo first; otherwise the earlier items stay
// and a second call lists the itineraries again.
void PreencheComboItinerarios(db::Database &db, const app::LookupScope &scope, bool addAll,
                              QComboBox *combo);
void PreencheComboMotoristas(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo);
void PreencheComboFuncionariosSeparacao(db::Database &db, const app::LookupScope &scope,
                                        bool addAll, QComboBox *combo);
void PreencheComboClassesSIF(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo);
void PreencheComboEstados(db::Database &db, bool addAll, QComboBox *combo);
void PreencheComboAtividades(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo);
// Takes its print types as one list, where PreencheComboCarteiras takes two separate texts.
// Leaving the argument out passes an empty list.
void PreencheComboBancosCobranca(db::Database &db, const app::LookupScope &scope, bool addAll,
                                 QComboBox *combo, const QStringList &printTypes = {});
void PreencheComboCaixas(db::Database &db, const app::LookupScope &scope, bool addAll,
                         QComboBox *combo);
void PreencheComboRedes(db::Database &db, const app::LookupScope &scope, bool addAll,
                        QComboBox *combo);
// First of four dependent lists: departments of a branch, then sections, locals and subcategories,
// each taking the codes of all the levels above it. When a level changes, the boxes of the levels
// below it still hold the old parent's rows until they are filled again, from the top down.
void PreencheComboDepartamentos(db::Database &db, const app::LookupScope &scope, int branch,
                                bool addAll, QComboBox *combo);
void PreencheComboSecoes(db::Database &db, const app::LookupScope &scope, int branch,
                         int department, bool addAll, QComboBox *combo);
// The parent codes are plain ints in the order branch, department, section. For branch 1,
// department 4 and section 2 pass 1, 4, 2; passing 1, 2, 4 compiles and asks for section 4 of
// department 2.
void PreencheComboLocais(db::Database &db, const app::LookupScope &scope, int branch,
                         int department, int section, bool addAll, QComboBox *combo);
void PreencheComboSubcategorias(db::Database &db, const app::LookupScope &scope, int branch,
                                int department, int section, int local, bool addAll,
                                QComboBox *combo);
// Takes no addAll and adds to the box, so items the caller puts in beforehand stay in front of or
// among the rows it brings; clear the combo before filling it again.
void PreencheComboContabilistas(db::Database &db, const app::LookupScope &scope, QComboBox *combo);

// --- Check combo boxes ("C" orders by code, "A" by description; see lookup_lists_check.h).
void PreencheCheckComboFiliais(db::Database &db, const app::LookupScope &scope, bool addAll,
                               bool withCode, TRyCheckCombo *combo);
// Both active and order are texts, and active comes first, so swapping them compiles. The same
// goes for the addAll and withCode flags that follow, which keep this order in the fillers that
// take both.
void PreencheCheckComboVendedores(db::Database &db, const app::LookupScope &scope,
                                  const QString &active, const QString &order, bool addAll,
                                  bool withCode, TRyCheckCombo *combo);
// The order is a free text, not an enumeration, so a mistyped letter is not caught when compiling.
void PreencheCheckComboSupervisores(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo);
void PreencheCheckComboFabricantes(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, bool withCode,
                                   TRyCheckCombo *combo);
void PreencheCheckComboClasses(db::Database &db, const app::LookupScope &scope,
                               const QString &order, bool addAll, bool withCode,
                               TRyCheckCombo *combo);
// The last flag comes after the combo and has no default, so each call has to state whether it
// wants only groups with products.
void PreencheCheckComboGrupos(db::Database &db, const app::LookupScope &scope, const QString &order,
                              bool addAll, bool withCode, TRyCheckCombo *combo,
                              bool onlyWithProducts);
void PreencheCheckComboCidades(db::Database &db, const app::LookupScope &scope,
                               const QString &order, bool addAll, bool withCode,
                               TRyCheckCombo *combo);
void PreencheCheckComboCentrosCusto(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo);
// The maker's code comes before the order, so this list too depends on another choice and has to
// be filled again when the maker changes.
void PreencheCheckComboProdutosFabricante(db::Database &db, const app::LookupScope &scope,
                                          int maker, const QString &order, bool addAll,
                                          bool withCode, TRyCheckCombo *combo);
void PreencheCheckComboClassesCliente(db::Database &db, const app::LookupScope &scope,
                                      const QString &order, bool addAll, bool withCode,
                                      TRyCheckCombo *combo);
void PreencheCheckComboSetoresEstoque(db::Database &db, const app::LookupScope &scope,
                                      const QString &order, bool addAll, bool withCode,
                                      TRyCheckCombo *combo);
void PreencheCheckComboLocaisEstoque(db::Database &db, const app::LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode,
                                     TRyCheckCombo *combo);
void PreencheCheckComboCompradores(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, bool withCode,
                                   TRyCheckCombo *combo);
void PreencheCheckComboMotivosNaoVenda(db::Database &db, const app::LookupScope &scope,
                                       const QString &order, bool addAll, bool withCode,
                                       TRyCheckCombo *combo);
void PreencheCheckComboItinerarios(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, bool withCode,
                                   TRyCheckCombo *combo);
void PreencheCheckComboFornecedores(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo);
void PreencheCheckComboContasDespesa(db::Database &db, const app::LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode,
                                     TRyCheckCombo *combo);
void PreencheCheckComboCondicoesPagamento(db::Database &db, const app::LookupScope &scope,
                                          const QString &order, bool addAll, bool withCode,
                                          TRyCheckCombo *combo);
// Has no withCode flag, so a call copied from a neighbouring filler with both flags does not
// compile.
void PreencheCheckComboListasPreco(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, TRyCheckCombo *combo);
void PreencheCheckComboStatusCheque(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo);
// Takes no scope: the order follows the connection directly.
void PreencheCheckComboAlineas(db::Database &db, const QString &order, bool addAll, bool withCode,
                               TRyCheckCombo *combo);
// Takes neither an order nor withCode, so the caller cannot choose how the series are sorted or
// shown.
void PreencheCheckComboSeriesPagar(db::Database &db, const app::LookupScope &scope, bool addAll,
                                   TRyCheckCombo *combo);
void PreencheCheckComboOcorrenciasRomaneio(db::Database &db, const app::LookupScope &scope,
                                           const QString &active, const QString &orderRequest,
                                           bool addAll, bool withCode, TRyCheckCombo *combo);
// The movement types take a filter and no order text, unlike most check combo fillers here.
void PreencheCheckComboTiposMovimento(db::Database &db, const app::LookupScope &scope,
                                      const app::TiposMovimentoFiltro &filter, bool addAll,
                                      bool withCode, TRyCheckCombo *combo);
// Takes no connection and no scope, so it can be called where the window has neither at hand.
void PreencheCheckComboTiposDocumentoPagar(TRyCheckCombo *combo);
// Seven flags in a row are told apart by position alone: false, true, true, false, false, false,
// false sets aberto and aprovado. The order also differs from CarregaStatusPedidos: here cancelado
// comes before finalizado, there finalizados comes before cancelados, so flags must not be copied
// from one call to the other.
void PreencheCheckComboStatusPedidoCompra(bool todos, bool aberto, bool aprovado, bool cancelado,
                                          bool finalizado, bool finalizadoRecebido, bool emProcesso,
                                          TRyCheckCombo *combo);

// The order-status filter: the statuses whose flags are set, in order.
void CarregaStatusPedidos(bool todos, bool abertos, bool separacao, bool processoSeparacao,
                          bool finalizados, bool cancelados, TRyCheckCombo *combo);

} // namespace tarvo
