#pragma once

// One Genexis file made end to end: the company's parameters checked, the kind's rows read,
// the records built and written whole under a temporary name, as a job (progress, cancel). A
// failure or a cancel leaves no file under the chosen name.

#include "framework/app/job_runner.h"
#include "integrations/arquivos_genexis.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct PedidoArquivoGenexis {
    TipoArquivoGenexis tipo = TipoArquivoGenexis::Vendas;
    int empresa = 0;
    int filial = 0;
    QList<int> filiais; // "Estoque": the ticked branches
    int fabricante = 0;
    QDate inicio; // the typed period, or today for both when the period is not asked
    QDate fim;
    QDate hoje;         // the workstation's day, for the products' header
    QDate mesServidor;  // the database server's day, for the visit plan's month
};

// The manufacturers offered (current company, HAB_PARA_INTG_GENEXIS 'S'), by description:
// code and "code-description".
QList<QPair<int, QString>> FabricantesGenexis(db::Database &db, int empresa);
// The manufacturer's CNPJ as stored; nullopt without its row.
std::optional<QString> CnpjFabricanteGenexis(db::Database &db, int empresa, int fabricante);

// The checks that need the parameters: no row "Versão do layout não especificado, …"; the
// sales kinds without sales types; "Estoque" without branches "Selecione pelo menos uma
// Filial!". Throws tarvo::Error with the message.
void ConfereArquivoGenexis(db::Database &db, const PedidoArquivoGenexis &pedido);

// The file's records (no rows: none, not even a header); checks cancels between rows.
QList<QByteArray> RegistrosArquivoGenexis(db::Database &db, const PedidoArquivoGenexis &pedido,
                                          jobs::JobControl *controle = nullptr);

// The file written at `caminho` through jobs::runJob.
jobs::JobOutcome GeraArquivoGenexis(db::Database &db, const PedidoArquivoGenexis &pedido,
                                    const QString &caminho);

} // namespace tarvo::integrations
