#pragma once

// Goods for loading, the band layouts previewed on screen: "Analítico II (Por Pedido)",
// "Analítico III (Por cliente)", "Avulsos (PE)", "Composição de Kits", "Sintético III" with loose
// items or complete conversion, and the screen forms of "Sintético" (IMP_NOVO_REPORT "S") and
// "Sintético II". Each fills the pages from its routine's rows (mercadorias_carregamento_rotinas.h
// and SP_ERP_CONSPRODROMCARREGAMENTO).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct DadosFaixasMercCarreg {
    int lote = 0;
    QString loteTexto;   // the batch field's text, as "Composição de Kits" prints it
    QString itinerario;  // the window's itinerary text
    QString usuario;     // the user's name
    QString situacao;    // the situation entry in capitals ("5-ITENS AVULSOS")
    bool ordemSetor = false;
    QDateTime emissao;
};

report::Document RelatorioAnaliticoII(const db::RowSet &linhas, const DadosFaixasMercCarreg &d);
report::Document RelatorioAnaliticoIII(const db::RowSet &linhas, const DadosFaixasMercCarreg &d);
report::Document RelatorioAvulsos(const db::RowSet &linhas, const DadosFaixasMercCarreg &d);
report::Document RelatorioMontagemKits(const db::RowSet &linhas, const DadosFaixasMercCarreg &d);

// The conversion rows a situation keeps: "I" those with loose units left (RESTO_QTD above 0),
// "C" those with a complete conversion (QTD_CC above 0). The rows read are not changed.
db::RowSet FiltraConversao(const db::RowSet &linhas, const QString &letra);
report::Document RelatorioSinteticoIIIConversao(const db::RowSet &linhas, const QString &letra,
                                                const DadosFaixasMercCarreg &d);

report::Document RelatorioSinteticoTela(const db::RowSet &linhas, const DadosFaixasMercCarreg &d);
// With the batch's finalised orders and their customers under the products; with the company's
// SOMENTE_NF_SINTII, only the orders with an invoice, by invoice number.
report::Document RelatorioSinteticoIITela(db::Database &db, int company, const db::RowSet &linhas,
                                          const DadosFaixasMercCarreg &d);

} // namespace tarvo::logistics
