#pragma once

// Customer pre-registration (TCLIENTES_PRECADASTRO): the checks of a decision, the approval that
// turns a pre-registration into a customer with its addresses, the undo of that approval when
// the customer window that completes it is cancelled, and the geocoding of its address.

#include "commercial/registros_comerciais.h"
#include "framework/db/row_set.h"
#include "sales/regras_cliente.h"

#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {
class Geolocalizador;
}

namespace tarvo::commercial {

// The decision as typed: null AUTORIZADO or reason, a reason shorter than 15 characters
// (trimmed) and, for "S", a pre-registration already approved are refused (Recusa.campo names
// the field to focus).
Recusa VerificaDecisaoPreCadastro(const QVariant &autorizado, const QVariant &motivo,
                                  const QVariant &codCliTClientes);

// Whether a customer of any company has this CNPJ/CPF (trimmed).
bool ClienteJaCadastrado(db::Database &db, const QString &cnpjCpf);

// VAL_END_DUP of the company's parameters, trimmed and upper-cased ("S", "B" or other).
QString ValidacaoEnderecoDuplicado(db::Database &db, int company);

// RAZAO_SOCIAL of the first customer of the company whose own CEP and number, or one of whose
// addresses, equal these; empty when none.
QString ClienteComMesmoEndereco(db::Database &db, int company, const QString &cep,
                                const QString &numero);

// The next customer code (the numbering every path that creates a customer shares).
using sales::ProximoCodigoCliente;

// Approves the pre-registration: draws the customer code and, in one transaction (a savepoint
// inside the caller's), runs SP_ERP_INT_AUTORIZA_TCLIENTES_PRECADASTRO, links the new code to
// the pre-registration and runs PRC_ERP_INT_ENDERECOS_CLIENTE_PRECADASTRO. Returns the code.
// Any failure leaves nothing written and is thrown.
int AutorizaPreCadastro(db::Database &db, int company, int codPreCadastro);

// The undo of the customer window opened by an approval: deletes the customer `codCliente`
// with its addresses and sets AUTORIZADO and COD_CLI_TCLIENTES of the pre-registration back to
// null, in one transaction. Only a customer that this pre-registration created is touched.
void DesfazAprovacaoPreCadastro(db::Database &db, int company, int codPreCadastro, int codCliente);

// Creates TCLIENTES (PCOD_EMP, PCOD_CLI) from the pre-registration PCOD_CLI_ORIG of the
// company; the city code is the one named PCIDADE in the pre-registration's state. A missing
// pre-registration or an existing customer code fails.
void SP_ERP_INT_AUTORIZA_TCLIENTES_PRECADASTRO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                               const QString &PCIDADE, int PCOD_CLI_ORIG);

// Copies the addresses of the pre-registration PCOD_CLI_ORIG to the customer PCOD_CLI of company
// PCOD_EMP, keeping their numbers; an address without a city code takes the code of its city
// name.
void PRC_ERP_INT_ENDERECOS_CLIENTE_PRECADASTRO(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                               int PCOD_CLI_ORIG);

// The addresses of the pre-registration PCOD_CLI_ORIG of company PCOD_EMP with the
// pre-registration's seller, handheld, number and CNPJ/CPF, ordered by COD_ENDERECO;
// PTIPO_CONSULTA "E" delivery only, "C" billing only, empty all.
db::RowSet PRC_ERP_CONS_CLI_ENDERECOS_PRECADASTRO(db::Database &db, int PCOD_EMP, int PCOD_CLI_ORIG,
                                                  const QString &PTIPO_CONSULTA);

// --- Geocoding.

// Inside Brazil: a latitude from about 34 degrees south to 6 north, not zero, and a negative
// longitude. Texts may use "," or "." as the decimal point.
bool CoordenadasValidas(const QString &latitude, const QString &longitude);

// The address text the geolocation server is asked with: street, then number, city and state
// when not empty, then the CEP, blank-separated.
QString EnderecoParaGeolocalizacao(const QString &endereco, const QString &numero,
                                   const QString &cidade, const QString &uf, const QString &cep);

struct Coordenadas {
    QString latitude;
    QString longitude;
};

// Asks the server for the address; when the answer is only approximate and there is a CEP,
// asks again by the CEP. Throws tarvo::Error with the window's message when the server fails
// ("Não foi possível localizar as coordenadas do cliente. …"), the answer is out of the layout
// ("Arquivo fora do padrão. Msg Org: …") or the coordinates are not valid ("Não foi possível
// localizar a coordenada do cliente.").
Coordenadas LocalizaCoordenadas(app::Geolocalizador &servidor, const QString &idAutenticacao,
                                const QString &endereco, const QString &numero,
                                const QString &cidade, const QString &uf, const QString &cep);

// Writes LATITUDE and LONGITUDE of the pre-registration.
void GravaCoordenadas(db::Database &db, int company, int codPreCadastro,
                      const Coordenadas &coordenadas);

// The text shown when the map marker is clicked, HTML-escaped.
QString MontaInfoCliente(int codCli, const QString &razaoSocial, const QString &bairro);

// Writes the map page with its key and the calls that centre it on the point and place the
// marker. Throws tarvo::Error when the file cannot be written.
void GravaMapaPreCadastro(const QString &fileName, const QString &apiKey,
                          const Coordenadas &coordenadas, const QString &marcador,
                          const QString &info);

// The Sintegra page of the state: its PORTAL when it is an http or https address, else the
// national portal.
QString PortalSintegra(db::Database &db, const QString &uf);
QString PortalSintegraNacional();
QString PaginaConsultaCNPJReceita();

} // namespace tarvo::commercial
