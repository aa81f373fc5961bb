#pragma once

// Manufacturers' own box labels (CE_FABRICANTE_ETIQ_PERSONALIZADA): where each piece sits in
// the scanned code. Only a manufacturer of the company that prints its own labels
// (TIPO_ETIQUETA_CODEBAR above 1) may have one; the save checks the right again.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The columns a definition's window edits: all but the id, the company and the manufacturer.
const QStringList &ColunasEtiquetaCustomFabricante();
// What a new definition starts with: active, both weight formats "0,0", no position.
QVariantMap PadroesEtiquetaCustomFabricante();
// The date formats offered (an empty one: no date).
const QStringList &FormatosDataEtiquetaCustom();

// The company's manufacturers that print their own labels, by description: code and name.
QList<QPair<int, QString>> FabricantesEtiquetaCustom(db::Database &db, int empresa);

struct GravacaoEtiquetaCustomFabricante {
    int empresa = 0;
    std::optional<int> idPerson; // nothing: a new definition
    int codFabric = 0;           // kept as it was when altering
    QVariantMap valores;         // column → value, of ColunasEtiquetaCustomFabricante
    int usuario = 0;             // checked for the right to include or alter
};

struct ResultadoEtiquetaCustomFabricante {
    QString mensagem; // empty: saved
    int idPerson = 0;
};

// Refuses a missing manufacturer ("Informe o fabricante!") or one that does not print its own
// labels ("Fabricante não utiliza etiqueta personalizada!"); throws tarvo::Error without the
// right (menu 1, item 6 of "ZodeZev"), for a weight format with other than digits and commas,
// a negative position or an unknown column, naming it.
ResultadoEtiquetaCustomFabricante
GravaEtiquetaCustomFabricante(db::Database &db, const GravacaoEtiquetaCustomFabricante &gravacao);

// Deletes the definition, after checking the right to delete.
void ExcluiEtiquetaCustomFabricante(db::Database &db, int empresa, int idPerson, int usuario);

} // namespace tarvo::barcode
