#pragma once

// The partial set of a Windows handheld's XML pack ("XMLPACKPARC.xml"): stock, serving
// branches, price lists, customer data and credit, budget, titles, movement types, reports,
// the custom dashboard, sales-history colours, extra services, automatic synchronisation, the
// two configuration records and the van loads, in that order. Each section is written only
// when complete; a failure is named in the pack's log and the others are still written. The
// configuration-only run writes the configuration section alone.

#include "salesforce/distribution/pacote_xml_secoes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// What the partial sections read beyond the total set's.
struct PdaParcialXml {
    PdaPacoteXml pda;
    QString habSelecaoFilialAtend;      // PDAS_PDA.HAB_SELECAO_FILIAL_ATEND
    int codFilEstoq = 0;                // PDAS_PDA.COD_FIL_ESTOQ
    QString habEstoqFil;                // PDAS_PDA.HABESTOQFIL
    QString habPalmGerente;             // PDAS_PDA.HABPALMGERENTE
    QString integracaoDual;             // PDAS_CONFIG.INTEGRACAO_DUAL
    QString desabConfPromCritQtd;       // PDAS_CONFIG.DESAB_CONF_PROM_CRIT_QTD
    QString consideraVerbaComercialAfv; // PDAS_CONFIG.CONSIDERA_VERBA_COMERCIAL_AFV
    int tipoCompVerba = 0;              // VD_VBPARAM.TIPO_COMP_VERBA, NULL as 0
    // The devices receive the web seller's database server and connection (CAMPO_39 and
    // CAMPO_40) only when the workstation allows it: they carry a database password.
    bool enviaConexaoBanco = false;
};

// Reads the handheld, its company's configuration and the budget parameter; the total set's
// part through LePdaPacoteXml. The workstation setting "AfvEnviaConexaoBancoPda" = "S"
// allows the database connection to be sent.
PdaParcialXml LePdaParcialXml(db::Database &db, int empresa, const QString &idPda,
                              const QDate &hoje);

struct ResultadoConjuntoParcialXml {
    QList<LinhaLogSecao> log;
    // The rows' own faults that left a row out (the stock's product codes).
    QStringList avisos;
    int secoesComErro = 0;
    bool listaPrecosComLinhas = false;
};

ResultadoConjuntoParcialXml EscreveConjuntoParcialXml(db::Database &db, PacoteXml &pacote,
                                                      const PdaParcialXml &pda);
// The configuration-only run's one section, "DataSetConfig".
ResultadoConjuntoParcialXml EscreveConfiguracaoXml(db::Database &db, PacoteXml &pacote,
                                                   const PdaParcialXml &pda);

// The sections' rows, for the run's Palm tables and the tests.
QByteArray TextoSecaoConfigXml(db::Database &db, const db::RowSet &fonte, bool enviaConexaoBanco);
QByteArray TextoSecaoConfig2Xml(const db::RowSet &fonte);
// "1" for "3", "0" for "4", "2" for anything else (compared trimmed).
QString TipoPesquisaClienteXml(const QVariant &tipoPesqCliente);

} // namespace tarvo::salesforce
