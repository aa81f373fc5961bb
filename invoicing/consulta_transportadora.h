#pragma once

// The carrier search of the invoice windows: the company's carriers whose name, city or plate
// begins with the typed text, or holds it anywhere ("Por Semelhança"), in that column's order.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

enum class ColunaConsultaTransp { RazaoSocial, Cidade, Placa };

struct LinhaConsultaTransp {
    int codigo = 0;
    QString razaoSocial, cnpj, placa, cidade, uf, endereco, telefone;
};

// An empty text reads nothing (the window keeps what it shows).
QList<LinhaConsultaTransp> ConsultaTransportadoras(db::Database &db, int empresa,
                                                   ColunaConsultaTransp coluna,
                                                   const QString &texto, bool semelhanca);

} // namespace tarvo::invoicing
