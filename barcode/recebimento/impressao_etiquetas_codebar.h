#pragma once

// The one print of warehouse labels (LG_CODEBAR_ETIQUETA): the built-in models 01 to 03, the
// users' layouts (model 04, and every storage-unit label) and the GS1-128 logistic labels
// (model 05). A first print settles what it means for the goods: the labels' quantities enter
// the stock, or a production lot's labels feed its receiving item and production record, in the
// same transaction that marks the labels printed; only labels that printed are marked. A reprint
// changes nothing. Nothing here shows a message: the answer carries it.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_LOTE;
    QList<int> PITEM;           // the items (one for unit labels)
    QString PCOD_ETIQUETA;      // the label (individual), or the storage unit ("0" none)
    QString PTIPO = QStringLiteral("UF");
    QString PREIMPRESSAO = QStringLiteral("N");
    QString PINDIVIDUAL = QStringLiteral("S");
};
// One row per label in the custom label's fields (CamposEtiquetaPersonalizavel): 'S' individual,
// the company's label of that code; else the lot's items' labels of the kind not cancelled,
// printed ('S' reprint) or not, under the storage unit when one is given.
db::RowSet PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL(db::Database &db,
                                                   const PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL_Args &args);

struct PRC_ERP_ETIQUETA_GS1_128_CODEBAR_Args {
    int PCOD_EMP = 0;
    int PCOD_PROD = 0;
    QString PCOD_ETIQUETA;
    int PSEQ_PROC = 0;
    QString PSSCC;
};
// The GS1-128 logistic label row of a warehouse label (CamposEtiquetaGs1CodeBar): the element
// strings of its SSCC, GTIN, weights, count, dates, processor and lot; none when the label or
// its product is missing, the label is cancelled or the product has no GS1 prefix.
db::RowSet PRC_ERP_ETIQUETA_GS1_128_CODEBAR(db::Database &db,
                                            const PRC_ERP_ETIQUETA_GS1_128_CODEBAR_Args &args);

// Where each label goes: one document per label, with the printer named (empty: the default
// printer). Throws on a failure.
using SaidaEtiquetaCodeBar =
    std::function<void(const report::Document &etiqueta, const QString &impressora)>;

struct ImpressaoEtiquetasCodeBar {
    int empresa = 0;
    int filial = 0;
    QString lote;
    QList<int> itens;                  // the item; for storage-unit labels, the items
    QString modelo;                    // MODELO_ETIQUETA of the branch: "01" to "05"
    QString etiqueta;                  // the current label
    QString unidadeArmazenamento = QStringLiteral("0"); // the storage unit, "0" none
    QString tipo = QStringLiteral("UF");
    bool individual = false;           // only the current label
    bool reimpressao = false;
    bool somenteRegistro = false;      // the caller prints the layouts: record, move, mark
    QString apelido;                   // the user's nickname, for the stock history
};

struct ResultadoImpressaoCodeBar {
    QStringList impressas; // the labels printed (or recorded), in order
    QStringList marcadas;  // those the first print marked
    QString mensagem;      // what the clerk is told; empty when all went well
    QString tipoMensagem = QStringLiteral("E");
};

// Prints the labels of the lot's item (or items) that the call names: not yet printed ones on a
// first print, printed ones on a reprint; only the current label when individual. An unknown
// model, a missing layout or a failed print marks nothing past what printed.
ResultadoImpressaoCodeBar ImprimeEtiquetas(db::Database &db, const ImpressaoEtiquetasCodeBar &args,
                                           const SaidaEtiquetaCodeBar &saida);

} // namespace tarvo::barcode
