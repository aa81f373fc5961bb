#pragma once

// The label reports of the layout register (VD_LAYOUT_ETIQUETAS): the five label types, the
// report each prints with, the data source a design of that type reads (by name, with its
// fields) and each report's built-in design. Stored designs are report template texts that
// name their data source and read only its fields: no SQL travels in a design.

#include "framework/report/report_template.h"

#include <QString>
#include <QStringList>

namespace tarvo::logistics {

enum class TipoEtiqueta {
    PesoItem = 0,            // weight label of an order item (automated picking)
    ApontamentoProducao = 1, // production-record label
    Personalizada = 2,       // custom product label (stock label window)
    Gondola = 3,             // shelf label with price and quantity promotion
    VolumesPedido = 4,       // order volume labels
};

enum class RelatorioEtiqueta { Etiqueta, ImpEtiqueta, PCPProd, Prod, EtiqGondola, VolumesPD };

// "pprptEtiqueta", "pprptImpEtiqueta", "pprptPCPProd", "pprptProd", "pprptEtiqGondola",
// "pprptVolumesPD".
QString NomeRelatorioEtiqueta(RelatorioEtiqueta relatorio);
// The report a type is designed and shown with (the weight label's screen report).
RelatorioEtiqueta RelatorioDoTipoEtiqueta(int tipo);
// "DBPipeline1", "DBPCPProd", "DBProd", "dbEtiqGondola", "dbVolumesPD"; throws Error for a
// type outside 0..4.
QString FonteDadosEtiqueta(int tipo);
// The fields the type's data source gives a design.
QStringList CamposFonteEtiqueta(int tipo);

// The report's own design, used while no stored design has been loaded.
report::ReportTemplate DesignPadraoEtiqueta(RelatorioEtiqueta relatorio);

// A stored design of the type read from its text. Throws Error with the reason when the text is
// not a template, names another data source, or reads a field its source does not have.
report::ReportTemplate LeDesignEtiqueta(const QString &texto, int tipo);
// The text stored for a design of the type (it names the type's data source).
QString TextoDesignEtiqueta(report::ReportTemplate design, int tipo);

// The shelf label's promotion line: "Na compra de 12,00 unidades, pague R$9,90 cada!" when the
// minimum quantity is above 0, else empty. Fed to the designs as LINHA_PROMOCAO.
QString LinhaPromocaoGondola(const QVariant &qtdMinima, const QVariant &valorPromocao);

// The custom labels' sheet (the labels' own page): each laid-out label (one page each) placed
// in the next of the sheet's four columns (25.999 mm apart), four labels a sheet.
report::Document FolhaQuatroColunas(const report::Document &etiquetas);

} // namespace tarvo::logistics
