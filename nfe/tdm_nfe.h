#pragma once

// The NF-e data module: the datasets, parameter updates and in-memory tables through which the
// NF-e and MDF-e services reach the database, on a connection of its own (opened with the
// configured connection's settings, never with a copied connection string). Created once at
// start, on the main thread, and kept to the end.
//
// The stored procedures of NF-e issue and printing, and of MDF-e, are the NF-e services'
// functions, called directly. The
// parameterised updates of NF_LANC and LG_ROMANEIO are run by name with Atualiza().
//
// Secret columns are never selected by the module's general datasets: adodtsUsuario leaves out
// the user's password columns and adodts_NFEParametros the certificate password and the
// Velnora portal credential.

#include "framework/db/dataset.h"
#include "framework/xml/xml_document.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace tarvo::db {
class Database;
struct ConnectionSettings;
} // namespace tarvo::db

namespace tarvo::nfe {

class TdmNFe {
public:
    // The module on a connection it does not own (tests, or a caller that owns it).
    explicit TdmNFe(db::Database &connection);
    // The module on its own connection, opened with these settings. Throws db::DbError when the
    // connection cannot be opened.
    static std::unique_ptr<TdmNFe> Create(const db::ConnectionSettings &settings);
    ~TdmNFe();
    TdmNFe(const TdmNFe &) = delete;
    TdmNFe &operator=(const TdmNFe &) = delete;

    db::Database &adoconn() const { return *db_; }

    // Opens adodtsEmpresa and adodtsUsuario. A failure raises to the creator.
    void DataModuleCreate();
    // After the login: the current company and user rows.
    void PosicionaEmpresaUsuario(int company, int user);

    // The server's current date and time (adoqrygetDateTimeSrv).
    QDateTime DataHoraServidor();

    // Writes the NF-e (MDF-e) operation type to NFE_STATUS (adoUpDateNFeTipoOperacao) and
    // reopens adodts_NFEStatus when it is open. Throws the database error.
    void GravaTipoOperacaoNFe(const QString &type);
    void GravaTipoOperacaoMDFe(const QString &type);

    // The parameterised updates of NF_LANC and LG_ROMANEIO, by component name
    // ("adoUpDateChaveAcesso"...); values are keyed by parameter name ("pNFE_CHAVEACESSO").
    // Returns the rows changed. Throws tarvo::Error for an unknown component or a missing value.
    int Atualiza(const QString &component, const QVariantMap &values);
    // The statement an update runs, with "?" in the order of AtualizaParametros.
    static QString AtualizaSql(const QString &component);
    static QStringList AtualizaParametros(const QString &component);
    static QStringList Atualizacoes();

    // --- Parameters, registers and status.
    db::Dataset adodts_NFEParametros;
    db::Dataset adodtsAutorizacao; // detail of the parameters (COD_DIV = NFE_COD_DIV)
    db::Dataset adodts_NFEStatus;
    db::Dataset adoVerificaStatusContingencia;
    db::Dataset adodtsTBParam;
    db::Dataset adodtsEmpresa;
    db::Dataset adodtsFilial;
    db::Dataset adodtsUsuario;
    db::Dataset adodtsLckEstados;
    db::Dataset adodtsTbUserMenu;
    // Free queries whose SQL the callers set.
    db::Dataset adoqrySelect;
    db::Dataset adoqryUpdate;
    db::Dataset adoqryUpdateVLRST;
    db::Dataset adoUpDateNFeTipoOperacao;

    // --- E-mail distribution and the Velnora portal.
    db::Dataset adodtsDistribuicaoNfe;
    db::Dataset adodtsVelnora;

    // --- XML documents held for the services.
    // The authority's answers, each loaded through the safe loader and kept with its bytes.
    xml::XmlDocument XMLRetEnvioLote, XMLRetLote, XMLStatusServico, XMLRetCancel, XMLInutilizacao,
        XMLVelnora, XMLRetEnvEvento;

    // --- In-memory tables (opened empty).
    db::Dataset cdsTempLotePend;
    db::Dataset cdsTempLoteCons;
    db::Dataset cdsLogValidacao;
    db::Dataset cdsLogConsRetorno;
    db::Dataset cdsResultados;
    db::Dataset cdsResultadosEncerramento;

    // Calculated fields, also applied to any dataset with the same columns.
    static void NFEParametrosCalcFields(db::Dataset &d);
    static void VelnoraCalcFields(db::Dataset &d);
    // EMAIL_DESTINATARIO for the company of adodtsEmpresa (or the application context's).
    void DistribuicaoNfeCalcFields(db::Dataset &d);

    // The company of adodtsEmpresa, else the application context's.
    int currentCompany() const;

private:
    void makeDatasets();
    void makeMemoryTables();

    std::unique_ptr<db::Database> owned_;
    db::Database *db_;
};

// The SITUACAO text of an NF-e status (NF_LANC.NFE_STATUS) in the distribution list.
QString SituacaoDistribuicao(const QString &status);

} // namespace tarvo::nfe
