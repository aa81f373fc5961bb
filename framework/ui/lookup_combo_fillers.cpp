/*
 * Reads one lookup list per call and loads it into a combo box or check combo, handing over each
 * item's text and code. The app function finishes reading before a fill helper touches the box, so
 * a query that throws leaves the old items in place. The plain combos differ in what is selected
 * afterwards and in whether old items stay; three of them report a database error in a message
 * instead of passing it on. Nothing is remembered between calls, and the box stays the caller's
 * and must not be null.
 */
#include "framework/ui/lookup_combo_fillers.h"

#include "framework/app/lookup_lists_check.h"
#include "framework/core/messages.h"
#include "framework/db/db_error.h"
#include "framework/ui/ry_check_combo.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tarvo {

namespace {

// None leaves nothing selected after Replace and the earlier index after Append; First goes to
// index 0 in both modes.
enum class Selection { None, First };
// Append keeps the items already in the box and adds the new ones behind them, so a second call
// adds the list twice unless the window clears the box.
enum class Mode { Replace, Append };

// A filled list changes no selection the user made: signals stay quiet while the items go in.
void fill(QComboBox *combo, const app::LookupItems &items, Selection selection,
          Mode mode = Mode::Replace)
{
    // Neither the clearing nor the new selection emits currentIndexChanged, so a window with work
    // that depends on this box has to start it after the call.
    const QSignalBlocker quiet(combo);
    // Read before any item goes in, because an empty QComboBox selects the first item inserted by
    // itself.
    int current = combo->currentIndex();
    if (mode == Mode::Replace) {
        combo->clear();
        current = -1;
    }
    for (const app::LookupItem &item : items)
        combo->addItem(item.text, item.code);
    // Undoes that automatic choice: without an earlier selection the index returns to -1. With
    // three items, index 2 current and four more appended, None gives 2 and First gives 0. If the
    // box is still empty, First also ends at -1.
    combo->setCurrentIndex(selection == Selection::First ? 0 : current);
}

// Unlike the plain version this one blocks no signals, so whatever TRyCheckCombo emits while being
// cleared and filled reaches the window. Check marks on the old items are not put back.
void fill(TRyCheckCombo *combo, const app::LookupItems &items)
{
    combo->clearItems();
    for (const app::LookupItem &item : items)
        combo->addCheckItem(item.text, item.code);
}

// The lists that show their query's failure instead of passing it on; the box stays as it was.
template <typename Read> void fillShowingError(QComboBox *combo, const QString &failure, Read read)
{
    app::LookupItems items;
    try {
        // Only db::DbError is handled; any other exception goes on to the caller.
        items = read();
    } catch (const db::DbError &error) {
        // The message has the list's own text, a carriage return, then "Msg.Original: " and the
        // database's wording.
        MensagemSistema(failure + QLatin1Char('\r') + QStringLiteral("Msg.Original: ") +
                            error.originalMessage(),
                        QStringLiteral("E"));
        // Leaves before fill(), so items and selection are untouched. The caller gets no sign of
        // the failure.
        return;
    }
    fill(combo, items, Selection::None);
}

} // namespace

// The first row is selected, so the window can read a code at once unless the list came back
// empty.
void PreencheComboFiliais(db::Database &db, const app::LookupScope &scope, bool addAll,
                          QComboBox *combo)
{
    fill(combo, app::ComboFiliais(db, scope, addAll), Selection::First);
}

// Opens with no selection; currentData() is an invalid QVariant until something is chosen.
void PreencheComboVendedores(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo)
{
    fill(combo, app::ComboVendedores(db, scope, addAll), Selection::None);
}

// Treats the box just as PreencheComboVendedores does and differs only in the list read, so a
// window can switch one box between the two.
void PreencheComboVendedoresAtivos(db::Database &db, const app::LookupScope &scope, bool addAll,
                                   QComboBox *combo)
{
    fill(combo, app::ComboVendedoresAtivos(db, scope, addAll), Selection::None);
}

