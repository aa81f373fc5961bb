#pragma once

// The return link of a customer's returned goods ("Devolução de Venda" of the incoming NF-e):
// the customer's sales-order lines found by the numbers typed, the returned quantities typed on
// them, and the validation that links each received item to the order item it returns
// (Cod_PedVda, Cod_Fil_PedVda, Item_PedVda).

#include "framework/db/row_set.h"
#include "receipt/entrada/nfe_entrada_dados.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// "123,456" → 123 and 456; false (and `numeros` empty) unless the text is whole numbers
// separated by commas, blanks around them allowed.
bool LeNumerosDocumento(const QString &texto, QList<int> &numeros);

// One row of the window's grid (cdsdtsDocumentos).
struct DocumentoDevolucao {
    bool Selecionar = false;
    int CodPed = 0;
    int Cod_Prod = 0;
    double Qtd = 0;
    double QtdDevolvida = 0;
    double VlrUnit = 0;
    double VlrTotal = 0;
    int CodVend = 0;
    int Item = 0;
};

struct FiltroDevolucao {
    int empresa = 0;
    int filial = 0;
    int cliente = 0;
    QString numeros; // as typed
    int tipo = 0;    // 0 orders, 1 invoices
    QDate inicial;
    QDate final;
};

// The search's checks in order; empty when the filter may be searched. `campo` names the
// control to focus: "edtNumDoc", "dbedtDataInicial", "dbedtDataFinal" or empty.
QString ValidaCamposDevolucao(const FiltroDevolucao &filtro, QString &campo);

// PRC_ERP_PESQ_DEVOLUCAO over the filter; rows in the routine's order, none selected.
QList<DocumentoDevolucao> PesquisaDocumentosDevolucao(db::Database &db,
                                                      const FiltroDevolucao &filtro);

// Posting a row: a returned quantity above the document's becomes 0 and the message is
// returned (empty when the row stands).
QString AjustaQtdDevolvida(DocumentoDevolucao &linha);

struct ResultadoValidacaoDevolucao {
    bool validado = false;
    QString mensagem; // information kind
};

// "Validar Qtd Devolvida": matches the received items' quantities with the selected rows and
// links each item to the row it consumes last. A validation that does not succeed gives every
// item back its earlier link.
ResultadoValidacaoDevolucao ValidaQtdDevolvida(QList<ItemXMLEntrada> &itens,
                                               const QList<DocumentoDevolucao> &linhas, int filial);

struct PRC_ERP_PESQ_DEVOLUCAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QString PCOD_DOCUMENTO;
    int PCOD_TIPO = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
};

// The sales-order lines of customer PCOD_CLI at branch PCOD_DIV of company PCOD_EMP that a return
// may link to. PCOD_DOCUMENTO is "(" + numbers separated by commas + ")"; each number is bound
// on its own and anything else is refused. PCOD_TIPO 0 reads the customer's orders by their
// number, 1 by the number of the invoice written on them; both only orders dated from PDATA_INI
// to PDATA_FIM, items not cancelled. Rows: COD_PED, COD_PROD, QTD, ITEM, VR_UNIT, VR_TOTAL,
// COD_VEND, by order and item.
db::RowSet PRC_ERP_PESQ_DEVOLUCAO(db::Database &db, const PRC_ERP_PESQ_DEVOLUCAO_Args &args);

} // namespace tarvo::receipt
