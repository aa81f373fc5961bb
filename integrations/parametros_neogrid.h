#pragma once

// The company's NeoGrid settings (TCONFIG_NEOGRID, one row per company): the order-file
// reading settings and what the NeoGrid exports select. The row is created empty the first
// time the company asks for it; the parameters window only alters it.

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// NeoGrid unit codes in the order of the window and its checks.
inline constexpr std::array<const char *, 11> kUnidadesNeoGrid = {
    "EA", "GRM", "KGM", "LTR", "MTR", "MTK", "MTQ", "MGM", "MLT", "TNE", "PCE"};

struct ParametrosNeoGrid {
    QString PATH_LEITURA_ARQ;
    QString PDR_BUSCA_ARQ;
    QString PDR_BUSCA_ARQ_EXTENSAO;
    QString PARAM_TIPO_COD_VEND; // '0' "do Cliente(Principal)", '1' "Padrão"
    std::optional<int> COD_VEND_PDR;
    QString PARAM_TIPO_LSTPRC_PDR;
    QString COD_LSTPRC_PDR;
    std::array<std::optional<int>, 7> TIPO_MOVTO_PD; // order types 000 to 006
    std::array<QString, 11> UNID;                    // kUnidadesNeoGrid's order
    QString COD_CFOP_BONIF;
    QString PARAM_INT_CLI;  // '1' customers by period
    QString PARAM_EST_NFPD; // '0' by invoices, else by sales orders
};

// The company's row; nullopt without one.
std::optional<ParametrosNeoGrid> LeParametrosNeoGrid(db::Database &db, int empresa);
// The company's row, created empty when it has none.
ParametrosNeoGrid GaranteParametrosNeoGrid(db::Database &db, int empresa);

// The first failed save check, with the tab (1 to 4) and the column to bring forward.
struct FalhaParametrosNeoGrid {
    QString mensagem;
    int aba = 1;
    QString campo;
};
// The save checks in the window's order: folder (typed and existing), name pattern,
// extension, seller and price-list rules, the seven order types, the eleven units, and the
// bonus CFOP list (whole numbers separated by single commas).
std::optional<FalhaParametrosNeoGrid> ConfereParametrosNeoGrid(const ParametrosNeoGrid &p);

// Saves the company's row after the checks (throws Error with the failed check's message);
// the extension is stored without dots.
void GravaParametrosNeoGrid(db::Database &db, int empresa, const ParametrosNeoGrid &p);

} // namespace tarvo::integrations
