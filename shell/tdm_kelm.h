#pragma once

// The main data module that every subsystem shares: the program's connection, the datasets of
// the current company and user, the parameter tables, the menu catalogue, the lookups of the
// common registers and the stored procedures several subsystems call. The program creates it
// once, on the main thread (connections never cross threads), and keeps it to the end.
//
// Registers ("client datasets", names beginning tb): rows read from their table and kept in
// memory; a post or delete reaches the database first through the generated statements
// (framework/app/ry_db_statements.h), by the record's key, so a refused statement leaves the
// dataset in edit or insert state with the user's values (or the row in place).
//
// Company scope: every dataset over company rows reads only the current company's (the
// application context's); when the current company changes, AbreTabelas reads them again.
// The user datasets never select the password hash (SENHA) nor the mail password (EMAIL_SENHA).
//
// Datasets of the shared module that wait for the tables of their areas, to be added here when
// those land: tb_port (TPORTADOR); adodtsVersao (TVERSAO), adodtsLogVersao (TLOG_VERSAO);
// adodtsEstiloMenu (TESTILO_MENU), adodtsAlinhamentoMenu (TALINHAMENTO_MENU); adodtsClientes
// (the customer register's city, term, seller, activity, itinerary and class columns);
// adodtsRelacionamentoClientes (TCLIENTES_RELACIONAMENTO) with its NOME_USUARIO_POST;
// adodtsClientesLeis (TCLIENTES_LEIS, NF_LEIS_FISCAIS) with its OBSERVACAO; adodtsTipoCobranca
// (CB_ACBR_TIPO_COBRANCA); adodtsLckPromotor (VD_PROMOTOR), adodtslckLeisFiscais
// (NF_LEIS_FISCAIS), adodtsLckRedes (TREDES), adodtsLckGrupoEcon (TGRUPO_ECONOMICO).
// The free queries of older versions (adoqrySelect, s_geral, qryGeral, …) are not kept: a
// caller makes its own with TRyDbTools::NewQuery, and the server clock is
// TRyDbTools::GetServerDateTime.

#include "framework/db/dataset.h"
#include "receivables/formas_pgto.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::shell {

class Tdm_kelm {
    // Declared first: the datasets below are made on it.
    std::unique_ptr<db::Database> db_;

public:
    // The program's creation of the module: the connection from the settings file (with the
    // configuration window when it is missing or does not connect), the database created or
    // brought up to date, the shared datasets opened. When the configuration is given up the
    // module stays unconnected and the application is marked terminating.
    static std::unique_ptr<Tdm_kelm> Create();

    // The module on a connection already open and up to date (nullptr: unconnected).
    explicit Tdm_kelm(std::unique_ptr<db::Database> connection);
    ~Tdm_kelm();
    Tdm_kelm(const Tdm_kelm &) = delete;
    Tdm_kelm &operator=(const Tdm_kelm &) = delete;

    bool Connected() const { return bool(db_); }
    // The side of the payment-forms register: true from the receivables menu, false from the
    // payables menu (kept by the receivables rules, which the register reads).
    static bool ModoContasReceber() { return receivables::ModoContasReceber(); }
    static void setModoContasReceber(bool receber) { receivables::setModoContasReceber(receber); }
    // The connection; throws Error when the module is unconnected.
    db::Database &Connection() const;

    // Opens the shared datasets; with locateCurrent, positions tbEmpresa and tbUsuario on the
    // application context's company and user.
    void AbreTabelas(bool locateCurrent);
    // AbreTabelas(true); the connection manager's reconnection handler.
    void ReabreTabelas();
    // ReabreTabelas at every routine dispatch; a failure goes to the connection manager.
    void RecarregaTabelas();
    // Display format of replacement costs by QTD_CASAS_DECIM_CUST_REPOS of CE_PARAMETRO.
    QString FormatoCustoReposicao();

    // The order printer: the settings file's, replaced after login by the user's own.
    const QString &PrinterPath() const { return printerPath_; }
    void SetPrinterPath(const QString &path) { printerPath_ = path; }

