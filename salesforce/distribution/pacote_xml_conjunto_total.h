#pragma once

// The total set of a Windows handheld's XML pack, every section in the pack's order, each
// written only when complete and a failure named in the pack's log, the others still written:
// classes, cities, payment conditions, products, customers, the order history, the visit
// route, then the sections only Windows handhelds receive.

#include "salesforce/distribution/pacote_xml_secoes.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// What the sections read of the handheld, its company's handheld configuration and the stock
// parameters. Throws Error "PDA <id> não cadastrado." for a handheld the company lacks.
PdaPacoteXml LePdaPacoteXml(db::Database &db, int empresa, const QString &idPda,
                            const QDate &hoje);

struct ResultadoConjuntoTotalXml {
    // The run's section log, in the pack's order.
    QList<LinhaLogSecao> log;
    int produtos = 0; // rows of the products' section written
    int clientes = 0; // rows of the customers' section written
    ResultadoHistoricoXml historico;
    ResultadoSecoesWindowsXml windows;
    int secoesComErro = 0;
};

ResultadoConjuntoTotalXml EscreveConjuntoTotalXml(db::Database &db, PacoteXml &pacote,
                                                  const PdaPacoteXml &pda);

} // namespace tarvo::salesforce
