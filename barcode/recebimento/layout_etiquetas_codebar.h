#pragma once

// The users' label layouts of the warehouse (LG_CODEBAR_LAYOUT_ETIQUETAS): per company and kind
// (0 unit labels "UF", 1 storage-unit labels "UA") named layouts, exactly one the default. A
// layout's design is a stored report template (ARQUIVO_PERSONALIZADO) over one of two fixed data
// sets: the custom label row (standard layouts), or that row joined with the GS1-128 row
// ("GS1-128 e Código QR Code" layouts). A design carries no SQL and reads only those fields.

#include "framework/db/row_set.h"
#include "framework/report/report_template.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// MODELO_PERSONALIZADO: 0 a standard layout, 1 a GS1-128 and QR Code layout.
enum class ModeloLayoutCodeBar { Padrao = 0, Gs1QrCode = 1 };

// The fields of the custom label row (PRC_ERP_CODEBAR_ETIQUETA_PERSONALIZAVEL).
const QStringList &CamposEtiquetaPersonalizavel();
// The fields of the GS1-128 row of a warehouse label (PRC_ERP_ETIQUETA_GS1_128_CODEBAR).
const QStringList &CamposEtiquetaGs1CodeBar();
// The data set a design of the kind reads: "dbEtiquetaPersonalizada" or "cdsEtiqueta_Personalizada"
// (the union of both rows).
QString FonteDadosLayoutCodeBar(ModeloLayoutCodeBar modelo);
QStringList CamposLayoutCodeBar(ModeloLayoutCodeBar modelo);

// The starting design of a new layout: a UF label of 85 × 45 mm, a UA page of A4 landscape, or
// the GS1-128 and QR Code label.
report::ReportTemplate DesignInicialLayoutCodeBar(int modeloEtiqueta, ModeloLayoutCodeBar modelo);

// A stored design read for its kind. Throws tarvo::Error naming a field its data set lacks, or
// why the text is no design.
report::ReportTemplate LeDesignLayoutCodeBar(const QString &texto, ModeloLayoutCodeBar modelo);
QString TextoDesignLayoutCodeBar(report::ReportTemplate design, ModeloLayoutCodeBar modelo);

struct LayoutEtiquetaCodeBar {
    int empresa = 0;
    std::optional<int> codLayout; // none: a new layout
    QString nome;
    int modeloEtiqueta = 0; // 0 UF, 1 UA
    bool padrao = false;
    ModeloLayoutCodeBar modelo = ModeloLayoutCodeBar::Padrao;
    QString design; // the stored design's text; empty until designed
    int usuario = 0; // who saves: needs the layouts' right (ZodeZev 1/3)
    QString usuarioNome;
};

struct ResultadoLayoutCodeBar {
    int codLayout = 0;
    QString recusa; // kind "I"
};

// Saves the layout: a name (kept in capitals, 40 characters at most) and a design; one default
// per company and kind (the first must be it, a second is refused naming the first, the only one
// cannot stop being it). A new layout's code comes from a counter. The default check and the
// write run in one transaction that locks the company's kind.
ResultadoLayoutCodeBar GravaLayoutEtiquetaCodeBar(db::Database &db, const LayoutEtiquetaCodeBar &l);

// Deletes the company's layout (the user needs the layouts' right to delete).
void ExcluiLayoutEtiquetaCodeBar(db::Database &db, int empresa, int usuario, int codLayout);

// Sample data for a layout's preview: the company's most recent label of the kind in the
// layout's data set (the GS1 row joined when the label has its SSCC); empty when the company has
// no label yet.
db::RowSet AmostraLayoutCodeBar(db::Database &db, int empresa, int modeloEtiqueta,
                                ModeloLayoutCodeBar modelo);

} // namespace tarvo::barcode
