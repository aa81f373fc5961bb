#pragma once

// The text-file data module: two work queries whose text their users set, and the company's
// active price lists (adodtsLstPreco, :PCOD_EMP), on the program's one connection. The program
// makes it once at start with the other shared data modules; the retail text-file generator
// uses it.

#include "framework/db/dataset.h"

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TdtmGerArqTexto {
public:
    explicit TdtmGerArqTexto(db::Database &connection);

    db::Dataset qryAux;
    db::Dataset qryAuxCodBar;
    db::Dataset adodtsLstPreco; // VD_LISTAPRECO of :PCOD_EMP with ATIVO 'S'
};

// Makes the program's module, owned by `owner`; dtmGerArqTexto finds it there (nullptr: none).
TdtmGerArqTexto &CriaDtmGerArqTexto(db::Database &connection, QObject &owner);
TdtmGerArqTexto *dtmGerArqTexto(const QObject &owner);

} // namespace tarvo::sales
