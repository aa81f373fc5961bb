#pragma once

// The import of a sales-force system's order file into open orders of one branch. The whole
// file is one transaction: its products are locked first, in code order, then each order line
// becomes an order (SP_ERP_INT_PEDIDO) and each item line an item of it (SP_ERP_INT_PEDITEM);
// an order with more items than the sales parameters allow (QTD_ITEM_PED; 0 or less is no
// limit) goes on in further orders with the same header. Any failure leaves no order of the
// file behind.

#include "sales/arquivo_forca_vendas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::sales {

// SP_ERP_INT_PEDIDO: an open order ('A') of customer PCOD_CLI for branch PCOD_DIV, numbered by
// the company's order counter (SP_ERP_GETPROXNUMPEDVENDA) and written by the order save's
// header writer; PVR_PEDIDO is the total of the items that follow. An unknown customer, or a
// seller code (not 0) the company does not have, raises tarvo::Error and writes nothing.
struct SP_ERP_INT_PEDIDO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QDate PDATA;
    int PCOD_VEND = 0;
    QString POBS;
    QDate PDT_ENTREGA;
    QDate PDatCad;
    int PCOD_PAGTO = 0;
    double PVR_PEDIDO = 0;
    QString PUSUARIO;
};
struct SP_ERP_INT_PEDIDO_Result {
    int PCOD_PED = 0;
};
SP_ERP_INT_PEDIDO_Result SP_ERP_INT_PEDIDO(db::Database &db, const SP_ERP_INT_PEDIDO_Args &args);

// SP_ERP_INT_PEDITEM: item PITEM of order PCOD_PED in the product's unit, its total the
// quantity times the unit price, rounded, written by the order save's item writer. A product
// the company does not have or a quantity not above 0 raises tarvo::Error.
struct SP_ERP_INT_PEDITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PED = 0;
    int PITEM = 0;
    int PCOD_PROD = 0;
    double PQTD = 0;
    double PVR_UNIT = 0;
};
void SP_ERP_INT_PEDITEM(db::Database &db, const SP_ERP_INT_PEDITEM_Args &args);

struct ImportacaoForcaVendas {
    int empresa = 0;
    int filial = 0;
    QString usuario;
    QList<PedidoArquivoFV> pedidos;
};

struct ResultadoImportacaoFV {
    QList<int> pedidos; // the orders created, in file order
    QStringList log;    // "Captura do pedido N" per order
};

// Imports the file's orders (through db::runWithRetries; a cancel asked through `controle`
// between orders rolls everything back). Throws what refused the file.
ResultadoImportacaoFV ImportaPedidosForcaVendas(db::Database &db, const ImportacaoForcaVendas &dados,
                                                jobs::JobControl *controle = nullptr);

// The capture of the file at `caminho` as a job (progress, cancel): the log lines the window
// shows, from "Iniciando captura do arquivo " to "Arquivo … capturado com sucesso" and the count
// of orders, or "Erro na captura do arquivo …", the reason and "Captura cancelada" with nothing
// written. A file that does not exist is refused ("Arquivo não encontrado").
struct CapturaForcaVendas {
    bool capturado = false;
    QList<int> pedidos;
    QStringList log;
};
CapturaForcaVendas CapturaArquivoForcaVendas(db::Database &db, const QString &caminho, int empresa,
                                             int filial, const QString &usuario);

} // namespace tarvo::sales
