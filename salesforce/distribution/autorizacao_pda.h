#pragma once

// The configuration documents that authorise a seller's or a supervisor's handheld: SQL
// scripts that drop, create and fill the configuration tables of the device's own database.

#include "framework/db/row_set.h"
#include "salesforce/distribution/escritor_script_pda.h"

#include <optional>

namespace tarvo::salesforce {

// The segment catalogue the handhelds receive (rows of the three catalogue routines).
struct CatalogoPda {
    db::RowSet datasetXml;       // ID_DATASETXML, NOME
    db::RowSet segmentos;        // ID_SEGMENTO, NOME, NOME_ARQUIVO_XML, ADIC_HORARIO_NOME_ARQUIVO
    db::RowSet segmentosDistrib; // ID_SEGDISTR, ID_SEGMENTO, ID_DATASETXML
};

struct DadosConfigVendedor {
    db::RowSet config;  // the handheld's configuration row (ConsultaConfigPacoteXml)
    QString senhaPda;   // SENHA_PDA opened from the secret store for this document only
    db::RowSet config2; // the second configuration row; empty: no CONFIG2 scripts
    std::optional<CatalogoPda> catalogo; // for MODELO_CAPTA_PD '3'
    bool enviaConexaoBanco = false;      // the workstation lets BD_DATASOURCE/BD_STRINGCONEXAO go
};

// CAMPO_24 of TIPO_PESQ_CLIENTE: "3" → 1, "4" → 0, anything else 2.
int CampoTipoPesquisaCliente(const QVariant &tipoPesqCliente);

// The seller's scripts: 0001–0003 (CONFIG), 0004–0006 (CONFIG2) with a second row, then the
// catalogue. ErroLiteralScript for a value that cannot be written as its kind.
QList<ScriptPda> MontaScriptsConfigVendedor(const DadosConfigVendedor &dados);

// The catalogue's scripts 0007–0019 and its rows; the segment-distribution rows are named 0015
// in the seller's document and 0020 in the supervisor's.
QList<ScriptPda> ScriptsCatalogoPda(const CatalogoPda &catalogo, bool supervisor);

// The supervisor application's spreadsheet tables (rows of their catalogue routines).
struct PlanilhasSupervisor {
    db::RowSet datasetXmlCampos;  // ID_DATASETXML, ID_DATASETXML_CAMPOS, NOME, TIPO, FIELD_NAME,
                                  // NOME_EXIBICAO
    db::RowSet planilhas;         // COD_PLAN, COD_ABA, COD_EXIB, NOME_EXIB, HAB_GRAF, FILIAL_SELEC,
                                  // COD_GRAF, TOP_GRAF, VISIVEL
    db::RowSet planDataset;       // COD_PLAN, ID_DATASETXML
    db::RowSet planDatasetCampos; // COD_PLAN, ID_DATASETXML, ID_DATASETXML_CAMPOS, HAB_SELEC,
                                  // CAMPO_FIXO, VISIVEL, SEQ
    db::RowSet periodos;          // COD_PLAN, COD_PERIODO, DESCRICAO, NOME_EXIB, HAB_SELEC, SEQ,
                                  // VISIVEL, CAMPO_FIXO
    db::RowSet linhas;            // COD_PLAN, COD_LINHA, DESCRICAO, NOME_EXIB, HAB_SELEC, COD_EXIB,
                                  // VISIVEL, CAMPO_FIXO
};

struct DadosConfigSupervisor {
    db::RowSet config; // the supervisor's row (PRC_DISTRIB_SUPD_CONFIG_SUPERVISOR)
    QString senha;     // PW opened from the secret store for this document only
    CatalogoPda catalogo;
    PlanilhasSupervisor planilhas;
};

// The supervisor's scripts: 0001–0003 (SUPD_CONFIG), the catalogue 0007–0020, 0021–0061.
QList<ScriptPda> MontaScriptsConfigSupervisor(const DadosConfigSupervisor &dados);

// "XMLCONFIG_" + client id + the seller code, or "9999" + ID_PDA for a supervisor, + ".xml".
QString NomeArquivoConfigVendedor(const QString &idAutenticacao, const QString &codVend);
QString NomeArquivoConfigSupervisor(const QString &idAutenticacao, const QString &idPda);

} // namespace tarvo::salesforce
