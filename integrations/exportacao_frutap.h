#pragma once

// The Frutap order export of a branch: an order line ("P", the order's last six digits, the
// branch's customer code at Frutap, the customer's CNPJ, the date "DDMMYYYY" and the whole note)
// followed by its item lines ("I", the order, Frutap's product code, the quantity with four and
// the price with five implied decimals: 50 positions). No header, no trailer; CP1252, CR LF,
// written whole under a temporary name as a job. A number too wide for its field is refused
// naming the order, never cut.
//
// The selections (current company, values bound): the branch's finalised orders ('F') of the
// period, of the chosen movement types (0 among them: every type), by order; their items with
// Frutap's product code from CC_REL_PROD_FORN of the supplier holding Frutap's CNPJ ("0" without
// a link; no such supplier: no items).

#include "framework/app/job_runner.h"
#include "framework/db/ry_file_exporter.h"
#include "framework/records/record_layout.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The fixed part of an order line (36 positions, the note follows) and the item line (50).
const records::RecordLayout &LayoutPedidoFrutap();
const records::RecordLayout &LayoutItemFrutap();

// The digits of a non-negative number with `casas` implied decimals, zero-filled to `tamanho`
// (2.5 with four in 15: "000000000025000"); more digits than the field, or a negative number:
// refused (Error), never cut.
QString NumeroImplicitoFrutap(double valor, int casas, int tamanho);

struct ParametrosFrutap {
    bool encontrado = false;
    int COD_DIV = 0;
    int COD_CLIENTE_FRUTAP = 0;
    QString CNPJ_FRUTAP; // as typed, with the mask
    QString CAMINHO_SALVAR_ARQUIVO;
    QList<int> TIPOS_MOVTO_PADRAO; // 0: every type
    int QTD_DIAS_PERIODO = 30;
    // The CNPJ's digits.
    QString cnpj() const;
};

// The branch's row; without one: not found, the program's folder, 30 days, types [0].
ParametrosFrutap LeParametrosFrutap(db::Database &db, int empresa, int filial);
// The company's rows, by branch.
QList<ParametrosFrutap> ListaParametrosFrutap(db::Database &db, int empresa);

// The save checks, every failed one a line: empty when the row may be saved, else
// "Há problemas com os valores:\r\n" and the lines. `filialOriginal`: the branch the row had
// when the edit began (nullopt for a new row).
QString ConfereParametrosFrutap(db::Database &db, int empresa, const ParametrosFrutap &p,
                                std::optional<int> filialOriginal);
// Saves the row after the checks (throws Error with their message).
void GravaParametrosFrutap(db::Database &db, int empresa, const ParametrosFrutap &p,
                           std::optional<int> filialOriginal);

struct FiltrosFrutap {
    int empresa = 0;
    int filial = 0;
    QList<int> tipos; // 0 among them: every type
    QDate inicio;
    QDate fim;
    QDate hoje;
};
// The generation's checks, every failed one a line: empty when valid, else
// "Há problemas na paremetrização:\r\n" and the lines.
QString ConfereFiltrosFrutap(db::Database &db, const FiltrosFrutap &f);

class TRyFrutapFileExporter : public db::TRyFileExporter {
public:
    // Throws Error with the checks' message when the filters are not valid.
    TRyFrutapFileExporter(db::Database &db, const FiltrosFrutap &filtros, QDateTime agora);

protected:
    QString ClassName() const override { return QStringLiteral("TRyFrutapFileExporter"); }
    std::unique_ptr<db::TRyFileExporterRegistryList> GetFileStructure() override;
    std::unique_ptr<db::TRyFileExporterDatasetList> GetData() override;
    QString FormatStringValue(const db::TRyFileExporterField &field, const QString &value) override;
    QString FormatIntegerValue(const db::TRyFileExporterField &field, qint64 value) override;
    QString FormatFloatValue(const db::TRyFileExporterField &field, double value) override;
    QString FormatDateTimeValue(const db::TRyFileExporterField &field,
                                const QDateTime &value) override;
    QString GetFileName() override;

private:
    db::Database &db_;
    FiltrosFrutap filtros_;
    QDateTime agora_;
    qint64 pedido_ = 0; // the order of the line being written, for refusals
};

// The file in the branch's folder through jobs::runJob; `resultado` gets the exporter's answer
// (no orders: not written, its message).
jobs::JobOutcome GeraArquivoFrutap(db::Database &db, const FiltrosFrutap &filtros,
                                   const QDateTime &agora, db::TRyFileExporterValidate &resultado);

} // namespace tarvo::integrations
