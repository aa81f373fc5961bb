#pragma once

// The collector inventory: a header per count of one branch (US_Inventario) and one row per
// barcode reading of the handheld collector's text files (US_ItensInventario), moved between
// "found" and "to update" and applied to the stock as inventory-closing ('F') movements.
//
// Every statement is scoped to the current company. Each write that reads the readings'
// states and then changes them runs in one transaction that locks the inventory's header
// first, so two workstations never apply or delete one inventory twice. Nothing here asks or
// shows anything: the window asks before and shows what comes back.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct CabecalhoInventario {
    int id = 0;
    int filial = 0;
    QString nome;
    QDate data;
    QString responsavel;
    QString operador;
};

// The highest InvID plus 1, or 1 without inventories (the identifier shown for a new one).
int ProximoIdInventario(db::Database &db);
// Inserts the header and returns the identifier the database gave it.
int InsertUS_Inventario(db::Database &db, int company, const CabecalhoInventario &cabecalho);
// Branch, name, responsible and operator of the inventory; the date stays.
void AlteraDadosInventario(db::Database &db, int company, const CabecalhoInventario &cabecalho);
// Throws tarvo::Error when the company has no such inventory.
CabecalhoInventario LeUS_Inventario(db::Database &db, int company, int invId);
// The company's inventories of one date, by identifier.
QList<CabecalhoInventario> InventariosDaData(db::Database &db, int company, const QDate &data);

// One line of the collector's file.
struct LeituraColetor {
    int linha = 0;
    QString codigoBarras; // positions 5 to 17, untrimmed
    qint64 quantidade = 0; // positions 18 to 22
};

struct LinhaRecusada {
    int linha = 0;
    QString mensagem;
};

struct ArquivoColetor {
    QList<LeituraColetor> leituras;
    QList<LinhaRecusada> recusadas; // short lines and lines whose fields do not read
};

// Reads the collector's file: a line shorter than 22 characters or with a quantity that is not
// digits is refused with its number (and the field), the others are read in order.
ArquivoColetor LeArquivoColetor(const QByteArray &bytes);

struct CapturaColetor {
    int gravadas = 0;
    // "Erro na captura do arquivo texto : … - Produto : …", one per failed line.
    QList<QString> falhas;
};

// Stores each reading of the file in the inventory, with the branch stock of its product
// (branch 0: any branch). A barcode already read in this inventory (for a product) stores a
// second reading only when `incluiRepetido` (given the product's description) says so; it is
// called with no transaction open. Each reading gets the next sequence of the inventory; after
// each one, the inventory's readings of registered products not posted become '0'.
CapturaColetor CapturaArquivoColetor(db::Database &db, int company, int invId, int filial,
                                     const QList<LeituraColetor> &leituras,
                                     const std::function<bool(const QString &)> &incluiRepetido);

// The move buttons: "BUm" / "BTodos" choose the barcode's / every reading for the update
// ('3'), "CUm" / "CTodos" return them ('0'); readings in state '1' or '2' never change.
void AtualizaUS_ItensInventario(db::Database &db, int invId, const QString &tipo,
                                const QString &codigoBarras = {});
// "Atualizar": readings whose barcode now belongs to a product of the company and that are
// neither chosen nor posted become '0'.
void AtualizaItensEncontrados(db::Database &db, int company, int invId);

struct EfetivacaoInventario {
    int movimentos = 0;
    bool semItens = false;             // no reading chosen: "Não há ítens para atualizar o estoque"
    QList<QString> codigosAmbiguos;    // barcodes of several products: reported, left chosen
    QString mensagem() const;
};

// Posts one 'F' movement per chosen product with the sum of its readings, then marks those
// readings posted; all in one transaction.
EfetivacaoInventario AtualizaEstoque(db::Database &db, int company, int filial, int invId,
                                     const QString &userNickname);

// Whether any reading of the inventory was posted (the inventory may then not be deleted).
bool ConsProAtualizado(db::Database &db, int invId);
// Deletes the readings and the header in one transaction; false (nothing deleted) when a
// reading was posted meanwhile.
bool ExcluiUS_Inventario(db::Database &db, int company, int invId);

struct ItemInventario {
    int seq = 0;
    QString codigoBarras;
    double quantidade = 0;
    QString flag;
    double estoque = 0;
};

// Every reading of the inventory, by sequence (the snapshot an alteration may return to).
QList<ItemInventario> FotografaItensInventario(db::Database &db, int invId);
// Replaces the readings with the snapshot, in one transaction.
void CanceAltUS_ItensInventario(db::Database &db, int invId, const QList<ItemInventario> &itens);

} // namespace tarvo::stock
