#pragma once

// The import of the Store WMS confirmation files: ediDe_ (what the warehouse received) and
// ediDs_ (what it shipped), 29-character names. One file is one transaction: its name is
// recorded first (LG_PARCEIROS_STORE_ARQUIVOS, unique, so a second workstation importing the
// same file waits and is then told "Arquivo já integrado."), then each header and item through
// the insert routines, then the processing routine; the commit renames the local file to
// "_" + name. Only after a committed import is the FTP copy renamed too.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct ParametrosParceiroLog;

struct PRC_ERP_PARCEIROS_STORE_INSERE_A01_Args {
    int PCOD_EMP = 0;
    int PID_INTEGRACAO = 0;
    qint64 PID_RELACAO = 0;
    QString PTIPOREGISTRO;
    QString PTIPODOCUMENTO;
    QString PSERIEDOCUMENTO;
    qint64 PNUMERODOCUMENTO = 0;
    QDateTime PDATAEMISSAO;
    double PVALORTOTALDOCUMENTO = 0;
    double PVALORTOTALPRODUTO = 0;
    qint64 PCODIGOEMPRESA = 0;
    QDateTime PDATAMOVIMENTO;
    double PPESOBRUTO = 0;
    double PPESOLIQUIDO = 0;
    QString PTIPOPESSOAEMPRESA;
    qint64 PESTADODOCUMENTO = 0;
    QString PUSUARIO;
    QDateTime PDATA_HORA;
    QString PNOME_ARQUIVO;
    QString PINTEGRADO;
    QString PINFORMACAOADICIONAL1;
};

// One header row in LG_PARCEIROS_STORE_A01_ENTRADA (type "01") or _SAIDA (any other), with its
// identifiers and the file name.
void PRC_ERP_PARCEIROS_STORE_INSERE_A01(db::Database &db,
                                        const PRC_ERP_PARCEIROS_STORE_INSERE_A01_Args &args);

struct PRC_ERP_PARCEIROS_STORE_INSERE_A02_Args {
    int PCOD_EMP = 0;
    qint64 PID_RELACAO = 0;
    QString PTIPOREGISTRO;
    QString PTIPODOCUMENTO;
    QString PSERIEDOCUMENTO;
    qint64 PNUMERODOCUMENTO = 0;
    QString PCODIGOPRODUTO;
    double PQUANTIDADE = 0;
    QString PTIPOUC;
    double PFATORTIPOUC = 0;
    qint64 PSEQUENCIAITEM = 0;
    double PPESOBRUTO = 0;
    double PPESOLIQUIDO = 0;
    double PVALORUNITARIO = 0;
    double PVALORDESCONTO = 0;
    QString PUSUARIO;
    QDateTime PDATA_HORA;
};

// One item row in LG_PARCEIROS_STORE_A02_ENTRADA (type "02") or _SAIDA, under the relation
// PID_RELACAO of its header (0 before any header).
void PRC_ERP_PARCEIROS_STORE_INSERE_A02(db::Database &db,
                                        const PRC_ERP_PARCEIROS_STORE_INSERE_A02_Args &args);

// For each header of import PID_INTEGRACAO, the branch's unprocessed entry of that supplier and
// document waiting for the warehouse; one row per product of the entry or of the confirmation
// with the ERP's and the warehouse's quantities (TIPO "CONFERIDO", "DIVERGENTE", "NÃO
// CONFIRMADO" or "NÃO ENCONTRADO"); an entry whose products all agree gets INTEGRADO_STORE 'S',
// so goods receipt may process it; the headers are marked INTEGRADO 'S'.
db::RowSet PRC_ERP_PROCESSA_DADOS_ENTRADA_STORE(db::Database &db, int PID_INTEGRACAO);

// One row per shipped order of import PID_INTEGRACAO with the customer and the warehouse's
// weights; the headers are marked INTEGRADO 'S'. Orders are not changed.
db::RowSet PRC_ERP_PROCESSA_DADOS_SAIDA_STORE(db::Database &db, int PID_INTEGRACAO);

struct ResultadoStore {
    bool sucesso = false;
    QString mensagem; // empty: nothing to say
    QString tipo = QStringLiteral("I");
};

// Whether the name may be imported: not blank, 29 characters, "ediDe_" or "ediDs_", not
// imported before.
ResultadoStore ValidaArquivoRetorno(db::Database &db, const QString &nome);

// The names to offer: with FTP, the remote confirmation files are copied into DIR_CONF first
// (a local copy is replaced); then the folder's *.TXT files whose name does not begin "_".
struct ListaRetorno {
    QStringList arquivos;
    ResultadoStore aviso; // a message to show (empty folder, FTP failure)
};
ListaRetorno ListaArquivosRetorno(db::Database &db, const ParametrosParceiroLog &p);

struct ResultadoImportacaoStore : ResultadoStore {
    bool entrada = false; // an ediDe_ file: the inbound grid
    db::RowSet dados;     // the processing routine's rows
    ResultadoStore ftp;   // the remote rename's failure, shown after the import's message
};

ResultadoImportacaoStore ImportaArquivoRetorno(db::Database &db, int company,
                                               const ParametrosParceiroLog &p,
                                               const QString &nome);

} // namespace tarvo::logistics
