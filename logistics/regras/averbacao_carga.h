#pragma once

// The cargo-insurance files: for Porto Seguro one shipment record E (84 characters) per load and
// one registration record A (41) per invoice it carries, Windows-1252 and CR LF; for Oriente a
// workbook of one row per invoice. Both are written whole under a temporary name, and the run's
// loads are then marked as registered in one transaction.

#include "framework/core/xlsx_writer.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The three registration queries' filter: company PCOD_EMP, branch PCOD_FIL (0 every branch),
// the loads dated PDT_INI .. PDT_FIM ("yyyy-mm-dd", whole days) or, with PTIPO 1, numbered
// PROM_INI .. PROM_FIM; PAVERBACAO 1 the loads already registered, otherwise the others.
struct PRC_ERP_AVERBACAO_CARGA_PS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PDT_INI;
    QString PDT_FIM;
    int PROM_INI = 0;
    int PROM_FIM = 0;
    int PTIPO = 0;
    int PAVERBACAO = 0;
};
using PRC_ERP_AVERBACAO_QTDROM_PS_Args = PRC_ERP_AVERBACAO_CARGA_PS_Args;
using PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS_Args = PRC_ERP_AVERBACAO_CARGA_PS_Args;

// The rows ConsultaAverbacao describes below.
db::RowSet PRC_ERP_AVERBACAO_CARGA_PS(db::Database &db, const PRC_ERP_AVERBACAO_CARGA_PS_Args &args);
// One row QTD_ROM: the loads the filter finds.
db::RowSet PRC_ERP_AVERBACAO_QTDROM_PS(db::Database &db,
                                       const PRC_ERP_AVERBACAO_QTDROM_PS_Args &args);
// The rows ConsultaAverbacaoOriente describes below.
db::RowSet PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS(db::Database &db,
                                              const PRC_ERP_AVERBACAO_ORIENTE_CARGA_PS_Args &args);

struct FiltroAverbacao {
    int filial = 0; // 0: every branch
    QDate inicio;
    QDate fim;
    int romaneioInicial = 0;
    int romaneioFinal = 0;
    bool porRomaneio = false;
    bool averbados = false; // the loads already registered
};

// The invoices of the loads, by load: ROMID, DATA, COD_PED, SERIE, VR_NF, CNPJ (the invoice's
// branch), UF (the customer's state), PLACA_DESC, USUARIO_AVERBACAO, DT_HR_AVERBACAO. The
// invoices of a load are those of its 'NF' documents, of the company and branch.
db::RowSet ConsultaAverbacao(db::Database &db, int company, const FiltroAverbacao &filtro);
int QuantidadeRomaneiosAverbacao(db::Database &db, int company, const FiltroAverbacao &filtro);

// One line of the search as the file reads it.
struct NotaAverbacao {
    int romid = 0;
    QDate data;
    int nota = 0;
    QString serie;
    double valor = 0;
    QString cnpj;
    QString uf;
    QString placa;
};
QList<NotaAverbacao> NotasAverbacao(const db::RowSet &rows);

// The file's bytes: an E record before the first invoice of each load, an A record per invoice.
// The shipment sequence counts the loads of one plate on one day (1 when the date or the plate,
// hyphen and all, differs from the previous load's). Throws tarvo::Error naming the record and
// the load when a value does not fit its field.
QByteArray ArquivoAverbacaoPortoSeguro(const QList<NotaAverbacao> &notas);

// Marks the loads (USUARIO_AVERBACAO, DT_HR_AVERBACAO: the server's time), in one transaction
// joined when one is open. Throws "Erro ao gravar auditoria de averbação para Romaneio. Msg Org:
// …".
void MarcaRomaneiosAverbados(db::Database &db, int company, const QList<int> &romids,
                             const QString &usuario);

// Writes `bytes` to `caminho` under a temporary name, marks the loads of `notas` and only then
// puts the file in place; a failure leaves no file and no mark.
void GravaArquivoEMarca(db::Database &db, int company, const QString &caminho,
                        const QByteArray &bytes, const QList<int> &romids, const QString &usuario);

// --- Oriente.

// The same invoices as ConsultaAverbacao: ROMID, COD_PED, VR_NF, PLACA, DATA, SERIE,
// USUARIO_AVERBACAO, DT_HR_AVERBACAO, UF_ORIGEM (the invoice's branch), UF_DESTINO (the
// customer's).
db::RowSet ConsultaAverbacaoOriente(db::Database &db, int company, const FiltroAverbacao &filtro);

// The sheet "Averbação de Carga - Oriente": bold headings in row 1, one invoice per row, the
// value a number of format "#,##0.00".
XlsxWriter PlanilhaAverbacaoOriente(const db::RowSet &rows);

// Saves the workbook (whole, under a temporary name) and then marks the loads in one
// transaction.
void GravaPlanilhaEMarca(db::Database &db, int company, const XlsxWriter &planilha,
                         const QString &caminho, const QList<int> &romids, const QString &usuario);

// The distinct loads of a search, in order.
QList<int> RomaneiosDaConsulta(const db::RowSet &rows);

} // namespace tarvo::logistics
