#pragma once

// The settings the posting of captured orders reads, once per file: the handheld configuration
// of the company, its sales parameters and its interruption setting.

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct ConfiguracaoCaptura {
    int empresa = 0;
    bool integracaoDual = false;             // PDAS_CONFIG.INTEGRACAO_DUAL "S"
    QString habCpgIgualCadCli;               // PDAS_CONFIG.HAB_CPG_IGUAL_CAD_CLI
    bool capturaFilialPadraoCliente = false; // PDAS_CONFIG.HAB_CAPTURA_FILIAL_PDR_PD_CLI "S"
    bool corteAutomatico = false;            // PDAS_CONFIG.HAB_CORTE_AUTOMATICO "S"
    int opcaoCorteAutomatico = 0;            // PDAS_CONFIG.OPCAO_CORTE_AUTOMATICO
    QString idAutenticacaoCli;               // PDAS_CONFIG.ID_AUTENTICACAO_CLI, trimmed
    QString arquivoPdb;                      // PDAS_CONFIG.ARQUIVO_PDB, trimmed
    QString origemArquivo;                   // PDAS_CONFIG.ORIGEM_ARQUIVO, as stored
    int habTipoBonificacao = 0;              // VD_PARAMETRO.HAB_TIPO_BONIFICACAO
    int qtdItemPed = 0;                      // VD_PARAMETRO.QTD_ITEM_PED
    bool filialItinerario = false;           // VD_PARAMETRO.FILIAL_ITINERARIO "S"
    bool habEmpenho = false;                 // CE_PARAMETRO.HAB_EMPENHO "S"
    // Installations (ID_AUTENTICACAO_CLI) whose first failed order stops the file whatever the
    // interruption setting, and the one whose list price is the unit value: settings of the
    // capture (ChaveCapturaPedidos), not ids written in the code.
    QStringList idsClienteInterrompeCaptura;
    QString idClientePrecoUnitario;

    // The bonus travels in a record of its own and the discount is a value per unit.
    bool descontoPorValor() const { return integracaoDual || habTipoBonificacao >= 1; }
    bool modoBonificacao() const { return habTipoBonificacao > 0; }
};

// The key of the capture's settings: "ClientesInterrompemCaptura" (ids separated by commas)
// and "ClientePrecoUnitario".
QString ChaveCapturaPedidos();

ConfiguracaoCaptura leConfiguracaoCaptura(db::Database &db, int empresa);

// InterrompeCapturaComErro: whether a failed order stops its file. The company's
// TPARAMETROS.HAB_INTERRUP_CAP_ARQPD_AFVTARVO: "S", empty or no row stop.
bool InterrompeCapturaComErro(db::Database &db, int empresa);

} // namespace tarvo::salesforce