// supervisor comes before addAll. An int and a bool convert into each other silently, so swapped
// arguments would still compile.
void PreencheComboVendedoresAtivosSupervisor(db::Database &db, const app::LookupScope &scope,
                                             int supervisor, bool addAll, QComboBox *combo)
{
    fill(combo, app::ComboVendedoresAtivosSupervisor(db, scope, supervisor, addAll),
         Selection::None);
}

void PreencheComboSupervisores(db::Database &db, const app::LookupScope &scope, bool addAll,
                               QComboBox *combo)
{
    fill(combo, app::ComboSupervisores(db, scope, addAll), Selection::None);
}

// The print types stand behind the box here but directly behind addAll in the reader's call. Both
// are strings, so their order has to be kept by hand.
void PreencheComboCarteiras(db::Database &db, const app::LookupScope &scope, const QString &bank,
                            bool addAll, QComboBox *combo, const QString &printType1,
                            const QString &printType2)
{
    fill(combo, app::ComboCarteiras(db, scope, bank, addAll, printType1, printType2),
         Selection::None);
}

// branch comes last, behind the box, while the other fillers with a branch take it right after the
// scope.
void PreencheComboContasCorrentes(db::Database &db, const app::LookupScope &scope, bool addAll,
                                  QComboBox *combo, int branch)
{
    fill(combo, app::ComboContasCorrentes(db, scope, addAll, branch), Selection::None);
}

void PreencheComboCFOP(db::Database &db, const app::LookupScope &scope, bool addAll,
                       QComboBox *combo)
{
    fill(combo, app::ComboCFOP(db, scope, addAll), Selection::None);
}

// A refill drops the choice even if the same city is in the new list; a window that wants to keep
// it must note the code and select it again.
void PreencheComboCidades(db::Database &db, const app::LookupScope &scope, bool addAll,
                          QComboBox *combo)
{
    fill(combo, app::ComboCidades(db, scope, addAll), Selection::None);
}

void PreencheComboTiposDocumento(db::Database &db, const app::LookupScope &scope, bool addAll,
                                 QComboBox *combo)
{
    fill(combo, app::ComboTiposDocumento(db, scope, addAll), Selection::None);
}

void PreencheComboFabricantes(db::Database &db, const app::LookupScope &scope, bool addAll,
                              QComboBox *combo)
{
    fill(combo, app::ComboFabricantes(db, scope, addAll), Selection::None);
}

void PreencheComboClasses(db::Database &db, const app::LookupScope &scope, bool addAll,
                          QComboBox *combo)
{
    fill(combo, app::ComboClasses(db, scope, addAll), Selection::None);
}

// No maker or class is passed, so choices in those boxes do not narrow this list.
void PreencheComboGrupos(db::Database &db, const app::LookupScope &scope, bool addAll,
                         QComboBox *combo)
{
    fill(combo, app::ComboGrupos(db, scope, addAll), Selection::None);
}

void PreencheComboSetoresEstoque(db::Database &db, const app::LookupScope &scope, bool addAll,
                                 QComboBox *combo)
{
    fill(combo, app::ComboSetoresEstoque(db, scope, addAll), Selection::None);
}

void PreencheComboCondicoesPagamento(db::Database &db, const app::LookupScope &scope, bool addAll,
                                     QComboBox *combo)
{
    fill(combo, app::ComboCondicoesPagamento(db, scope, addAll), Selection::None);
}

// The list belongs to the branch given at the time of the call. Nothing ties it to a branch box,
// so it must be filled again when the branch changes.
void PreencheComboPortadores(db::Database &db, const app::LookupScope &scope, int branch,
                             QComboBox *combo)
{
    fill(combo, app::ComboPortadores(db, scope, branch), Selection::First);
}

// Picks its first row like PreencheComboPortadores, and just as quietly: read the code after the
// call instead of waiting for a signal.
void PreencheComboContasCaixa(db::Database &db, const app::LookupScope &scope, int branch,
                              QComboBox *combo)
{
    fill(combo, app::ComboContasCaixa(db, scope, branch), Selection::First);
}

// start and end are passed on as text, neither parsed nor checked here, so they must already be in
// the form the reader takes.
void PreencheComboUsuariosCancelamento(db::Database &db, const app::LookupScope &scope, int branch,
                                       bool addAll, const QString &start, const QString &end,
                                       QComboBox *combo)
{
    fill(combo, app::ComboUsuariosCancelamento(db, scope, branch, addAll, start, end),
         Selection::First);
}

