#pragma once

// The no-sale visit document a Windows handheld sends ("XMLMOTNVENDA*.XML") and its posting
// into PV_NAOVENDA through SP_PDA_INT_NAO_VENDA, one transaction per file holding the
// handheld's PDAS_PDA row: a failing visit rolls the whole file back and the file keeps its
// name.

#include "salesforce/capture/nome_arquivo_captura.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// One MotNVendaInterno element.
struct VisitaNaoVenda {
    int COD_MOTNVENDA_PDA = 0;
    int COD_MOTIVO = 0;
    int COD_CLI = 0;
    QDate DATA_NVENDA;
    QString S_HORACAD;
    QString GERADO_SINC;
    QString OBS;
    QString S_DATA_NVENDA;
    QString DESCRICAO;
    QString NOME_FANTASIA_CLIENTE;
    QString RAZAO_SOCIAL_CLIENTE;
    QString LATITUDE = QStringLiteral("0.0");
    QString LONGITUDE = QStringLiteral("0.0");
    QString GPS_ENDERECO;
    QDate DATA_SINC;
    QString S_HORASINC;
};

// Reads the document (root DataSet); failures as the cash document's, "Arquivo de não venda
// <origem> com erro. Msg Org: <cause>".
QList<VisitaNaoVenda> leDocumentoNaoVenda(const QByteArray &bytes, const QString &origem,
                                          qint64 maxBytes = kMaxBytesArquivoCaptura);

struct SP_PDA_INT_NAO_VENDA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    int PCOD_VEND = 0;
    QString PID_PDA;
    int PCOD_MOTNVENDA_PDA = 0;
    int PCOD_MOTIVO = 0;
    QDateTime PDATA_NVENDA;
    QString PS_HORACAD;
    QString POBS;
    std::optional<QString> PS_HORASINC; // never set by the capture
    QString PS_DATA_NVENDA;             // dd/mm/yyyy or yyyy-mm-dd, empty for none
    std::optional<QString> PLATITUDE;
    std::optional<QString> PLONGITUDE;
    QString PGPS_ENDERECO;
    QDateTime PDATA_SINC;
    QDateTime PDATA_CAPTURA;
};
// One visit as a new PV_NAOVENDA row of the company; a text longer than its column is refused
// with the field named.
void SP_PDA_INT_NAO_VENDA(db::Database &db, const SP_PDA_INT_NAO_VENDA_Args &args);

// Posts `pasta` + `arquivo` for company `empresa`'s handheld `idPda`, branch `filial`. Throws
// tarvo::Error with nothing of the file written.
void ProcessaNaoVenda(db::Database &db, int empresa, const QString &pasta, const QString &arquivo,
                      const QString &idPda, int filial);

} // namespace tarvo::salesforce
