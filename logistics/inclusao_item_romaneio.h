#pragma once

// Adding a document to a delivery load (LG_ROMANEIO_ITENS), as the receipt's item dialog does.
// A document is one per load by number, type and series (the table's key); its SEQ is taken
// in the insert itself, under a lock of the load, so two workstations adding to the same load
// never share a sequence number; an invoice or order is on one open load at a time.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct ItemRecRomaneio {
    int romId = 0;
    int codEmp = 0;
    int codFil = 0;
    int codPed = 0;
    QString tipo;      // "0" Entregar, "1" Receber, "2" Entregar/Receber, "3" Simples Remessa
    QString tipoDocto; // "PD", "NF", "CH", "BO", ...
    QString serie;
    QString obs; // written only when not blank
};

// The refusal of the item's typed fields before anything is looked up, or an empty text:
// "Informe o Tipo do Documento", a blank number ("Informe o número do Pedido" for "PD",
// "Informe o número da Nota Fiscal" for "NF", "Informe o número do Documento" for any other
// type: the number column holds an integer), "Informe a Série".
QString ConfereItemRomaneio(const QString &tipoDocto, const QString &numero, const QString &serie);

// What adding a document gave: the SEQ it took, or why it was not added.
struct InclusaoItemRomaneio {
    std::optional<int> seq; // the load's highest plus one, 1 for the first
    int outroRomaneio = 0;  // the other open load that holds the invoice or order
    QString recusa;         // its refusal; empty when added or already on this load
};

// Writes the item in its own transaction (or the caller's) and gives the SEQ it took. Nothing
// when the load already holds the same number, type and series ("Não é permitido duplicar o
// documento" is the caller's message). An invoice ("NF") or an order ("PD") is on one open load
// at a time: while another load not yet received nor settled (situation other than "2" and "3")
// holds it (by company, branch, number and series), nothing is written and the refusal names that
// load. Two workstations adding the same document take its lock in turn. A load already
// settled (situation "3") takes nothing: "Romaneio baixado pelo processo automático".
InclusaoItemRomaneio IncluiItemRomaneio(db::Database &db, const ItemRecRomaneio &item);

// Whose a typed document is, for the dialog's display: "PD" in PV_PEDIDO, "CH" in CR_TITULO,
// "NF" in NF_LANC, each by
// number, company, branch and series, with the customer's city and itinerary. `mensagem` is
// "Número do pedido não cadastrado" ("PD", "CH") or "Nota Fiscal não cadastrada" when nothing is
// found; other types are not looked up (`encontrado` false, no message).
struct DocumentoRecRomaneio {
    bool encontrado = false;
    QString mensagem;
    QString nomeFantasia;
    QString razaoSocial;
    QString bairro;
    QString cidade;
    QString itinerario;
};
DocumentoRecRomaneio ConsultaDocumentoRecRomaneio(db::Database &db, int company,
                                                  const QString &tipoDocto, int numero, int branch,
                                                  const QString &serie);

} // namespace tarvo::logistics