// Same argument order as PreencheComboUsuariosCancelamento, over a different list.
void PreencheComboUsuariosPedidos(db::Database &db, const app::LookupScope &scope, int branch,
                                  bool addAll, const QString &start, const QString &end,
                                  QComboBox *combo)
{
    fill(combo, app::ComboUsuariosPedidos(db, scope, branch, addAll, start, end), Selection::First);
}

// Returns normally even when the query fails; the user sees the message and the box still shows
// its previous list.
void PreencheComboUsuariosPDV(db::Database &db, const app::LookupScope &scope, bool addAll,
                              const QString &situations, QComboBox *combo)
{
    // The query has to sit inside the lambda: as a plain argument it would run, and throw, before
    // the try block is entered. Capturing by reference holds because the lambda is called before
    // this function returns.
    fillShowingError(combo, QStringLiteral("ERRO ao pesquisar usuários!"),
                     [&] { return app::ComboUsuariosPDV(db, scope, addAll, situations); });
}

// Whatever withCode does to the text, the item's code is stored as its data, so read the code from
// there and not from the text.
void PreencheComboTiposMovimento(db::Database &db, const app::LookupScope &scope,
                                 const app::TiposMovimentoFiltro &filter, bool addAll,
                                 bool withCode, QComboBox *combo)
{
    fill(combo, app::ComboTiposMovimento(db, scope, filter, addAll, withCode), Selection::None);
}

// Combines appending with selecting index 0. If the box already held an entry, that entry ends up
// selected and not the first row read: one old item plus two rows gives three items with the old
// one current.
void PreencheComboItinerarios(db::Database &db, const app::LookupScope &scope, bool addAll,
                              QComboBox *combo)
{
    fill(combo, app::ComboItinerarios(db, scope, addAll), Selection::First, Mode::Append);
}

void PreencheComboMotoristas(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo)
{
    fill(combo, app::ComboMotoristas(db, scope, addAll), Selection::None);
}

void PreencheComboFuncionariosSeparacao(db::Database &db, const app::LookupScope &scope,
                                        bool addAll, QComboBox *combo)
{
    fill(combo, app::ComboFuncionariosSeparacao(db, scope, addAll), Selection::None);
}

void PreencheComboClassesSIF(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo)
{
    fill(combo, app::ComboClassesSIF(db, scope, addAll), Selection::None);
}

// Takes no scope, so the list cannot vary with it.
void PreencheComboEstados(db::Database &db, bool addAll, QComboBox *combo)
{
    fill(combo, app::ComboEstados(db, addAll), Selection::None);
}

void PreencheComboAtividades(db::Database &db, const app::LookupScope &scope, bool addAll,
                             QComboBox *combo)
{
    fill(combo, app::ComboAtividades(db, scope, addAll), Selection::None);
}

// Takes any number of print types as a list, where PreencheComboCarteiras has exactly two separate
// strings.
void PreencheComboBancosCobranca(db::Database &db, const app::LookupScope &scope, bool addAll,
                                 QComboBox *combo, const QStringList &printTypes)
{
    fill(combo, app::ComboBancosCobranca(db, scope, addAll, printTypes), Selection::None);
}

// Differs from PreencheComboContasCaixa in three ways: no branch, nothing selected, and a failed
// query is shown instead of thrown.
void PreencheComboCaixas(db::Database &db, const app::LookupScope &scope, bool addAll,
                         QComboBox *combo)
{
    fillShowingError(combo, QStringLiteral("ERRO ao pesquisar caixas!"),
                     [&] { return app::ComboCaixas(db, scope, addAll); });
}

void PreencheComboRedes(db::Database &db, const app::LookupScope &scope, bool addAll,
                        QComboBox *combo)
{
    fillShowingError(combo, QStringLiteral("ERRO ao pesquisar REDES!"),
                     [&] { return app::ComboRedes(db, scope, addAll); });
}

