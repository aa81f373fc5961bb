#pragma once

// The salesman cash document a Windows handheld sends ("XMLCXVDR_*.XML": the receipts the
// seller collected) and its posting: one file becomes one collection route of the seller, one
// item per receipt, in one transaction that holds the handheld's PDAS_PDA row. A failing
// receipt rolls the whole file back, so the file keeps its name and is posted whole next time;
// a receipt a second workstation already posted from the same file is not posted again.

#include "salesforce/capture/nome_arquivo_captura.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// One CaixaVendedor element.
struct ReciboCaixaVendedor {
    int TITULO = 0;
    int PARCELA = 0;
    QString TIPO;
    int SERIE = 0;
    int COD_FIL = 0;
    double VALOR_PAGO = 0;
    double VALOR_PRC = 0;
    QDate DATA_PAGTO; // from the first ten characters: yyyy-mm-dd or dd/mm/yyyy
    int COD_FORMA = 0;
    int TIPO_LIQ = 0;
    QString DESCONTO; // read, never posted
    QString JUROS;    // read, never posted
};

// Reads the document (root DataSetCaixaVendedor). The encoding is the one declared, else
// UTF-8, else Windows-1252. Any failure refuses the whole file with "Arquivo de caixa do
// vendedor <origem> com erro. Msg Org: <cause>", the cause naming the element.
QList<ReciboCaixaVendedor> leDocumentoCaixaVendedor(const QByteArray &bytes, const QString &origem,
                                                    qint64 maxBytes = kMaxBytesArquivoCaptura);

// What the capture run counts across its cash files (set to 0 when the run starts).
struct ContadoresCaixaVendedor {
    int QtdTitulosArquivo = 0;    // receipts read
    int QtdTitulosCapturados = 0; // receipts posted (counted after the commit)
    QString MensagemTitulosBaixados;
};

// The departure note of a route the capture makes.
inline constexpr auto kObsRomaneioCaixaVendedor = "INTEGRADO VIA CAPTURA CAIXA VENDEDOR";

// Posts `pasta` + `arquivo` (the folder ends with its separator) for company `empresa`'s
// handheld `idPda`. Throws tarvo::Error with nothing of the file written.
void ProcessaCaixaVendedor(db::Database &db, int empresa, const QString &pasta,
                           const QString &arquivo, const QString &idPda,
                           ContadoresCaixaVendedor &contadores);

// The seller of the company's handheld (VD_VENDEDOR.ID_PDA); 0 when none.
int VendedorDoPda(db::Database &db, int empresa, const QString &idPda);

} // namespace tarvo::salesforce
