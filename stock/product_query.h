#pragma once

// The rules behind the product lookup window: the incremental search (the statement is built
// from fixed fragments by mode, search kind and likeness; the typed text is always a bound
// value, folded for case and accents on both sides), the pick into the stock module's tbProd,
// the right that shows the two product commands, the price-table switch and the stock reset.
//
// Every statement is scoped to one company: products of other companies are never listed,
// picked or changed. The two commands check the user's right again and run in one
// transaction each.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
class Dataset;
class Dialect;
} // namespace tarvo::db

namespace tarvo::stock {

class Tdm_est;

// The opener's mode (ModoConsultaProduto): "Digita NF" (invoice keying, the stock shown is
// the fiscal stock net of reservations), "PCP" (production: only the item types that a
// production order may use), anything else the general mode.
enum class ModoConsulta { Geral, DigitaNF, PCP };
ModoConsulta modoConsulta(const QString &mode);

enum class TipoConsulta { Descricao, Codigo };

struct FiltroConsultaProduto {
    int company = 0;
    QString texto;
    TipoConsulta tipo = TipoConsulta::Descricao;
    bool semelhanca = true;
    ModoConsulta modo = ModoConsulta::Geral;
};

// A statement with its bound values.
struct ComandoSql {
    QString sql;
    QVariantList params;
};

// The incremental search. Columns: CODBARRAS (the display code), DESCRICAO, UNID, VR_COMPRA,
// VR_VENDA, ESTOQUE, SETOR_ABREV, INC_ICM, DATA_ULT_INV, FATORUN, FATOR, PE_UNID, PE_QTD, OBS
// and COD_PROD (the internal code, for the commands and the pick). By code, with likeness the
// display codes holding the text anywhere, without it the display code equal to the text.
ComandoSql MontaConsultaProduto(const db::Dialect &dialect, const FiltroConsultaProduto &filtro);

// The reopening of the last search when the window shows again: by description anywhere in
// it, no item-type filter; the stock is the product's physical balance, or its fiscal balance
// in invoice keying.
ComandoSql MontaConsultaReabertura(const db::Dialect &dialect, int company, const QString &texto,
                                   ModoConsulta modo);

// Closes the list, sets the statement and opens it.
void AbreConsultaProduto(db::Dataset &lista, const ComandoSql &comando);

// Whether a key released in the search edit starts a search. Arrow keys, Enter and an empty
// edit never do; with the three-character parameter on, a search by description waits for
// three characters unless the key was Backspace. `key` is a Qt::Key.
bool DisparaPesquisaProduto(int key, const QString &texto, TipoConsulta tipo, bool tresDigitos);

// General parameters of the company (TPARAMETROS) and the stock parameter HAB_EMPENHO.
bool PesquisaTresDigitos(db::Database &db, int company);
bool PreservaUltimoProdutoConsultado(db::Database &db, int company);
bool EmpenhoHabilitado(db::Database &db);

// Whether the user may use the price-table switch and the stock reset in the company: a row
// of TUSUARIOS_MENU for system "ESTOQUES", menu 1, item 17.
bool PodeUsarControlesProduto(db::Database &db, int company, int user);

// Loads tbProd of the stock module on the product of the current company. False when the
// company has no such product (tbProd is then left closed).
bool SelecionaProdutoConsulta(Tdm_est &est, int product);

// Switches the product in or out of the price table (in the product and in every branch row
// of the company) and returns the new INC_ICM ("S" or "N"). Throws Error without the right
// or when the company has no such product.
QString AlternaTabelaPreco(db::Database &db, int company, int user, const QString &userNickname,
                           int product);

// "Fechamento por Inventário (Saldo Anterior ao Fechto : 1.234,500)".
QString HistoricoFechamentoInventario(double saldoAnterior);

// Sets the product's physical stock to zero in every branch of the company that has a stock
// row, one 'F' movement per branch, all in one transaction; returns the number of movements.
// Throws Error without the right or when the company has no such product.
int ReiniciaEstoqueProduto(db::Database &db, int company, int user, const QString &userNickname,
                           int product);

} // namespace tarvo::stock
