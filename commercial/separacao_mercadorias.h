#pragma once

// Goods separation print: the items one stock sector must pick for the orders and invoices to
// be delivered in a period, order by order, on the user's text printer; the printed order
// items are then marked as separated (PV_PED_ITEM.COD_SET_SEP = '1') so the next print leaves
// them out, while a reprint lists the marked ones again.
//
// What vw_ERP_SEPARA_MECADORIA_ANALITICO gathers (our own query, one row per document item,
// the product's sector from CE_PRODUTOS.COD_SET; only items whose product exists):
// - "PD": items of orders not yet invoiced (PV_PEDIDO.NF empty or 0), neither the order
//   (SITUACAO 'C') nor the item (CANCELADO 'S') cancelled; DT_ENTREGA is the order's delivery
//   date, COD_SET_SEP the item's own mark.
// - "NF": items of numbered invoices (NF_LANC.NF above 0) not set aside (FLAG 'C'); DT_ENTREGA
//   is the exit date (the emission date when empty), COD_SET_SEP the mark of the same product in
//   the company's order whose NF is that number (empty when no order carries it).
//
// The print is written whole and delivered first; only then are its items marked, in one
// transaction, so a printer failure leaves nothing marked.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::report {
struct RawDestination;
}

namespace tarvo::commercial {

struct ItemSeparacao {
    QString tipo;   // "PD" order, "NF" invoice
    QString codPed; // order code, or invoice number for "NF"
    QString nomeFantasia;
    QString codProd;
    QString descricao;
    QString unid;
    double qtd = 0;
};

enum class ModoSeparacao { Impressao, Reimpressao };

// The company's rows of the sector delivered from `inicio` to `fim` (whole days), not yet
// printed or (reprint) already printed, by delivery date and document.
QList<ItemSeparacao> SelecionaSeparacao(db::Database &db, int empresa, int setor,
                                        const QDate &inicio, const QDate &fim, ModoSeparacao modo);

// The bytes of the analytic print (Rel_Analitico): pages of 58 lines headed by CabecSepRoma,
// Windows-1252 lines ending in CR LF, a form feed before every page after the first and one at
// the end. `progresso` hears the document of each row as it is laid out.
QByteArray Rel_Analitico(const QList<ItemSeparacao> &itens,
                         const std::function<void(const QString &)> &progresso = {});

// Marks the printed items as separated in one transaction: "PD" rows on their order, "NF"
// rows on the company's order whose NF is the invoice number (nothing when there is none).
void MarcaItensSeparados(db::Database &db, int empresa, const QList<ItemSeparacao> &itens);

// The whole run: select, lay out, send, mark. Returns the number of printed rows (0: nothing
// was selected and nothing was sent). Throws on a printer or database failure.
qsizetype ImprimeSeparacao(db::Database &db, int empresa, int setor, const QDate &inicio,
                           const QDate &fim, ModoSeparacao modo,
                           const report::RawDestination &destino,
                           const std::function<void(const QString &)> &progresso = {});

} // namespace tarvo::commercial
