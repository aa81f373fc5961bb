#pragma once

// The documents of a load under composition (LG_ROMANEIO_ITENS): the list in delivery order,
// removal with renumbering, moving up and down, and the items dialog's lookup, addition and
// alteration. A document is named in its load by company, branch, number, type and series.

#include "logistics/inclusao_item_romaneio.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One row of the composition's document list.
struct DocumentoComposicao {
    int romId = 0;
    int codFil = 0;
    int codPed = 0;
    QString tipo;       // the kind as text: "Entregar" … "Simples Remessa"
    QString tipoCodigo; // "0" … "3"
    int seq = 0;
    QString obs;
    QString nomeFantasia;
    QString razaoSocial;
    QString tipoDocto;
    QString serie;
    QString tipoVda;
    QString uf;
};

// "Entregar", "Receber", "Entregar/Receber", "Simples Remessa" for "0" to "3"; empty otherwise.
QString TextoTipoItem(const QString &tipo);

// The company's documents of the load, by sequence: orders (with their customer and, when they
// have one, their sale type), invoices (once per linked order's sale type) and titles.
QList<DocumentoComposicao> ConsultaItensComposicao(db::Database &db, int company, int romId);

// The distinct customers of the load's orders, invoices and titles (QtdEntrega's count).
int ClientesDaComposicao(db::Database &db, int company, int romId);

// Removes the document and renumbers the rest 1, 2, 3 … in their order, in one transaction.
// A load in progress or checked ("1", "2") keeps its documents: the message is returned.
QString ExcluiItemComposicao(db::Database &db, int company, int romId,
                             const DocumentoComposicao &doc);

// Renumbers the load's documents 1, 2, 3 … in their sequence order.
void ReordenaSeq(db::Database &db, int company, int romId);

// Swaps the document's sequence with the one before ('C') or after ('B'); nothing at the ends.
void AjustaSeq(db::Database &db, int company, int romId, const DocumentoComposicao &doc,
               QChar direcao);

// What the items dialog shows of a typed document.
struct ConsultaItemComposicao {
    bool encontrado = false;
    QString mensagem;  // the refusal; the dialog clears its fields
    QString aviso;     // "Pedido vinculado à Nf: …": the order became its invoice
    QString tipoDocto; // after the switch
    int numero = 0;
    int filial = 0;
    QString serie;
    QString nomeFantasia;
    QString razaoSocial;
    QString bairro;
    QString cidade;
    QString itinerario;
    QString tipoVda;
    QString obs; // the note stored on the load for this number and series
};

// The dialog's lookup: a title whose load-receipt instalment was paid is refused ("Titulo já
// baixado no contas a receber"); an invoiced order becomes its invoice; "PD", "CH" and "NF"
// are looked up; other types are not ("BO" not at all).
ConsultaItemComposicao ConsultaDocumentoComposicao(db::Database &db, int company, int romId,
                                                   const QString &tipoDocto, int numero, int filial,
                                                   const QString &serie);

// Adds the document with the load's next sequence. The refusal of the typed fields, of a
// document the load already holds ("Não é permitido duplicar o pedido"), or of an invoice or
// order another open load holds (naming that load), is returned.
QString IncluiDocumentoComposicao(db::Database &db, const ItemRecRomaneio &item,
                                  const QString &numeroDigitado);

// Alters kind, note, type and series of a document already on the load.
void AlteraDocumentoComposicao(db::Database &db, int company, int romId,
                               const DocumentoComposicao &doc, const QString &tipo,
                               const QString &obs, const QString &tipoDocto, const QString &serie);

} // namespace tarvo::logistics