    // Every dataset of the module.
    QList<db::Dataset *> Datasets();

    // --- Registers written back through the generated statements.
    db::Dataset tbEmpresa{db_.get(), db::Dataset::Kind::Client};  // TEMPRESA, every company
    db::Dataset tbUsuario{db_.get(), db::Dataset::Kind::Client};  // TUSUARIOS
    db::Dataset tbumenu{db_.get(), db::Dataset::Kind::Client};    // TUSUARIOS_MENU, post only
    db::Dataset tbCliente{db_.get(), db::Dataset::Kind::Client};  // TCLIENTES
    db::Dataset tbForn{db_.get(), db::Dataset::Kind::Client};     // TFORNECEDOR
    db::Dataset tbVendedor{db_.get(), db::Dataset::Kind::Client}; // VD_VENDEDOR, not written
    db::Dataset tb_cfo{db_.get(), db::Dataset::Kind::Client};     // TCFO
    db::Dataset tbCida{db_.get(), db::Dataset::Kind::Client};     // TCIDADES
    db::Dataset TBAtiv{db_.get(), db::Dataset::Kind::Client};     // TATIVIDADES
    db::Dataset tb_cpg{db_.get(), db::Dataset::Kind::Client};     // TCPG
    db::Dataset tb_cpg_it{db_.get(), db::Dataset::Kind::Client};  // TCPG_ITENS of tb_cpg's term
    db::Dataset tb_divisao{db_.get(), db::Dataset::Kind::Client}; // TDIVISAO
    db::Dataset tb_param{db_.get(), db::Dataset::Kind::Client};   // TPARAMETROS, update only
    db::Dataset TB_FPG{db_.get(), db::Dataset::Kind::Client};     // PV_FPG, not written
    // A customer's unpaid instalments of open titles (parameter pCliCod), due up to now and
    // due later; not written.
    db::Dataset tb_TitVcd{db_.get(), db::Dataset::Kind::Client};
    db::Dataset tb_TitAbe{db_.get(), db::Dataset::Kind::Client};
    db::Dataset tb_Itinerario{db_.get(), db::Dataset::Kind::Client};  // LG_ITINERARIO, not written
    db::Dataset cdsCarregaMenu{db_.get(), db::Dataset::Kind::Client}; // TMENU, not written
    db::Dataset tb_Banco{db_.get(), db::Dataset::Kind::Client};       // CB_BANCOB
    db::Dataset tb_CarCob{db_.get(), db::Dataset::Kind::Client};      // CB_CARCOB
    db::Dataset tb_CpgCob{db_.get(), db::Dataset::Kind::Client};      // TCPG_COBRANCA
    db::Dataset tb_VD_Param{db_.get(), db::Dataset::Kind::Client};    // VD_PARAMETRO, update only
    db::Dataset tb_CE_Param{db_.get(), db::Dataset::Kind::Client};    // CE_PARAMETRO, update only

    // --- Company, user and parameters.
    db::Dataset adodtsNfParametros{db_.get()}; // NF_PARAMETROS of the company PCOD_EMP
    db::Dataset adodts_TipoDocto{db_.get()};   // CR_TIPODOCTO
    db::Dataset adodtsEmpresa{db_.get()};      // TEMPRESA, written by key
    db::Dataset adodtsUsuarios{db_.get()};     // TUSUARIOS, written by key
    db::Dataset adodtsFiliais{db_.get()};      // TDIVISAO by RAZAO_SOCIAL
    db::Dataset adodtsFilial{db_.get()};       // FILIAL "00" + code + "-" + name of pcod_emp
    db::Dataset adodtsAuditoria{db_.get()};    // TAUDITORIA_USUARIOS, newest first

