#pragma once

// The Store WMS exchange of a branch: the lists the exchange window shows (through the list
// routines of rotinas_store_wms.h) and the export of the product master (ediPrd_), the outbound
// forecast of ticked delivery batches (ediPs_), the inbound forecast of waiting entries and of
// ticked cancelled orders (ediPe_).
//
// An export is whole or nothing. Inside one transaction that first locks the branch's
// parameters row: the files are built in memory (any record error fails the export), written
// under temporary names in the send folder, uploaded when the branch exchanges over FTP, then
// the batches are marked, the counters raised and the grouping code kept; the commit renames
// the files. A failure rolls everything back and removes the files. Nothing here shows a
// message: the result carries it, for the window to show after the transaction.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

enum class PaginaStoreWMS { Saida = 0, Entrada = 1, Produto = 2, Confirmacao = 3, Cancelamento = 4 };

// The batch filter of the outbound page.
struct FiltroLotesStore {
    bool gerados = false; // "Gerados": sent batches, by period and number
    QDate inicio;
    QDate fim;
    int lote = 0; // 0: any
};

db::RowSet PesquisaLotesStore(db::Database &db, int company, int branch, const FiltroLotesStore &f);
db::RowSet PesquisaPedidosLoteStore(db::Database &db, int company, int branch, int lote);
db::RowSet PesquisaItensPedidoStore(db::Database &db, int company, int pedido);
db::RowSet PesquisaNotasEntradaStore(db::Database &db, int company, int branch);
db::RowSet PesquisaItensEntradaStore(db::Database &db, int company, int lanc,
                                     const QString &tabela);
// Type 0 the product page, 1 before an inbound forecast, 2 before an outbound one (with the
// batch filter).
db::RowSet PesquisaProdutosStore(db::Database &db, int company, int branch, int tipo,
                                 const FiltroLotesStore &f = {});
db::RowSet PesquisaCanceladosStore(db::Database &db, int company, int branch, const QDate &inicio,
                                   const QDate &fim);
db::RowSet PesquisaItensCanceladosStore(db::Database &db, int company, int pedido);

struct PedidoExportacaoStore {
    PaginaStoreWMS pagina = PaginaStoreWMS::Produto;
    int empresa = 0;
    int filial = 0;
    FiltroLotesStore filtro;   // outbound: the screen's filter, for the product list
    QList<int> lotes;          // outbound: the ticked batches, in list order
    db::RowSet cancelados;     // cancellations: the ticked rows of the list
};

struct ResultadoExportacaoStore {
    bool sucesso = false;
    QString mensagem; // empty: nothing to say (nothing was written)
    QString tipo = QStringLiteral("I");
    QStringList arquivos; // the names written
};

// Called with the position and maximum while a file is built.
using ProgressoStore = std::function<void(int posicao, int maximo)>;

ResultadoExportacaoStore ExportaArquivoStore(db::Database &db, const PedidoExportacaoStore &pedido,
                                             const ProgressoStore &progresso = {});

} // namespace tarvo::logistics
