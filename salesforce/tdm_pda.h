#pragma once

// The handheld data module: the company's handheld configuration and the shared datasets the
// handheld windows re-query, over the program's one connection. The program makes it once, on
// the main thread, after the main data module, and keeps it to the end.
//
// The configuration datasets never select a secret column (passwords and the authentication
// id stay sealed in the table; the routines that send them open them for the send only). The
// next sales-order number and the order address are the typed routines
// invoicing::SP_ERP_GETPROXNUMPEDVENDA and invoicing::PRC_ERP_INSERE_PV_PEDIDO_ENDERECO, which
// callers call directly.

#include "framework/db/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::salesforce {

// Shows the enabling wizard modally; `paginaDownload` false skips its download page. Installed
// by the windows library, so the rules never open a window themselves.
using MostraHabAFV = std::function<void(bool paginaDownload)>;
// Installs the wizard used from now on; an empty one: no wizard (the second check answers).
void instalaMostraHabAFV(MostraHabAFV mostra);

// Whether the handheld routines may open (VerificaInstalacaoAfv on the connection); when the
// check fails, the installed wizard (its download page only for codes 0 and 1) and the check
// again. The module's VerificaHabilitacaoAfv is this on its connection.
bool VerificaHabilitacaoAfv(db::Database &db);

class TdmPda {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit TdmPda(db::Database &connection);
    ~TdmPda();
    TdmPda(const TdmPda &) = delete;
    TdmPda &operator=(const TdmPda &) = delete;

    db::Database &Connection() const { return *db_; }

    // Creation: the two configuration datasets opened on the current company, the branches
    // list opened; the others get their statements and are opened by their users.
    void DataModuleCreate();
    // The configuration datasets and the branches read again for the current company: the
    // module is made before the login chooses the company, so its users call this first.
    void ReabreConfiguracao();
    // Every dataset of the module.
    QList<db::Dataset *> Datasets();

    // Whether the handheld routines may open: the check, and when it fails the enabling wizard
    // (its download page only for codes 0 and 1) and the check again.
    bool VerificaHabilitacaoAfv();

    // Columns of PDAS_CONFIG the datasets never select.
    static QStringList ColunasSecretasConfig();
    // The handheld's code in adodtsPdasPda's current row; empty when it has none.
    QString PdaAtual() const;

    // --- The current company's handheld configuration: every column but the secret ones.
    db::Dataset adodtsPdasConfig{db_};
    // The monitors' read: COD_EMP, FTP_SINCRON, USUARIO, ORIGEM_ARQUIVO, INTERVALMSG,
    // CONEXAO_PASSIVA, URL_WEBService1 (those the table has).
    db::Dataset adodtsPdasMonitorConfig{db_};
    // The shared handheld list: no statement of its own; its users set it.
    db::Dataset adoqryMonitorDistrPdasPda{db_};
    // HAB_TIPO_BONIFICACAO of the sales parameters.
    db::Dataset adodtsVDParametro{db_};
    // Payment terms of the current company (COD_EMP, COD_PAGTO, DESCRICAO) by description.
    db::Dataset adodtsCPG{db_};
    // Active movement types of pCOD_EMP: TIPO_MOVTO (code "- " APELIDO), COD_TIPO_OP.
    db::Dataset adodtsTipoMovto{db_};
    // 0 "0-NENHUM", then every active type of pCOD_EMP as COD_TIPO_OP and code "-" DESCRICAO.
    db::Dataset adodtsTipoMovtoParam{db_};
    // PDA_CONFIGTIPOES of pCOD_EMP. Before each post: COD_EMP set to the current company, a new
    // row numbered (SEQ), and refused (Error, kind "E" for the window) a type the company has
    // under another SEQ ("Tipo de movimento já selecionado!") or a minimum weight above zero
    // without its rule ("Informe a regra de aplicação!").
    db::Dataset adodtsTipoMovtoLib{db_};
    // Branches of the current company: COD_EMP, COD_DIV, RAZAO_SOCIAL (code "-" name), UF.
    db::Dataset adodtsLckFilial{db_};
    // Product classes of the current company by description.
    db::Dataset adodtsClasses{db_};
    // Products of the current company (COD_EMP, COD_PROD, DESCRICAO, CLASSE); users narrow it.
    db::Dataset adodtsProdutos{db_};
    // Alert colours by value and weight (AFVC_REGRAS_VLR_KG).
    db::Dataset adodtsRegAlertas{db_};
    // --- The handhelds of pCOD_EMP, once per bound seller (COD_VEND beside each), every column
    // but SENHA_PDA; changes go to PDAS_PDA alone and stay pending until applied.
    db::Dataset adodtsPdasPda{db_};
    // The child rows of handheld pID_PDA (pCOD_EMP where the table has a company), pending
    // until applied. A time or a manager seller posted gets the company and the code of the
    // handheld current in adodtsPdasPda; a manager seller is refused by the register's rule
    // (ValidaVendedorGerente): unknown, listed twice or the handheld's own seller.
    db::Dataset adodtsSinc_Auto{db_};
    db::Dataset adodtsPdasPdaGerVend{db_};
    db::Dataset adodtsPDAsRelatorios{db_};
    // APELIDO (calculated) is the movement type's, read when the code is filled.
    db::Dataset adodtsTpMovtoSuper{db_};
    // Always empty: the copy's scratch rows.
    db::Dataset adodtsTempPdasPda{db_};
    db::Dataset adodtsTempSinc_Auto{db_};
    db::Dataset adodtsTempPdasPdaGerVend{db_};
    // Price lists of the current company by description.
    db::Dataset adodtslckListaPrecos{db_};
    // The SAP suspensions: no statement of its own; COD_STATUS_TRAD (calculated) reads
    // TextoStatusSuspensao of COD_STATUS.
    db::Dataset adodtsSuspIntSAP{db_};
    // Free queries for the windows.
    db::Dataset adoqryPesquisa{db_};
    db::Dataset adoqrySelect{db_};
    db::Dataset adoqrySelectFinanc{db_};
    db::Dataset adoqryParam{db_};
    db::Dataset adoqryUpdate{db_};
    db::Dataset adoqryDelete{db_};

private:
    void makeConfigDatasets();
    void makeListDatasets();
    void makeHandheldDatasets();
    void makeHandheldChildDatasets();
    void stampHandheld(db::Dataset &d, bool company);
    void beforePostGerVend(db::Dataset &d);
    void beforePostTipoMovtoLib(db::Dataset &d);
};

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; DataModuleCreate has run.
TdmPda &CriaDmPda(db::Database &connection, QObject &owner);
// The module kept by `owner`; nullptr before it is made.
TdmPda *dmPda(const QObject &owner);

} // namespace tarvo::salesforce
