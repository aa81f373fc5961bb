#pragma once

// The lists that report filters and registers offer in their combo boxes: one item per row of
// a register, its code, a hyphen and its description ("007-FILIAL CENTRO"), with an optional
// first item that stands for every row ("000-TODAS"). Each list reads only the rows of the
// company it is asked for, cut down to what the user may see where the register has a
// visibility rule (branches, sellers, supervisors). Every value reaches SQL as a bound
// parameter.
//
// The functions are named after the fillers of the windows (PreencheComboFiliais fills a combo
// with ComboFiliais); the widgets' side is framework/ui/lookup_combo_fillers.h. The check combo
// lists are in lookup_lists_check.h, the movement types in lookup_lists_movement_types.h.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::app {

// Who the list is for: the company whose rows it shows and the user whose visibility applies,
// with the user record's flags as stored (TUSUARIOS.HABVISFIL and HABVISSUPER).
struct LookupScope {
    int company = 0;
    int user = 0;
    QString habVisFil;
    QString habVisSuper;
};

// The scope of a logged-in user, reading his visibility flags from his user record (empty
// flags when there is none: his lists are not cut down and carry no "all" item).
LookupScope lookupScope(db::Database &db, int company, int user);

struct LookupItem {
    QVariant code; // the row's code as read; null for the "all" item and fixed items
    QString text;  // as the list shows it
};
using LookupItems = QList<LookupItem>;

QStringList itemTexts(const LookupItems &items);

// --- Lists of the plain combo boxes. addAll puts the list's "all" item first.

// TDIVISAO by code, cut down to the user's branches when his HABVISFIL (blanks removed) is
// "S"; "000-TODAS" under the visibility rule (allowsAllItem, lookup_query.h).
LookupItems ComboFiliais(db::Database &db, const LookupScope &scope, bool addAll);
// VD_VENDEDOR by name, cut down to the user's supervisors; "000-TODOS" under the visibility rule.
LookupItems ComboVendedores(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboVendedoresAtivos(db::Database &db, const LookupScope &scope, bool addAll);
// Active sellers of one supervisor (0: of every supervisor).
LookupItems ComboVendedoresAtivosSupervisor(db::Database &db, const LookupScope &scope,
                                            int supervisor, bool addAll);
LookupItems ComboSupervisores(db::Database &db, const LookupScope &scope, bool addAll);
// Portfolios of a bank; with two print types, those of either; with only the first, those of it.
LookupItems ComboCarteiras(db::Database &db, const LookupScope &scope, const QString &bank,
                           bool addAll, const QString &printType1 = QString(),
                           const QString &printType2 = QString());
LookupItems ComboContasCorrentes(db::Database &db, const LookupScope &scope, bool addAll,
                                 int branch);
LookupItems ComboCFOP(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboCidades(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboTiposDocumento(db::Database &db, const LookupScope &scope, bool addAll);
// Makers and classes that the company's products use.
LookupItems ComboFabricantes(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboClasses(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboGrupos(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboSetoresEstoque(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboCondicoesPagamento(db::Database &db, const LookupScope &scope, bool addAll);
// Cash holders the user may use in a branch (0: every branch he sees); an empty first item.
LookupItems ComboPortadores(db::Database &db, const LookupScope &scope, int branch);
// Debit cash accounts of a branch (0: every branch he sees); an empty first item.
LookupItems ComboContasCaixa(db::Database &db, const LookupScope &scope, int branch);
// Users who cancelled (or finished) orders of a branch (0: every branch) between two dates
// written year first ("2024-03-01"); throws ConversionError on a date that does not read.
LookupItems ComboUsuariosCancelamento(db::Database &db, const LookupScope &scope, int branch,
                                      bool addAll, const QString &start, const QString &end);
LookupItems ComboUsuariosPedidos(db::Database &db, const LookupScope &scope, int branch,
                                 bool addAll, const QString &start, const QString &end);
// Users of point-of-sale orders in the situations given as "'F','A'".
LookupItems ComboUsuariosPDV(db::Database &db, const LookupScope &scope, bool addAll,
                             const QString &situations);
LookupItems ComboItinerarios(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboMotoristas(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboFuncionariosSeparacao(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboClassesSIF(db::Database &db, const LookupScope &scope, bool addAll);
// The states of the country (no company).
LookupItems ComboEstados(db::Database &db, bool addAll);
LookupItems ComboAtividades(db::Database &db, const LookupScope &scope, bool addAll);
// Collection banks; with print types (CB_CARCOB.TIPO_IMPRESSAO values), only those with a
// portfolio of one of them.
LookupItems ComboBancosCobranca(db::Database &db, const LookupScope &scope, bool addAll,
                                const QStringList &printTypes = {});
LookupItems ComboCaixas(db::Database &db, const LookupScope &scope, bool addAll);
LookupItems ComboRedes(db::Database &db, const LookupScope &scope, bool addAll);
// Purchase classification tree; each level 0 means "any".
LookupItems ComboDepartamentos(db::Database &db, const LookupScope &scope, int branch, bool addAll);
LookupItems ComboSecoes(db::Database &db, const LookupScope &scope, int branch, int department,
                        bool addAll);
LookupItems ComboLocais(db::Database &db, const LookupScope &scope, int branch, int department,
                        int section, bool addAll);
LookupItems ComboSubcategorias(db::Database &db, const LookupScope &scope, int branch,
                               int department, int section, int local, bool addAll);
// Accountants' names, no "all" item.
LookupItems ComboContabilistas(db::Database &db, const LookupScope &scope);

// --- One row's names by its code, as stored (not trimmed); nothing when the company has no
// such row (nor for a code past the column's range). A row whose name is null gives a null
// string.

std::optional<QString> NomeFantasiaCliente(db::Database &db, int company, qint64 customer);
std::optional<QString> RazaoSocialCliente(db::Database &db, int company, qint64 customer);
struct NomesCadastro {
    QString razaoSocial;
    QString fantasia;
};
// TCLIENTES.RAZAO_SOCIAL and NOME_FANTASIA.
std::optional<NomesCadastro> NomesCliente(db::Database &db, int company, qint64 customer);
std::optional<QString> NomeVendedor(db::Database &db, int company, qint64 seller);
std::optional<QString> FantasiaFornecedor(db::Database &db, int company, qint64 supplier);
std::optional<QString> RazaoSocialFornecedor(db::Database &db, int company, qint64 supplier);
// TFORNECEDOR.RAZAO_SOCIAL and FANTASIA.
std::optional<NomesCadastro> NomesFornecedor(db::Database &db, int company, qint64 supplier);
std::optional<QString> DescricaoProduto(db::Database &db, int company, qint64 product);

// --- Whole registers for the windows' own lookups and grids, with no visibility cut.

// The statement of the company's sellers (COD_VEND, NOME; its one value the company) by name
// in the program's collation, only the active ones with activeOnly: for the windows' own
// combo fillers.
QString SqlVendedoresPorNome(db::Database &db, bool activeOnly);

// Sets a dataset on every column of the company's suppliers, by code; the caller opens it.
void PreparaListaFornecedores(db::Dataset &lista, int company);

} // namespace tarvo::app
