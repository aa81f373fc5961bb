#pragma once

// The demo company's receiving side: the entry CFOPs of a purchase for resale and of bonus
// goods, the first supplier's product relations (its codes for three of the demo products), and
// a signed NF-e of that supplier in the demo's NFe/Entrada/ folder for the incoming NF-e window
// to receive.
// The document is signed with the demo certificate, which the demo gets with its stand-in tax
// authority; so it is written when that certificate is installed, not at the first start.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The supplier whose document the demo receives (TFORNECEDOR.COD_FORN of the first supplier).
inline constexpr int DemoReceiptSupplier = 1;
inline constexpr auto DemoReceiptSupplierCnpj = u"55666777000181";
inline constexpr auto DemoReceiptCfop = u"1102";
// What a purchase for resale goes back to the supplier as.
inline constexpr auto DemoPurchaseReturnCfop = u"5202";
// An entry CFOP that moves stock and generates no accounts (a supplier's bonus goods).
inline constexpr auto DemoBonusCfop = u"1910";

// The CFOP and the relations, at the first start, through the relation register's save.
void PreencheRecebimentoDemonstracao(db::Database &db, const UsuarioDemo &who);

// The supplier's document in the receiving folder, signed with the PKCS#12 file; the file's
// path. An existing document (received or not) is left alone. Throws Error when it cannot be
// signed or written.
QString GravaNotaFornecedorDemonstracao(const QString &certificadoPfx, const QString &senha);

// Where GravaNotaFornecedorDemonstracao writes the document.
QString demoSupplierDocumentFile();

} // namespace tarvo::shell
