#pragma once

// ":: Romaneio de Cobrança ::", the sheet the collector signs when he leaves with a collection
// route: the route's titles with an empty "OK" box for each visit, their total, the company's
// city with the date written out, and the signature line.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::collection {

struct RotulosRomaCobRel {
    int romId = 0;
    QString observacao; // the departure note
    QString vendedor;   // the seller's name
    QString cidade;     // the company's city
};

// `linhas`: DadosImpressaoRomaneio's rows.
report::Document TqrpRomaCobRel(const db::RowSet &linhas, const RotulosRomaCobRel &rotulos);
// City + ", " + "05 de março de 2024".
QString CidadeDataExtenso(const QString &cidade, const QDate &data);

} // namespace tarvo::collection
