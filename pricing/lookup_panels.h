#pragma once

// What the product lookup's panels read about the product its grid stands on: its price
// lists in force with their quantity ranges, the image, the movement types of the sales
// analysis, the stock per branch with its prices, and the ideal mix of the open order's
// customer. Everything reads only and is scoped to the company.

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

// Active items of active lists whose validity holds on `hoje` (first and last day included):
// COD_LSTPRC, ABREVIACAO, VR_VENDA, ATIVO, DESCONTO_MAXIMO, VLR_MIN, by list code.
db::RowSet ListasPrecoProduto(db::Database &db, int company, int product, const QDate &hoje);

// The quantity ranges of one list and product, with the product's unit as UNID1 and UNID2.
db::RowSet FaixasQuantidade(db::Database &db, int company, const QString &list, int product);

// Whether some branch of the company has a reservation set-up (CE_EMPENHO).
bool HaEmpenhoPorFilial(db::Database &db, int company);

// The product's first picture (JPEG bytes); empty when it has none.
QByteArray ImagemProduto(db::Database &db, int company, int product);

// The company's active exit movement types: code and "code-nickname".
QList<std::pair<int, QString>> TiposMovimentoSaida(db::Database &db, int company);
// "(1,2)" for the checked codes; "()" for none.
QString FiltroTiposMovimento(const QList<int> &codes);

// The per-branch rows of SP_ERP_CONS_ESTOQUE_VISFILIAL_USUARIO (COD_FIL, FILIAL, ESTOQUE,
// QTD_EMPENHO) with what the panel shows beside them: ESTOQUE_REAL, PESO_KG (PESO_LIQ x
// ESTOQUE), the branch prices VR_COMPRA, LUCRO, VR_VENDA, COD_DIV, COD_PROD, EST_FISCAL,
// PESO_LIQ and INATIV_FIL of the branch row.
db::RowSet CompletaEstoqueFiliais(db::Database &db, int company, int product,
                                  const db::RowSet &rows, double pesoLiq);

// --- Ideal mix.
// The customer's activity; nullopt when the company has no such customer.
std::optional<int> AtividadeCliente(db::Database &db, int company, int customer);
bool MixAtividadeEmVigor(db::Database &db, int company, int activity);
bool MixClienteEmVigor(db::Database &db, int company, int customer);
// Free mixes valid on `hoje` (both ends included): "code - description".
QStringList MixesLivresVigentes(db::Database &db, int company, const QDate &hoje);

enum class TipoMix { Atividade, Cliente, Livre };
// The products of a mix through its server routine (key: activity, customer or mix code).
QList<int> ItensMix(db::Database &db, TipoMix tipo, int company, int key);

// The code before the "-" of a free-mix item; nullopt when it is not a number.
std::optional<int> CodigoMixLivre(const QString &item);

// The mix tree: a top node per change of TIPO, a master node per change of type or master
// code, a leaf per row.
struct NoArvoreMix {
    QString texto;
    QList<NoArvoreMix> filhos;
};
QList<NoArvoreMix> MontaArvoreMix(const db::RowSet &rows);

} // namespace tarvo::pricing
