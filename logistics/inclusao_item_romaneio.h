#pragma once

// Adding a document to a delivery load (LG_ROMANEIO_ITENS), as the receipt's item dialog does.
// A document is one per load by number, type and series (the table's key); its SEQ is taken
// in the insert itself, under a lock of the load, so two workstations adding to the same load
// never share a sequence number.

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

// Writes the item in its own transaction (or the caller's) and gives the SEQ it took (the
// load's highest plus one, 1 for the first). Nothing when the load already holds the same
// number, type and series ("Não é permitido duplicar o documento" is the caller's message).
std::optional<int> IncluiItemRomaneio(db::Database &db, const ItemRecRomaneio &item);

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
