#pragma once

// Warehouse labels of a classification control in Block K mode, when the control's branch works
// with labels: reading the labels of the goods taken out, exchanging them at processing for new
// labels of the product put in (with their companions, the receipt item and the grouping
// relation), and how the new labels print (the warehouse label print draws them).
//
// Everything works on ControleClassificacao (stock/classification_types.h). Nothing here shows a
// message: refusals and failures are thrown with the user's text.

#include "framework/core/errors.h"
#include "stock/classification.h"
#include "stock/classification_types.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::stock {

// --- Settings of the branch.

// MANIPULACAO_PROD_ETIQUETA of LG_CODEBAR_PARAM for the company and branch is 1 (no row: false).
bool ClassificacaoComEtiqueta(db::Database &db, int company, int branch);

// MODELO_ETIQUETA of LG_CODEBAR_PARAM for the company and branch, trimmed ("01", "02", "03",
// "04"; empty without a row). A failure is thrown as "Erro ao imprimir Etiqueta(s)!
// Msg.Original: " + the text.
QString ModeloEtiquetaFilial(db::Database &db, int company, int branch);

// --- Reading a label.

// Where the window puts the focus after a refused read. CaixaEtiqueta: the label code box is
// cleared and focused.
enum class FocoLeituraEtiqueta { CaixaEtiqueta, Filial, GradeNegativa };

// A refused or failed read: the message, its kind ("I" information, "E" error) and the focus.
class LeituraEtiquetaRecusada : public Error {
public:
    LeituraEtiquetaRecusada(QString message, FocoLeituraEtiqueta foco,
                            QString tipo = QStringLiteral("I"))
        : Error(std::move(message)), foco_(foco), tipo_(std::move(tipo))
    {
    }
    FocoLeituraEtiqueta foco() const { return foco_; }
    const QString &tipo() const { return tipo_; }

private:
    FocoLeituraEtiqueta foco_;
    QString tipo_;
};

// A label of the control has the trimmed code as its code read.
bool EtiquetaJaLida(const ControleClassificacao &controle, const QString &codigo);

// Reads a typed or scanned label code into the control (the window calls it on Enter with a
// non-empty code while creating or altering, then clears and focuses the box). The checks, in
// order: 38 characters; the control's branch set; not read before; in Block K mode one product
// only; the label exists, is active and is of the control's branch; the product is not linked
// to a master product. Then the label's quantity is added to the negative item of its product
// (a new item with the label's branch, product, quantity, unit, receipt item and the product's
// purchase value when there is none) and the label is appended to the negative labels; both
// are returned through the control. Throws LeituraEtiquetaRecusada; on a refusal the control is
// unchanged.
void LeEtiquetaClassificacao(db::Database &db, int company, ControleClassificacao &controle,
                             const QString &codigo);

// --- Label codes and receipt items.

// The code of a unit label: company, branch and batch as they are, item (3), sequence (4),
// product (7), quantity with 3 decimals and no separators (7), validity date as yyMMdd. A field
// that does not fit is refused (tarvo::Error), never cut.
QString MontaCodigoEtiquetaUF(int company, int branch, const QString &batch, const QDate &date,
                              double quantity, int product, int sequence, int item);

// LG_CODEBAR_RECEB_ITEM has a row of the product in the company's branch and batch.
bool ProdutoNoLoteRecebimento(db::Database &db, int company, int branch, const QString &batch,
                              int product);

// --- The exchange at processing.

// Exchanges every negative label (in batch order) for a new label of the first positive
// item's product: cancels the label read with its companions, numbers and stores the new label
// and new companions, relates unit labels to their grouping label (PRC_ERP_CB_RELACAO_UA_UF),
// adds the positive product's receipt item to the batch when it has none, and appends the new
// labels to the control's positive labels (code, receipt item, grouping label). Returns at
// once when the control is not in Block K mode, has no negative labels or its branch does not
// work with labels. Runs in the caller's transaction (one of its own when none is open); every
// value is bound. A failure is thrown as tarvo::Error with its step's message; the control's
// positive labels are then left as they were.
void TrocaEtiquetas(db::Database &db, ControleClassificacao &controle, const QString &nickname);

// The exchange as ProcessaControle takes it.
TrocaEtiquetasClassificacao CriaTrocaEtiquetas(const QString &nickname);

// --- Printing.

// The messages the window shows itself around printing.
namespace msg_etiquetas {
inline QString semEtiquetas()
{
    return QStringLiteral("Não existe Etiqueta(s) para impressão!");
}
// Any other failure of the printing.
inline QString erroImpressao(const QString &original)
{
    return QStringLiteral("Erro ao imrpimir as Etiqueta(s)! Msg Org: ") + original;
}
} // namespace msg_etiquetas

// The question asked before printing (Yes the default).
QString PerguntaImprimirEtiquetas(const QString &nickname);

// The kind printed: the positive label's kind, "UF" when empty.
QString TipoImpressaoEtiqueta(const EtiquetaClassificacao &etiqueta);

// How the labels print: a fixed label of model 01, 02 or 03 (kind "UF"), or the product's
// custom layout (model 04, or kind "UA").
enum class FormaImpressaoEtiqueta { Modelo01, Modelo02, Modelo03, Personalizada };
FormaImpressaoEtiqueta FormaImpressao(const QString &modelo, const QString &tipo);

// The description of a product of the company (empty when there is none).
QString DescricaoProdutoEtiqueta(db::Database &db, int company, int product);

} // namespace tarvo::stock