// First of four lists that narrow step by step: department, section, local, subcategory. Each
// takes the codes of the levels above it. Refilling one does not clear those below, and with
// signals blocked it does not set off the window's handlers either, so refill them from the top
// down.
void PreencheComboDepartamentos(db::Database &db, const app::LookupScope &scope, int branch,
                                bool addAll, QComboBox *combo)
{
    fill(combo, app::ComboDepartamentos(db, scope, branch, addAll), Selection::None);
}

// branch and department are neighbouring ints; a swap compiles and asks for the wrong list.
void PreencheComboSecoes(db::Database &db, const app::LookupScope &scope, int branch,
                         int department, bool addAll, QComboBox *combo)
{
    fill(combo, app::ComboSecoes(db, scope, branch, department, addAll), Selection::None);
}

void PreencheComboLocais(db::Database &db, const app::LookupScope &scope, int branch,
                         int department, int section, bool addAll, QComboBox *combo)
{
    fill(combo, app::ComboLocais(db, scope, branch, department, section, addAll), Selection::None);
}

// Four ints in a row, from the widest level to the narrowest: 1, 4, 2, 7 means branch 1,
// department 4, section 2, local 7.
void PreencheComboSubcategorias(db::Database &db, const app::LookupScope &scope, int branch,
                                int department, int section, int local, bool addAll,
                                QComboBox *combo)
{
    fill(combo, app::ComboSubcategorias(db, scope, branch, department, section, local, addAll),
         Selection::None);
}

// Appends without moving the selection: a current entry stays current, and a box with none stays
// without one.
void PreencheComboContabilistas(db::Database &db, const app::LookupScope &scope, QComboBox *combo)
{
    fill(combo, app::ComboContabilistas(db, scope), Selection::None, Mode::Append);
}

// Takes no order argument, unlike most of the check combo fillers that follow.
void PreencheCheckComboFiliais(db::Database &db, const app::LookupScope &scope, bool addAll,
                               bool withCode, TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboFiliais(db, scope, addAll, withCode));
}

// active stands before order and both are strings, so the compiler does not notice a swap.
void PreencheCheckComboVendedores(db::Database &db, const app::LookupScope &scope,
                                  const QString &active, const QString &order, bool addAll,
                                  bool withCode, TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboVendedores(db, scope, active, order, addAll, withCode));
}

// order is handed to the reader as it is; which values count is decided there.
void PreencheCheckComboSupervisores(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboSupervisores(db, scope, order, addAll, withCode));
}

void PreencheCheckComboFabricantes(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, bool withCode,
                                   TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboFabricantes(db, scope, order, addAll, withCode));
}

void PreencheCheckComboClasses(db::Database &db, const app::LookupScope &scope,
                               const QString &order, bool addAll, bool withCode,
                               TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboClasses(db, scope, order, addAll, withCode));
}

// onlyWithProducts comes after the box here and last in the reader's call.
void PreencheCheckComboGrupos(db::Database &db, const app::LookupScope &scope, const QString &order,
                              bool addAll, bool withCode, TRyCheckCombo *combo,
                              bool onlyWithProducts)
{
    fill(combo, app::CheckComboGrupos(db, scope, order, addAll, withCode, onlyWithProducts));
}

void PreencheCheckComboCidades(db::Database &db, const app::LookupScope &scope,
                               const QString &order, bool addAll, bool withCode,
                               TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboCidades(db, scope, order, addAll, withCode));
}

void PreencheCheckComboCentrosCusto(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboCentrosCusto(db, scope, order, addAll, withCode));
}

// Tied to one maker. When the maker changes, call it again and expect the products ticked before
// to need ticking again.
void PreencheCheckComboProdutosFabricante(db::Database &db, const app::LookupScope &scope,
                                          int maker, const QString &order, bool addAll,
                                          bool withCode, TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboProdutosFabricante(db, scope, maker, order, addAll, withCode));
}

void PreencheCheckComboClassesCliente(db::Database &db, const app::LookupScope &scope,
                                      const QString &order, bool addAll, bool withCode,
                                      TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboClassesCliente(db, scope, order, addAll, withCode));
}

void PreencheCheckComboSetoresEstoque(db::Database &db, const app::LookupScope &scope,
                                      const QString &order, bool addAll, bool withCode,
                                      TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboSetoresEstoque(db, scope, order, addAll, withCode));
}

