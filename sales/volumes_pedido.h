#pragma once

// An order's volumes (the boxes of PV_PED_ITEM_VOLUMES): their count in the header's VOLUME,
// the settlement of the bar-code label balance when the order is invoiced, and the volume
// labels, on the company's custom layout (VD_LAYOUT_ETIQUETAS kind 4) or the standard one.
//
// PRC_ERP_CONS_ETQVOLUMES_SEPAUT, which feeds the custom layout, is the automated picking's
// (logistics/etiquetas_volumes_sepaut.h).

#include "framework/report/band_report.h"
#include "framework/report/page_model.h"
#include "logistics/etiquetas_volumes_sepaut.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// PRC_ERP_PROC_BAIXASLD_ETIQCODEBAR_FATPED: settles the bar-code label balance of the order
// PCOD_PED of company PCOD_EMP. Kept here until the bar-code label area exists: it refuses with
// "… ainda não disponível.".
void PRC_ERP_PROC_BAIXASLD_ETIQCODEBAR_FATPED(db::Database &db, int PCOD_EMP, int PCOD_PED);

// PRC_ERP_CB_FINALIZA_ETIQUETA_UA: closes the unit-load labels of product PCOD_PROD of order
// PCOD_PED. The same: it refuses with "… ainda não disponível." until that area exists.
void PRC_ERP_CB_FINALIZA_ETIQUETA_UA(db::Database &db, int PCOD_EMP, int PCOD_PED, int PCOD_PROD);

// Sets VOLUME of the order (current company) to its count of volume rows as text, null when it
// has none. Errors reach the caller.
void AtualizaVolumePedido(db::Database &db, int order);

// With HAB_BAIXASLD_ETIQCODEBAR_VIAFAT other than "S": true and an empty text. Otherwise runs
// the settlement: true and "OK", or false and the database's error text.
bool BaixaSaldoEtiquetaCodebarPedido(db::Database &db, int company, int order, QString &texto);

// The current user's label settings (TUSUARIOS).
struct UsuarioEtiquetaVolume {
    QString nome;         // NOME
    int tipoExibicao = 0; // 0: customers by trade name, else by legal name
    QString impressora;   // CFG_PATHPRINTER_ETIQUETA, trimmed; empty when none is set

    static UsuarioEtiquetaVolume atual(db::Database &db);
};

// What the standard label shows of an order.
struct DadosEtiquetaVolume {
    int COD_PED = 0;
    int COD_CLI = 0;
    QString VOLUME;   // trimmed
    QString DESC_CID; // city " - " state of the delivery address
    QString NOME_FANTASIA;
    QString RAZAO_SOCIAL;
};

// Reads the order (current company) with its customer and delivery city. False with the
// message in `texto` on an error, when the order is missing or when it has no volumes.
bool ConsultaDadosEtiquetaVolume(db::Database &db, DadosEtiquetaVolume &dados, QString &texto,
                                 int order);

// The number of labels of a VOLUME text (logistics/etiquetas_volumes_sepaut.h).
using logistics::NumeroVolumesEtiqueta;

// The standard label: one page per row of CLIENTE, COD_PED, DESC_CID, NUM_VOLUME ("n / N"),
// USUARIO and CODIGO_BARRAS (Code 128).
report::BandReport EtiquetaVolumePadrao();
// The order's labels, 1 / N to N / N. Throws like NumeroVolumesEtiqueta.
report::Document MontaEtiquetasVolumePadrao(const DadosEtiquetaVolume &dados,
                                            const UsuarioEtiquetaVolume &usuario);

// Where a laid-out label set goes (the printer, a PDF file); throws Error on a failure.
using SaidaEtiquetasVolume = std::function<void(const report::Document &labels, int order)>;

// True when the current company has a volume label layout; its NOME_LAYOUT (of the first row)
// in `nomeLayout`. On an error shows it and answers false, so the standard layout is used.
bool ExisteLayoutEtiquetaVolume(db::Database &db, QString &nomeLayout);

// One order's labels on the custom layout named `nomeLayout`, fed by the volume-label routine.
// Shows what goes wrong and returns: the batch goes on.
void ImprimeEtiquetaVolumePersonalizada(db::Database &db, const QString &nomeLayout, int order,
                                        const SaidaEtiquetasVolume &saida);
// One order's labels on the standard layout. Shows what goes wrong and returns, except a
// VOLUME that is not a whole number, which throws.
void ImprimeEtiquetaVolumePadrao(db::Database &db, const UsuarioEtiquetaVolume &usuario, int order,
                                 const SaidaEtiquetasVolume &saida);

// The labels of every order of `pedidos` (COD_PED), from its first row, then always the
// closing message "Processo de impressão de Etiquetas de Volume finalizado !".
void ImprimeEtiquetasVolumePedido(db::Database &db, db::Dataset &pedidos,
                                  const SaidaEtiquetasVolume &saida);

} // namespace tarvo::sales