    // --- Rights of the user PCOD_USER in the company PCOD_EMP. Writing rights asks for the
    // administrator right of the current user.
    db::Dataset adodtsSistema{db_.get()};           // distinct SISTEMA of TMENU
    db::Dataset adodtsRotinas{db_.get()};           // catalogue routines the user lacks
    db::Dataset adodtsRotinasPermitidas{db_.get()}; // the user's rights; deletes TUSUARIOS_MENU
    db::Dataset adoqryAuxMenu{db_.get()};           // menus of 'PRINCIPAL' (item 0)
    db::Dataset adoqryAuxItem{db_.get()};           // items of the menu pMenu

    // --- Registers, written by key to their table.
    db::Dataset adodtsCFO{db_.get()};              // TCFO, calculated Desc_Est
    db::Dataset adodtsCPG{db_.get()};              // TCPG
    db::Dataset adodtsCPG_Itens{db_.get()};        // TCPG_ITENS of adodtsCPG's term
    db::Dataset adodtsCidades{db_.get()};          // TCIDADES
    db::Dataset adodtsFornecedores{db_.get()};     // TFORNECEDOR, DESC_CIDADE, DESC_CPG
    db::Dataset adodtsAtividades{db_.get()};       // TATIVIDADES
    db::Dataset adodtsBancos{db_.get()};           // CB_BANCOB
    db::Dataset adodtsCarteiraCobranca{db_.get()}; // CB_CARCOB, NOME_BANCO
    db::Dataset adodtsParametrosBoleto{db_.get()}; // TCPG_COBRANCA with the four names
    // The states (T_ESTADOS, shared by every company) by SIGLA, written by key.
    db::Dataset adodtsEstados{db_.get()};
    // The per-state registrations (TDIVISAO_FISCAL) of adodtsFiliais' branch; read only: the
    // branch register writes them with their branch (admin::GravaFilial).
    db::Dataset adodtsFilialFiscal{db_.get()};

    // --- Lookups.
    db::Dataset adodtsLckCPG{db_.get()};      // TCPG
    db::Dataset adodtsLckFil{db_.get()};      // branches: FILIAL, UF, COD_CFO, HABREG53SINTEGRA
    db::Dataset adodtsLckCfo{db_.get()};      // TCFO by COD_FISCAL
    db::Dataset adodtsLckPdas_Pda{db_.get()}; // PDAS_PDA
    db::Dataset adodtsLckSetEst{db_.get()};   // stock sectors: SETOR code + "-" + description
    db::Dataset adodtsLckCidades{db_.get()};  // TCIDADES
    db::Dataset adodtsLckBancos{db_.get()};   // CB_BANCOB
    db::Dataset adodtslckPaises{db_.get()};   // TPAISES (shared) by NOME
    db::Dataset adodtslckCanalDistribuicao{db_.get()};    // VD_CANALDISTRIB by DESCRICAO
    db::Dataset adodtslckFormaPagtoIntegracao{db_.get()}; // TFORMAPAGTO by DESCRICAO

    // --- Scales, read only: the scale register writes a scale with its routines in one
    // transaction (barcode::SalvaBalanca), the weighing routines find theirs through
    // barcode::PesquisaBalancaRotina.
    db::Dataset adodtsBalanca{db_.get()};        // TBALANCAS by COD_BALANCA
    db::Dataset adodtsRotinasBalanca{db_.get()}; // TBALANCAS_ROTINAS of adodtsBalanca's scale

private:
    struct WriteBack;
    void makeDatasets();
    void makeCoreRegisters();
    void makeTermAndBankRegisters();
    void makeParameterDatasets();
    void makeRightsDatasets();
    void makeRegisterDatasets();
    void makeLookupDatasets();
    void makeScaleDatasets();
    void define(db::Dataset &d, const char *name, const QString &sql, bool scoped);
    // Leaves the application context and the connection manager as they were before.
    void detach();
    void scopeToCompany(db::Dataset &dataset);
    void writeBack(db::Dataset &dataset, const WriteBack &how);
    void requireAdministrator();
    // Closes the company-scoped datasets when the context's company is another than the one
    // they were read for.
    void followCurrentCompany();

    QString printerPath_;
    QList<db::Dataset *> companyScoped_;
    int companyRead_ = -1;
};

} // namespace tarvo::shell
