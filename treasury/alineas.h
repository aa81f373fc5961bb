#pragma once

// The cheque return reasons (TS_ALINEAS): the codes and texts a bank gives when it returns a
// cheque, one table for every company. Refusals are thrown as tarvo::Error with the clerk's
// message.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct Alinea {
    int codAlinea = 0;
    QString descricao;
    QString texto() const; // code | description, as the movement's reason list shows it
};

// A new reason with the code of an existing one: "Há um registro com este mesmo código, por
// favor, insira um novo código para este registro."; a change keeps its code. A description
// longer than its column is refused naming it.
void GravaAlinea(db::Database &db, const Alinea &alinea, bool nova);
void ExcluiAlinea(db::Database &db, int codAlinea);

// Every reason by code.
QList<Alinea> Alineas(db::Database &db);

} // namespace tarvo::treasury