void PreencheCheckComboLocaisEstoque(db::Database &db, const app::LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode,
                                     TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboLocaisEstoque(db, scope, order, addAll, withCode));
}

void PreencheCheckComboCompradores(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, bool withCode,
                                   TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboCompradores(db, scope, order, addAll, withCode));
}

void PreencheCheckComboMotivosNaoVenda(db::Database &db, const app::LookupScope &scope,
                                       const QString &order, bool addAll, bool withCode,
                                       TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboMotivosNaoVenda(db, scope, order, addAll, withCode));
}

void PreencheCheckComboItinerarios(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, bool withCode,
                                   TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboItinerarios(db, scope, order, addAll, withCode));
}

void PreencheCheckComboFornecedores(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboFornecedores(db, scope, order, addAll, withCode));
}

void PreencheCheckComboContasDespesa(db::Database &db, const app::LookupScope &scope,
                                     const QString &order, bool addAll, bool withCode,
                                     TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboContasDespesa(db, scope, order, addAll, withCode));
}

void PreencheCheckComboCondicoesPagamento(db::Database &db, const app::LookupScope &scope,
                                          const QString &order, bool addAll, bool withCode,
                                          TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboCondicoesPagamento(db, scope, order, addAll, withCode));
}

// There is no withCode choice for this list; the reader alone settles the text.
void PreencheCheckComboListasPreco(db::Database &db, const app::LookupScope &scope,
                                   const QString &order, bool addAll, TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboListasPreco(db, scope, order, addAll));
}

void PreencheCheckComboStatusCheque(db::Database &db, const app::LookupScope &scope,
                                    const QString &order, bool addAll, bool withCode,
                                    TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboStatusCheque(db, scope, order, addAll, withCode));
}

// Takes no scope, as with PreencheComboEstados.
void PreencheCheckComboAlineas(db::Database &db, const QString &order, bool addAll, bool withCode,
                               TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboAlineas(db, order, addAll, withCode));
}

// Neither order nor withCode can be chosen here.
void PreencheCheckComboSeriesPagar(db::Database &db, const app::LookupScope &scope, bool addAll,
                                   TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboSeriesPagar(db, scope, addAll));
}

// active comes before orderRequest, the same order as in PreencheCheckComboVendedores.
void PreencheCheckComboOcorrenciasRomaneio(db::Database &db, const app::LookupScope &scope,
                                           const QString &active, const QString &orderRequest,
                                           bool addAll, bool withCode, TRyCheckCombo *combo)
{
    fill(combo,
         app::CheckComboOcorrenciasRomaneio(db, scope, active, orderRequest, addAll, withCode));
}

// Uses the same filter type as PreencheComboTiposMovimento, so one filter can serve both kinds of
// box.
void PreencheCheckComboTiposMovimento(db::Database &db, const app::LookupScope &scope,
                                      const app::TiposMovimentoFiltro &filter, bool addAll,
                                      bool withCode, TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboTiposMovimento(db, scope, filter, addAll, withCode));
}

// Needs no database or scope, so it can be called before either is at hand.
void PreencheCheckComboTiposDocumentoPagar(TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboTiposDocumentoPagar());
}

void PreencheCheckComboStatusPedidoCompra(bool todos, bool aberto, bool aprovado, bool cancelado,
                                          bool finalizado, bool finalizadoRecebido, bool emProcesso,
                                          TRyCheckCombo *combo)
{
    fill(combo, app::CheckComboStatusPedidoCompra(todos, aberto, aprovado, cancelado, finalizado,
                                                  finalizadoRecebido, emProcesso));
}

// The flags are not in the order of PreencheCheckComboStatusPedidoCompra: the cancelled one is
// last here and fourth there, so arguments cannot be copied from one call to the other.
void CarregaStatusPedidos(bool todos, bool abertos, bool separacao, bool processoSeparacao,
                          bool finalizados, bool cancelados, TRyCheckCombo *combo)
{
    fill(combo,
         app::StatusPedidos(todos, abertos, separacao, processoSeparacao, finalizados, cancelados));
}

} // namespace tarvo
